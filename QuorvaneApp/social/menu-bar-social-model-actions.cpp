/*
 * Runs the partner change and the connection hide against the account service. Both capture the
 * account's identity and a fresh mutation id before they suspend and compare them with the members
 * afterwards, so an outcome counts only while its account and its request are still current. A
 * success leads into refresh, while a failure other than a cancellation becomes the action error
 * message.
 */
#include "menu-bar-social-model.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "social/api/quorvane-social-hide-connection-data.h"
#include "social/api/quorvane-social-partner-data.h"
#include "social/social-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

namespace quorvane {

namespace {

// Rethrows the stored exception to learn its type; one not derived from std::exception gives
// "unknown". `error` must not be null, which std::rethrow_exception does not accept.
QString actionFailureCode(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return errorCode(exception);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

QCoro::Task<> MenuBarSocialModel::setAccountabilityPartner(std::optional<QString> profileID)
{
    assertMainThread();
    // A call made while another change is pending ends here without a message.
    if (!m_userID || m_pendingPartnerMutation)
        co_return;
    const QUuid mutationID = QUuid::createUuid();
    const QUuid identity = m_identityID;
    const QString userID = *m_userID;
    setActionErrorMessage(std::nullopt);
    if (profileID) {
        setPendingPartnerMutation(MenuBarSocialPartnerMutation {MenuBarSocialPartnerMutation::Kind::Setting, profileID});
    } else {
        // The id of the partner being cleared is kept so that concerns() can match that person
        // while the request runs.
        const QuorvaneSocialDashboard *loaded = dashboard();
        std::optional<QString> currentPartner;
        if (loaded && loaded->accountabilityPartner)
            currentPartner = loaded->accountabilityPartner->id;
        setPendingPartnerMutation(
            MenuBarSocialPartnerMutation {MenuBarSocialPartnerMutation::Kind::Clearing, currentPartner});
    }
    setExpandedActionsProfileID(std::nullopt);
    m_partnerMutationID = mutationID;

    QPointer self {this};
    std::exception_ptr failure;
    try {
        // The partner the server answers is dropped: the reload brings the whole new dashboard.
        static_cast<void>(
            co_await m_service.setAccountabilityPartner<QuorvaneSocialPartnerData>(profileID, m_accountToken));
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed during the wait, so this test must come before any member
    // is read.
    if (!self)
        co_return;
    if (!failure) {
        if (isCurrentUser(identity, userID) && m_partnerMutationID == mutationID) {
            // The pending change stays set until this reload has ended, which also keeps further
            // partner changes out until then.
            co_await refresh(m_clock.now());
            if (!self)
                co_return;
        }
    } else if (!QuorvaneUserFacingErrorCopy::isCancellationError(failure) && identity == m_identityID
        && m_partnerMutationID == mutationID) {
        logWarning(lcSocial(), "partner_change_failed", {{"code", actionFailureCode(failure)}});
        setActionErrorMessage(
            QuorvaneUserFacingErrorCopy::message(failure, QuorvaneErrorOperation::SetAccountabilityPartner));
    }
    finishPartnerMutation(mutationID);
}

// Ends only the change it was started for. An account change has already emptied
// m_partnerMutationID, so a late finish cannot clear a pending change of the next account.
void MenuBarSocialModel::finishPartnerMutation(QUuid mutationID)
{
    if (m_partnerMutationID != mutationID)
        return;
    m_partnerMutationID.reset();
    setPendingPartnerMutation(std::nullopt);
}

QCoro::Task<> MenuBarSocialModel::hideConnection(QString connectionID)
{
    assertMainThread();
    if (!m_userID)
        co_return;
    const QUuid mutationID = QUuid::createUuid();
    const QUuid identity = m_identityID;
    const QString userID = *m_userID;
    setActionErrorMessage(std::nullopt);
    setExpandedActionsProfileID(std::nullopt);
    // An earlier hide still in flight becomes stale: its outcome is ignored.
    m_hideMutationID = mutationID;

    QPointer self {this};
    std::exception_ptr failure;
    try {
        static_cast<void>(
            co_await m_service.hideConnection<QuorvaneSocialHideConnectionData>(connectionID, m_accountToken));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (isCurrentUser(identity, userID) && m_hideMutationID == mutationID) {
            // Cleared on success only: after a failed hide the connection stays pending for
            // removal.
            setPendingRemoveConnectionID(std::nullopt);
            co_await refresh(m_clock.now());
            if (!self)
                co_return;
        }
    } else if (!QuorvaneUserFacingErrorCopy::isCancellationError(failure) && identity == m_identityID
        && m_hideMutationID == mutationID) {
        logWarning(lcSocial(), "connection_hide_failed", {{"code", actionFailureCode(failure)}});
        setActionErrorMessage(QuorvaneUserFacingErrorCopy::message(failure, QuorvaneErrorOperation::HideSocialConnection));
    }
    // A newer hide has put its own id here, and that one must stay.
    if (m_hideMutationID == mutationID)
        m_hideMutationID.reset();
}

} // namespace quorvane
