/*
 * Reads and writes accounts, their providers, sessions and browser sign-ins through the database
 * passed in, and keeps nothing in memory between calls. A sign-in finds or inserts the account
 * with signIn, then startSession stores the digest of a new token and returns the token itself,
 * which a cookie carries to the client. Later requests come back through requireSession, which
 * digests the cookie's token again to find the row. Deletion empties an account's row but leaves
 * it in place, so lookups by e-mail address or invite code skip rows with deleted_at set.
 */
#include "web-accounts.h"

#include "web-api/web-secure-random.h"
#include "web-api/web-service-refusal.h"

#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorvane::WebAccounts {

namespace {

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A null column and a text that fromRawValue doesn't recognise both give no provider, so a session
// row with an unfamiliar provider still counts as a session.
std::optional<QuorvaneAccountProvider> provider(const std::optional<QString> &text)
{
    return text ? fromRawValue<QuorvaneAccountProvider>(*text) : std::nullopt;
}

} // namespace

std::optional<QString> validName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The limit applies after trimming: 64 letters with a space on each side pass, 65 letters do
    // not. size() counts UTF-16 code units, so an emoji outside the basic plane uses up two of the
    // 64.
    if (trimmed.isEmpty() || trimmed.size() > maximumNameLength)
        return std::nullopt;
    // Trimming only strips the ends, so a tab or line break inside the name is caught here.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    return trimmed;
}

