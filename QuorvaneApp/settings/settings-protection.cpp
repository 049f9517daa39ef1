/*
 * Builds the lock state of a protected settings row and picks its icon name, which is empty when
 * nothing protects it.
 */
#include "settings/settings-protection.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString SettingsProtection::symbol() const
{
    if (!isPresent)
        return {};
    return isAuthorized ? u"lock.open"_s : u"lock"_s;
}

SettingsProtection SettingsProtection::make(bool isAuthorized, QString summary)
{
    return {.isPresent = true, .isAuthorized = isAuthorized, .summary = std::move(summary)};
}

} // namespace quorvane
