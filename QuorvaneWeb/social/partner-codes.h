#pragma once

#include "social/records/quorvane-partner-code.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-refusal.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Partner codes: six digits an account hands to the people who chose it as their accountability partner, which
/// unlock their protected controls once. A code lasts ten minutes and is used up by the check it passes; a failed
/// check counts against the checking account, which may fail five times in ten minutes. Every function runs inside
/// one of the database's transactions.
namespace PartnerCodes {

inline constexpr TimeInterval lifetime = 600.0;
inline constexpr int codeLength = 6;
inline constexpr int allowedFailures = 5;
inline constexpr TimeInterval failureWindow = 600.0;

/// The account's code in force, issued afresh when it has none.
[[nodiscard]] QuorvanePartnerCode current(WebServiceDatabase &database, const QString &accountID, Date now);

/// Checks the code the account entered against its partner's code in force. A pass uses the code up and returns
/// none; a failure that counts against the account is recorded and returned, to be thrown once that record is
/// kept.
[[nodiscard]] std::optional<WebServiceRefusal> check(
    WebServiceDatabase &database, const QString &accountID, const QString &code, Date now);

} // namespace PartnerCodes

} // namespace quorvane
