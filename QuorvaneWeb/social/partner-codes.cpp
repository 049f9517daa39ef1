/*
 * Issues partner codes and checks the ones that are entered. current recomputes a code from its
 * stored seed or replaces it, and check compares an entered code with the digest kept for the
 * partner of the asking account. Wrong codes are written to a failures table, which check reads
 * first to limit guessing and empties for the account on success. Codes and failures stop counting
 * by the time passed in, whether or not removeExpired has run.
 */
#include "partner-codes.h"

#include "social/web-connections.h"
#include "web-api/web-secure-random.h"

#include <openssl/crypto.h>

using namespace Qt::StringLiterals;

namespace quorvane::PartnerCodes {

namespace {

bool isCode(const QString &code)
{
    // Compares with '0' to '9' directly, since QChar's own digit test also accepts digits of other
    // scripts. "012345" passes; "12345" is too short.
    return code.size() == codeLength
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

WebServiceRefusal refusal(QString message, QString reason)
{
    return {422, u"partner_code_refused"_s, std::move(message), std::move(reason)};
}

/// What the key's digest is taken of: the code bound to its owner, so a digest says nothing about another account's.
QString digestInput(const QString &accountID, const QString &code)
{
    // The first line differs from the one codeOf uses, so the key works on separate texts for
    // digests and for digits.
    return u"partner-code\n"_s + accountID + u'\n' + code;
}

QString codeOf(const WebServiceKey &key, const QString &seed)
{
    // The same key and seed must give the same digits each time: current relies on this to show a
    // code again that is not stored in plain form.
    return key.digits(u"partner-code-seed\n"_s + seed, codeLength);
}

struct KeptCode {
    QString digest;
    QString seed;
    Date generatedAt;
    Date expiresAt;
};

// A code is gone at the very instant it expires, which matches the "<=" in removeExpired.
std::optional<KeptCode> kept(WebServiceDatabase &database, const QString &accountID, Date now)
{
    auto row = database.query("SELECT code_digest, code_seed, generated_at, expires_at FROM partner_codes "
                              "WHERE account_id = ?1 AND expires_at > ?2",
        accountID, now);
    if (!row.step())
        return std::nullopt;
    return KeptCode {.digest = row.text(0), .seed = row.text(1), .generatedAt = row.date(2), .expiresAt = row.date(3)};
}

bool isEqualInConstantTime(const QString &a, const QString &b)
{
    const QByteArray left = a.toLatin1();
    const QByteArray right = b.toLatin1();
    // CRYPTO_memcmp takes the same time wherever the first difference lies. The sizes must be
    // compared first, because it reads that many bytes from both sides.
    return left.size() == right.size() && CRYPTO_memcmp(left.constData(), right.constData(), left.size()) == 0;
}

/// Whether the code is the partner's code kept in the unsalted form of earlier versions, which it then uses up.
bool takeLegacyCode(WebServiceDatabase &database, const QString &partnerID, const QString &code, Date now)
{
    auto row = database.query(
        "SELECT code_digest FROM legacy_partner_codes WHERE account_id = ?1 AND expires_at > ?2", partnerID, now);
    if (!row.step() || !isEqualInConstantTime(row.text(0), WebSecureRandom::digest(code)))
        return false;
    // Deleting the row makes such a code work once, unlike a keyed code, which stays valid until
    // it expires.
    database.query("DELETE FROM legacy_partner_codes WHERE account_id = ?1", partnerID).run();
    return true;
}

} // namespace

QuorvanePartnerCode current(WebServiceDatabase &database, const WebServiceKey &key, const QString &accountID, Date now)
{
    // A code issued at 10:00 is returned with the same digits and times until 10:00 the next day;
    // from then on a call issues a new one.
    if (const std::optional<KeptCode> code = kept(database, accountID, now)) {
        const QString plain = codeOf(key, code->seed);
        // A row whose digest the key does not confirm was not made under this key: it is replaced, never shown.
        if (key.matches(code->digest, digestInput(accountID, plain)))
            return {.code = plain, .generatedAt = code->generatedAt, .expiresAt = code->expiresAt, .serverNow = now};
    }
    const QString seed = WebSecureRandom::token();
    const QuorvanePartnerCode fresh {
        .code = codeOf(key, seed), .generatedAt = now, .expiresAt = now.addingSeconds(lifetime), .serverNow = now};
    // An account has one row. An expired or unconfirmed code may still occupy it, so a plain
    // insert would conflict; the update replaces all of its values together.
    database
        .query("INSERT INTO partner_codes (account_id, code_digest, code_seed, generated_at, expires_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (account_id) DO UPDATE SET "
               "code_digest = excluded.code_digest, code_seed = excluded.code_seed, "
               "generated_at = excluded.generated_at, expires_at = excluded.expires_at",
            accountID, key.digest(digestInput(accountID, fresh.code)), seed, fresh.generatedAt, fresh.expiresAt)
        .run();
    return fresh;
}

void removeExpired(WebServiceDatabase &database, Date now)
{
    database.query("DELETE FROM partner_codes WHERE expires_at <= ?1", now).run();
    database.query("DELETE FROM legacy_partner_codes WHERE expires_at <= ?1", now).run();
    // Failures age by the window, not by an expiry of their own: one made at 12:00:00 goes at
    // 12:10:00.
    database.query("DELETE FROM partner_code_failures WHERE failed_at <= ?1", now.addingSeconds(-failureWindow)).run();
}

qint64 keyedCount(WebServiceDatabase &database)
{
    auto count = database.query("SELECT count(*) FROM partner_codes");
    return count.step() ? count.integer(0) : 0;
}

// Codes in the legacy table don't depend on the key and stay, as do the recorded failures.
void removeKeyed(WebServiceDatabase &database)
{
    database.query("DELETE FROM partner_codes").run();
}

std::optional<WebServiceRefusal> check(
    WebServiceDatabase &database, const WebServiceKey &key, const QString &accountID, const QString &code, Date now)
{
    // A malformed code is refused before anything is counted, so a typing slip such as "12 456"
    // costs no attempt.
    if (!isCode(code))
        return WebServiceRefusal::invalidRequest(u"code must be six digits"_s);
    // Clearing old failures first lets the count do without a time condition.
    database.query("DELETE FROM partner_code_failures WHERE failed_at <= ?1", now.addingSeconds(-failureWindow)).run();
    auto failures = database.query("SELECT count(*) FROM partner_code_failures WHERE account_id = ?1", accountID);
    // With five failures in the window even the right code is refused. The refused attempt is not
    // recorded, so the block doesn't extend itself: after failures at 12:00, 12:01, 12:02, 12:03
    // and 12:04, another try is possible at 12:10.
    if (failures.step() && failures.integer(0) >= allowedFailures)
        return WebServiceRefusal(429, u"rate_limited"_s, u"too many partner code attempts; try again later"_s);

    const std::optional<QString> partnerID = WebConnections::partner(database, accountID);
    if (!partnerID)
        return refusal(u"no accountability partner is chosen"_s, u"partner_required"_s);
    // Hiding a connection leaves the partner setting in place, so the connection has to be tested
    // here as well. Neither this refusal nor the one for a missing partner counts as a failure.
    if (!WebConnections::isActive(database, accountID, *partnerID))
        return refusal(u"the partner's connection is no longer active"_s, u"partner_requires_active_connection"_s);
    const std::optional<KeptCode> partnerCode = kept(database, *partnerID, now);
    // The digest is bound to the partner who owns the code, so the partner's ID goes in, not that
    // of the asking account. The legacy code is tried, and used up, only if this comparison fails.
    const bool isCurrent = partnerCode && key.matches(partnerCode->digest, digestInput(*partnerID, code));
    if (!isCurrent && !takeLegacyCode(database, *partnerID, code, now)) {
        database.query("INSERT INTO partner_code_failures (account_id, failed_at) VALUES (?1, ?2)", accountID, now)
            .run();
        return refusal(u"the code is invalid or expired"_s, u"partner_code_invalid_or_expired"_s);
    }
    // A pass wipes the slate: after four wrong codes and a right one, five wrong ones are allowed
    // again.
    database.query("DELETE FROM partner_code_failures WHERE account_id = ?1", accountID).run();
    return std::nullopt;
}

} // namespace quorvane::PartnerCodes