std::optional<QString> validEmail(const QString &email)
{
    static const QRegularExpression shape(u"^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"_s);
    const QString trimmed = email.trimmed();
    // The length is tested first, so an overlong text never reaches the expression.
    if (trimmed.size() > maximumEmailLength || !shape.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

WebSession requireSession(WebServiceDatabase &database, const WebServiceRequest &request, Date now)
{
    const std::optional<QString> token = request.sessionToken();
    if (!token)
        throw WebServiceRefusal::unauthenticated();
    const QString digest = WebSecureRandom::digest(*token);
    // The inner join finds nothing when the account row is missing, which would end as
    // "unauthenticated". The 410 below therefore depends on deleteAccount keeping the row.
    auto found = database.query("SELECT sessions.account_id, sessions.provider, sessions.expires_at, "
                                "accounts.deleted_at IS NOT NULL FROM sessions JOIN accounts "
                                "ON accounts.id = sessions.account_id WHERE sessions.token_digest = ?1",
        digest);
    if (!found.step())
        throw WebServiceRefusal::unauthenticated();
    // A session is over at the very instant it expires: zero seconds left is refused, which agrees
    // with the "expires_at <= now" of the clean-up queries. This test comes before the one for
    // deletion, so an expired session of a deleted account is refused as unauthenticated.
    if (found.date(2).secondsSince(now) <= 0)
        throw WebServiceRefusal::unauthenticated();
    if (found.integer(3) != 0)
        throw WebServiceRefusal(410, u"account_deleted"_s, u"the account was deleted"_s);
    return WebSession {.tokenDigest = digest, .accountID = found.text(0), .provider = provider(found.optionalText(1))};
}

QString startSession(
    WebServiceDatabase &database, const QString &accountID, std::optional<QuorvaneAccountProvider> provider, Date now)
{
    // Expired sessions of every account go here too, so each sign-in trims the table without
    // waiting for removeExpired.
    database.query("DELETE FROM sessions WHERE expires_at <= ?1", now).run();
    const QString token = WebSecureRandom::token();
    database
        .query("INSERT INTO sessions (token_digest, account_id, provider, created_at, expires_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5)",
            WebSecureRandom::digest(token), accountID, provider ? std::optional(rawValue(*provider)) : std::nullopt,
            now, now.addingSeconds(sessionLifetime))
        .run();
    return token;
}

// Takes the digest, as WebSession holds it, not the token. A digest without a row deletes nothing.
void endSession(WebServiceDatabase &database, const QString &tokenDigest)
{
    database.query("DELETE FROM sessions WHERE token_digest = ?1", tokenDigest).run();
}

void removeExpired(WebServiceDatabase &database, Date now)
{
    database.query("DELETE FROM sessions WHERE expires_at <= ?1", now).run();
    database.query("DELETE FROM desktop_sign_ins WHERE expires_at <= ?1", now).run();
}

std::string sessionCookie(const QString &token)
{
    // The cast matters because std::to_string writes a floating-point value with decimals, and
    // Max-Age must be whole seconds: 90 days become 7776000. The row's expires_at uses the same
    // lifetime, so cookie and session end together.
    return std::string(WebServiceRequest::sessionCookieName) + '=' + token.toStdString()
        + "; Path=/; Max-Age=" + std::to_string(static_cast<qint64>(sessionLifetime)) + "; HttpOnly; SameSite=Strict";
}

std::string clearedSessionCookie()
{
    // Max-Age=0 makes the browser drop the cookie. Browsers tell cookies apart by name, domain and
    // path, not by SameSite, so this also clears the website's Lax cookie as long as the name and
    // "/" stay the same.
    return std::string(WebServiceRequest::sessionCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict";
}

std::optional<QString> accountWithEmail(WebServiceDatabase &database, const QString &email)
{
    auto found = database.query(
        "SELECT id FROM accounts WHERE email_key = ?1 AND deleted_at IS NULL", email.trimmed().toCaseFolded());
    return found.step() ? std::optional(found.text(0)) : std::nullopt;
}

// Expects a name and address that validName and validEmail have already trimmed, because the
// insert stores both as given.
std::pair<QString, bool> signIn(WebServiceDatabase &database, const QString &name, const QString &email,
    std::optional<QuorvaneAccountProvider> provider, Date now)
{
    // An existing account keeps its stored name; the name passed in is used only for a new one.
    if (const std::optional<QString> existing = accountWithEmail(database, email)) {
        if (provider)
            linkProvider(database, *existing, *provider, now);
        return {*existing, false};
    }
    const QString id = newIdentifier();
    database
        .query("INSERT INTO accounts (id, name, email, email_key, created_at) VALUES (?1, ?2, ?3, ?4, ?5)", id, name,
            email, email.toCaseFolded(), now)
        .run();
    if (provider)
        linkProvider(database, id, *provider, now);
    return {id, true};
}

void linkProvider(WebServiceDatabase &database, const QString &accountID, QuorvaneAccountProvider provider, Date now)
{
    // Linking again leaves the first linked_at untouched, so the order in which meData lists the
    // providers doesn't shift.
    database
        .query("INSERT INTO account_providers (account_id, provider, linked_at) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (account_id, provider) DO NOTHING",
            accountID, rawValue(provider), now)
        .run();
}

QuorvaneAccountMeData meData(WebServiceDatabase &database, const QString &accountID,
    std::optional<QuorvaneAccountProvider> sessionProvider, bool isNewUser)
{
    auto account = database.query(
        "SELECT name, email, created_at FROM accounts WHERE id = ?1 AND deleted_at IS NULL", accountID);
    // A deleted or unknown account is refused like a missing session here, whereas profile answers
    // "not found".
    if (!account.step())
        throw WebServiceRefusal::unauthenticated();
    QuorvaneAccountMeData data;
    data.user = QuorvaneAccountUser {.id = accountID,
        .name = account.text(0),
        .email = account.optionalText(1).value_or(QString()),
        .emailVerified = false,
        .image = std::nullopt,
        .createdAt = account.date(2)};
    data.createdAt = account.date(2);
    data.isNewUser = isNewUser;
    data.sessionProvider = sessionProvider;
    // rowid decides between providers linked at the same instant, which keeps the order steady.
    auto providers = database.query(
        "SELECT provider FROM account_providers WHERE account_id = ?1 ORDER BY linked_at, rowid", accountID);
    while (providers.step()) {
        // A stored provider that fromRawValue doesn't recognise is left out of the list and
        // doesn't fail the whole answer.
        if (const auto linked = fromRawValue<QuorvaneAccountProvider>(providers.text(0)))
            data.linkedProviders.append(*linked);
    }
    return data;
}

QuorvaneSocialProfile profile(WebServiceDatabase &database, const QString &accountID)
{
    auto account = database.query("SELECT name FROM accounts WHERE id = ?1 AND deleted_at IS NULL", accountID);
    if (!account.step())
        throw WebServiceRefusal::notFound(u"no such account"_s);
    return QuorvaneSocialProfile {.id = accountID, .name = account.text(0), .image = std::nullopt};
}

QString inviteSlug(WebServiceDatabase &database, const QString &accountID)
{
    // The stored code wins, so invite links already handed out keep working. Reading and then
    // writing relies on the surrounding transaction: without it, two first uses at once could each
    // return a different code.
    auto existing = database.query("SELECT invite_slug FROM accounts WHERE id = ?1", accountID);
    if (existing.step() && !existing.isNull(0))
        return existing.text(0);
    const QString slug = WebSecureRandom::slug();
    database.query("UPDATE accounts SET invite_slug = ?1 WHERE id = ?2", slug, accountID).run();
    return slug;
}

std::optional<QString> accountWithInviteSlug(WebServiceDatabase &database, const QString &slug)
{
    auto found = database.query("SELECT id FROM accounts WHERE invite_slug = ?1 AND deleted_at IS NULL", slug);
    return found.step() ? std::optional(found.text(0)) : std::nullopt;
}

void deleteAccount(WebServiceDatabase &database, const QString &accountID, Date now)
{
    // Each statement gets the account as its one parameter, and ?1 may appear twice, as for the
    // two sides of a connection. Sessions are not in the list, so those still open are answered
    // with 410 until they expire.
    for (const std::string_view statement : {
             "DELETE FROM account_providers WHERE account_id = ?1",
             "DELETE FROM desktop_sign_ins WHERE account_id = ?1 OR requester_id = ?1",
             "DELETE FROM streaks WHERE account_id = ?1",
             "DELETE FROM xp_projections WHERE account_id = ?1",
             "DELETE FROM push_devices WHERE account_id = ?1",
             "DELETE FROM acquisitions WHERE account_id = ?1",
             "DELETE FROM connections WHERE user_a_id = ?1 OR user_b_id = ?1",
             "DELETE FROM partner_codes WHERE account_id = ?1",
             "DELETE FROM legacy_partner_codes WHERE account_id = ?1",
             "DELETE FROM partner_code_failures WHERE account_id = ?1",
             "DELETE FROM challenges WHERE challenger_id = ?1",
             "UPDATE accounts SET accountability_partner_id = NULL WHERE accountability_partner_id = ?1",
         })
        database.query(statement, accountID).run();
    // Clearing email_key frees the address: a later sign-in with it finds no account and makes a
    // new one with a new identifier.
    database
        .query("UPDATE accounts SET name = '', email = NULL, email_key = NULL, invite_slug = NULL, "
               "accountability_partner_id = NULL, pending_challenge_slug = NULL, deleted_at = ?2 WHERE id = ?1",
            accountID, now)
        .run();
}

} // namespace quorvane::WebAccounts
