#include "account/user-session-model-support.h"

#include "defaults/user-defaults.h"
#include "quorvane-instance.h"
#include "temporary-home.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using namespace app_process;

constexpr int kills = 50;
/// Homes killed in turn side by side, each with its own instance and hand-off socket: one for every two cores, and
/// four at most, so that the test programs running beside this one keep the machine's time they need (an instance
/// has five seconds to answer a second launch).
int laneCount()
{
    return std::clamp(QThread::idealThreadCount() / 2, 2, 4);
}
constexpr int linksPerLaunch = 3;
/// A stage that has not moved on within this time has hung: the test says where instead of waiting on.
constexpr int stageDeadlineMilliseconds = 20'000;

/// The launch's links, each a challenge code of its own: the run, the launch of the run and the link's place.
QStringList linksOf(int run, int launch)
{
    constexpr QStringView alphabet = u"23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    QStringList links;
    for (int index = 0; index < linksPerLaunch; ++index) {
        const QString code
            = u"KEEP"_s + alphabet[run / 32] + alphabet[run % 32] + alphabet[launch] + alphabet[index] + u"WXYZ"_s;
        links.append(u"quorvane://challenge/"_s + code);
    }
    return links;
}

QString codeOf(const QString &link)
{
    return link.section(u'/', -1);
}

/// One home where the running instance is started, handed links by launch after launch, and killed with -9 while it
/// handles the batch of the launch that `killDuringLaunch` names.
class Lane {
public:
    explicit Lane(int number)
        : m_number(number)
    {
        m_environment = QuorvaneInstance(m_home, m_runtimeDirectory.path()).environment();
        // Only what the hand-off logs, so that reading the output keeps up with the instance.
        m_environment.insert(u"QT_LOGGING_RULES"_s, u"*=false\nquorvane.app-url=true\nquorvane.app-shell=true"_s);
    }

