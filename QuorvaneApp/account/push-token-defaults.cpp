/*
 * Hands back the very defaults it is given, by reference.
 */
#include "account/push-token-defaults.h"

namespace quorvane {

UserDefaults &pushTokenDefaults(UserDefaults &defaults)
{
    return defaults;
}

} // namespace quorvane
