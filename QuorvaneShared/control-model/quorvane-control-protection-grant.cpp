#include "quorvane-control-protection-grant.h"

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
    std::optional<Date> earliest;
    for (const auto &grant : grants) {
        if (!grant || !grant->isActive(date))
            return std::nullopt;
        if (!earliest || grant->expiresAt < *earliest)
            earliest = grant->expiresAt;
    }
    return earliest;
}

void to_json(Json &json, const QuorvaneControlProtectionGrant &grant)
{
    json = Json::object();
    encode(json, "grantedAt", grant.grantedAt);
    encode(json, "expiresAt", grant.expiresAt);
}

void from_json(const Json &json, QuorvaneControlProtectionGrant &grant)
{
    requireObject(json);
    grant = QuorvaneControlProtectionGrant {
        .grantedAt = decode<Date>(json, "grantedAt"), .expiresAt = decode<Date>(json, "expiresAt")};
}

} // namespace quorvane
