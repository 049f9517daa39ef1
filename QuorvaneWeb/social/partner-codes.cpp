#include "partner-codes.h"

#include "social/web-connections.h"
#include "web-api/web-secure-random.h"

using namespace Qt::StringLiterals;

namespace quorvane::PartnerCodes {

namespace {

bool isCode(const QString &code)
{
    return code.size() == codeLength
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

WebServiceRefusal refusal(QString message, QString reason)
{
    return {422, u"partner_code_refused"_s, std::move(message), std::move(reason)};
}

struct KeptCode {
    QString digest;
    Date generatedAt;
    Date expiresAt;
};

std::optional<KeptCode> kept(WebServiceDatabase &database, const QString &accountID, Date now)
{
    auto row = database.query(
        "SELECT code_digest, generated_at, expires_at FROM partner_codes WHERE account_id = ?1 AND expires_at > ?2",
        accountID, now);
    if (!row.step())
        return std::nullopt;
    return KeptCode {.digest = row.text(0), .generatedAt = row.date(1), .expiresAt = row.date(2)};
}

} // namespace

std::optional<QString> IssuedCodes::find(const QString &accountID, const QString &digest) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_codes.constFind(accountID);
    if (found == m_codes.constEnd() || WebSecureRandom::digest(*found) != digest)
        return std::nullopt;
    return *found;
}

void IssuedCodes::remember(const QString &accountID, const QString &code)
{
    const std::lock_guard lock(m_mutex);
    m_codes.insert(accountID, code);
}

QuorvanePartnerCode current(WebServiceDatabase &database, IssuedCodes &issued, const QString &accountID, Date now)
{
    if (const std::optional<KeptCode> code = kept(database, accountID, now)) {
        if (const std::optional<QString> plain = issued.find(accountID, code->digest))
            return {.code = *plain, .generatedAt = code->generatedAt, .expiresAt = code->expiresAt, .serverNow = now};
    }
    const QuorvanePartnerCode fresh {.code = WebSecureRandom::digits(codeLength),
        .generatedAt = now,
        .expiresAt = now.addingSeconds(lifetime),
        .serverNow = now};
    database
        .query("INSERT INTO partner_codes (account_id, code_digest, generated_at, expires_at) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT (account_id) DO UPDATE SET code_digest = excluded.code_digest, "
               "generated_at = excluded.generated_at, expires_at = excluded.expires_at",
            accountID, WebSecureRandom::digest(fresh.code), fresh.generatedAt, fresh.expiresAt)
        .run();
    // Remembered before the transaction ends: if it rolls back, the digest no longer matches and a new code is made.
    issued.remember(accountID, fresh.code);
    return fresh;
}

void removeExpired(WebServiceDatabase &database, Date now)
{
    database.query("DELETE FROM partner_codes WHERE expires_at <= ?1", now).run();
    database.query("DELETE FROM partner_code_failures WHERE failed_at <= ?1", now.addingSeconds(-failureWindow)).run();
}

std::optional<WebServiceRefusal> check(
    WebServiceDatabase &database, const QString &accountID, const QString &code, Date now)
{
    if (!isCode(code))
        return WebServiceRefusal::invalidRequest(u"code must be six digits"_s);
    database.query("DELETE FROM partner_code_failures WHERE failed_at <= ?1", now.addingSeconds(-failureWindow)).run();
    auto failures = database.query("SELECT count(*) FROM partner_code_failures WHERE account_id = ?1", accountID);
    if (failures.step() && failures.integer(0) >= allowedFailures)
        return WebServiceRefusal(429, u"rate_limited"_s, u"too many partner code attempts; try again later"_s);

    const std::optional<QString> partnerID = WebConnections::partner(database, accountID);
    if (!partnerID)
        return refusal(u"no accountability partner is chosen"_s, u"partner_required"_s);
    if (!WebConnections::isActive(database, accountID, *partnerID))
        return refusal(u"the partner's connection is no longer active"_s, u"partner_requires_active_connection"_s);
    const std::optional<KeptCode> partnerCode = kept(database, *partnerID, now);
    if (!partnerCode || partnerCode->digest != WebSecureRandom::digest(code)) {
        database.query("INSERT INTO partner_code_failures (account_id, failed_at) VALUES (?1, ?2)", accountID, now)
            .run();
        return refusal(u"the code is invalid or expired"_s, u"partner_code_invalid_or_expired"_s);
    }
    database.query("DELETE FROM partner_codes WHERE account_id = ?1", *partnerID).run();
    database.query("DELETE FROM partner_code_failures WHERE account_id = ?1", accountID).run();
    return std::nullopt;
}

} // namespace quorvane::PartnerCodes
