/*
 * Checks when a stored allowed session survives a start of the runtime. A table test takes one
 * sound snapshot, spoils a single thing in each case and asks restorableActiveSession whether the
 * session may still be carried over. A fixture test then runs the same rule through a real
 * runtime: activating the stored account after a launch keeps the session, while switching
 * accounts within the running process drops it for good.
 */
#include "account-switch-fixture.h"

#include "focus-runtime/runtime/focus-runtime-session-carry-over.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

const Date start {7.6e8};
constexpr double duration = 300.0;

/// A's snapshot with a session over two controls, granted at `start`, and its evidence.
FocusRuntimeSnapshot snapshotWithSession()
{
    FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
    snapshot.ownerUserID = userA;
    // Control B also lists other.example, which the session leaves out: the allowed domains need
    // only be among the controls' sites, not all of them.
    snapshot.controls = {control(controlAID, {u"news.example"_s}, someTime(30, 5), Date {7.5e8}),
        control(controlBID, {u"video.example"_s, u"other.example"_s}, someTime(30, 5), Date {7.5e8})};
    // The source is a subdomain of the allowed news.example, so the sound case also shows that the
    // source need not equal an allowed domain.
    snapshot.activeSession = FocusAllowedSession {.id = sessionID,
        .startedAt = start,
        .endsAt = start.addingSeconds(duration),
        .controlIDs = {controlAID, controlBID},
        .allowedDomains = {u"news.example"_s, u"video.example"_s},
        .sourceDomain = u"m.news.example"_s};
    // One evidence record for each control of the session, all under the session's own id and with
    // its start and length. The cases below break this agreement by removing or altering records.
    for (const QUuid &id : {controlAID, controlBID})
        snapshot.dayActivity.allowedSessionEvidence.append(QuorvaneAllowedSessionEvidence {.id = sessionID,
            .controlID = id,
            .startedAt = start,
            .grantedDuration = duration,
            .endedEarlyAt = std::nullopt});
    return snapshot;
}

