#include "foundation/kept-tasks.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace std::chrono_literals;

namespace {

/// Stands for another process: its answer is delivered by the event loop, whenever it comes.
class Peer : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered();
};

QCoro::Task<> awaitAnswer(Peer &peer, bool &hasEnded)
{
    co_await qCoro(&peer, &Peer::answered);
    hasEnded = true;
}

// Jobs kept while the event loop runs must still end after it has: a coroutine left waiting is never freed, which the
// leak checker reports for the whole process.
TEST(KeptTasks, finishRunsTheEventsThatEndTheJobsAndGivesUpAtItsLimit)
{
    struct Case {
        const char *name;
        std::chrono::milliseconds answerAfter;
        std::chrono::milliseconds limit;
        bool endsWithinLimit;
    };
    for (const Case &row : {Case {"answer before the limit", 30ms, 5000ms, true},
             Case {"no answer before the limit", 2000ms, 50ms, false}}) {
        SCOPED_TRACE(row.name);
        Peer peer;
        bool hasEnded = false;
        KeptTasks tasks;
        tasks.keep(awaitAnswer(peer, hasEnded));
        QTimer::singleShot(row.answerAfter, &peer, &Peer::answered);
        EXPECT_TRUE(tasks.hasUnfinished());

        EXPECT_EQ(tasks.finish(row.limit), row.endsWithinLimit);
        EXPECT_EQ(hasEnded, row.endsWithinLimit);
        EXPECT_EQ(tasks.hasUnfinished(), !row.endsWithinLimit);

        // A late answer still ends the job, so that nothing is left waiting.
        Q_EMIT peer.answered();
        EXPECT_TRUE(tasks.finish(5000ms));
        EXPECT_TRUE(hasEnded);
    }
}

// At the end of the process the jobs of owners already gone are still waited for: a job outlives its owner until its
// answer comes.
TEST(KeptTasks, finishingEverywhereWaitsForTheJobsOfOwnersAlreadyGone)
{
    Peer peer;
    bool hasEnded = false;
    {
        KeptTasks gone;
        gone.keep(awaitAnswer(peer, hasEnded));
    }
    KeptTasks kept;
    bool keptHasEnded = false;
    kept.keep(awaitAnswer(peer, keptHasEnded));
    EXPECT_FALSE(KeptTasks::finishEverywhere(50ms)) << "no answer yet";
    QTimer::singleShot(30ms, &peer, &Peer::answered);
    EXPECT_TRUE(KeptTasks::finishEverywhere(5000ms));
    EXPECT_TRUE(hasEnded);
    EXPECT_TRUE(keptHasEnded);
    EXPECT_FALSE(kept.hasUnfinished());
}

TEST(KeptTasks, aJobThatHasEndedIsNotKept)
{
    KeptTasks tasks;
    tasks.keep([]() -> QCoro::Task<> { co_return; }());
    EXPECT_FALSE(tasks.hasUnfinished());
    EXPECT_TRUE(tasks.finish(0ms));
}

} // namespace

#include "kept-tasks-test.moc"
