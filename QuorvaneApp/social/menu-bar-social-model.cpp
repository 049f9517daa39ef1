/*
 * Holds one account's social state and guards it against late answers. refresh moves the state
 * through loading to loaded or failed, handing its result to applyDashboard or applyLoadFailure,
 * which first compare the request and identity ids captured before the wait. The leaderboard
 * getters derive the page from the loaded dashboard, the selected audience and period, and the
 * paging state, which revealGap extends. setUserID replaces the identity and both cancellation
 * tokens, so work begun for the former account no longer applies. State-changing entry points such
 * as refresh and revealGap assert the main thread.
 */
#include "menu-bar-social-model.h"

#include "menu-bar-social-invite-link.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "account/user-session-model.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/leaderboards/quorvane-social-leaderboard-page-data.h"
#include "social/social-logging.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "telemetry/person/quorvane-telemetry-person-properties.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Recovers the log code from a stored exception by rethrowing it. `error` must hold an exception,
// since rethrowing a null pointer is undefined.
QString failureCode(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return errorCode(exception);
    } catch (...) {
        return u"unknown"_s;
    }
}

/// "5 min. ago", in the short units of a relative date.
QString relativeShortText(Date then, Date now)
{
    // Positive when `then` lies in the past. The size picks the unit and the sign picks the
    // wording at the end.
    const double seconds = now.secondsSince(then);
    const double magnitude = std::abs(seconds);
    qint64 amount = 0;
    QString unit;
    if (magnitude < 60) {
        amount = static_cast<qint64>(magnitude);
        unit = u"sec."_s;
    } else if (magnitude < 3'600) {
        // The cast drops the fraction: 320 seconds / 60 = 5.33 gives 5, so the text is "5 min.
        // ago".
        amount = static_cast<qint64>(magnitude / 60);
        unit = u"min."_s;
    } else if (magnitude < 86'400) {
        amount = static_cast<qint64>(magnitude / 3'600);
        unit = u"hr."_s;
    } else if (magnitude < 7 * 86'400) {
        // From one day up to, but not including, seven: 90,000 seconds gives 1 and "day", 172,800
        // gives 2 and "days". At 604,800 seconds the next branch takes over with "1 wk.".
        amount = static_cast<qint64>(magnitude / 86'400);
        unit = amount == 1 ? u"day"_s : u"days"_s;
    } else {
        amount = static_cast<qint64>(magnitude / (7 * 86'400));
        unit = u"wk."_s;
    }
    const QString figure = QLocale().toString(amount) + u' ' + unit;
    // Zero counts as past and reads "0 sec. ago"; a moment 320 seconds ahead reads "in 5 min.".
    return seconds < 0 ? u"in "_s + figure : figure + u" ago"_s;
}

} // namespace

MenuBarSocialModel::MenuBarSocialModel(std::optional<QString> userID, QuorvaneAccountService service,
    QUrl websiteOrigin, const Clock &clock, QuorvaneTelemetry &telemetry, Calendar calendar,
    std::optional<MenuBarSocialPreviewSeed> previewSeed, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_websiteOrigin(std::move(websiteOrigin))
    , m_clock(clock)
    , m_telemetry(telemetry)
    , m_calendar(std::move(calendar))
    , m_userID(std::move(userID))
{
    // Seeding reads m_clock, so it has to wait until the members are initialised.
    if (previewSeed)
        seed(*previewSeed);
}

std::unique_ptr<MenuBarSocialModel> MenuBarSocialModel::followingSession(UserSessionModel &session, QUrl websiteOrigin,
    const Clock &clock, QuorvaneTelemetry &telemetry, Calendar calendar,
    std::optional<MenuBarSocialPreviewSeed> previewSeed)
{
    // Reduces the session to the one thing the model follows, the user's id; no current user gives
    // no id.
    const auto accountOf = [](const UserSessionModel &owner) -> std::optional<QString> {
        const std::optional<QuorvaneAccountUser> user = owner.currentUser();
        return user ? std::optional<QString>(user->id) : std::nullopt;
    };
    auto model = std::make_unique<MenuBarSocialModel>(accountOf(session), session.service(), std::move(websiteOrigin),
        clock, telemetry, std::move(calendar), std::move(previewSeed));
    MenuBarSocialModel *follower = model.get();
    // The model is the context object, so the connection ends with it. A status change that leaves
    // the account as it was has no effect, because setUserID returns early for an equal id.
    connect(&session, &UserSessionModel::statusChanged, follower, [follower, owner = QPointer(&session), accountOf] {
        if (owner)
            follower->setUserID(accountOf(*owner));
    });
    return model;
}

MenuBarSocialModel::~MenuBarSocialModel()
{
    // Requests still running are told to stop. Their coroutines may resume after the model is
    // gone, which is why each tests its QPointer after waiting.
    m_loadToken.cancel();
    m_accountToken.cancel();
}

// Fills the state directly and without signals, as it runs inside the constructor. m_loadedDayKey
// stays empty, so revealGap does not take a seeded dashboard for one of an earlier day.
void MenuBarSocialModel::seed(const MenuBarSocialPreviewSeed &previewSeed)
{
    m_dashboardReceivedAt = m_clock.now();
    m_state = MenuBarSocialLoadState::loaded(previewSeed.dashboard);
    if (previewSeed.scope)
        m_scope = *previewSeed.scope;
}

const QuorvaneSocialDashboard *MenuBarSocialModel::dashboard() const
{
    return m_state.dashboard ? &*m_state.dashboard : nullptr;
}

MenuBarSocialLinkState MenuBarSocialModel::linkState() const
{
    switch (m_state.phase) {
    case MenuBarSocialLoadState::Phase::Idle:
    case MenuBarSocialLoadState::Phase::Loading:
        return MenuBarSocialLinkState::loading();
    case MenuBarSocialLoadState::Phase::Failed:
        return MenuBarSocialLinkState::failed(m_state.message);
    // Leaves the switch with a dashboard present, because loaded() always stores one; the
    // dereference below relies on that.
    case MenuBarSocialLoadState::Phase::Loaded:
        break;
    }
    // A link that does not pass validation against the website origin is shown as a failure,
    // although the dashboard itself has loaded.
    if (const auto url = validatedSocialInviteURL(dashboard()->socialLink, m_websiteOrigin))
        return MenuBarSocialLinkState::ready(*url);
    return MenuBarSocialLinkState::failed(linkFailureMessage.toString());
}

QuorvaneSocialLeaderboardPageKind MenuBarSocialModel::leaderboardPageKind() const
{
    return quorvane::leaderboardPageKind(m_scope, m_mode);
}

QList<QuorvaneSocialLeaderboardRow> MenuBarSocialModel::legacyLeaderboardRows() const
{
    const QuorvaneSocialDashboard *loaded = dashboard();
    if (!loaded)
        return {};
    const QuorvaneSocialLeaderboards &boards = loaded->leaderboards;
    switch (leaderboardPageKind()) {
    case QuorvaneSocialLeaderboardPageKind::FriendsThisWeekXP:
        return boards.thisWeekXP;
    case QuorvaneSocialLeaderboardPageKind::FriendsAllTimeXP:
        return boards.allTimeXP;
    case QuorvaneSocialLeaderboardPageKind::GlobalThisWeekXP:
        return boards.globalThisWeekXP;
    case QuorvaneSocialLeaderboardPageKind::GlobalAllTimeXP:
        return boards.globalAllTimeXP;
    }
    // The switch returns for the four kinds above. A new kind needs its own case, since reaching
    // this point is undefined behaviour.
    Q_UNREACHABLE();
}

QuorvaneSocialLeaderboardPage MenuBarSocialModel::currentLeaderboardPage() const
{
    // Without a dashboard the page is built from no server pages, no rows and an empty user id, so
    // callers need no null check.
    const QuorvaneSocialDashboard *loaded = dashboard();
    return QuorvaneSocialLeaderboardPagination::page(leaderboardPageKind(),
        loaded ? loaded->leaderboards.pages : std::nullopt, legacyLeaderboardRows(),
        loaded ? loaded->currentUser.id : QString(), m_pagination);
}

std::optional<QString> MenuBarSocialModel::xpSyncText() const
{
    const QuorvaneSocialLeaderboardPage page = currentLeaderboardPage();
    // An empty board gives no text at all, which differs from a board with rows but no sync time.
    if (page.rows().isEmpty())
        return std::nullopt;
    if (!page.latestClientUpdatedAt)
        return u"XP has not synced yet."_s;
    return u"Updated "_s + relativeShortText(*page.latestClientUpdatedAt, m_clock.now());
}

bool MenuBarSocialModel::setUserID(std::optional<QString> userID)
{
    assertMainThread();
    if (userID == m_userID)
        return false;
    // Cancel comes before replacement: requests in flight hold the old tokens, and the new ones
    // must start uncancelled for the next account.
    m_loadToken.cancel();
    m_accountToken.cancel();
    m_loadToken = CancellationToken();
    m_accountToken = CancellationToken();
    m_userID = std::move(userID);
    // A fresh id is made even when the same account returns. After A, signed out, A again, the
    // user id matches but the identity does not, so answers to the first A are still dropped.
    m_identityID = QUuid::createUuid();
    m_loadRequestID.reset();
    m_partnerMutationID.reset();
    m_hideMutationID.reset();

    m_dashboardReceivedAt.reset();
    // The user, identity and request ids are already replaced here, so a listener on stateChanged
    // finds the new account.
    setState(MenuBarSocialLoadState::idle());
    m_loadedDayKey.reset();
    m_mode = MenuBarSocialLeaderboardMode::ThisWeek;
    m_scope = MenuBarSocialLeaderboardScope::Global;
    resetPagination();
    setLeaderboardPageErrorMessage(std::nullopt);
    setActionErrorMessage(std::nullopt);
    setXPSyncErrorMessage(std::nullopt);
    setPendingRemoveConnectionID(std::nullopt);
    setExpandedActionsProfileID(std::nullopt);
    setPendingPartnerMutation(std::nullopt);
    return true;
}

QCoro::Task<> MenuBarSocialModel::refresh(Date now)
{
    assertMainThread();
    if (!m_userID) {
        setState(MenuBarSocialLoadState::idle());
        co_return;
    }
    // Taken before the wait, since the state may have changed by the time a failure is handled.
    const bool hadDashboard = hasDashboard();
    const QUuid requestID = QUuid::createUuid();
    const QUuid identity = m_identityID;
    const QString userID = *m_userID;
    if (!hadDashboard)
        setState(MenuBarSocialLoadState::loading());
    setActionErrorMessage(std::nullopt);
    // The newest load wins: the older one is cancelled, and its answer no longer matches
    // m_loadRequestID even if it still arrives.
    m_loadToken.cancel();
    m_loadToken = CancellationToken();
    // This load keeps its own copy, because a later refresh or account change replaces m_loadToken
    // during the wait.
    const CancellationToken token = m_loadToken;
    m_loadRequestID = requestID;

    // The week and day always come from `now`, so a caller controls which week the server reports.
    const QuorvaneSocialDashboardRequest request {.platform = QuorvaneAccountAPIPlatform::Desktop,
        .currentWeekKey = QuorvaneScoreCalendar::weekKey(now, m_calendar),
        .currentDayKey = QuorvaneDayKey::string(now, m_calendar)};
    QPointer self {this};
    std::optional<QuorvaneSocialDashboard> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await m_service.loadSocialDashboard<QuorvaneSocialDashboardData>(request, token);
    } catch (...) {
        // The error is stored rather than passed on, so the test of self runs before either
        // outcome is handled.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (loaded)
        applyDashboard(std::move(*loaded), requestID, identity, userID, now, token);
    else
        applyLoadFailure(failure, requestID, identity, hadDashboard);
    // If a newer refresh has begun, the id is that one's and must remain.
    if (m_loadRequestID == requestID)
        m_loadRequestID.reset();
}

// Both parts must match: the identity separates two sign-ins of one user, and the user id must
// still be set and equal.
bool MenuBarSocialModel::isCurrentUser(QUuid identity, const QString &userID) const
{
    return identity == m_identityID && m_userID && *m_userID == userID;
}

void MenuBarSocialModel::applyDashboard(QuorvaneSocialDashboard dashboard, QUuid requestID, QUuid identity,
    QString userID, Date now, const CancellationToken &token)
{
    if (!isCurrentUser(identity, userID) || m_loadRequestID != requestID)
        return;
    // An answer for another account is never shown. It becomes a failure, which also drops any
    // dashboard on screen.
    if (dashboard.currentUser.id != userID) {
        logWarning(lcSocial(), "dashboard_account_mismatch");
        m_dashboardReceivedAt.reset();
        setState(MenuBarSocialLoadState::failed(mismatchMessage.toString()));
        return;
    }
    if (token.isCancelled())
        return;
    // Paging belongs to the dashboard it was built on, so opened gaps and fetched pages do not
    // carry over to the new one.
    resetPagination();
    setLeaderboardPageErrorMessage(std::nullopt);
    // Uses the same `now` as the request, so the key names the day the server was asked about, not
    // the day the answer came.
    m_loadedDayKey = QuorvaneDayKey::string(now, m_calendar);
    // The count and the telemetry properties are read now because the dashboard is moved into the
    // state below.
    const qint64 connectionCount = dashboard.connections.size();
    const auto properties = QuorvaneTelemetryPersonProperties::initSocial(dashboard);
    // A new arrival restarts the partner code's countdown even when the dashboard itself is unchanged.
    m_dashboardReceivedAt = m_clock.now();
    // setState would stay silent for an equal dashboard and hide the new arrival time, so the
    // state is assigned and signalled directly.
    m_state = MenuBarSocialLoadState::loaded(std::move(dashboard));
    Q_EMIT stateChanged();
    logInfo(lcSocial(), "dashboard_loaded", {{"connections", connectionCount}});
    static_cast<void>(m_telemetry.setPersonPropertiesForUser(properties, userID));
}

void MenuBarSocialModel::applyLoadFailure(std::exception_ptr error, QUuid requestID, QUuid identity, bool hadDashboard)
{
    if (identity != m_identityID || m_loadRequestID != requestID)
        return;
    // A cancelled load is no error to show. Without a dashboard the state returns to idle, so it
    // does not hang in loading; otherwise the dashboard stays.
    if (QuorvaneUserFacingErrorCopy::isCancellationError(error)) {
        if (!hadDashboard && !hasDashboard())
            setState(MenuBarSocialLoadState::idle());
        return;
    }
    const QString message = QuorvaneUserFacingErrorCopy::message(error, QuorvaneErrorOperation::LoadSocial);
    // Logged before setState drops the dashboard, so the flag tells whether one was on screen.
    logWarning(
        lcSocial(), "dashboard_load_failed", {{"code", failureCode(error)}, {"replaced_dashboard", hasDashboard()}});
    // The failure takes the place of a dashboard on screen: a partner code it showed may no longer be valid.
    m_dashboardReceivedAt.reset();
    setState(MenuBarSocialLoadState::failed(message));
}

QCoro::Task<bool> MenuBarSocialModel::revealGap(std::optional<QuorvaneSocialLeaderboardGap> gap, Date now)
{
    assertMainThread();
    QPointer self {this};
    // Ranks of a dashboard from an earlier day are not extended. The reload resets the paging, so
    // the result is false even when it succeeds.
    if (m_loadedDayKey && *m_loadedDayKey != QuorvaneDayKey::string(now, m_calendar)) {
        co_await refresh(now);
        co_return false;
    }
    const QuorvaneSocialLeaderboardPage page = currentLeaderboardPage();
    const QList<QuorvaneSocialLeaderboardGap> gaps = page.gaps();
    if (!gap && gaps.isEmpty())
        co_return false;
    const QuorvaneSocialLeaderboardGap target = gap ? *gap : gaps.constFirst();
    // A gap handed in by a screen may be out of date; only one that the current page still has can
    // be opened.
    if (!gaps.contains(target))
        co_return false;

    if (!target.cursor) {
        // revealRows changes the paging in place, so a copy is kept to undo it if the page comes
        // out the same.
        const QuorvaneSocialLeaderboardPaginationState before = m_pagination;
        m_pagination.revealRows(target);
        // Counts act only on boards the client builds; on a server page the gap cannot be opened this way.
        if (currentLeaderboardPage() == page) {
            m_pagination = before;
            co_return false;
        }
        Q_EMIT leaderboardChanged();
        co_return true;
    }

    const QuorvaneSocialLeaderboardPageKind kind = leaderboardPageKind();
    // Leaving a board and coming back gives the same kind again, so kind alone would accept a late
    // page; the paging generation is compared as well.
    const QUuid generation = m_pagination.generation;
    const QUuid identity = m_identityID;
    setLeaderboardPageErrorMessage(std::nullopt);
    // Reads members through `this`, so it may be called after the wait only once self has been
    // tested.
    const auto isStillCurrent = [&] {
        return identity == m_identityID && generation == m_pagination.generation && kind == leaderboardPageKind();
    };
    std::optional<QuorvaneSocialLeaderboardPage> fetched;
    std::exception_ptr failure;
    try {
        fetched
            = co_await m_service.loadLeaderboardPage<QuorvaneSocialLeaderboardPageData>(*target.cursor, m_accountToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (!fetched) {
        // A cancelled or overtaken fetch ends quietly, as its message would concern a board no
        // longer shown.
        if (QuorvaneUserFacingErrorCopy::isCancellationError(failure) || !isStillCurrent())
            co_return false;
        logWarning(lcSocial(), "leaderboard_page_failed", {{"code", failureCode(failure)}});
        setLeaderboardPageErrorMessage(pageFailureMessage.toString());
        co_return false;
    }
    if (!isStillCurrent())
        co_return false;
    // The page is computed again here because other gaps may have been opened during the wait;
    // merging into the earlier `page` would miss them.
    const bool merged = m_pagination.applyFetchedPage(currentLeaderboardPage(), kind, target, *fetched);
    if (merged)
        Q_EMIT leaderboardChanged();
    co_return merged;
}

void MenuBarSocialModel::selectLeaderboardMode(MenuBarSocialLeaderboardMode mode)
{
    assertMainThread();
    // Choosing the current period again must not throw away the ranks already revealed.
    if (mode == m_mode)
        return;
    m_mode = mode;
    resetPagination();
    setLeaderboardPageErrorMessage(std::nullopt);
}

void MenuBarSocialModel::selectLeaderboardScope(MenuBarSocialLeaderboardScope scope)
{
    assertMainThread();
    if (scope == m_scope)
        return;
    // Set before the reset, whose leaderboardChanged makes listeners read the board of the new
    // audience.
    m_scope = scope;
    resetPagination();
    setLeaderboardPageErrorMessage(std::nullopt);
}

void MenuBarSocialModel::resetPagination()
{
    m_pagination.reset();
    Q_EMIT leaderboardChanged();
}

void MenuBarSocialModel::setState(MenuBarSocialLoadState state)
{
    // Compares the whole state, dashboard included, so an equal one causes no signal.
    if (state == m_state)
        return;
    // The arrival time exists only alongside a dashboard, and it is cleared before listeners hear
    // of the change.
    if (state.phase != MenuBarSocialLoadState::Phase::Loaded)
        m_dashboardReceivedAt.reset();
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void MenuBarSocialModel::setActionErrorMessage(std::optional<QString> message)
{
    // No message and an empty message are different values here, so going from one to the other
    // does signal.
    if (message == m_actionErrorMessage)
        return;
    m_actionErrorMessage = std::move(message);
    Q_EMIT actionErrorMessageChanged();
}

// refresh clears the action error but not this message, so it survives the refresh that follows a
// sync.
void MenuBarSocialModel::setXPSyncErrorMessage(std::optional<QString> message)
{
    if (message == m_xpSyncErrorMessage)
        return;
    m_xpSyncErrorMessage = std::move(message);
    Q_EMIT xpSyncErrorMessageChanged();
}

void MenuBarSocialModel::setLeaderboardPageErrorMessage(std::optional<QString> message)
{
    if (message == m_leaderboardPageErrorMessage)
        return;
    m_leaderboardPageErrorMessage = std::move(message);
    Q_EMIT leaderboardPageErrorMessageChanged();
}

void MenuBarSocialModel::setPendingRemoveConnectionID(std::optional<QString> connectionID)
{
    if (connectionID == m_pendingRemoveConnectionID)
        return;
    m_pendingRemoveConnectionID = std::move(connectionID);
    Q_EMIT pendingRemoveConnectionIDChanged();
}

// Both partner and hide actions call this with no id, which closes the open row as the request
// starts.
void MenuBarSocialModel::setExpandedActionsProfileID(std::optional<QString> profileID)
{
    if (profileID == m_expandedActionsProfileID)
        return;
    m_expandedActionsProfileID = std::move(profileID);
    Q_EMIT expandedActionsProfileIDChanged();
}

void MenuBarSocialModel::setPendingPartnerMutation(std::optional<MenuBarSocialPartnerMutation> mutation)
{
    if (mutation == m_pendingPartnerMutation)
        return;
    m_pendingPartnerMutation = std::move(mutation);
    Q_EMIT pendingPartnerMutationChanged();
}

void MenuBarSocialModel::startRefresh()
{
    // Starting again during a load is allowed: refresh cancels the earlier one and takes over the
    // request id.
    m_refreshJob = refresh(m_clock.now());
}

void MenuBarSocialModel::startRevealGap(QuorvaneSocialLeaderboardGap gap)
{
    m_revealJob = revealGap(std::move(gap), m_clock.now());
}

void MenuBarSocialModel::startSetAccountabilityPartner(std::optional<QString> profileID)
{
    // While a change is pending the new job returns at once. It replaces the handle, but the first
    // change still runs to its end.
    m_partnerJob = setAccountabilityPartner(std::move(profileID));
}

void MenuBarSocialModel::startHideConnection(QString connectionID)
{
    // The coroutine takes the id by value, so the id lives in the job and not with the caller.
    m_hideJob = hideConnection(std::move(connectionID));
}

} // namespace quorvane
