/*
 * Checks how controls are deleted, restored, saved and restarted through the runtime's control
 * editing. The deletion tests start from three controls of a signed-in account and pass on an undo
 * record, which the undo compares with the account and the active control that are live when it is
 * used. The saving tests start from two controls and follow what an edit does to the list, the
 * active control and the pending unlock requests. Results are read from the live runtime and, in
 * several tests, from the stored snapshot as well.
 */
#include "focus-runtime-fixture.h"

#include "control-model/draft/control-validation-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Sorting by id would give middle, oldest, newest, and the reverse gives newest, oldest, middle.
// Neither is the expected order, so a list ordered by id instead of creation date fails the tests.
const QUuid newestID = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
const QUuid middleID = uuid(u"11111111-2222-4333-8444-555555555555");
const QUuid oldestID = uuid(u"22222222-3333-4444-8555-666666666666");

class ControlDeletion : public FocusRuntimeFixture {
protected:
    // Signing in comes first so that the controls belong to user-a, which the account switch and
    // undo tests rely on.
    void SetUp() override
    {
        signIn(u"user-a"_s);
        runtime().applyControlMutation({control(newestID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8}),
                                           control(middleID, {u"b.example"_s}, someTime(30, 5), Date {7.4e8}),
                                           control(oldestID, {u"c.example"_s}, someTime(30, 5), Date {7.3e8})},
            newestID, std::nullopt, std::nullopt, now());
    }

    /// Deletes as the control details do, keeping the record that offers the undo.
    MacControlDeletionUndo deleteKeepingUndo(const QUuid &id)
    {
        // The record is put together in a fixed order: the control, the account and whether it was
        // active are read before the deletion, the new active control after it.
        FocusRuntime &live = runtime();
        MacControlDeletionUndo undo;
        for (const Control &candidate : live.controls()) {
            // Copies the whole control, since after the deletion the runtime no longer has it to
            // restore from.
            if (candidate.id == id)
                undo.control = candidate;
        }
        undo.accountID = live.activeActivityUserID();
        undo.wasActive = live.activeControlID() == id;
        EXPECT_TRUE(live.controlEditing().deleteControl(id));
        // What the deletion itself chose. An undo compares this with the live choice to see
        // whether the user has picked something else since.
        undo.activeControlIDAfterDeletion = live.activeControlID();
        return undo;
    }

    [[nodiscard]] QList<QUuid> controlIDs()
    {
        // Keeps the order of the live list, so comparing the result checks order as well as
        // content.
        QList<QUuid> ids;
        for (const Control &candidate : runtime().controls())
            ids.append(candidate.id);
        return ids;
    }

    // Counts over everything captured since the test began, so expectations add up across several
    // deletions.
    [[nodiscard]] int deletionEvents() const
    {
        int count = 0;
        for (const QuorvaneTelemetryEvent &event : capturedEvents())
            count += event.name == QuorvaneTelemetryEventName::ControlDeleted ? 1 : 0;
        return count;
    }
};

TEST_F(ControlDeletion, deletingPicksTheNextActiveControlOnlyForTheActiveOne)
{
    FocusRuntime &live = runtime();
    // An unknown id is refused without an event, so telemetry counts only controls that were
    // really removed.
    EXPECT_FALSE(live.controlEditing().deleteControl(QUuid::createUuid()));
    EXPECT_EQ(deletionEvents(), 0);

    ASSERT_TRUE(live.controlEditing().deleteControl(middleID));
    // The deleted control was not the active one, so the choice stays where it was.
    EXPECT_EQ(live.activeControlID(), newestID);
    ASSERT_TRUE(live.controlEditing().deleteControl(newestID));
    // With middle already gone, oldest is the only control left to take over from newest.
    EXPECT_EQ(live.activeControlID(), oldestID);
    ASSERT_TRUE(live.controlEditing().deleteControl(oldestID));
    // Deleting the last control leaves no active one, not a stale id.
    EXPECT_FALSE(live.activeControlID());
    // Three successful deletions; the refused one at the start added nothing.
    EXPECT_EQ(deletionEvents(), 3);
    EXPECT_TRUE(storedSnapshot()->controls.isEmpty());
}

TEST_F(ControlDeletion, failedDeletionKeepsTheControlsAndSaysSo)
{
    FocusRuntime &live = runtime();
    // Set after SetUp has stored the three controls, so the deletion's save is the one that fails.
    m_store->failsWrites = true;
    EXPECT_FALSE(live.controlEditing().deleteControl(middleID));
    EXPECT_EQ(controlIDs(), (QList<QUuid> {newestID, middleID, oldestID}));
    EXPECT_EQ(
        live.lastErrorMessage(), u"The control could not be deleted. Your previous setup is unchanged. Try again."_s);
    EXPECT_EQ(deletionEvents(), 0);
}

