#pragma once

#include "quorvane-control-lifetime.h"

#include "foundation/json-forward.h"

#include <QHashFunctions>
#include <QString>

namespace quorvane {

/// A custom lifetime: a count of hours, days, weeks or months, bounded per unit. A stored count outside its
/// unit's range is kept as stored; it is then not valid and has no end date.
struct QuorvaneFixedDuration {
    enum class Unit { Hours, Days, Weeks, Months };

    /// A closed range of counts.
    struct CountRange {
        qint64 lowerBound = 1;
        qint64 upperBound = 1;

        [[nodiscard]] constexpr bool contains(qint64 count) const { return lowerBound <= count && count <= upperBound; }
        friend bool operator==(const CountRange &, const CountRange &) = default;
    };

    qint64 count = 1;
    Unit unit = Unit::Hours;

    /// One hour, the duration editor's starting value.
    [[nodiscard]] static constexpr QuorvaneFixedDuration defaultValue() { return {}; }
    /// 24 hours, 30 days, 8 weeks or 6 months.
    [[nodiscard]] static qint64 largestCount(Unit unit);
    /// 1 ... the unit's largest count.
    [[nodiscard]] static CountRange countRange(Unit unit);
    /// The calendar component a unit adds (weeks add weeks of the year).
    [[nodiscard]] static CalendarUnit calendarUnit(Unit unit);
    /// The unit's word for `count`: "hour" for 1, "hours" otherwise (likewise day, week, month).
    [[nodiscard]] static QString unitLabel(qint64 count, Unit unit);

    [[nodiscard]] bool isValid() const;
    /// Any count of hours (no bound applies), or exactly one day.
    [[nodiscard]] bool isAtMostOneDay() const;
    /// `count` units after `start`, without wrapping; none unless valid or when the calendar cannot add.
    [[nodiscard]] std::optional<Date> endDate(Date start, const Calendar &calendar) const;
    /// "4 hours", "1 day"; no bound applies ("0 hours").
    [[nodiscard]] QString label() const;
    /// "For " and the label.
    [[nodiscard]] QString summaryTitle() const;

    friend bool operator==(const QuorvaneFixedDuration &, const QuorvaneFixedDuration &) = default;
};

template <> struct RawValueTable<QuorvaneFixedDuration::Unit> {
    static constexpr std::array entries {std::pair {QuorvaneFixedDuration::Unit::Hours, std::u16string_view(u"hours")},
        std::pair {QuorvaneFixedDuration::Unit::Days, std::u16string_view(u"days")},
        std::pair {QuorvaneFixedDuration::Unit::Weeks, std::u16string_view(u"weeks")},
        std::pair {QuorvaneFixedDuration::Unit::Months, std::u16string_view(u"months")}};
};

[[nodiscard]] size_t qHash(const QuorvaneFixedDuration &duration, size_t seed = 0);

/// The fixed duration a preset lifetime stands for (1 hour ... 1 month); none for fromNowOn, next30Days and
/// customDuration.
[[nodiscard]] std::optional<QuorvaneFixedDuration> fixedDuration(QuorvaneControlLifetime lifetime);

/// {"count", "unit"}, both required; no bound is applied to the count on reading.
void to_json(Json &json, const QuorvaneFixedDuration &duration);
void from_json(const Json &json, QuorvaneFixedDuration &duration);

} // namespace quorvane
