/*
 * Creates, tests and stores the half-open time span in which protected actions on a control go
 * ahead without a new proof. The activity test underlies the joint expiry of several controls, and
 * the requirement evaluation consults it before it looks at the override method.
 */
#include "quorvane-control-protection-grant.h"

#include "foundation/json-coding.h"
#include "quorvane-control-protection-constants.h"

namespace quorvane {

bool QuorvaneControlProtectionGrant::isActive(Date date) const
{
    return grantedAt <= date && date < expiresAt;
}

QuorvaneControlProtectionGrant QuorvaneControlProtectionGrant::startingAt(Date date)
{
    return QuorvaneControlProtectionGrant {
        .grantedAt = date, .expiresAt = date.addingSeconds(QuorvaneControlHardcoreModePolicy::protectionGrantDuration)};
}

std::optional<Date> QuorvaneControlProtectionGrant::commonExpiry(
    const QList<std::optional<QuorvaneControlProtectionGrant>> &grants, Date date)
{
    // Stays unset for an empty list, so no controls means no authorisation rather than an
    // unlimited one.
    std::optional<Date> earliest;
    for (const auto &grant : grants) {
        // One absent or inactive grant settles the answer for the whole set. With expiries 3600
        // and 5000, both already started, the result at 100 is 3600; at 3600 the first has lapsed
        // and the result is none.
        if (!grant || !grant->isActive(date))
            return std::nullopt;
        if (!earliest || grant->expiresAt < *earliest)
            earliest = grant->expiresAt;
    }
    return earliest;
}

Json QuorvaneControlProtectionGrant::toJson(DateEncoding encoding) const
{
    Json json = Json::object();
    json["grantedAt"] = encodeDate(grantedAt, encoding);
    json["expiresAt"] = encodeDate(expiresAt, encoding);
    return json;
}

QuorvaneControlProtectionGrant QuorvaneControlProtectionGrant::fromJson(const Json &json, DateEncoding encoding)
{
    requireObject(json);
    return QuorvaneControlProtectionGrant {
        .grantedAt = decodeDate(json, "grantedAt", encoding), .expiresAt = decodeDate(json, "expiresAt", encoding)};
}

void to_json(Json &json, const QuorvaneControlProtectionGrant &grant)
{
    json = grant.toJson(DateEncoding::SecondsSinceReference);
}

void from_json(const Json &json, QuorvaneControlProtectionGrant &grant)
{
    grant = QuorvaneControlProtectionGrant::fromJson(json, DateEncoding::SecondsSinceReference);
}

} // namespace quorvane