TEST_F(ControlDeletion, undoPutsTheControlBackInCreationOrder)
{
    FocusRuntime &live = runtime();
    const MacControlDeletionUndo undo = deleteKeepingUndo(middleID);
    live.controlEditing().undoControlDeletion(undo, now());
    // The middle control, dated 7.4e8, returns between 7.5e8 and 7.3e8. Putting it simply at the
    // front or the end would give a different list.
    EXPECT_EQ(controlIDs(), (QList<QUuid> {newestID, middleID, oldestID}));
    EXPECT_EQ(live.activeControlID(), newestID);
    EXPECT_EQ(storedSnapshot()->controls, live.controls());

    // The same record is used a second time. The control is back in the list, so the undo refuses
    // instead of adding a duplicate.
    const auto twice
        = errorOf<MacControlDeletionUndoError>([&] { live.controlEditing().undoControlDeletion(undo, now()); });
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->errorCase(), MacControlDeletionUndoError::Case::AlreadyRestored);
}

TEST_F(ControlDeletion, undoRestoresTheActiveControlOnlyWhileTheDeletionsChoiceStands)
{
    FocusRuntime &live = runtime();
    const MacControlDeletionUndo first = deleteKeepingUndo(newestID);
    live.controlEditing().undoControlDeletion(first, now());
    // Nothing was chosen between the deletion and the undo, so the restored control becomes active
    // again.
    EXPECT_EQ(live.activeControlID(), newestID);

    const MacControlDeletionUndo second = deleteKeepingUndo(newestID);
    // Stands for the user choosing a control after the deletion. The live choice then differs from
    // the one in the record, and the undo must leave it alone.
    live.applyControlMutation(live.controls(), oldestID, std::nullopt, std::nullopt, now());
    live.controlEditing().undoControlDeletion(second, now());
    EXPECT_EQ(live.activeControlID(), oldestID);
}

TEST_F(ControlDeletion, undoIsRefusedOnceAnotherAccountsDataIsLive)
{
    FocusRuntime &live = runtime();
    const MacControlDeletionUndo undo = deleteKeepingUndo(middleID);
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    // The order of the cases matters: the part after the loop needs the signed-out state that the
    // last one leaves behind.
    const Case cases[] = {
        {"other_account", [&] { signIn(u"user-b"_s); }},
        {"signed_out", [&] { live.accountActivation().clearAccountScopedState(); }},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        entry.change();
        // Taken after the account change, so it holds the list that the refused undo must not
        // touch.
        const QList<QUuid> before = controlIDs();
        const auto error
            = errorOf<MacControlDeletionUndoError>([&] { live.controlEditing().undoControlDeletion(undo, now()); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), MacControlDeletionUndoError::Case::AccountChanged);
        EXPECT_EQ(controlIDs(), before);
    }

    // A record made while no account was live is accepted only while none is.
    MacControlDeletionUndo signedOut = undo;
    signedOut.accountID.reset();
    live.controlEditing().undoControlDeletion(signedOut, now());
    // No control was live while signed out, so the restored one stands alone.
    EXPECT_EQ(controlIDs(), QList<QUuid> {middleID});
}

TEST_F(ControlDeletion, accountSwitchKeepsEachAccountsControls)
{
    signIn(u"user-b"_s);
    // The new account starts empty: user-a's controls do not carry over, and returning to user-a
    // brings them back in order.
    EXPECT_TRUE(controlIDs().isEmpty());
    signIn(u"user-a"_s);
    EXPECT_EQ(controlIDs(), (QList<QUuid> {newestID, middleID, oldestID}));
}

class ControlSaving : public TwoControlsFixture {
protected:
    /// The pending request of a Chrome tab on `url`, made by the unlock requests.
    [[nodiscard]] FocusAllowedSessionRequest pendingRequest(const QString &url, int tab)
    {
        // Each caller passes its own tab number, which keeps the requests apart. The request is
        // returned without waiting for its ready time.
        const std::optional<FocusAllowedSessionRequest> request = quorvane::testing::requestUnlock(
            runtime(), QUrl(url), now(), SupportedBrowser::GoogleChrome, BrowserTabAddress {.window = 1, .tab = tab});
        EXPECT_TRUE(request) << url.toStdString();
        return request.value_or(FocusAllowedSessionRequest {});
    }
};

