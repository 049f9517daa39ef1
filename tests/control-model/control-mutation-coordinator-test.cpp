/*
 * Runs a coordinator through commits, retries and failures of its three caller-supplied steps:
 * persist, apply and reconcile. The steps come mostly from a recorder that logs each call as text,
 * so order, snapshot and date can be compared as strings. A persist that throws makes the commit
 * throw and leaves the earlier pending change alone. A reconcile that throws is caught and
 * returned in the outcome, and the change stays pending until a retry succeeds, a newer commit
 * takes its place or it is cleared.
 */
#include "control-model-test-support.h"

#include "control-model/mutation/quorvane-control-mutation-coordinator.h"

#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

struct Snapshot {
    QStringList controls;

    // Lists compare element by element, so the same controls in another order make a different
    // snapshot.
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

using Coordinator = QuorvaneControlMutationCoordinator<Snapshot>;
using Outcome = QuorvaneControlMutationOutcome;

// A type of its own lets the handlers tell a failure staged by a step from any other exception.
class StepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Records every step it runs, and fails the steps it is told to.
struct Steps {
    // One list serves all three steps, which makes their relative order visible. Tests clear it
    // between phases to see only what the next call ran.
    QStringList calls;
    bool failsPersist = false;
    bool failsReconcile = false;

