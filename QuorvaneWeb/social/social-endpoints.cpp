/*
 * Answers the app's social requests. A handler reads what it needs from the request, then does its
 * database work in a single transaction, and the result goes out as a success answer. Apart from
 * previewLink, handlers resolve the session inside that transaction and act for its account, not
 * for one named by the caller. Rules about connections, partners and codes live in WebConnections
 * and PartnerCodes; refusals travel as exceptions. validatePartnerCode differs in throwing its
 * refusal after the transaction, so that the recorded failure lasts.
 */
#include "social-endpoints.h"

#include "account/progress-records.h"
#include "account/web-accounts.h"
#include "social/partner-codes.h"
#include "social/web-connections.h"
#include "social/web-leaderboards.h"
#include "web-api/web-service-logging.h"

#include "foundation/logging.h"
#include "social/api/quorvane-partner-code-data.h"
#include "social/api/quorvane-partner-code-validation-data.h"
#include "social/api/quorvane-partner-code-validation-request.h"
#include "social/api/quorvane-social-accept-result.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/api/quorvane-social-hide-connection-data.h"
#include "social/api/quorvane-social-link-preview-data.h"
#include "social/api/quorvane-social-partner-data.h"
#include "social/api/quorvane-social-partner-request.h"
#include "social/leaderboards/quorvane-social-leaderboard-page-data.h"
#include "web-api/client/empty-body.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The one value of "leaderboardPagination" that dashboard accepts. Clients send it literally, so
// changing it turns away those that send the old one.
constexpr char leaderboardPaginationVersion[] = "cursor-v1";

QuorvaneSocialDashboardRequest dashboardRequest(const WebServiceRequest &request)
{
    // "leaderboardPagination" is listed here so that it is an accepted name; its value is checked
    // by dashboard.
    request.requireQueryItemsAmong({"platform", "currentWeekKey", "currentDayKey", "leaderboardPagination"});
    const auto platform = fromRawValue<QuorvaneAccountAPIPlatform>(request.queryItem("platform").value_or(QString()));
    const std::optional<QString> weekKey = request.queryItem("currentWeekKey");
    const std::optional<QString> dayKey = request.queryItem("currentDayKey");
    // The week key is required and must pass the same test as a day key. The day key may be left
    // out, but a malformed one is refused, not ignored.
    if (!platform || !weekKey || !ProgressRecords::isDayKey(*weekKey)
        || (dayKey && !ProgressRecords::isDayKey(*dayKey)))
        throw WebServiceRefusal::invalidRequest(u"dashboard query is invalid"_s);
    return {.platform = *platform, .currentWeekKey = *weekKey, .currentDayKey = dayKey};
}

} // namespace

// Keeps a reference, so the context must outlive this object.
SocialEndpoints::SocialEndpoints(WebServiceContext &context)
    : m_context(context)
{
}

void SocialEndpoints::install(WebServiceRoutes &routes)
{
    // The handlers capture this, so the object must live as long as the routes may call it. A
    // "([^/]+)" in a pattern takes one path segment, which the handler reads as path parameter 1.
    routes.get(R"(/api/v1/social/dashboard)", [this](const WebServiceRequest &request) { return dashboard(request); });
    routes.get(R"(/api/v1/social/leaderboard/page)",
        [this](const WebServiceRequest &request) { return leaderboardPage(request); });
    routes.get(R"(/api/v1/social/links/([^/]+)/preview)",
        [this](const WebServiceRequest &request) { return previewLink(request); });
    routes.post(R"(/api/v1/social/links/([^/]+)/accept)",
        [this](const WebServiceRequest &request) { return acceptLink(request); });
    routes.put(R"(/api/v1/social/accountability-partner)",
        [this](const WebServiceRequest &request) { return setPartner(request); });
    routes.post(R"(/api/v1/social/connections/([^/]+)/hide)",
        [this](const WebServiceRequest &request) { return hideConnection(request); });
    routes.get(
        R"(/api/v1/social/partner-code)", [this](const WebServiceRequest &request) { return partnerCode(request); });
    routes.post(R"(/api/v1/social/partner-code/validate)",
        [this](const WebServiceRequest &request) { return validatePartnerCode(request); });
}