TEST_F(ControlSaving, savingANewControlListsItFirstAndMakesItActive)
{
    FocusRuntime &live = runtime();
    ControlDraft draft = ControlDraft::initDefault();
    draft.siteInput = u"forum.example"_s;
    draft.applyDefaults();

    const Control saved = live.controlEditing().saveControl(draft, std::nullopt);

    // The draft was given only a site. With the fixture's two controls already there, its default
    // name takes the number 3.
    EXPECT_EQ(saved.name, u"Control #3"_s);
    EXPECT_EQ(live.controls().first(), saved);
    EXPECT_EQ(live.activeControlID(), saved.id);
    EXPECT_EQ(storedSnapshot()->controls, live.controls());
}

TEST_F(ControlSaving, editingAControlThatNoLongerExistsFails)
{
    FocusRuntime &live = runtime();
    // Copied before the deletion, as an editor still open on the control would hold it.
    const Control gone = live.controls().at(1);
    ASSERT_TRUE(live.controlEditing().deleteControl(gone.id));
    // Counted after the deletion, whose own save must not be mistaken for one made by the refused
    // edit.
    const int writes = m_store->writeCount;

    const auto error = errorOf<ControlValidationError>(
        [&] { (void)live.controlEditing().saveControl(ControlDraft::initFromControl(gone, live.calendar()), gone); });

    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), ControlValidationError::Case::MissingStoredControl);
    EXPECT_EQ(m_store->writeCount, writes);
    EXPECT_EQ(live.controls().size(), 1);
}

TEST_F(ControlSaving, editKeepsEnforcementSelectionAndVoidsTheControlsRequests)
{
    FocusRuntime &live = runtime();
    // Both controls also name forum.example, whose requests are made because of both.
    QList<Control> controls = live.controls();
    for (Control &control : controls)
        control.sites.append(WebsiteTarget::fromDomain(u"forum.example"_s));
    // The changed copies have to be applied before any request is made, because a request records
    // the controls that caused it.
    live.applyControlMutation(controls, firstID, std::nullopt, std::nullopt, now());
    (void)pendingRequest(u"https://news.example/"_s, 1);
    const FocusAllowedSessionRequest shared = pendingRequest(u"https://forum.example/"_s, 2);
    // Compared as sets, since the order of the source controls does not matter here.
    ASSERT_EQ(QSet<QUuid>(shared.sourceControlIDs.cbegin(), shared.sourceControlIDs.cend()),
        (QSet<QUuid> {firstID, secondID}));
    const FocusAllowedSessionRequest other = pendingRequest(u"https://video.example/"_s, 3);
    // Lets the postponed save run first, so that the edit starts with nothing left over from the
    // setup.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    ASSERT_EQ(live.pendingUnlockRequests().size(), 3);

    // The draft is the control's own content, unchanged: saving an edit drops requests even when
    // nothing in it differs.
    const Control edited = live.controlEditing().saveControl(
        ControlDraft::initFromControl(live.controls().at(0), live.calendar()), live.controls().at(0));

    EXPECT_EQ(edited.storedIsSelectedForEnforcement, true);
    // Of three requests, the one for news.example and the shared one name the edited control and
    // are dropped. Being one of two sources is enough; only the request that rests on the second
    // control alone survives.
    EXPECT_EQ(live.pendingUnlockRequests(), QList<FocusAllowedSessionRequest> {other});
    EXPECT_FALSE(live.controlReconciliationRequired());
}

TEST_F(ControlSaving, restartGivesACompletedTimedGoalAFreshEnd)
{
    FocusRuntime &live = runtime();
    // Created three days ago with a lifetime of one day, the goal ended two days ago, which
    // matches the end date set below and makes it completed.
    Control timed = siteControl(QUuid::createUuid(), u"shop.example"_s, now().secondsSinceReference() - 3 * 86400);
    timed.duration = QuorvaneControlLifetime::Next1Day;
    timed.durationEndDate = now().addingSeconds(-2 * 86400);
    live.applyControlMutation(live.controls() + QList<Control> {timed}, firstID, std::nullopt, std::nullopt, now());

    const Control restarted = live.controlEditing().restartTimedGoal(timed.id, now());

    // Restarting moves the creation date to now, so the new end is counted from the restart and
    // not from the original start.
    EXPECT_EQ(restarted.createdAt, now());
    ASSERT_TRUE(restarted.durationEndDate);
    EXPECT_GT(*restarted.durationEndDate, now());
    EXPECT_EQ(live.activeControlID(), timed.id);
    // The goal is running again after the restart, so a second one is refused: only a completed
    // goal can be restarted.
    const auto running
        = errorOf<ControlValidationError>([&] { (void)live.controlEditing().restartTimedGoal(timed.id, now()); });
    ASSERT_TRUE(running);
    EXPECT_EQ(running->errorCase(), ControlValidationError::Case::NotCompleted);
}

} // namespace
} // namespace quorvane
