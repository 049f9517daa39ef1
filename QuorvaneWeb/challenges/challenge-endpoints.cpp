#include "challenge-endpoints.h"

#include "account/web-accounts.h"
#include "challenges/web-challenges.h"
#include "social/web-connections.h"
#include "web-api/web-service-logging.h"

#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-create-control-challenge-request.h"
#include "challenges/quorvane-pending-control-challenge-data.h"
#include "foundation/logging.h"
#include "web-api/client/empty-body.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

WebChallengePreview existing(WebServiceDatabase &database, const QString &origin, const QString &slug)
{
    std::optional<WebChallengePreview> found = WebChallenges::find(database, origin, slug);
    if (!found)
        throw WebServiceRefusal::notFound(u"no such challenge"_s);
    return std::move(*found);
}

} // namespace

ChallengeEndpoints::ChallengeEndpoints(WebServiceContext &context)
    : m_context(context)
{
}

void ChallengeEndpoints::install(WebServiceRoutes &routes)
{
    routes.post(R"(/api/v1/control-challenges)", [this](const WebServiceRequest &request) { return create(request); });
    routes.get(R"(/api/v1/control-challenges/([^/]+)/preview)",
        [this](const WebServiceRequest &request) { return preview(request); });
    routes.post(R"(/api/v1/control-challenges/pending/claim)",
        [this](const WebServiceRequest &request) { return claimPending(request); });
    routes.post(R"(/api/v1/control-challenges/([^/]+)/accept)",
        [this](const WebServiceRequest &request) { return accept(request); });
}

WebServiceAnswer ChallengeEndpoints::create(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneCreateControlChallengeRequestOf<StoredChallengePreset>>();
    const Date now = m_context.clock.now();
    const WebChallengePreview challenge = m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        return WebChallenges::create(database, m_context.origin, session.accountID, body.preset, now);
    });
    logInfo(lcWebService(), "challenge_created", {{"challenge", challenge.link.slug}});
    return WebServiceAnswer::success(QuorvaneControlChallengeDataOf<StoredChallengePreset> {challenge});
}

WebServiceAnswer ChallengeEndpoints::preview(const WebServiceRequest &request)
{
    const QString slug = request.pathParameter(1);
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        return QuorvaneControlChallengeDataOf<StoredChallengePreset> {existing(database, m_context.origin, slug)};
    }));
}

WebServiceAnswer ChallengeEndpoints::accept(const WebServiceRequest &request)
{
    const QString slug = request.pathParameter(1);
    (void)request.body<EmptyBody>();
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        WebChallengePreview challenge = existing(database, m_context.origin, slug);
        if (challenge.challenger.id == session.accountID)
            throw WebServiceRefusal(
                409, u"cannot_accept_own_challenge"_s, u"a challenge cannot be accepted by its creator"_s);
        const auto [connection, wasConnected]
            = WebConnections::connect(database, challenge.challenger.id, session.accountID);
        WebChallenges::setPending(database, session.accountID, slug);
        return QuorvaneAcceptControlChallengeDataOf<StoredChallengePreset> {
            .challenge = std::move(challenge), .connection = connection, .alreadyConnected = wasConnected};
    }));
}

WebServiceAnswer ChallengeEndpoints::claimPending(const WebServiceRequest &request)
{
    (void)request.body<EmptyBody>();
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        return QuorvanePendingControlChallengeDataOf<StoredChallengePreset> {
            WebChallenges::claimPending(database, m_context.origin, session.accountID)};
    }));
}

} // namespace quorvane
