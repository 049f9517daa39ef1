/*
 * Carries the redeemed sign-in to and from JSON by handing each member to its own type's coding.
 */
#include "quorvane-desktop-auth-redeem-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneDesktopAuthRedeemData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "account", data.account, coding);
    encode(json, "session", data.session, coding);
}

void decodeJson(const Json &json, QuorvaneDesktopAuthRedeemData &data, DateEncoding coding)
{
    requireObject(json);
    // Both members go through `decode`, not `decodeOptional`: the struct has no absent state for
    // either.
    data.account = decode<QuorvaneAccountMeData>(json, "account", coding);
    data.session = decode<QuorvaneAccountSessionSnapshot>(json, "session", coding);
}

} // namespace quorvane