WebServiceAnswer SocialEndpoints::dashboard(const WebServiceRequest &request)
{
    // The query is checked before the transaction, so a bad request costs no database work.
    const QuorvaneSocialDashboardRequest query = dashboardRequest(request);
    const std::optional<QString> pagination = request.queryItem("leaderboardPagination");
    // Leaving the item out is fine and asks for boards without pagination. A value that is present
    // but unknown is refused, so a client is not given a form it didn't ask for.
    if (pagination && *pagination != QLatin1StringView(leaderboardPaginationVersion))
        throw WebServiceRefusal::invalidRequest(u"leaderboard pagination is unknown"_s);
    // One reading of the clock serves both the session and the partner code.
    const Date now = m_context.clock.now();
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        const QString slug = WebAccounts::inviteSlug(database, session.accountID);
        QuorvaneSocialDashboard dashboard;
        dashboard.currentUser = WebAccounts::profile(database, session.accountID);
        // The path must match the route JoinPage installs, as this address is what invited people
        // open.
        dashboard.socialLink = QuorvaneSocialLink {.slug = slug, .url = m_context.origin + u"/join/"_s + slug};
        // This may write: an account without a valid code gets one here. Loading the dashboard is
        // therefore not a pure read, although it is a GET.
        dashboard.partnerCode = PartnerCodes::current(database, m_context.key, session.accountID, now);
        if (const std::optional<QString> partner = WebConnections::partner(database, session.accountID))
            dashboard.accountabilityPartner = WebAccounts::profile(database, *partner);
        dashboard.connections = WebConnections::active(database, session.accountID);
        dashboard.leaderboards
            = WebLeaderboards::boards(database, session.accountID, query.currentWeekKey, pagination.has_value());
        // Candidates come from the rows of the current streak board, with one lookup for each row.
        for (const QuorvaneSocialLeaderboardRow &row : dashboard.leaderboards.currentStreak) {
            // The second condition leaves out the caller: their own row finds nothing, step gives
            // false and they are not told to nudge themself. An account without a streak row drops
            // out the same way. For others, a streak of 5 in phase "protected" qualifies, while a
            // streak of 0 doesn't, whatever its phase.
            auto phase = database.query("SELECT streak_phase FROM streaks WHERE account_id = ?1 AND account_id != ?2",
                row.profile.id, session.accountID);
            // A streak kept alive only by its grace day is the one worth a word of encouragement.
            if (row.currentStreak > 0 && row.clientUpdatedAt && phase.step() && phase.text(0) == u"protected"_s)
                dashboard.nudgeCandidates.append({row.profile, row.currentStreak, *row.clientUpdatedAt});
        }
        return QuorvaneSocialDashboardData {std::move(dashboard)};
    }));
}

// The cursor is the whole query: besides it, the board code gets just the account of the session.
WebServiceAnswer SocialEndpoints::leaderboardPage(const WebServiceRequest &request)
{
    request.requireQueryItemsAmong({"cursor"});
    const std::optional<QString> cursor = request.queryItem("cursor");
    if (!cursor)
        throw WebServiceRefusal::invalidRequest(u"cursor is missing"_s);
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        return QuorvaneSocialLeaderboardPageData {WebLeaderboards::page(database, session.accountID, *cursor)};
    }));
}

// Asks for no session, so an invite can be previewed before signing in. The slug alone decides
// whose profile is returned.
WebServiceAnswer SocialEndpoints::previewLink(const WebServiceRequest &request)
{
    const QString slug = request.pathParameter(1);
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const std::optional<QString> inviter = WebAccounts::accountWithInviteSlug(database, slug);
        if (!inviter)
            throw WebServiceRefusal::notFound(u"no such invite link"_s);
        return QuorvaneSocialLinkPreviewData {{.slug = slug, .inviter = WebAccounts::profile(database, *inviter)}};
    }));
}

