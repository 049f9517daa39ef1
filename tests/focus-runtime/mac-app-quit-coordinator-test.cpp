/*
 * Tests how a quit attempt is held back until the protected controls have been dealt with.
 * `beginConfirmation` takes the checklist from the model and either raises a confirmation request
 * at once or makes the first unauthorized control due; `completeProtectionStep` then authorizes
 * the due control through the model and moves on, until the last step raises the request. A fake
 * model holds the checklist and can be changed or destroyed behind the coordinator's back, which
 * is how the tests reach authorization from elsewhere and a vanished model.
 */
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/protection/mac-control-protection-error.h"

#include "qt-printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Requirement = QuorvaneControlProtectionRequirement;

constexpr Date now {750'000'000.0};

/// The live controls' protection as a test sets it up; a released model is a deleted object.
class FakeProtectionModel final : public QObject, public MacControlProtectionModel {
public:
    QList<MacControlProtectionChecklistItem> items;
    int authorizeCalls = 0;

    QUuid add(Requirement requirement)
    {
        Control control;
        control.id = QUuid::createUuid();
        // Creation times rise by ten seconds per control (0, 10, 20), so sorting by creation gives
        // the same order as adding.
        control.createdAt = Date {items.size() * 10.0};
        control.name = u"Control %1"_s.arg(items.size() + 1);
        items.append({control, requirement});
        return control.id;
    }

    // Grants the control without going through `authorizeProtection`, so `authorizeCalls` stays
    // put and the coordinator hears nothing of it.
    void authorizeElsewhere(const QUuid &id)
    {
        for (auto &item : items) {
            if (item.id() == id)
                item.requirement = Requirement::authorized(now.addingSeconds(3600));
        }
    }

    // Hands out granted items too and ignores the date, so leaving out the authorized ones is up
    // to the coordinator.
    QList<MacControlProtectionChecklistItem> quitProtectionChecklist(Date) const override { return items; }

    Control authorizeProtection(const QUuid &controlId, Date date) override
    {
        // Counted before the lookup, so a call that ends in an exception shows up as well.
        ++authorizeCalls;
        for (auto &item : items) {
            if (item.id() != controlId)
                continue;
            // Waits and partner codes are granted without checking any proof; only a requirement
            // that can't be met at all is refused, and it is left as it was.
            const auto kind = item.requirement.kind();
            if (kind == Requirement::Kind::Immutable || kind == Requirement::Kind::Unavailable)
                throw MacControlProtectionError(MacControlProtectionError::Case::ProtectionNotReady);
            item.requirement = Requirement::authorized(date.addingSeconds(3600));
            return item.control;
        }
        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
    }
};

Requirement waitOf(qint64 seconds)
{
    return Requirement::requiresProof(QuorvaneControlProtectionProof::wait(seconds));
}

// Other exception types pass through and fail the test by themselves. When nothing is thrown, the
// returned case is just a filler that may equal the expected one; the recorded failure is what
// makes the test fail.
MacControlProtectionError::Case errorCaseOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const MacControlProtectionError &error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "no MacControlProtectionError";
    return MacControlProtectionError::Case::ControlNotFound;
}

