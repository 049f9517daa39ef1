/*
 * Builds each outcome of a session restore through a named factory, as the constructor is private.
 * A factory sets the kind and then only the payload that fits it, an account or a user ID, and
 * leaves the other empty. Callers should therefore check the kind before reading a payload.
 */
#include "quorvane-user-session-restoration.h"

namespace quorvane {

QuorvaneUserSessionRestoration QuorvaneUserSessionRestoration::restored(QuorvaneAccountMeData account)
{
    QuorvaneUserSessionRestoration restoration(Kind::Restored);
    restoration.m_account = std::move(account);
    return restoration;
}

QuorvaneUserSessionRestoration QuorvaneUserSessionRestoration::unavailable(std::optional<QuorvaneAccountMeData> account)
{
    QuorvaneUserSessionRestoration restoration(Kind::Unavailable);
    restoration.m_account = std::move(account);
    return restoration;
}

QuorvaneUserSessionRestoration QuorvaneUserSessionRestoration::expired(std::optional<QString> userID)
{
    QuorvaneUserSessionRestoration restoration(Kind::Expired);
    restoration.m_userID = std::move(userID);
    return restoration;
}

QuorvaneUserSessionRestoration QuorvaneUserSessionRestoration::deleted(std::optional<QString> userID)
{
    QuorvaneUserSessionRestoration restoration(Kind::Deleted);
    restoration.m_userID = std::move(userID);
    return restoration;
}

QuorvaneUserSessionRestoration QuorvaneUserSessionRestoration::obsolete()
{
    // Carries no payload, so any two obsolete outcomes compare equal.
    return QuorvaneUserSessionRestoration(Kind::Obsolete);
}

} // namespace quorvane
