#pragma once

#include "control-model/configuration/quorvane-control-validation-error.h"

#include "foundation/error.h"
#include "foundation/raw-value-enum.h"

#include <QHashFunctions>

namespace quorvane {

/// Why a draft cannot become a control, or why a runtime operation on a stored control was refused: one problem at
/// a time, with the sentence the composer shows and the code its telemetry sends.
class ControlValidationError final : public Error {
public:
    enum class Case {
        MissingName,
        MissingDuration,
        MissingDurationEndDate,
        ExpiredDurationEndDate,
        MissingSchedule,
        InvalidSchedule,
        InvalidScheduleTime,
        MissingSites,
        InvalidSiteList,
        QuorvaneSiteNotAllowed,
        MissingAccessMode,
        MissingFriction,
        MissingSessionLimit,
        MissingDayLimit,
        InvalidSessionLimit,
        InvalidDayLimit,
        InvalidFriction,
        MissingUnlockMethod,
        MissingStoredControl,
        NotCompleted,
    };

    explicit ControlValidationError(Case errorCase);
    /// The case of the same name.
    [[nodiscard]] static ControlValidationError initFromConfigurationError(const QuorvaneControlValidationError &error);

    [[nodiscard]] Case errorCase() const { return m_case; }
    /// The case's stored name; a control that no longer exists keeps its older name, "missingStoredPact".
    [[nodiscard]] QString rawValue() const;
    /// snake_case; a start time equal to the end reports the code of an invalid schedule.
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const ControlValidationError &a, const ControlValidationError &b)
    {
        return a.m_case == b.m_case;
    }

private:
    Case m_case;
};

template <> struct RawValueTable<ControlValidationError::Case> {
    using Case = ControlValidationError::Case;
    static constexpr std::array entries {std::pair {Case::MissingName, std::u16string_view(u"missingName")},
        std::pair {Case::MissingDuration, std::u16string_view(u"missingDuration")},
        std::pair {Case::MissingDurationEndDate, std::u16string_view(u"missingDurationEndDate")},
        std::pair {Case::ExpiredDurationEndDate, std::u16string_view(u"expiredDurationEndDate")},
        std::pair {Case::MissingSchedule, std::u16string_view(u"missingSchedule")},
        std::pair {Case::InvalidSchedule, std::u16string_view(u"invalidSchedule")},
        std::pair {Case::InvalidScheduleTime, std::u16string_view(u"invalidScheduleTime")},
        std::pair {Case::MissingSites, std::u16string_view(u"missingSites")},
        std::pair {Case::InvalidSiteList, std::u16string_view(u"invalidSiteList")},
        std::pair {Case::QuorvaneSiteNotAllowed, std::u16string_view(u"quorvaneSiteNotAllowed")},
        std::pair {Case::MissingAccessMode, std::u16string_view(u"missingAccessMode")},
        std::pair {Case::MissingFriction, std::u16string_view(u"missingFriction")},
        std::pair {Case::MissingSessionLimit, std::u16string_view(u"missingSessionLimit")},
        std::pair {Case::MissingDayLimit, std::u16string_view(u"missingDayLimit")},
        std::pair {Case::InvalidSessionLimit, std::u16string_view(u"invalidSessionLimit")},
        std::pair {Case::InvalidDayLimit, std::u16string_view(u"invalidDayLimit")},
        std::pair {Case::InvalidFriction, std::u16string_view(u"invalidFriction")},
        std::pair {Case::MissingUnlockMethod, std::u16string_view(u"missingUnlockMethod")},
        std::pair {Case::MissingStoredControl, std::u16string_view(u"missingStoredPact")},
        std::pair {Case::NotCompleted, std::u16string_view(u"notCompleted")}};
};

/// Hashes through the raw value.
[[nodiscard]] size_t qHash(const ControlValidationError &error, size_t seed = 0);

} // namespace quorvane
