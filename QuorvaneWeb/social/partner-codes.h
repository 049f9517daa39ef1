#pragma once

#include "social/records/quorvane-partner-code.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-key.h"
#include "web-api/web-service-refusal.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Partner codes: six digits an account hands to the people who chose it as their accountability partner, which
/// unlock their protected controls. A code lasts 24 hours from issue, the time the app tells its owner it refreshes
/// in, and unlocks as often as it is entered while it lasts; a failed check counts against the checking account,
/// which may fail five times in ten minutes. The database keeps a code only as the service key's digest and as the
/// seed its digits are drawn from under that key, so neither the database alone nor a restart gives a code away or
/// changes it. Every function runs inside one of the database's transactions.
namespace PartnerCodes {

inline constexpr TimeInterval lifetime = 24.0 * 60 * 60;
inline constexpr int codeLength = 6;
inline constexpr int allowedFailures = 5;
inline constexpr TimeInterval failureWindow = 600.0;

/// The account's code in force, issued afresh when it has none.
[[nodiscard]] QuorvanePartnerCode current(
    WebServiceDatabase &database, const WebServiceKey &key, const QString &accountID, Date now);

/// Forgets the codes and failed checks that no longer count by `now`.
void removeExpired(WebServiceDatabase &database, Date now);
/// How many kept codes were issued under the service key.
[[nodiscard]] qint64 keyedCount(WebServiceDatabase &database);
/// Forgets every code issued under the service key, for when that key is gone.
void removeKeyed(WebServiceDatabase &database);
/// Checks the code the account entered against its partner's code in force. A pass returns none (a code kept in
/// the unsalted form of earlier versions is used up by it); a failure that counts against the account is recorded
/// and returned, to be thrown once that record is kept.
[[nodiscard]] std::optional<WebServiceRefusal> check(
    WebServiceDatabase &database, const WebServiceKey &key, const QString &accountID, const QString &code, Date now);

} // namespace PartnerCodes

} // namespace quorvane
