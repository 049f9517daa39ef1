/*
 * Presents the social model as one page and keeps its partner code fresh. The constructor wires
 * the model's signals to the page's own and starts the first schedule. From then on
 * scheduleRenewal sets a timer, the timer starts renew, and renew refreshes the model and
 * schedules again. m_failedRenewals carries the retry count between the two, and m_isRenewing
 * keeps state changes during a refresh from setting a second timer.
 */
#include "menu-bar-social-view-model.h"

#include "social/social-logging.h"

#include "foundation/logging.h"

#include <QPointer>
#include <QQmlEngine>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Renewing just after expiry, not at it, leaves the server time to issue the next code.
constexpr TimeInterval renewalMargin = 0.5;
// Also the wait before the first renewal of a code that has already expired.
constexpr TimeInterval shortestRenewalDelay = 0.25;

} // namespace

MenuBarSocialViewModel::MenuBarSocialViewModel(
    MenuBarSocialModel &model, Scheduler &scheduler, MenuBarSocialAvatarPictures *pictures, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_scheduler(scheduler)
    , m_codeCard(model, scheduler)
    , m_leaderboard(model)
    , m_couldUseAHand(model, pictures)
{
    // The cards are members of this model: QML must never take them for its own.
    for (QObject *card : std::initializer_list<QObject *> {&m_codeCard, &m_leaderboard, &m_couldUseAHand})
        QQmlEngine::setObjectOwnership(card, QQmlEngine::CppOwnership);
    // The entries list is a member of the leaderboard card, so it needs the same protection from
    // QML's garbage collector as the cards.
    QQmlEngine::setObjectOwnership(m_leaderboard.entries(), QQmlEngine::CppOwnership);
    connect(&model, &MenuBarSocialModel::stateChanged, this, [this] {
        Q_EMIT phaseChanged();
        // A refresh may change the state while renew is still waiting on it. Scheduling then could
        // start a second renewal over the running one, and renew schedules by itself once it is
        // done.
        if (!m_isRenewing)
            scheduleRenewal();
    });
    connect(&model, &MenuBarSocialModel::actionErrorMessageChanged, this, &MenuBarSocialViewModel::messagesChanged);
    // The model may already hold a dashboard, for which no stateChanged would arrive.
    scheduleRenewal();
}

MenuBarSocialViewModel::Phase MenuBarSocialViewModel::phase() const
{
    // A destroyed model counts as idle and so shows as loading. A new model phase needs its own
    // case, since leaving the switch is undefined behaviour.
    switch (m_model ? m_model->state().phase : MenuBarSocialLoadState::Phase::Idle) {
    case MenuBarSocialLoadState::Phase::Idle:
    case MenuBarSocialLoadState::Phase::Loading:
        return Phase::Loading;
    case MenuBarSocialLoadState::Phase::Failed:
        return Phase::Failed;
    case MenuBarSocialLoadState::Phase::Loaded:
        return Phase::Loaded;
    }
    Q_UNREACHABLE();
}

QString MenuBarSocialViewModel::loadingText() const
{
    return u"Loading social"_s;
}

QString MenuBarSocialViewModel::failureTitle() const
{
    return u"Social couldn\u2019t load."_s;
}

QString MenuBarSocialViewModel::failureMessage() const
{
    return m_model ? m_model->state().message : QString();
}

QString MenuBarSocialViewModel::retryTitle() const
{
    return u"Try again"_s;
}

QString MenuBarSocialViewModel::actionErrorText() const
{
    return m_model ? m_model->actionErrorMessage().value_or(QString()) : QString();
}

QString MenuBarSocialViewModel::inviteTitle() const
{
    return u"Invite friends / family"_s;
}

QString MenuBarSocialViewModel::inviteAccessibleName() const
{
    return u"Invite friends or family"_s;
}

void MenuBarSocialViewModel::scheduleRenewal()
{
    // Cancelling first means at most one renewal is pending, however often this is called.
    m_renewal.cancel();
    m_renewalDelay.reset();
    const QuorvaneSocialDashboard *dashboard = m_model ? m_model->dashboard() : nullptr;
    const std::optional<Date> receivedAt = m_model ? m_model->dashboardReceivedAt() : std::nullopt;
    if (!dashboard || !dashboard->partnerCode || !receivedAt) {
        m_failedRenewals = 0;
        return;
    }
    // The countdown runs from the dashboard's arrival, so a page shown hours later renews an expired code at once.
    const double remaining = dashboard->partnerCode->remainingSeconds(m_model->clock().now(), *receivedAt);
    TimeInterval delay = 0;
    if (remaining > 0) {
        m_failedRenewals = 0;
        delay = std::max(shortestRenewalDelay, remaining + renewalMargin);
    } else if (m_failedRenewals == 0) {
        delay = shortestRenewalDelay;
    } else {
        // renew has already counted the attempt, so the exponent starts at 0: 5 seconds after one
        // failure, then 10, 20 and so on. The seventh would give 320 and is capped at 300.
        delay = std::min(longestRetryDelay, firstRetryDelay * std::pow(2.0, m_failedRenewals - 1));
    }
    // A code with endless validity gets no timer, and renewalDelay stays empty.
    if (!std::isfinite(delay))
        return;
    m_renewalDelay = delay;
    m_renewal = m_scheduler.runAfter(delay, [this] { m_renewJob = renew(); });
}

QCoro::Task<> MenuBarSocialViewModel::renew()
{
    // This object or the model can be destroyed during the wait below, so both are held through
    // guarded pointers in the coroutine.
    QPointer self {this};
    QPointer model = m_model;
    if (!model)
        co_return;
    m_isRenewing = true;
    m_renewalDelay.reset();
    // Counted before the outcome is known; scheduleRenewal sets it back to 0 if the new code has
    // time left.
    ++m_failedRenewals;
    logInfo(lcSocial(), "partner_code_renewal", {{"attempt", m_failedRenewals}});
    co_await model->refresh(model->clock().now());
    // No member may be touched after the wait until this check has passed.
    if (!self)
        co_return;
    m_isRenewing = false;
    scheduleRenewal();
}

} // namespace quorvane
