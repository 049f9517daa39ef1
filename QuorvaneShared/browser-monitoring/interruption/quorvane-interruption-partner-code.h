#pragma once

#include <QString>

#include <optional>

namespace quorvane {

/// The digits of a partner code as typed, in order, cut to the first 6: spaces, dashes and anything else the user
/// typed between them fall away. Only the ASCII digits 0 to 9 count, so look-alike digits of other scripts never
/// reach the web API; an absent code gives the empty text.
[[nodiscard]] QString normalizedPartnerCode(const std::optional<QString> &code);

} // namespace quorvane
