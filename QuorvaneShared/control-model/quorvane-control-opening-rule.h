#pragma once

#include "quorvane-control-access-mode-choice.h"
#include "quorvane-control-time-limited-allowance.h"

namespace quorvane {

/// How a limited site may still be opened: time-limited sessions with an allowance, or blocked unless the
/// control's override unlocks it.
class QuorvaneControlOpeningRule {
public:
    /// Blocked unless unlocked.
    QuorvaneControlOpeningRule() = default;

    [[nodiscard]] static QuorvaneControlOpeningRule allowSomeTime(QuorvaneControlTimeLimitedAllowance allowance);
    [[nodiscard]] static QuorvaneControlOpeningRule allowNoTime();

    [[nodiscard]] QuorvaneControlAccessModeChoice choice() const;
    /// Null for a rule that allows no time.
    [[nodiscard]] const QuorvaneControlTimeLimitedAllowance *allowance() const;

    friend bool operator==(const QuorvaneControlOpeningRule &, const QuorvaneControlOpeningRule &) = default;

private:
    std::optional<QuorvaneControlTimeLimitedAllowance> m_allowance;
};

/// One flat object with "kind" first and the allowance's keys beside it. Reading is lenient for the friction
/// keys of older stored rules and normalises what it reads; "sessionMinutes" and "dayLimitMinutes" are required
/// for time-limited sessions, and every other key is ignored for a blocked rule.
void to_json(Json &json, const QuorvaneControlOpeningRule &rule);
void from_json(const Json &json, QuorvaneControlOpeningRule &rule);

} // namespace quorvane
