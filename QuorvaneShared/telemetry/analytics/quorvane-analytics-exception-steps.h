#pragma once

#include "foundation/json-coding.h"

#include <deque>

namespace quorvane {

/// The most recent exception steps that fit in a byte budget, oldest first. Not locked: its owner guards it.
class QuorvaneAnalyticsExceptionSteps {
public:
    /// 0 keeps nothing.
    explicit QuorvaneAnalyticsExceptionSteps(qsizetype byteLimit);

    /// Older steps give way until the new one fits; a step larger than the whole budget is not kept.
    void add(Json step);
    void clear();
    /// An array of the kept steps.
    [[nodiscard]] Json entries() const;
    /// Bytes of the kept steps in their compact JSON form.
    [[nodiscard]] qsizetype byteCount() const { return m_byteCount; }

private:
    struct Step {
        Json value;
        qsizetype size = 0;
    };

    qsizetype m_byteLimit;
    qsizetype m_byteCount = 0;
    std::deque<Step> m_steps;
};

} // namespace quorvane
