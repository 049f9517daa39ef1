#pragma once

#include "foundation/error.h"

#include <QHashFunctions>

namespace quorvane {

/// Why a day's evidence cannot be scored. Callers turn it into a state (an ineligible or pending day) rather than
/// showing it, so its message is generic; the code is for logs.
class QuorvaneDailyScoreCalculationError final : public Error {
public:
    enum class Case {
        IneligibleNoControls,
        InvalidNegativeCount,
        InvalidTransitionCounts,
        InvalidSessionCounts,
        InvalidSessionDuration
    };

    explicit QuorvaneDailyScoreCalculationError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const QuorvaneDailyScoreCalculationError &a, const QuorvaneDailyScoreCalculationError &b)
    {
        return a.m_case == b.m_case;
    }
    friend size_t qHash(const QuorvaneDailyScoreCalculationError &error, size_t seed = 0)
    {
        return QT_PREPEND_NAMESPACE(qHash)(static_cast<int>(error.m_case), seed);
    }

private:
    Case m_case;
};

} // namespace quorvane
