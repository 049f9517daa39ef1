#pragma once

#include "foundation/error.h"

#include <QHashFunctions>

namespace quorvane {

/// The first problem of one configuration step. Platform-neutral: it names the problem only, and each application
/// maps it to its own error of the same name, which carries the text shown to the user.
class QuorvaneControlValidationError final : public Error {
public:
    enum class Case {
        MissingName,
        MissingDuration,
        MissingDurationEndDate,
        ExpiredDurationEndDate,
        MissingSchedule,
        InvalidSchedule,
        MissingAccessMode,
        MissingFriction,
        InvalidFriction,
        MissingSessionLimit,
        InvalidSessionLimit,
        MissingDayLimit,
        InvalidDayLimit,
        MissingUnlockMethod,
    };

    explicit QuorvaneControlValidationError(Case errorCase);

    [[nodiscard]] Case errorCase() const { return m_case; }
    /// The snake_case name of the case ("missing_duration_end_date").
    [[nodiscard]] QString code() const override;
    /// A developer-facing line naming the case; the applications show their own texts instead.
    [[nodiscard]] QString message() const override;

    friend bool operator==(const QuorvaneControlValidationError &a, const QuorvaneControlValidationError &b)
    {
        return a.m_case == b.m_case;
    }

private:
    Case m_case;
};

[[nodiscard]] size_t qHash(const QuorvaneControlValidationError &error, size_t seed = 0);

} // namespace quorvane