    auto persist()
    {
        // The callable captures this, so the recorder must outlive it. The failure flag is read
        // when the step runs, not when the callable is made.
        return [this](const Snapshot &snapshot) {
            // Logged before the throw, so a failing step still leaves its entry.
            calls.append(u"persist "_s + snapshot.controls.join(u','));
            if (failsPersist)
                throw StepError("disk full");
        };
    }
    auto apply()
    {
        return [this](const Snapshot &snapshot) { calls.append(u"apply "_s + snapshot.controls.join(u',')); };
    }
    auto reconcile()
    {
        return [this](const Snapshot &snapshot, Date date) {
            // QString::number drops trailing zeros by default, so 100.0 is logged as "100" and
            // 250.5 as "250.5".
            calls.append(u"reconcile "_s + snapshot.controls.join(u',') + u" at "_s
                + QString::number(date.secondsSinceReference()));
            if (failsReconcile)
                throw StepError("usage refresh failed");
        };
    }
};

std::string errorText(const Outcome &outcome)
{
    // The stored exception can only be read by throwing it again. The outcome must hold one,
    // because rethrowing a null exception_ptr is undefined.
    try {
        std::rethrow_exception(outcome.error());
    } catch (const StepError &error) {
        return error.what();
    } catch (...) {
        return "another error";
    }
}

// Two different moments let a check tell the time of the commit from the time of a retry.
const Date firstMoment {100.0};
const Date laterMoment {250.5};

TEST(QuorvaneControlMutationCoordinator, commitPersistsAppliesAndReconcilesInThatOrder)
{
    Coordinator coordinator;
    Steps steps;
    std::optional<QuorvaneControlMutation> pendingWhileApplying;
    const Outcome outcome = coordinator.commit(
        Snapshot {{u"a"_s, u"b"_s}}, firstMoment, steps.persist(),
        [&](const Snapshot &snapshot) {
            // Read from inside the apply step, since the change is no longer pending once the
            // commit has succeeded.
            pendingWhileApplying = coordinator.pendingOperation();
            steps.apply()(snapshot);
        },
        steps.reconcile());

    EXPECT_EQ(steps.calls, (QStringList {u"persist a,b"_s, u"apply a,b"_s, u"reconcile a,b at 100"_s}));
    EXPECT_EQ(outcome.outcomeCase(), Outcome::Case::Applied);
    EXPECT_FALSE(outcome.error());
    EXPECT_EQ(outcome.mutation().committedAt, firstMoment);
    EXPECT_FALSE(outcome.mutation().id.isNull());
    // An empty optional never equals a value, so this also fails if nothing was pending during
    // apply.
    EXPECT_EQ(pendingWhileApplying, outcome.mutation());
    EXPECT_EQ(coordinator.pendingOperation(), std::nullopt);
}

TEST(QuorvaneControlMutationCoordinator, failedPersistThrowsAndTouchesNothing)
{
    Coordinator coordinator;
    Steps steps;
    // The failing reconcile leaves "old" pending, which gives the failed persist below an earlier
    // change that it could disturb.
    steps.failsReconcile = true;
    const Outcome earlier
        = coordinator.commit(Snapshot {{u"old"_s}}, firstMoment, steps.persist(), steps.apply(), steps.reconcile());
    steps.calls.clear();

    steps.failsPersist = true;
    try {
        (void)coordinator.commit(Snapshot {{u"new"_s}}, laterMoment, steps.persist(), steps.apply(), steps.reconcile());
        // Reached only when commit returns normally, which would otherwise skip the handler
        // unnoticed.
        ADD_FAILURE() << "commit did not throw";
    } catch (const StepError &error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    // Persist is the only entry: its failure stops the commit before apply and reconcile.
    EXPECT_EQ(steps.calls, QStringList {u"persist new"_s});
    EXPECT_EQ(coordinator.pendingOperation(), earlier.mutation());

    // The earlier change is still the one a retry reconciles.
    steps.calls.clear();
    steps.failsReconcile = false;
    (void)coordinator.finishPending(laterMoment, steps.reconcile());
    // The snapshot comes from the earlier commit, but the date is the one passed to the retry.
    EXPECT_EQ(steps.calls, QStringList {u"reconcile old at 250.5"_s});
}

TEST(QuorvaneControlMutationCoordinator, failedReconcileKeepsTheChangePendingUntilARetrySucceeds)
{
    Coordinator coordinator;
    Steps steps;
    steps.failsReconcile = true;
    const Outcome failed
        = coordinator.commit(Snapshot {{u"a"_s}}, firstMoment, steps.persist(), steps.apply(), steps.reconcile());

    // Stops the test here on any other case, because errorText needs a stored error.
    ASSERT_EQ(failed.outcomeCase(), Outcome::Case::ReconciliationRequired);
    EXPECT_EQ(errorText(failed), "usage refresh failed");
    ASSERT_TRUE(coordinator.pendingOperation().has_value());
    EXPECT_EQ(failed.mutation().id, coordinator.pendingOperation()->id);
    EXPECT_EQ(failed.mutation().committedAt, firstMoment);

    steps.calls.clear();
    const std::optional<Outcome> stillFailing = coordinator.finishPending(laterMoment, steps.reconcile());
    ASSERT_TRUE(stillFailing.has_value());
    EXPECT_EQ(stillFailing->outcomeCase(), Outcome::Case::ReconciliationRequired);
    // A failed retry reports the same mutation, so its id and commit time stay those of the first
    // attempt even though the retry ran at a later moment.
    EXPECT_EQ(stillFailing->mutation(), failed.mutation());
    EXPECT_EQ(coordinator.pendingOperation(), failed.mutation());

    steps.failsReconcile = false;
    steps.calls.clear();
    const std::optional<Outcome> retried = coordinator.finishPending(laterMoment, steps.reconcile());
    ASSERT_TRUE(retried.has_value());
    EXPECT_EQ(*retried, Outcome::applied(failed.mutation()));
    // A retry runs reconcile alone; persist and apply are not repeated.
    EXPECT_EQ(steps.calls, QStringList {u"reconcile a at 250.5"_s});
    EXPECT_EQ(coordinator.pendingOperation(), std::nullopt);
}

TEST(QuorvaneControlMutationCoordinator, aLaterCommitReplacesThePendingChange)
{
    Coordinator coordinator;
    Steps steps;
    steps.failsReconcile = true;
    const Outcome first
        = coordinator.commit(Snapshot {{u"a"_s}}, firstMoment, steps.persist(), steps.apply(), steps.reconcile());
    const Outcome second
        = coordinator.commit(Snapshot {{u"a"_s}}, firstMoment, steps.persist(), steps.apply(), steps.reconcile());

    // The same snapshot and moment still make a change of its own.
    EXPECT_NE(second.mutation().id, first.mutation().id);
    // There is one pending slot, not a queue: the second change has pushed out the first.
    EXPECT_EQ(coordinator.pendingOperation(), second.mutation());

    steps.failsReconcile = false;
    const Outcome third
        = coordinator.commit(Snapshot {{u"c"_s}}, laterMoment, steps.persist(), steps.apply(), steps.reconcile());
    EXPECT_TRUE(third.isApplied());
    // The third commit replaces the second change and then succeeds, so nothing older comes back
    // to be retried.
    EXPECT_EQ(coordinator.pendingOperation(), std::nullopt);
}

TEST(QuorvaneControlMutationCoordinator, finishAndClearWithoutAPendingChange)
{
    Coordinator coordinator;
    Steps steps;
    // With nothing pending there is no outcome to report, and the reconcile step is not called.
    EXPECT_EQ(coordinator.finishPending(firstMoment, steps.reconcile()), std::nullopt);
    EXPECT_TRUE(steps.calls.isEmpty());

    steps.failsReconcile = true;
    (void)coordinator.commit(Snapshot {{u"a"_s}}, firstMoment, steps.persist(), steps.apply(), steps.reconcile());
    ASSERT_TRUE(coordinator.pendingOperation().has_value());
    // Drops the change without reconciling it, so the later retry has nothing to run even though
    // reconcile would still fail.
    coordinator.clearPending();
    EXPECT_EQ(coordinator.pendingOperation(), std::nullopt);

    steps.calls.clear();
    EXPECT_EQ(coordinator.finishPending(laterMoment, steps.reconcile()), std::nullopt);
    EXPECT_TRUE(steps.calls.isEmpty());
}

// The outer reconcile step starts a second commit on the same coordinator. That inner commit fails
// to reconcile and takes over the pending slot, so when the outer step then succeeds, it must not
// clear a slot that now belongs to the newer change.
TEST(QuorvaneControlMutationCoordinator, aStepThatCommitsAgainKeepsTheNewerChangePending)
{
    Coordinator coordinator;
    Steps inner;
    inner.failsReconcile = true;
    std::optional<Outcome> innerOutcome;
    QStringList reconciled;

    const Outcome outer = coordinator.commit(
        Snapshot {{u"outer"_s}}, firstMoment, [](const Snapshot &) {}, [](const Snapshot &) {},
        [&](const Snapshot &snapshot, Date) {
            innerOutcome = coordinator.commit(
                Snapshot {{u"inner"_s}}, laterMoment, inner.persist(), inner.apply(), inner.reconcile());
            // The outer snapshot is still intact after the pending pair was replaced under it.
            reconciled.append(snapshot.controls);
        });

    EXPECT_EQ(reconciled, QStringList {u"outer"_s});
    EXPECT_TRUE(outer.isApplied());
    ASSERT_TRUE(innerOutcome.has_value());
    EXPECT_EQ(coordinator.pendingOperation(), innerOutcome->mutation());
}

// An int does not derive from std::exception, so a handler for that type alone would let it escape
// from commit.
TEST(QuorvaneControlMutationCoordinator, anyThrownValueBecomesTheOutcomesError)
{
    Coordinator coordinator;
    const Outcome outcome = coordinator.commit(
        Snapshot {}, firstMoment, [](const Snapshot &) {}, [](const Snapshot &) {},
        [](const Snapshot &, Date) { throw 42; });
    ASSERT_EQ(outcome.outcomeCase(), Outcome::Case::ReconciliationRequired);
    EXPECT_EQ(errorText(outcome), "another error");
    EXPECT_EQ(coordinator.pendingOperation(), outcome.mutation());
}

} // namespace
} // namespace quorvane
