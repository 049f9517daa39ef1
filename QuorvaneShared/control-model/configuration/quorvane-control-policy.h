#pragma once

#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-fixed-duration.h"

#include "foundation/calendar.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The end of a control's lifetime started at `start`: none for fromNowOn, and for customDuration unless the
/// fixed duration is valid; otherwise the explicit end when there is one, else the end the calendar works out.
[[nodiscard]] std::optional<Date> controlDurationEndDate(QuorvaneControlLifetime lifetime,
    std::optional<Date> explicitEndDate, Date start, const std::optional<QuorvaneFixedDuration> &fixedDuration,
    const Calendar &calendar);

/// Rules without state that belong to a control's configuration: its name and the restart of a completed timed
/// control.
namespace QuorvaneControlPolicy {

/// In user-perceived characters.
inline constexpr qsizetype maximumNameLength = 64;

/// The name trimmed of white space and line breaks and cut to its first 64 characters; none when nothing is left.
[[nodiscard]] std::optional<QString> normalizedName(const std::optional<QString> &name);

/// The trimmed name when it is not empty, else the fallback as given; then cut to its first 64 characters.
[[nodiscard]] QString resolvedName(const std::optional<QString> &name, const QString &fallback);

/// The end of a completed timed control restarted at `now`: a by-date goal keeps its length in whole days (at
/// least one), a custom duration its count and unit, a preset lifetime its own length. None when no end applies.
[[nodiscard]] std::optional<Date> restartEndDate(QuorvaneControlLifetime lifetime, Date createdAt,
    std::optional<Date> endDate, Date now, const std::optional<QuorvaneFixedDuration> &fixedDuration,
    const Calendar &calendar);

} // namespace QuorvaneControlPolicy

} // namespace quorvane
