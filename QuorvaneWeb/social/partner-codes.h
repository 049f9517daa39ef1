#pragma once

#include "social/records/quorvane-partner-code.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-refusal.h"

#include <QHash>
#include <QString>

#include <mutex>

#include <optional>

namespace quorvane {

/// Partner codes: six digits an account hands to the people who chose it as their accountability partner, which
/// unlock their protected controls once. A code lasts ten minutes and is used up by the check it passes; a failed
/// check counts against the checking account, which may fail five times in ten minutes. The database keeps only a
/// code's digest. Every function runs inside one of the database's transactions.
namespace PartnerCodes {

inline constexpr TimeInterval lifetime = 600.0;
inline constexpr int codeLength = 6;
inline constexpr int allowedFailures = 5;
inline constexpr TimeInterval failureWindow = 600.0;

/// The plain codes this run of the service issued, in memory only, so that the owner's devices can show the code in
/// force again while it lasts. A code whose plain text is not known here (issued before a restart) is replaced.
class IssuedCodes {
public:
    /// The code issued to the account, when it is the one whose digest is `digest`.
    [[nodiscard]] std::optional<QString> find(const QString &accountID, const QString &digest) const;
    void remember(const QString &accountID, const QString &code);

private:
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_codes;
};

/// The account's code in force, issued afresh when it has none or its plain text is no longer known.
[[nodiscard]] QuorvanePartnerCode current(
    WebServiceDatabase &database, IssuedCodes &issued, const QString &accountID, Date now);

/// Forgets the codes and failed checks that no longer count by `now`.
void removeExpired(WebServiceDatabase &database, Date now);
/// Checks the code the account entered against its partner's code in force. A pass uses the code up and returns
/// none; a failure that counts against the account is recorded and returned, to be thrown once that record is
/// kept.
[[nodiscard]] std::optional<WebServiceRefusal> check(
    WebServiceDatabase &database, const QString &accountID, const QString &code, Date now);

} // namespace PartnerCodes

} // namespace quorvane
