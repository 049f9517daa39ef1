#pragma once

#include "account/user-session-status.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvane {

/// One sign-in provider as the onboarding's welcome page, the popup's sign-in screen and the settings sign-in rows
/// offer it. The modules that draw it name it for QML.
struct AccountProviderChoice {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    /// "apple" or "google": what the sign-in actions take.
    Q_PROPERTY(QString provider MEMBER provider CONSTANT FINAL)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT FINAL)
    Q_PROPERTY(bool isPrimary MEMBER isPrimary CONSTANT FINAL)
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT FINAL)
    /// The session is busy or the screen is disabled: drawn dimmed.
    Q_PROPERTY(bool isDisabled MEMBER isDisabled CONSTANT FINAL)
    /// Takes no clicks: disabled, or its own sign-in runs.
    Q_PROPERTY(bool isBlocked READ isBlocked CONSTANT FINAL)
    Q_PROPERTY(bool showsLastUsedBadge MEMBER showsLastUsedBadge CONSTANT FINAL)
    /// A settings row draws a line under every row but the last.
    Q_PROPERTY(bool showsDivider MEMBER showsDivider CONSTANT FINAL)
public:
    QString title;
    QString provider;
    QString symbol;
    bool isPrimary = false;
    bool isLoading = false;
    bool isDisabled = false;
    bool showsLastUsedBadge = false;
    bool showsDivider = false;

    [[nodiscard]] bool isBlocked() const { return isDisabled || isLoading; }

    /// The providers in their order: the last-used provider first (else Apple), the first one primary; all disabled
    /// unless the session is signed in or signed out, and while `isDisabled` holds; loading only for the provider
    /// whose sign-in runs.
    [[nodiscard]] static QList<AccountProviderChoice> make(const UserSessionStatus &status,
        std::optional<QuorvaneAccountProvider> lastUsedProvider, bool isDisabled = false);
    friend bool operator==(const AccountProviderChoice &, const AccountProviderChoice &) = default;
};

} // namespace quorvane