TEST(MacAppQuitCoordinator, beginConfirmationCountsOnlyUnauthorizedItems)
{
    struct Case {
        const char *name;
        QList<Requirement> requirements;
        int steps;
        /// Index into `requirements` of the due control; -1 for none.
        int due;
        bool confirmationReady;
        QString progress;
    };
    const QList<Case> cases {
        {"no hardened controls", {}, 0, -1, true, {}},
        {"all granted", {Requirement::authorized(now.addingSeconds(60))}, 0, -1, true, {}},
        {"one wait", {waitOf(600)}, 1, 0, false, {}},
        {"granted first, then two steps",
            {Requirement::authorized(now.addingSeconds(60)), waitOf(600),
                Requirement::requiresProof(QuorvaneControlProtectionProof::partnerCode())},
            2, 1, false, u"control 1 of 2"_s},
        {"three steps", {Requirement::unavailable(), waitOf(60), Requirement::immutable(now.addingSeconds(9))}, 3, 0,
            false, u"control 1 of 3"_s},
    };
    // Granted controls count neither as steps nor in the progress text: with one granted and two
    // open, the second control is due as "control 1 of 2". A single step has no progress text.
    // Unavailable and immutable requirements still count as steps and can be due, so they hold up
    // the confirmation.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeProtectionModel model;
        QList<QUuid> ids;
        for (const auto &requirement : c.requirements)
            ids.append(model.add(requirement));
        MacAppQuitCoordinator coordinator(&model, [] {});
        coordinator.beginConfirmation(now);
        EXPECT_EQ(coordinator.protectionStepCount(), c.steps);
        EXPECT_EQ(coordinator.completedProtectionStepCount(), c.confirmationReady ? c.steps : 0);
        EXPECT_EQ(
            coordinator.pendingProtectionControlID(), c.due < 0 ? std::nullopt : std::optional<QUuid>(ids.at(c.due)));
        EXPECT_EQ(coordinator.hasPendingConfirmation(), c.confirmationReady);
        EXPECT_EQ(coordinator.protectionProgressText(), c.progress);
    }
}

TEST(MacAppQuitCoordinator, completingStepsWalksTheChecklistToAFreshConfirmation)
{
    FakeProtectionModel model;
    const QUuid first = model.add(waitOf(600));
    const QUuid second = model.add(Requirement::requiresProof(QuorvaneControlProtectionProof::partnerCode()));
    const QUuid third = model.add(waitOf(60));
    MacAppQuitCoordinator coordinator(&model, [] {});
    QSignalSpy confirmationSpy(&coordinator, &MacAppQuitCoordinator::confirmationRequestIDChanged);
    QSignalSpy progressSpy(&coordinator, &MacAppQuitCoordinator::protectionProgressTextChanged);

    coordinator.beginConfirmation(now);
    EXPECT_EQ(coordinator.protectionProgressText(), u"control 1 of 3"_s);
    coordinator.completeProtectionStep(first, now);
    EXPECT_EQ(coordinator.pendingProtectionControlID(), second);
    EXPECT_EQ(coordinator.protectionProgressText(), u"control 2 of 3"_s);

    // The third control was authorised by another path meanwhile: it counts as done at the next advance.
    model.authorizeElsewhere(third);
    coordinator.completeProtectionStep(second, now);
    EXPECT_EQ(coordinator.pendingProtectionControlID(), std::nullopt);
    EXPECT_EQ(coordinator.completedProtectionStepCount(), 3);
    EXPECT_TRUE(coordinator.hasPendingConfirmation());
    EXPECT_EQ(coordinator.protectionProgressText(), QString());
    EXPECT_EQ(confirmationSpy.count(), 1);
    // The text changes to "control 1 of 3", to "control 2 of 3", and back to empty at the end. The
    // third control never becomes due, so there is no fourth change.
    EXPECT_EQ(progressSpy.count(), 3);
}

TEST(MacAppQuitCoordinator, refusedStepsChangeNothing)
{
    FakeProtectionModel model;
    const QUuid stuck = model.add(Requirement::immutable(now.addingSeconds(86400)));
    const QUuid other = model.add(waitOf(60));
    MacAppQuitCoordinator coordinator(&model, [] {});
    coordinator.beginConfirmation(now);

    struct Attempt {
        const char *name;
        QUuid id;
        MacControlProtectionError::Case expected;
    };
    const Attempt attempts[] = {
        {"not the due control", other, MacControlProtectionError::Case::ControlNotFound},
        {"unknown control", QUuid::createUuid(), MacControlProtectionError::Case::ControlNotFound},
        {"requirement cannot be met", stuck, MacControlProtectionError::Case::ProtectionNotReady},
    };
    // The attempts share one coordinator, so each also shows that the one before left no trace.
    // The first two are turned down by comparing the ID with the due control; the third passes
    // that check and is refused by the model.
    for (const auto &attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        EXPECT_EQ(errorCaseOf([&] { coordinator.completeProtectionStep(attempt.id, now); }), attempt.expected);
        EXPECT_EQ(coordinator.pendingProtectionControlID(), stuck);
        EXPECT_EQ(coordinator.completedProtectionStepCount(), 0);
        EXPECT_FALSE(coordinator.hasPendingConfirmation());
    }
    // Only the due control ever reaches the model.
    EXPECT_EQ(model.authorizeCalls, 1);
}

