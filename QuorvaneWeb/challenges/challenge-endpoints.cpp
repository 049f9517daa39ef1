/*
 * Handles the API calls that create, preview, accept and claim challenges. Each handler takes what
 * it needs from the request, then works inside one database transaction and wraps the outcome in a
 * success answer; all but the preview require a live session there. The challenges themselves are
 * kept by WebChallenges. A preset passes through as the stored document, but create first makes
 * sure that the app's own decoder can read it.
 */
#include "challenge-endpoints.h"

#include "account/web-accounts.h"
#include "challenges/web-challenges.h"
#include "social/web-connections.h"
#include "web-api/web-service-logging.h"

#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-contract-error.h"
#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "challenges/quorvane-create-control-challenge-request.h"
#include "challenges/quorvane-pending-control-challenge-data.h"
#include "foundation/logging.h"
#include "web-api/client/empty-body.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Turns the empty result of a lookup into a "not found" refusal, so the caller can use the preview
// without checking it.
WebChallengePreview existing(WebServiceDatabase &database, const QString &origin, const QString &slug)
{
    std::optional<WebChallengePreview> found = WebChallenges::find(database, origin, slug);
    if (!found)
        throw WebServiceRefusal::notFound(u"no such challenge"_s);
    return std::move(*found);
}

/// Refuses a preset that the app could not read when it opens the challenge: accepting one would connect the two
/// people and use up the pending challenge before the app finds it unreadable. The app's own strict reading decides.
void requireReadablePreset(const StoredChallengePreset &preset)
{
    const auto refusal = [](const QString &detail) {
        return WebServiceRefusal(422, u"invalid_challenge_preset"_s, u"the challenge preset is invalid: "_s + detail);
    };
    // The decoded value is thrown away; what counts is whether decoding throws. The date coding is
    // taken from the app's API client, so dates are judged by the same rules the app applies.
    try {
        (void)decodeValue<QuorvaneControlChallengePresetV1>(
            preset.document, QuorvaneAccountAPIClient::decoder().dateCoding());
    } catch (const QuorvaneControlChallengeContractError &error) {
        // Both kinds of error become the same 422, with the decoder's message added so that the
        // client can tell what was wrong with the preset.
        throw refusal(error.message());
    } catch (const DecodingError &error) {
        throw refusal(error.message());
    }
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
    // The last segment differs from the accept route's, so neither can take the other's requests
    // and their order doesn't matter.
    routes.post(R"(/api/v1/control-challenges/pending/claim)",
        [this](const WebServiceRequest &request) { return claimPending(request); });
    routes.post(R"(/api/v1/control-challenges/([^/]+)/accept)",
        [this](const WebServiceRequest &request) { return accept(request); });
}

WebServiceAnswer ChallengeEndpoints::create(const WebServiceRequest &request)
{
    const auto body = request.body<QuorvaneCreateControlChallengeRequestOf<StoredChallengePreset>>();
    // Checked before the transaction opens, so an unreadable preset is refused without touching
    // the database, and even before the session is looked at.
    requireReadablePreset(body.preset);
    // One instant serves both the session's expiry test and the new challenge.
    const Date now = m_context.clock.now();
    const WebChallengePreview challenge = m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        return WebChallenges::create(database, m_context.origin, session.accountID, body.preset, now);
    });
    // Reached only once the transaction has returned, so a refused request logs no created
    // challenge.
    logInfo(lcWebService(), "challenge_created", {{"challenge", challenge.link.slug}});
    return WebServiceAnswer::success(QuorvaneControlChallengeDataOf<StoredChallengePreset> {challenge});
}

WebServiceAnswer ChallengeEndpoints::preview(const WebServiceRequest &request)
{
    const QString slug = request.pathParameter(1);
    // No session is asked for, so a person who was sent the slug can see the challenge before
    // signing in. An unknown slug is refused through existing.
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        return QuorvaneControlChallengeDataOf<StoredChallengePreset> {existing(database, m_context.origin, slug)};
    }));
}

WebServiceAnswer ChallengeEndpoints::accept(const WebServiceRequest &request)
{
    const QString slug = request.pathParameter(1);
    (void)request.body<EmptyBody>();
    // The accepting person is taken from the session, not from the request's body, which has to be
    // empty. The expiry test and the acceptance share one transaction.
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        return WebChallenges::accept(database, m_context.origin, slug, session.accountID);
    }));
}

WebServiceAnswer ChallengeEndpoints::claimPending(const WebServiceRequest &request)
{
    (void)request.body<EmptyBody>();
    // The request names no challenge: the session's account alone decides which pending one is
    // claimed.
    return WebServiceAnswer::success(m_context.database.transaction([&](WebServiceDatabase &database) {
        const WebSession session = WebAccounts::requireSession(database, request, m_context.clock.now());
        return QuorvanePendingControlChallengeDataOf<StoredChallengePreset> {
            WebChallenges::claimPending(database, m_context.origin, session.accountID)};
    }));
}

} // namespace quorvane
