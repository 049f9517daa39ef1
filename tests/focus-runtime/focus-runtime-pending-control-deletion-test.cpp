/*
 * Checks that a deleted control can be put back exactly as it was. The fixture signs in one
 * account with two controls. Each test deletes one through FocusRuntimePendingControlDeletion,
 * which hands back an object holding what the undo needs, then restores through that object or
 * through the banner presenter that owns it. The store's failsWrites switch and a second sign-in
 * provide the failing paths.
 */
#include "focus-runtime-fixture.h"

#include "focus-runtime/runtime/focus-runtime-pending-control-deletion.h"

#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::control;
using testing_support::FocusRuntimeFixture;
using testing_support::someTime;
using testing_support::uuid;

const QUuid deletedNewestID = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
const QUuid deletedOlderID = uuid(u"11111111-2222-4333-8444-555555555555");

class ControlDeletionUndo : public FocusRuntimeFixture {
protected:
    void SetUp() override
    {
        signIn(u"user-a"_s);
        // The newer control comes first and is the active one, so deleting it tests the hand-over
        // of the active place, while deleting the other leaves that place alone.
        runtime().applyControlMutation({control(deletedNewestID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8}),
                                           control(deletedOlderID, {u"b.example"_s}, someTime(30, 5), Date {7.4e8})},
            deletedNewestID, std::nullopt, std::nullopt, now());
    }

    [[nodiscard]] QList<QUuid> controlIDs()
    {
        QList<QUuid> ids;
        for (const Control &candidate : runtime().controls())
            ids.append(candidate.id);
        return ids;
    }
};

TEST_F(ControlDeletionUndo, keepsWhatPutsTheActiveControlBack)
{
    FocusRuntime &live = runtime();
    // Copied before the deletion, since afterwards the runtime's list no longer holds it.
    const Control deleted = live.controls().first();
    auto deletion = FocusRuntimePendingControlDeletion::deleteControl(live, deletedNewestID);
    ASSERT_TRUE(deletion);
    EXPECT_EQ(deletion->undo(),
        (MacControlDeletionUndo {.control = deleted,
            .accountID = u"user-a"_s,
            .wasActive = true,
            .activeControlIDAfterDeletion = deletedOlderID}));
    EXPECT_EQ(controlIDs(), QList<QUuid> {deletedOlderID});

    EXPECT_EQ(deletion->restore(now()), MenuBarControlRestoreOutcome::Restored);
    // The order matters here: the control returns to the front of the list, not to its end, and
    // line by line with it the active place returns from the older control.
    EXPECT_EQ(controlIDs(), (QList<QUuid> {deletedNewestID, deletedOlderID}));
    EXPECT_EQ(live.activeControlID(), deletedNewestID);
    EXPECT_EQ(deletion->restore(now()), MenuBarControlRestoreOutcome::FailedForGood) << "it is back already";

    EXPECT_FALSE(FocusRuntimePendingControlDeletion::deleteControl(live, QUuid::createUuid()));
    m_store->failsWrites = true;
    EXPECT_FALSE(FocusRuntimePendingControlDeletion::deleteControl(live, deletedOlderID)) << "nothing was deleted";
}

TEST_F(ControlDeletionUndo, aFailedSaveCanBeRetriedAnotherAccountCannot)
{
    auto deletion = FocusRuntimePendingControlDeletion::deleteControl(runtime(), deletedOlderID);
    ASSERT_TRUE(deletion);
    m_store->failsWrites = true;
    // A failed write leaves the list as it was after the deletion, and the same object stays
    // usable for another try.
    EXPECT_EQ(deletion->restore(now()), MenuBarControlRestoreOutcome::FailedTransiently);
    EXPECT_EQ(controlIDs(), QList<QUuid> {deletedNewestID});
    m_store->failsWrites = false;

    EXPECT_EQ(deletion->restore(now()), MenuBarControlRestoreOutcome::Restored) << "once the save works";

    // The restore above put the control back, so it can be deleted a second time.
    auto other = FocusRuntimePendingControlDeletion::deleteControl(runtime(), deletedOlderID);
    ASSERT_TRUE(other);
    signIn(u"user-b"_s);
    EXPECT_EQ(other->restore(now()), MenuBarControlRestoreOutcome::FailedForGood);
    EXPECT_TRUE(controlIDs().isEmpty());
}

TEST_F(ControlDeletionUndo, theToastsUndoBringsTheControlBack)
{
    ViewTheme theme(ViewAppearance {});
    ViewClock clock(m_scheduler, m_scheduler);
    MenuBarStatusBannerPresenter presenter(clock, theme);
    // The argument deletes the control at once; the presenter only keeps the means to undo it.
    presenter.setPendingControlDeletion(FocusRuntimePendingControlDeletion::deleteControl(runtime(), deletedOlderID));
    presenter.showStatusBanner(MenuBarStatusBanner::make(u"Control deleted."_s, true));
    EXPECT_EQ(controlIDs(), QList<QUuid> {deletedNewestID});

    m_scheduler.advance(4.0);
    presenter.undoPendingControlDeletion();
    EXPECT_EQ(controlIDs(), (QList<QUuid> {deletedNewestID, deletedOlderID}));
    // The confirming banner is looked for only after the scheduler has moved on a little.
    m_scheduler.advance(0.3);
    ASSERT_TRUE(presenter.statusBanner());
    EXPECT_EQ(presenter.statusBanner()->message, u"Control restored."_s);
    EXPECT_FALSE(presenter.hasPendingControlDeletion());
}

} // namespace
} // namespace quorvane