TEST(MacAppQuitCoordinator, withoutOrAfterTheModelAttemptsGoStraightToConfirmation)
{
    int terminations = 0;
    MacAppQuitCoordinator detached(nullptr, [&] { ++terminations; });
    detached.beginConfirmation(now);
    const auto firstId = detached.confirmationRequestID();
    detached.beginConfirmation(now);
    ASSERT_TRUE(firstId && detached.confirmationRequestID());
    // Each attempt gets a new ID, so a repeated quit is seen as a new request even while the
    // earlier one is still pending.
    EXPECT_NE(*firstId, *detached.confirmationRequestID());
    EXPECT_EQ(errorCaseOf([&] { detached.completeProtectionStep(QUuid::createUuid(), now); }),
        MacControlProtectionError::Case::ControlNotFound);

    auto model = std::make_unique<FakeProtectionModel>();
    const QUuid id = model->add(waitOf(60));
    MacAppQuitCoordinator coordinator(model.get(), [&] { ++terminations; });
    coordinator.beginConfirmation(now);
    EXPECT_EQ(coordinator.pendingProtectionControlID(), id);
    // The coordinator was given a plain pointer, so it must notice the deletion itself. The step
    // is still pending at this point, and completing it must report a missing control rather than
    // touch the deleted model.
    model.reset();
    EXPECT_EQ(errorCaseOf([&] { coordinator.completeProtectionStep(id, now); }),
        MacControlProtectionError::Case::ControlNotFound);
    coordinator.beginConfirmation(now);
    EXPECT_TRUE(coordinator.hasPendingConfirmation());
    EXPECT_EQ(coordinator.pendingProtectionControlID(), std::nullopt);

    coordinator.setPermitsImmediateTermination(true);
    coordinator.terminate();
    EXPECT_TRUE(coordinator.permitsImmediateTermination());
    // Both coordinators share the counter, so 1 also shows that raising confirmations never ran
    // the termination callback.
    EXPECT_EQ(terminations, 1);
}

TEST(MacAppQuitCoordinator, clearingStepsKeepsAReadyConfirmation)
{
    FakeProtectionModel model;
    MacAppQuitCoordinator coordinator(&model, [] {});
    coordinator.beginConfirmation(now);
    coordinator.clearProtectionSteps();
    EXPECT_TRUE(coordinator.hasPendingConfirmation());

    const QUuid id = model.add(waitOf(60));
    // A new attempt with an open step withdraws the confirmation left from the first one;
    // otherwise it would reappear once the steps are cleared below.
    coordinator.beginConfirmation(now);
    EXPECT_EQ(coordinator.pendingProtectionControlID(), id);
    coordinator.clearProtectionSteps();
    EXPECT_EQ(coordinator.pendingProtectionControlID(), std::nullopt);
    EXPECT_EQ(coordinator.protectionStepCount(), 0);
    EXPECT_FALSE(coordinator.hasPendingConfirmation());

    coordinator.beginConfirmation(now);
    model.authorizeElsewhere(id);
    // The control is already authorized but still due, as the coordinator last looked before the
    // grant; completing it must not throw.
    coordinator.completeProtectionStep(id, now);
    coordinator.clearConfirmationRequest();
    EXPECT_FALSE(coordinator.hasPendingConfirmation());
}

} // namespace
} // namespace quorvane
