#pragma once

#include "menu-bar-social-leaderboard-selection.h"
#include "menu-bar-social-load-state.h"

#include "account/service/quorvane-account-service.h"
#include "social/leaderboards/quorvane-social-leaderboard-pagination.h"
#include "social/menu-bar-social-link-state.h"

#include "foundation/calendar.h"
#include "foundation/cancellation-token.h"
#include "foundation/clock.h"

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvane {

class QuorvaneTelemetry;
class UserSessionModel;

/// What a preview shows on the Social tab from the start: a sample dashboard, loaded, and the leaderboard scope
/// selected over it when the preview names one.
struct MenuBarSocialPreviewSeed {
    QuorvaneSocialDashboard dashboard;
    std::optional<MenuBarSocialLeaderboardScope> scope;
};

/// The social state of the signed-in account behind the popup's Social tab: the loaded dashboard, the leaderboard
/// selection and paging, and the partner and connection actions. Results of requests that an account change, a
/// newer load or a reset of the paging has overtaken are dropped without a message. Write actions never patch the
/// loaded dashboard: after a success they load it again whole.
class MenuBarSocialModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(quorvane::MenuBarSocialLinkState linkState READ linkState NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasDashboard READ hasDashboard NOTIFY stateChanged FINAL)
public:
    static constexpr QStringView mismatchMessage
        = u"Social data did not match the signed-in account. Try refreshing Social.";
    static constexpr QStringView pageFailureMessage = u"More leaderboard entries couldn\u2019t load. Try again.";
    static constexpr QStringView linkFailureMessage = u"Social link couldn\u2019t load. Refresh Social and try again.";

    /// A preview's `previewSeed` is the loaded dashboard from the start. `clock`, `telemetry` and the service's
    /// client must outlive the model.
    MenuBarSocialModel(std::optional<QString> userID, QuorvaneAccountService service, QUrl websiteOrigin,
        const Clock &clock, QuorvaneTelemetry &telemetry, Calendar calendar,
        std::optional<MenuBarSocialPreviewSeed> previewSeed = std::nullopt, QObject *parent = nullptr);
    ~MenuBarSocialModel() override;

    /// The model of the session's account over the session's account service. It adopts every later account of
    /// the session (none while signing in, checking or signed out) and loads nothing by itself.
    [[nodiscard]] static std::unique_ptr<MenuBarSocialModel> followingSession(UserSessionModel &session,
        QUrl websiteOrigin, const Clock &clock, QuorvaneTelemetry &telemetry, Calendar calendar,
        std::optional<MenuBarSocialPreviewSeed> previewSeed = std::nullopt);

    [[nodiscard]] const MenuBarSocialLoadState &state() const { return m_state; }
    /// Null unless loaded.
    [[nodiscard]] const QuorvaneSocialDashboard *dashboard() const;
    [[nodiscard]] bool hasDashboard() const { return dashboard() != nullptr; }
    /// The local moment the shown dashboard arrived; partner-code countdowns run from it.
    [[nodiscard]] std::optional<Date> dashboardReceivedAt() const { return m_dashboardReceivedAt; }
    [[nodiscard]] MenuBarSocialLinkState linkState() const;
    [[nodiscard]] const std::optional<QString> &userID() const { return m_userID; }

    [[nodiscard]] MenuBarSocialLeaderboardMode selectedLeaderboardMode() const { return m_mode; }
    [[nodiscard]] MenuBarSocialLeaderboardScope selectedLeaderboardScope() const { return m_scope; }
    [[nodiscard]] const QuorvaneSocialLeaderboardPaginationState &leaderboardPagination() const { return m_pagination; }
    [[nodiscard]] QuorvaneSocialLeaderboardPageKind leaderboardPageKind() const;
    /// The dashboard's plain list of the selected board; empty without a dashboard.
    [[nodiscard]] QList<QuorvaneSocialLeaderboardRow> legacyLeaderboardRows() const;
    /// Computed anew on every read.
    [[nodiscard]] QuorvaneSocialLeaderboardPage currentLeaderboardPage() const;
    /// The leaderboard's foot: none without rows, else when the board last synced.
    [[nodiscard]] std::optional<QString> xpSyncText() const;

    [[nodiscard]] const std::optional<QString> &actionErrorMessage() const { return m_actionErrorMessage; }
    [[nodiscard]] const std::optional<QString> &xpSyncErrorMessage() const { return m_xpSyncErrorMessage; }
    [[nodiscard]] const std::optional<QString> &leaderboardPageErrorMessage() const
    {
        return m_leaderboardPageErrorMessage;
    }
    [[nodiscard]] const std::optional<QString> &pendingRemoveConnectionID() const
    {
        return m_pendingRemoveConnectionID;
    }
    [[nodiscard]] const std::optional<QString> &expandedActionsProfileID() const { return m_expandedActionsProfileID; }
    [[nodiscard]] const std::optional<MenuBarSocialPartnerMutation> &pendingPartnerMutation() const
    {
        return m_pendingPartnerMutation;
    }

    /// Adopts another signed-in account (none when signed out): everything of the previous one is cancelled and
    /// cleared. False when the id is the current one. Loads nothing by itself.
    bool setUserID(std::optional<QString> userID);
    /// Loads the dashboard for the week and day of `now`; a shown dashboard stays on screen meanwhile, and a failure
    /// replaces it (its partner code included, which may have expired). Never throws.
    [[nodiscard]] QCoro::Task<> refresh(Date now);
    /// Reveals the hidden ranks of `gap` (the current page's first gap when none): locally for a gap the client
    /// built, by fetching its page for a gap with a cursor. A new day reloads the whole dashboard instead. True when
    /// rows were revealed or merged. Never throws.
    [[nodiscard]] QCoro::Task<bool> revealGap(std::optional<QuorvaneSocialLeaderboardGap> gap, Date now);
    /// Sets the partner, or clears it without an id; one change at a time. Reloads the dashboard after a success.
    [[nodiscard]] QCoro::Task<> setAccountabilityPartner(std::optional<QString> profileID);
    /// Hides one connection; the latest call wins. Reloads the dashboard after a success.
    [[nodiscard]] QCoro::Task<> hideConnection(QString connectionID);

    void selectLeaderboardMode(MenuBarSocialLeaderboardMode mode);
    void selectLeaderboardScope(MenuBarSocialLeaderboardScope scope);
    /// The row whose actions are open; opening one closes the others.
    void setExpandedActionsProfileID(std::optional<QString> profileID);
    /// The connection whose removal waits for its hold.
    void setPendingRemoveConnectionID(std::optional<QString> connectionID);
    /// Written by the popup after its XP sync, before it refreshes.
    void setXPSyncErrorMessage(std::optional<QString> message);

    // Fire-and-forget forms for the screens and the popup: each starts the job above at the clock's now.

    Q_INVOKABLE void startRefresh();
    void startRevealGap(QuorvaneSocialLeaderboardGap gap);
    void startSetAccountabilityPartner(std::optional<QString> profileID);
    void startHideConnection(QString connectionID);

    [[nodiscard]] const Clock &clock() const { return m_clock; }
    /// Where the social screens' events go.
    [[nodiscard]] QuorvaneTelemetry &telemetry() const { return m_telemetry; }

Q_SIGNALS:
    void stateChanged();
    void leaderboardChanged();
    void actionErrorMessageChanged();
    void xpSyncErrorMessageChanged();
    void leaderboardPageErrorMessageChanged();
    void pendingRemoveConnectionIDChanged();
    void expandedActionsProfileIDChanged();
    void pendingPartnerMutationChanged();

private:
    void seed(const MenuBarSocialPreviewSeed &previewSeed);
    void setState(MenuBarSocialLoadState state);
    void resetPagination();
    void setActionErrorMessage(std::optional<QString> message);
    void setLeaderboardPageErrorMessage(std::optional<QString> message);
    void setPendingPartnerMutation(std::optional<MenuBarSocialPartnerMutation> mutation);
    void applyDashboard(QuorvaneSocialDashboard dashboard, QUuid requestID, QUuid identity, QString userID, Date now,
        const CancellationToken &token);
    void applyLoadFailure(std::exception_ptr error, QUuid requestID, QUuid identity, bool hadDashboard);
    void finishPartnerMutation(QUuid mutationID);
    [[nodiscard]] bool isCurrentUser(QUuid identity, const QString &userID) const;

    QuorvaneAccountService m_service;
    QUrl m_websiteOrigin;
    const Clock &m_clock;
    QuorvaneTelemetry &m_telemetry;
    Calendar m_calendar;
    std::optional<QString> m_userID;
    QUuid m_identityID = QUuid::createUuid();

    std::optional<QUuid> m_loadRequestID;
    CancellationToken m_loadToken;
    std::optional<QUuid> m_partnerMutationID;
    CancellationToken m_partnerToken;
    std::optional<QUuid> m_hideMutationID;
    CancellationToken m_hideToken;
    /// Page fetches are invalidated by the paging generation; this token only stops them with the account.
    CancellationToken m_accountToken;
    std::optional<QString> m_loadedDayKey;

    MenuBarSocialLoadState m_state;
    std::optional<Date> m_dashboardReceivedAt;
    QuorvaneSocialLeaderboardPaginationState m_pagination;
    MenuBarSocialLeaderboardMode m_mode = MenuBarSocialLeaderboardMode::ThisWeek;
    MenuBarSocialLeaderboardScope m_scope = MenuBarSocialLeaderboardScope::Global;
    std::optional<QString> m_actionErrorMessage;
    std::optional<QString> m_xpSyncErrorMessage;
    std::optional<QString> m_leaderboardPageErrorMessage;
    std::optional<QString> m_pendingRemoveConnectionID;
    std::optional<QString> m_expandedActionsProfileID;
    std::optional<MenuBarSocialPartnerMutation> m_pendingPartnerMutation;

    // Detached jobs started from the screens; a replaced handle lets its job run on.
    QCoro::Task<> m_refreshJob;
    QCoro::Task<bool> m_revealJob;
    QCoro::Task<> m_partnerJob;
    QCoro::Task<> m_hideJob;
};

} // namespace quorvane
