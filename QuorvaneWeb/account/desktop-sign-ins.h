#pragma once

#include "web-api/models/quorvane-account-provider.h"
#include "web-api/models/quorvane-desktop-auth-operation.h"
#include "web-api/web-service-database.h"

#include <QString>

#include <optional>

namespace quorvane {

/// One browser sign-in, from the app's start call through the sign-in page to the app's redeem call.
struct DesktopSignIn {
    enum class Status { Pending, Completed };

    QString stateDigest {};
    /// The provider the app asked for.
    QuorvaneAccountProvider provider = QuorvaneAccountProvider::Apple;
    QuorvaneDesktopAuthOperation operation = QuorvaneDesktopAuthOperation::SignIn;
    /// The signed-in account that asked to link a provider.
    std::optional<QString> requesterID {};
    Status status = Status::Pending;
    /// Once completed: the account signed into, the provider chosen on the page, and whether the page made the
    /// account.
    std::optional<QString> accountID {};
    std::optional<QuorvaneAccountProvider> chosenProvider {};
    bool isNewAccount = false;
    Date expiresAt {};
};

/// The browser sign-ins in flight. A sign-in is named by its state, a 256-bit random token kept only as a digest;
/// it can be completed once on the page and redeemed once, both before it expires. Every function runs inside one
/// of the database's transactions.
namespace DesktopSignIns {

/// Seconds from the start call to the redeem call.
inline constexpr TimeInterval lifetime = 600.0;

/// A new sign-in; its state.
[[nodiscard]] QString start(WebServiceDatabase &database, QuorvaneAccountProvider provider,
    QuorvaneDesktopAuthOperation operation, std::optional<QString> requesterID, Date now);
/// The sign-in of the state while it waits for the page.
[[nodiscard]] std::optional<DesktopSignIn> pending(WebServiceDatabase &database, const QString &state, Date now);
/// Records the page's outcome, so the app can redeem it.
void complete(WebServiceDatabase &database, const DesktopSignIn &signIn, const QString &accountID,
    QuorvaneAccountProvider chosenProvider, bool isNewAccount);
/// The user gave up on the page: the sign-in ends.
void decline(WebServiceDatabase &database, const DesktopSignIn &signIn);
/// Ends a completed sign-in and hands it over. An unknown, pending, expired or already redeemed state is refused
/// with "invalid_state".
[[nodiscard]] DesktopSignIn redeem(WebServiceDatabase &database, const QString &state, Date now);

} // namespace DesktopSignIns

} // namespace quorvane