    ~Lane()
    {
        for (QProcess *process : {&m_instance, m_launch.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    [[nodiscard]] bool isDone() const { return m_stage == Stage::Done; }
    [[nodiscard]] int runs() const { return m_runs; }
    [[nodiscard]] int unconfirmedBatches() const { return m_unconfirmed; }

    /// Starts the next run, which kills the instance once: `killDuringLaunch` is 0 for the run's first launch.
    void startRun(int run, int killDuringLaunch)
    {
        m_run = run;
        m_killDuringLaunch = killDuringLaunch;
        m_exitCodes.clear();
        m_storedBefore = storedCode();
        m_output.clear();
        m_instance.setProcessEnvironment(m_environment);
        m_instance.setProcessChannelMode(QProcess::MergedChannels);
        QObject::disconnect(m_instanceOutput);
        m_instanceOutput
            = QObject::connect(&m_instance, &QProcess::readyRead, [this] { m_output += m_instance.readAll(); });
        m_instance.start(QStringLiteral(QUORVANE_TEST_APP));
        enter(Stage::Listening);
    }

    /// Moves the run on as far as what the processes did allows; fails the test and ends the lane at a stage that
    /// outlived its deadline.
    void advance()
    {
        if (m_stage == Stage::Done)
            return;
        if (m_deadline.hasExpired()) {
            ADD_FAILURE() << "lane " << m_number << ", run " << m_run << ": no progress in " << stageName()
                          << " within " << stageDeadlineMilliseconds << " ms\ninstance:\n"
                          << m_output.toStdString() << "\nlaunch:\n"
                          << (m_launch ? m_launch->readAll().toStdString() : std::string());
            m_stage = Stage::Done;
            return;
        }
        switch (m_stage) {
        case Stage::Listening:
            if (m_instance.state() == QProcess::NotRunning)
                return fail("the instance ended before it listened");
            if (m_output.contains("app_url_listening"))
                startLaunch();
            return;
        case Stage::HandingOver:
            if (m_output.count("app_url_batch_received") > m_killDuringLaunch) {
                ::kill(static_cast<pid_t>(m_instance.processId()), SIGKILL);
                return enter(Stage::Killed);
            }
            if (m_launch->state() != QProcess::NotRunning)
                return;
            if (m_launch->exitStatus() != QProcess::NormalExit || m_launch->exitCode() != 0)
                return fail("a launch before the kill was not taken");
            m_exitCodes.append(0);
            startLaunch();
            return;
        case Stage::Killed:
            if (m_instance.state() != QProcess::NotRunning || m_launch->state() != QProcess::NotRunning)
                return;
            m_exitCodes.append(m_launch->exitStatus() == QProcess::NormalExit ? m_launch->exitCode() : -1);
            check();
            ++m_runs;
            m_stage = Stage::Done;
            return;
        case Stage::Done:
            return;
        }
    }

private:
    enum class Stage { Listening, HandingOver, Killed, Done };

    [[nodiscard]] const char *stageName() const
    {
        switch (m_stage) {
        case Stage::Listening:
            return "waiting for the instance to listen";
        case Stage::HandingOver:
            return "handing links over";
        case Stage::Killed:
            return "waiting for the killed instance and its last launch to end";
        case Stage::Done:
            break;
        }
        return "done";
    }

    void enter(Stage stage)
    {
        m_stage = stage;
        m_deadline.setRemainingTime(stageDeadlineMilliseconds);
    }

    void fail(const char *what)
    {
        ADD_FAILURE() << "lane " << m_number << ", run " << m_run << ": " << what << "\ninstance:\n"
                      << m_output.toStdString();
        m_stage = Stage::Done;
    }

    void startLaunch()
    {
        // One launch at a time: the one in flight when the kill comes has handed its batch over. It hands over
        // through the same calls as a second `quorvane`, without starting a whole application around them.
        m_launch = std::make_unique<QProcess>();
        m_launch->setProcessEnvironment(m_environment);
        m_launch->setProcessChannelMode(QProcess::MergedChannels);
        m_launch->start(QStringLiteral(QUORVANE_TEST_APP_URL_SENDER),
            QStringList {m_runtimeDirectory.filePath(u"quorvane-app-url"_s)} + linksOf(m_run, int(m_exitCodes.size())));
        enter(Stage::HandingOver);
    }

    [[nodiscard]] std::optional<QString> storedCode() const
    {
        return UserDefaults(u"standard"_s, m_home.dataPath() + u"/quorvane/defaults"_s)
            .string(pendingControlChallengeDefaultsKey.toString());
    }

    /// A launch that heard its batch was taken had every link of it kept: nothing was handed over after it, so the
    /// stored link is its last one. One that did not hear it may or may not have had its links kept.
    void check()
    {
        SCOPED_TRACE(::testing::Message() << "lane " << m_number << ", run " << m_run);
        const int last = int(m_exitCodes.size()) - 1;
        const std::optional<QString> stored = storedCode();
        const QStringList links = linksOf(m_run, last);
        if (m_exitCodes.last() == 0) {
            EXPECT_EQ(stored, codeOf(links.last())) << m_output.toStdString();
            return;
        }
        ++m_unconfirmed;
        EXPECT_EQ(m_exitCodes.last(), 1) << m_output.toStdString();
        const std::optional<QString> earlier
            = last > 0 ? std::optional(codeOf(linksOf(m_run, last - 1).last())) : m_storedBefore;
        const bool isOneOfTheBatch
            = stored && std::any_of(links.begin(), links.end(), [&](const QString &l) { return codeOf(l) == *stored; });
        EXPECT_TRUE(stored == earlier || isOneOfTheBatch) << (stored ? stored->toStdString() : "nothing") << " stored\n"
                                                          << m_output.toStdString();
    }

    int m_number;
    TemporaryHome m_home;
    PrivateRuntimeDirectory m_runtimeDirectory;
    QProcessEnvironment m_environment;
    QProcess m_instance;
    QMetaObject::Connection m_instanceOutput;
    QByteArray m_output;
    std::unique_ptr<QProcess> m_launch;
    Stage m_stage = Stage::Done;
    QDeadlineTimer m_deadline;
    int m_run = 0;
    int m_killDuringLaunch = 0;
    QList<int> m_exitCodes;
    std::optional<QString> m_storedBefore;
    int m_runs = 0;
    int m_unconfirmed = 0;
};

// A stream of launches hands challenge links to the running instance, which is killed with -9 while it handles one
// of the batches, over and over: a launch that exits 0 has had its links kept, whichever moment the kill falls on.
TEST(AppUrlHandoffCrash, aLaunchThatHearsItsLinksWereTakenFindsThemKept)
{
    std::vector<std::unique_ptr<Lane>> homes;
    const int lanes = laneCount();
    for (int number = 0; number < lanes; ++number)
        homes.push_back(std::make_unique<Lane>(number));
    int started = 0;
    const auto startNext = [&](Lane &lane) {
        // Killed during the first or the second launch's batch, in turn.
        lane.startRun(started, started % 2);
        ++started;
    };
    for (auto &lane : homes)
        startNext(*lane);
    // Every stage of every lane has its own deadline, so this loop ends.
    for (;;) {
        bool isAnyRunning = false;
        for (auto &lane : homes) {
            lane->advance();
            if (lane->isDone() && started < kills && !::testing::Test::HasFailure())
                startNext(*lane);
            isAnyRunning = isAnyRunning || !lane->isDone();
        }
        if (!isAnyRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    int runs = 0;
    int unconfirmed = 0;
    for (const auto &lane : homes) {
        runs += lane->runs();
        unconfirmed += lane->unconfirmedBatches();
    }
    EXPECT_EQ(runs, kills);
    // The kills fell between taking a batch in and confirming it, where a link can be lost.
    EXPECT_GT(unconfirmed, 0);
}

} // namespace
} // namespace quorvane::testing
