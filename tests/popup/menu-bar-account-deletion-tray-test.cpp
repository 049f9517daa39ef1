/*
 * Tests the tray that deletes an account, using a scripted deletion on virtual time in place of a
 * server. The fixture wires a tray model to the popup through callbacks, and a test starts the
 * deletion, advances the scheduler past its ten seconds and then looks at the model and at the
 * popup's presented tray. The cases cover how each outcome leaves the model, what retrying and
 * reopening do, and which trays a finished deletion may close.
 */
#include "popup-test-support.h"

#include "popup/menu-bar-account-deletion-tray-model.h"

#include "qt-printers.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

enum class Outcome { Success, ServerFailure, Cancelled };

/// A deletion that takes ten seconds of virtual time and then ends as the test says.
QCoro::Task<> scriptedDeletion(Scheduler *scheduler, Outcome outcome, int *calls, CancellationToken token)
{
    // Counted before the first suspension, so a start shows up in the counter at once, without
    // advancing the clock.
    ++*calls;
    co_await scheduler->sleep(10, token);
    switch (outcome) {
    case Outcome::Success:
        co_return;
    case Outcome::ServerFailure:
        throw std::runtime_error("server refused");
    case Outcome::Cancelled:
        throw CancelledError();
    }
}

// The fixture owns the scheduler and the call counter that the scripted deletion points to. Trays
// are locals of the test body and so go before either of them.
class AccountDeletionTray : public testing::PopupViewModelFixture {
protected:
    /// The tray model wired to the popup as the popup wires its own, with a scripted deletion.
    std::unique_ptr<MenuBarAccountDeletionTrayModel> makeTray(Outcome outcome)
    {
        MenuBarPopupViewModel &popup = viewModel();
        // The callbacks hold a QPointer, which turns null when the popup is destroyed. A late
        // callback then does nothing instead of using a dead popup.
        QPointer<MenuBarPopupViewModel> owner = &popup;
        return std::make_unique<MenuBarAccountDeletionTrayModel>(
            [this, outcome](CancellationToken token) {
                return scriptedDeletion(&m_scheduler, outcome, &m_deletionCalls, std::move(token));
            },
            [owner] {
                // This callback dismisses whatever tray is in front, as it belongs to a choice
                // made in the tray itself.
                if (owner)
                    owner->dismissTray();
            },
            [owner] {
                // A deletion can end after another tray has taken over, so this callback first
                // checks that the account deletion tray is still the one shown.
                if (owner && owner->isAccountDeletionTrayPresented())
                    owner->dismissTray();
            });
    }

    void finishDeletion()
    {
        // Ten seconds is exactly the length of the scripted sleep. Processing events afterwards
        // lets queued work finish before the test looks at the result.
        m_scheduler.advance(10);
        QCoreApplication::processEvents();
    }

    int m_deletionCalls = 0;
};

TEST_F(AccountDeletionTray, outcomesOfAHold)
{
    struct Case {
        const char *name;
        Outcome outcome;
        bool isDeletingAfter;
        bool showsMessage;
    };
    const Case cases[] = {
        {"success keeps the controls disabled until the tray goes", Outcome::Success, true, false},
        {"failure shows the sentence and enables the controls", Outcome::ServerFailure, false, true},
        {"cancellation enables the controls without a message", Outcome::Cancelled, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the counter has to start again for each of them.
        m_deletionCalls = 0;
        auto tray = makeTray(c.outcome);
        // Attached before the start so that the change to deleting is counted too.
        QSignalSpy deleting(tray.get(), &MenuBarAccountDeletionTrayModel::isDeletingChanged);
        tray->startDeletion();
        EXPECT_TRUE(tray->isDeleting());
        // A second completed hold while the first runs starts nothing.
        tray->startDeletion();
        EXPECT_EQ(m_deletionCalls, 1);
        finishDeletion();
        EXPECT_EQ(tray->isDeleting(), c.isDeletingAfter);
        EXPECT_EQ(tray->hasError(), c.showsMessage);
        if (c.showsMessage) {
            EXPECT_FALSE(tray->errorMessage().isEmpty());
            EXPECT_EQ(tray->errorAccessibleName(), u"Deletion failed. "_s + tray->errorMessage());
        }
        // Success changes the flag once and leaves it set, giving 1. Failure and cancellation set
        // it and clear it again, giving 2.
        EXPECT_EQ(deleting.count(), c.isDeletingAfter ? 1 : 2);
    }
}

TEST_F(AccountDeletionTray, aRetryClearsTheMessageAndReopeningStartsIdle)
{
    auto tray = makeTray(Outcome::ServerFailure);
    tray->startDeletion();
    finishDeletion();
    ASSERT_TRUE(tray->hasError());
    tray->startDeletion();
    // The old message goes as soon as the retry starts, before its outcome is known.
    EXPECT_FALSE(tray->hasError());
    EXPECT_TRUE(tray->isDeleting());
    // Reopening while it runs keeps it running; once over, reopening starts idle without a message.
    tray->reset();
    EXPECT_TRUE(tray->isDeleting());
    finishDeletion();
    // The error arriving after the reset shows that the run carried on and still reported its end,
    // rather than being silently dropped.
    ASSERT_TRUE(tray->hasError());
    tray->reset();
    EXPECT_FALSE(tray->hasError());
    EXPECT_FALSE(tray->isDeleting());
}

TEST_F(AccountDeletionTray, finishingClosesOnlyItsOwnTray)
{
    MenuBarPopupViewModel &popup = viewModel();
    auto tray = makeTray(Outcome::Success);
    popup.navigate(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    popup.presentTray(MenuBarPopupTrayRoute::accountDeletion());
    tray->startDeletion();
    // "Keep account" cannot interrupt a running deletion.
    tray->keepAccount();
    EXPECT_TRUE(popup.isAccountDeletionTrayPresented());

    // A quit confirmation takes the tray's place before the deletion ends: it stays.
    m_coordinator.beginConfirmation(m_scheduler.now());
    ASSERT_EQ(popup.presentedTray()->kind(), MenuBarPopupTrayRoute::Kind::QuitConfirmation);
    finishDeletion();
    // Stops the test if the success closed the confirmation, since the next line reads the kind
    // through the presented tray.
    ASSERT_TRUE(popup.presentedTray());
    EXPECT_EQ(popup.presentedTray()->kind(), MenuBarPopupTrayRoute::Kind::QuitConfirmation);
    EXPECT_TRUE(m_coordinator.hasPendingConfirmation());

    // With its own tray in front, a success closes it.
    popup.dismissTray();
    // A success leaves the first model deleting, and a start in that state is ignored, so the
    // second round needs a new model.
    auto second = makeTray(Outcome::Success);
    popup.presentTray(MenuBarPopupTrayRoute::accountDeletion());
    second->startDeletion();
    finishDeletion();
    EXPECT_FALSE(popup.presentedTray());
}

TEST_F(AccountDeletionTray, keepAccountClosesThePopupsTray)
{
    MenuBarPopupViewModel &popup = viewModel();
    popup.openAccountDeletion();
    ASSERT_TRUE(popup.isAccountDeletionTrayPresented());
    // Uses the popup's own tray model rather than one from makeTray, so this checks the popup's
    // real wiring of the button.
    popup.accountDeletionTray()->keepAccount();
    EXPECT_FALSE(popup.presentedTray());
}

} // namespace
} // namespace quorvane
