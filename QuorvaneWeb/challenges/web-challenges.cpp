/*
 * Stores challenges, finds them by code and tracks the one that waits on an account. `create` and
 * `find` both shape their result through `preview`, so a new challenge and a stored one look the
 * same to callers. `accept` builds on `find`, connects the accounts and records the code as
 * pending; `claimPending` later takes that code off the account and resolves it through `find`
 * again.
 */
#include "web-challenges.h"

#include "account/web-accounts.h"
#include "social/web-connections.h"
#include "web-api/web-secure-random.h"
#include "web-api/web-service-refusal.h"

using namespace Qt::StringLiterals;

namespace quorvane::WebChallenges {

namespace {

WebChallengePreview preview(WebServiceDatabase &database, const QString &origin, const QString &slug,
    const QString &challengerID, StoredChallengePreset preset)
{
    WebChallengePreview made;
    made.link = QuorvaneControlChallengeLink {.slug = slug, .url = origin + u"/challenge/"_s + slug};
    made.challenger = WebAccounts::profile(database, challengerID);
    // Reads the name and details before the preset is moved from in the next step; the other order
    // would describe an emptied document.
    made.summary = QuorvaneControlChallengeSummary {.name = preset.name(), .details = preset.details()};
    made.preset = std::move(preset);
    return made;
}

} // namespace

WebChallengePreview create(WebServiceDatabase &database, const QString &origin, const QString &challengerID,
    const StoredChallengePreset &preset, Date now)
{
    const QString slug = WebSecureRandom::slug();
    database
        .query("INSERT INTO challenges (slug, challenger_id, preset, created_at) VALUES (?1, ?2, ?3, ?4)", slug,
            challengerID, QString::fromStdString(dumpJson(preset.document)), now)
        .run();
    return preview(database, origin, slug, challengerID, preset);
}

std::optional<WebChallengePreview> find(WebServiceDatabase &database, const QString &origin, const QString &slug)
{
    // The join hides a challenge once its challenger's account is marked deleted, although its row
    // stays in the table.
    auto row = database.query("SELECT challenges.challenger_id, challenges.preset FROM challenges JOIN accounts ON "
                              "accounts.id = challenges.challenger_id WHERE challenges.slug = ?1 AND "
                              "accounts.deleted_at IS NULL",
        slug);
    if (!row.step())
        return std::nullopt;
    // Written by `create` from a checked preset; a row that no longer reads is kept and reported as not found.
    try {
        return preview(database, origin, slug, row.text(0),
            decodeValue<StoredChallengePreset>(parseJson(row.text(1).toStdString())));
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

void setPending(WebServiceDatabase &database, const QString &accountID, const QString &slug)
{
    database.query("UPDATE accounts SET pending_challenge_slug = ?2 WHERE id = ?1", accountID, slug).run();
}

QuorvaneAcceptControlChallengeDataOf<StoredChallengePreset> accept(
    WebServiceDatabase &database, const QString &origin, const QString &slug, const QString &accountID)
{
    std::optional<WebChallengePreview> challenge = find(database, origin, slug);
    if (!challenge)
        throw WebServiceRefusal::notFound(u"no such challenge"_s);
    // Connecting comes before the pending code is set: a refusal thrown here leaves the function
    // before the account is given a challenge to claim.
    const auto [connection, wasConnected]
        = WebConnections::connect(database, challenge->challenger.id, accountID, u"control_challenge_owner"_s);
    setPending(database, accountID, slug);
    return {.challenge = std::move(*challenge), .connection = connection, .alreadyConnected = wasConnected};
}

std::optional<WebChallengePreview> claimPending(
    WebServiceDatabase &database, const QString &origin, const QString &accountID)
{
    auto row = database.query("SELECT pending_challenge_slug FROM accounts WHERE id = ?1", accountID);
    // An unknown account and an account with nothing pending both end up as none.
    const std::optional<QString> slug = row.step() ? row.optionalText(0) : std::nullopt;
    if (!slug)
        return std::nullopt;
    // Cleared before the lookup and whatever its result, so a challenge that can no longer be
    // found doesn't wait forever. A second claim finds nothing, unless another challenge was
    // accepted in between.
    database.query("UPDATE accounts SET pending_challenge_slug = NULL WHERE id = ?1", accountID).run();
    return find(database, origin, *slug);
}

} // namespace quorvane::WebChallenges