TEST(SessionCarryOver, keepsOnlyASessionThatStillAgreesWithItsControlsAndEvidence)
{
    struct Case {
        const char *name;
        std::function<void(FocusRuntimeSnapshot &)> change;
        // A case that names only its change is checked for account A, from the current local
        // store, 10 seconds into the 300 second session, and expects the session to be dropped.
        FocusRuntimeSnapshotSource source = FocusRuntimeSnapshotSource::CurrentLocal;
        double secondsAfterStart = 10.0;
        QString accountID = userA;
        bool isCarried = false;
    };
    // The start counts as inside the session and the end does not: 0 seconds is carried, 300 and
    // -1 are not. A control whose selection was never stored counts as selected, so only an
    // explicit false drops the session.
    const Case cases[] = {
        {"sound", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::CurrentLocal, 10.0, userA, true},
        {"at its start", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::CurrentLocal, 0.0, userA, true},
        {"at its end", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::CurrentLocal, duration},
        {"before its start", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::CurrentLocal, -1.0},
        {"adopted from the older key", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::LegacyLocal},
        {"adopted from the backup", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::ICloudBackup},
        {"another account's", [](FocusRuntimeSnapshot &) {}, FocusRuntimeSnapshotSource::CurrentLocal, 10.0,
            u"user-b"_s},
        {"nobody's", [](FocusRuntimeSnapshot &snapshot) { snapshot.ownerUserID.reset(); }},
        {"no session", [](FocusRuntimeSnapshot &snapshot) { snapshot.activeSession.reset(); }},
        {"no domains", [](FocusRuntimeSnapshot &snapshot) { snapshot.activeSession->allowedDomains.clear(); }},
        {"a control deleted", [](FocusRuntimeSnapshot &snapshot) { snapshot.controls.removeLast(); }},
        {"a control deselected",
            [](FocusRuntimeSnapshot &snapshot) { snapshot.controls.first().storedIsSelectedForEnforcement = false; }},
        {"a control selected by default",
            [](FocusRuntimeSnapshot &snapshot) { snapshot.controls.first().storedIsSelectedForEnforcement.reset(); },
            FocusRuntimeSnapshotSource::CurrentLocal, 10.0, userA, true},
        {"a control ended",
            [](FocusRuntimeSnapshot &snapshot) {
                snapshot.controls.first().duration = QuorvaneControlLifetime::Next1Hour;
                // The control ends 5 seconds in and the check comes at 10, so it is over although
                // the session would run to 300.
                snapshot.controls.first().durationEndDate = start.addingSeconds(5);
            }},
        {"a domain no control lists",
            [](FocusRuntimeSnapshot &snapshot) {
                // No control lists this domain, so the session would allow more than its controls
                // cover.
                snapshot.activeSession->allowedDomains.append(u"elsewhere.example"_s);
            }},
        {"a source outside the domains",
            [](FocusRuntimeSnapshot &snapshot) { snapshot.activeSession->sourceDomain = u"notnews.example"_s; }},
        {"a source that is no host",
            [](FocusRuntimeSnapshot &snapshot) { snapshot.activeSession->sourceDomain = u"news example"_s; }},
        {"a missing evidence record",
            [](FocusRuntimeSnapshot &snapshot) { snapshot.dayActivity.allowedSessionEvidence.removeLast(); }},
        {"evidence a second off",
            [](FocusRuntimeSnapshot &snapshot) {
                // The last record is control B's; it now says 301 seconds against the session's
                // 300, while control A's still agrees.
                snapshot.dayActivity.allowedSessionEvidence.last().grantedDuration += 1.0;
            }},
        {"no evidence", [](FocusRuntimeSnapshot &snapshot) { snapshot.dayActivity.allowedSessionEvidence.clear(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that no change leaks into the next one.
        FocusRuntimeSnapshot snapshot = snapshotWithSession();
        c.change(snapshot);
        const std::optional<FocusAllowedSession> carried
            = restorableActiveSession(FocusRuntimeStoreLoadOutcome::loaded(snapshot, c.source), c.accountID,
                start.addingSeconds(c.secondsAfterStart), berlin());
        // Compared with the session in the changed snapshot: a carried session must come back
        // whole and unaltered, not merely be present.
        EXPECT_EQ(carried, c.isCarried ? snapshot.activeSession : std::nullopt);
    }
    // Without a loaded snapshot there is nothing to carry, even at a moment when a sound session
    // would be kept.
    EXPECT_FALSE(restorableActiveSession(FocusRuntimeStoreLoadOutcome::absent(), userA, start, berlin()));
    EXPECT_FALSE(restorableActiveSession(
        FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource::CurrentLocal), userA, start, berlin()));
}

using SessionActivation = AccountSwitchFixture;

TEST_F(SessionActivation, aRelaunchOfTheSameAccountKeepsItsSessionAndASwitchDropsIt)
{
    m_defaults.set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(3));
    // Ten seconds into the session, and the clock is not moved again, so no later loss of the
    // session can be put down to its running out.
    m_scheduler.setWallClock(start.addingSeconds(10));
    FocusRuntimeSnapshot stored = snapshotWithSession();
    // Stored beside the session and ready since its start, to show that the activation which keeps
    // the session still drops pending requests.
    stored.pendingUnlockRequests = {FocusAllowedSessionRequest {.id = QUuid::createUuid(),
        .createdAt = start,
        .controlID = controlAID,
        .sourceControlIDs = {controlAID},
        .matchedDomain = u"news.example"_s,
        .returnURL = QUrl(u"https://news.example/"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .readyAt = start}};
    storeSnapshot(stored);
    // The stored snapshot, its owner and the active account all name A before the runtime is made,
    // as they would after a relaunch.
    keys().setActiveAccountID(userA);

    std::unique_ptr<FocusRuntime> live = makeRuntime(makeInterruptibleStore());
    ASSERT_TRUE(live->accountActivation().activateAccountData(userA));
    EXPECT_EQ(live->activeSession(), stored.activeSession);
    EXPECT_TRUE(live->pendingUnlockRequests().isEmpty());

    // Each switch clears the old account's state before it activates the next one.
    live->accountActivation().clearAccountScopedState();
    ASSERT_TRUE(live->accountActivation().activateAccountData(u"user-b"_s));
    EXPECT_FALSE(live->activeSession());
    live->accountActivation().clearAccountScopedState();
    ASSERT_TRUE(live->accountActivation().activateAccountData(userA));
    // Back on account A with time left on the session, it still does not return: having left the
    // account ends it.
    EXPECT_FALSE(live->activeSession());
}

} // namespace
} // namespace quorvane
