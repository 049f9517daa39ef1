#pragma once

#include "menu-bar-social-code-card-model.h"
#include "menu-bar-social-could-use-a-hand-model.h"
#include "menu-bar-social-leaderboard-card-model.h"

#include "social/menu-bar-social-model.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

namespace quorvane {

/// The Social tab's page: loading, failed or loaded, the cards of a loaded dashboard and the messages beside them.
/// While the page exists it renews the partner code just after it expires on the server's clock; a renewal that
/// brings the expired code back tries again with growing pauses, and one that fails shows the failure in the
/// dashboard's place.
class MenuBarSocialViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT FINAL)
    Q_PROPERTY(QString failureTitle READ failureTitle CONSTANT FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString retryTitle READ retryTitle CONSTANT FINAL)
    /// A failed partner change or removal; empty when there is none.
    Q_PROPERTY(QString actionErrorText READ actionErrorText NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QString inviteTitle READ inviteTitle CONSTANT FINAL)
    Q_PROPERTY(QString inviteAccessibleName READ inviteAccessibleName CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialCodeCardModel *codeCard READ codeCard CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialLeaderboardCardModel *leaderboard READ leaderboard CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialCouldUseAHandModel *couldUseAHand READ couldUseAHand CONSTANT FINAL)
public:
    enum class Phase { Loading, Failed, Loaded };
    Q_ENUM(Phase)

    /// The first pause after a failed renewal; each further failure doubles it, up to the last.
    static constexpr TimeInterval firstRetryDelay = 5.0;
    static constexpr TimeInterval longestRetryDelay = 300.0;

    /// Without `pictures` the avatars show their monograms.
    MenuBarSocialViewModel(MenuBarSocialModel &model, Scheduler &scheduler,
        MenuBarSocialAvatarPictures *pictures = nullptr, QObject *parent = nullptr);

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] QString loadingText() const;
    [[nodiscard]] QString failureTitle() const;
    [[nodiscard]] QString failureMessage() const;
    [[nodiscard]] QString retryTitle() const;
    [[nodiscard]] QString actionErrorText() const;
    [[nodiscard]] QString inviteTitle() const;
    [[nodiscard]] QString inviteAccessibleName() const;
    [[nodiscard]] MenuBarSocialCodeCardModel *codeCard() { return &m_codeCard; }
    [[nodiscard]] MenuBarSocialLeaderboardCardModel *leaderboard() { return &m_leaderboard; }
    [[nodiscard]] MenuBarSocialCouldUseAHandModel *couldUseAHand() { return &m_couldUseAHand; }
    /// Seconds until the scheduled renewal of the partner code; none without one.
    [[nodiscard]] std::optional<TimeInterval> renewalDelay() const { return m_renewalDelay; }

Q_SIGNALS:
    void phaseChanged();
    void messagesChanged();

private:
    void scheduleRenewal();
    [[nodiscard]] QCoro::Task<> renew();

    QPointer<MenuBarSocialModel> m_model;
    Scheduler &m_scheduler;
    MenuBarSocialCodeCardModel m_codeCard;
    MenuBarSocialLeaderboardCardModel m_leaderboard;
    MenuBarSocialCouldUseAHandModel m_couldUseAHand;
    ScheduledCall m_renewal;
    std::optional<TimeInterval> m_renewalDelay;
    /// Renewals tried since the code last had validity left.
    int m_failedRenewals = 0;
    bool m_isRenewing = false;
    QCoro::Task<> m_renewJob;
};

} // namespace quorvane