WebServiceAnswer SocialEndpoints::acceptLink(const WebServiceRequest &request)
{
    const QString slug = request.pathParameter(1);
    (void)request.body<EmptyBody>();
    // Looking up the inviter, connecting and choosing a partner share one transaction, so the
    // answer describes the state this request left.
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        const std::optional<QString> inviter = WebAccounts::accountWithInviteSlug(database, slug);
        if (!inviter)
            throw WebServiceRefusal::notFound(u"no such invite link"_s);
        // Throws if the caller owns the link or the connection was hidden. For a pair already
        // connected it returns the existing connection and true, so a repeated accept succeeds.
        const auto [connection, wasConnected] = WebConnections::acceptInvite(database, *inviter, session.accountID);
        // The prompt concerns the accepting account's own partner. acceptInvite may just have set
        // the inviter's, which has no bearing on it.
        return QuorvaneSocialAcceptResult {.connection = connection,
            .inviter = WebAccounts::profile(database, *inviter),
            .alreadyConnected = wasConnected,
            .shouldPromptAccountabilityPartner = !WebConnections::partner(database, session.accountID)};
    }));
}

WebServiceAnswer SocialEndpoints::setPartner(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneSocialPartnerRequest>();
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        // A body without a partner ID clears the choice. With one, this throws unless the two are
        // actively connected, so the profile below is read only for an accepted partner.
        WebConnections::setPartner(database, session.accountID, body.partnerUserId);
        QuorvaneSocialPartnerData data;
        // After clearing, the field stays unset, which tells the client that there is no partner.
        if (body.partnerUserId)
            data.accountabilityPartner = WebAccounts::profile(database, *body.partnerUserId);
        return data;
    }));
}

WebServiceAnswer SocialEndpoints::hideConnection(const WebServiceRequest &request)
{
    const QString connectionID = request.pathParameter(1);
    (void)request.body<EmptyBody>();
    const Date now = m_context.clock.now();
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        // Either member may hide the connection. The session's account is passed along because an
        // ID of a connection between other people must be answered as not found.
        return QuorvaneSocialHideConnectionData {WebConnections::hide(database, connectionID, session.accountID, now)};
    }));
}

// Uses the same call as the dashboard, so both show the same code while it lasts, and either may
// be the one that issues it.
WebServiceAnswer SocialEndpoints::partnerCode(const WebServiceRequest &request)
{
    const Date now = m_context.clock.now();
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        return QuorvanePartnerCodeData {PartnerCodes::current(database, m_context.key, session.accountID, now)};
    }));
}

WebServiceAnswer SocialEndpoints::validatePartnerCode(const WebServiceRequest &request)
{
    // The body is read before the transaction, so one that can't be read never reaches the check
    // and counts as no attempt.
    const auto body = request.body<QuorvanePartnerCodeValidationRequest>();
    const Date now = m_context.clock.now();
    // A failed check is kept before it is answered, so that repeated guesses count.
    const auto [accountID, refusal] = m_context.database.transaction([&](WebServiceDatabase &database) {
        // A missing session still throws inside the transaction; at that point there is no failure
        // to keep.
        const WebSession session = WebAccounts::requireSession(database, request, now);
        return std::pair {
            session.accountID, PartnerCodes::check(database, m_context.key, session.accountID, body.code, now)};
    });
    if (refusal) {
        // The logged "code" is the refusal's own, such as "rate_limited" or
        // "partner_code_refused". The digits that were entered stay out of the log.
        logInfo(lcWebService(), "partner_code_refused", {{"account", accountID}, {"code", refusal->error().code()}});
        // Thrown only now because an exception inside the transaction would undo the failure
        // record, and guesses would then go uncounted.
        throw *refusal;
    }
    logInfo(lcWebService(), "partner_code_accepted", {{"account", accountID}});
    // Reached only when check returned no refusal, so the answer has no false form: a failed check
    // is an error answer.
    return WebServiceAnswer::success(QuorvanePartnerCodeValidationData {.validated = true});
}

} // namespace quorvane
