#pragma once

#include "foundation/json-forward.h"

#include <QList>

#include <optional>

namespace quorvane {

/// A time-limited authorisation to perform protected actions on one control, from `grantedAt` up to but not
/// including `expiresAt`.
struct QuorvaneControlProtectionGrant {
    Date grantedAt;
    Date expiresAt;

    /// A grant that starts in the future is not active yet.
    [[nodiscard]] bool isActive(Date date) const;
    /// A grant of one hour from `date`.
    [[nodiscard]] static QuorvaneControlProtectionGrant startingAt(Date date);
    /// How long a set of controls stays authorised together: the earliest expiry when every grant is present
    /// and active at `date`; none for an empty list or when any grant is absent or inactive.
    [[nodiscard]] static std::optional<Date> commonExpiry(
        const QList<std::optional<QuorvaneControlProtectionGrant>> &grants, Date date);

    /// {"grantedAt", "expiresAt"}, both required.
    [[nodiscard]] Json toJson(DateEncoding encoding) const;
    [[nodiscard]] static QuorvaneControlProtectionGrant fromJson(const Json &json, DateEncoding encoding);

    friend bool operator==(const QuorvaneControlProtectionGrant &, const QuorvaneControlProtectionGrant &) = default;
};

void to_json(Json &json, const QuorvaneControlProtectionGrant &grant);
void from_json(const Json &json, QuorvaneControlProtectionGrant &grant);

} // namespace quorvane
