#pragma once

#include <QString>

#include <optional>

namespace quorvane {

/// How the accountability partner is named when their code is asked for.
namespace QuorvanePartnerCodeCopy {

/// The partner's short name ("Jane D." for " jane doe "), or "your partner" when there is no usable name.
[[nodiscard]] QString partnerName(const std::optional<QString> &displayName);
/// "your partner", followed by the short name in parentheses when there is one.
[[nodiscard]] QString partnerLabel(const std::optional<QString> &displayName);
/// "Ask Jane D. for their 6-digit code."
[[nodiscard]] QString askForCode(const std::optional<QString> &displayName);

} // namespace QuorvanePartnerCodeCopy

} // namespace quorvane
