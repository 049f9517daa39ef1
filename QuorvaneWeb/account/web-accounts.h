#pragma once

#include "web-api/models/quorvane-account-me-data.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-request.h"

#include "browser-monitoring/interruption/quorvane-social-profile.h"

#include <QString>

#include <optional>

namespace quorvane {

/// A live API session.
struct WebSession {
    /// The kept form of the session's token.
    QString tokenDigest {};
    QString accountID {};
    /// The provider the session signed in with.
    std::optional<QuorvaneAccountProvider> provider {};
};

/// The accounts the service knows, their sign-in providers and their API sessions. Every function runs inside
/// one of the database's transactions.
namespace WebAccounts {

/// Seconds an API session lives.
inline constexpr TimeInterval sessionLifetime = 90.0 * 24 * 60 * 60;
/// Longest display name, in UTF-16 code units.
inline constexpr qsizetype maximumNameLength = 64;
/// Longest e-mail address.
inline constexpr qsizetype maximumEmailLength = 254;

/// The name trimmed, when it is 1 to 64 characters without control characters.
[[nodiscard]] std::optional<QString> validName(const QString &name);
/// The address trimmed, when it has the shape of one.
[[nodiscard]] std::optional<QString> validEmail(const QString &email);

/// The request's live session. No session cookie, or an unknown or expired one, is refused as "unauthenticated";
/// a session of a deleted account as "account_deleted". Nothing is written.
[[nodiscard]] WebSession requireSession(WebServiceDatabase &database, const WebServiceRequest &request, Date now);
/// A new session for the account; its token, which is kept only as a digest. The website's own sign-in has no
/// provider.
[[nodiscard]] QString startSession(
    WebServiceDatabase &database, const QString &accountID, std::optional<QuorvaneAccountProvider> provider, Date now);
void endSession(WebServiceDatabase &database, const QString &tokenDigest);
/// Forgets the sessions and browser sign-ins that expired by `now`.
void removeExpired(WebServiceDatabase &database, Date now);
/// The Set-Cookie value that hands a session's token to the client, and the one that takes it back.
[[nodiscard]] std::string sessionCookie(const QString &token);
[[nodiscard]] std::string clearedSessionCookie();

/// The account of the e-mail address, made when there is none; true when it was made now. The provider, when there
/// is one, joins the account's linked providers.
[[nodiscard]] std::pair<QString, bool> signIn(WebServiceDatabase &database, const QString &name, const QString &email,
    std::optional<QuorvaneAccountProvider> provider, Date now);
/// Adds the provider to the account's linked providers, once.
void linkProvider(WebServiceDatabase &database, const QString &accountID, QuorvaneAccountProvider provider, Date now);
/// The account of an e-mail address, deleted accounts excluded.
[[nodiscard]] std::optional<QString> accountWithEmail(WebServiceDatabase &database, const QString &email);

[[nodiscard]] QuorvaneAccountMeData meData(WebServiceDatabase &database, const QString &accountID,
    std::optional<QuorvaneAccountProvider> sessionProvider, bool isNewUser);
/// The public profile; a deleted or unknown account throws `notFound`.
[[nodiscard]] QuorvaneSocialProfile profile(WebServiceDatabase &database, const QString &accountID);
/// The account's invite code, made on first use.
[[nodiscard]] QString inviteSlug(WebServiceDatabase &database, const QString &accountID);
/// The account whose invite code this is.
[[nodiscard]] std::optional<QString> accountWithInviteSlug(WebServiceDatabase &database, const QString &slug);

/// Removes everything the account owns and everything others hold of it, and keeps only a nameless tombstone so
/// that the account's other sessions learn of the deletion.
void deleteAccount(WebServiceDatabase &database, const QString &accountID, Date now);

} // namespace WebAccounts

} // namespace quorvane
