/*
 * Runs the account deletion behind the tray and holds the state its controls read: whether a
 * deletion runs and the last error. `startDeletion` sets that state and keeps the coroutine
 * `runDeletion` in `m_deletion`. The coroutine awaits the given callback, then either reports
 * success or records the failure and enables the controls again. The two setters signal only when
 * the value really changes, so QML is not told twice.
 */
#include "popup/menu-bar-account-deletion-tray-model.h"

#include "popup/popup-logging.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarAccountDeletionTrayModel::MenuBarAccountDeletionTrayModel(
    std::function<QCoro::Task<>(CancellationToken)> deleteAccount, std::function<void()> onKeepAccount,
    std::function<void()> onDeleted, QObject *parent)
    : QObject(parent)
    , m_deleteAccount(std::move(deleteAccount))
    , m_onKeepAccount(std::move(onKeepAccount))
    , m_onDeleted(std::move(onDeleted))
{
}

MenuBarAccountDeletionTrayModel::~MenuBarAccountDeletionTrayModel()
{
    // Tells a running deletion that the model is going away; `runDeletion` checks the token before
    // it touches a member again.
    m_lifetime.cancel();
}

QString MenuBarAccountDeletionTrayModel::errorAccessibleName() const
{
    return m_errorMessage ? u"Deletion failed. "_s + *m_errorMessage : QString();
}

QString MenuBarAccountDeletionTrayModel::title()
{
    return u"Delete your account?"_s;
}

QString MenuBarAccountDeletionTrayModel::body()
{
    return u"This permanently deletes your Quorvane account and its associated data. There is no way to undo this."_s;
}

QString MenuBarAccountDeletionTrayModel::keepAccountTitle()
{
    return u"Keep account"_s;
}

QString MenuBarAccountDeletionTrayModel::deleteTitle()
{
    return u"Delete account"_s;
}

QString MenuBarAccountDeletionTrayModel::holdTitle()
{
    return u"Hold to delete account"_s;
}

QString MenuBarAccountDeletionTrayModel::confirmIdentifier()
{
    return u"account.delete.confirm"_s;
}

double MenuBarAccountDeletionTrayModel::holdDuration()
{
    return 10.0;
}

void MenuBarAccountDeletionTrayModel::reset()
{
    assertMainThread();
    // A deletion still running keeps its state: it cannot be started twice by reopening the tray.
    if (m_deletion && !m_deletion->isReady())
        return;
    // A successful deletion leaves the flag set, so this next opening is what clears it.
    setDeleting(false);
    setErrorMessage(std::nullopt);
}

void MenuBarAccountDeletionTrayModel::keepAccount()
{
    assertMainThread();
    if (m_isDeleting || !m_onKeepAccount)
        return;
    m_onKeepAccount();
}

void MenuBarAccountDeletionTrayModel::startDeletion()
{
    assertMainThread();
    if (m_isDeleting || !m_deleteAccount)
        return;
    // The flag must go up before the coroutine starts: a QCoro task runs at once until it first
    // suspends, so a callback that fails immediately has already cleared the flag when the call
    // returns. Set afterwards, it would stay up and lock the controls.
    setDeleting(true);
    setErrorMessage(std::nullopt);
    // The deletion outlives the tray's closing: a success after the tray was closed still reports back.
    m_deletion = runDeletion(m_lifetime);
}

QCoro::Task<> MenuBarAccountDeletionTrayModel::runDeletion(CancellationToken token)
{
    // The model can be destroyed during the await, so no member may be used after it until this
    // pointer has been checked.
    QPointer self {this};
    std::exception_ptr failure;
    try {
        co_await m_deleteAccount(token);
    } catch (...) {
        // Stored rather than handled here, so that success and failure both pass the check for a
        // destroyed model first.
        failure = std::current_exception();
    }
    if (!self || token.isCancelled())
        co_return;
    if (!failure) {
        logInfo(lcPopup(), "account_deletion_finished");
        // The tray stays disabled until it closes.
        if (m_onDeleted)
            m_onDeleted();
        co_return;
    }
    // A cancellation gets no message but still reaches the line that enables the controls.
    if (!QuorvaneUserFacingErrorCopy::isCancellationError(failure)) {
        setErrorMessage(QuorvaneUserFacingErrorCopy::message(failure, QuorvaneErrorOperation::DeleteAccount));
        logWarning(lcPopup(), "account_deletion_failed");
    }
    setDeleting(false);
}

void MenuBarAccountDeletionTrayModel::setDeleting(bool isDeleting)
{
    if (m_isDeleting == isDeleting)
        return;
    m_isDeleting = isDeleting;
    Q_EMIT isDeletingChanged();
}

void MenuBarAccountDeletionTrayModel::setErrorMessage(std::optional<QString> message)
{
    // No message and an empty message count as different, because `hasError` looks at presence and
    // not at the text.
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

} // namespace quorvane
