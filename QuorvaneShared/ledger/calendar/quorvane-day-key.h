#pragma once

#include "foundation/calendar.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvane {

/// A calendar day named as "yyyy-MM-dd" text in a calendar the caller passes. Keys are stored, sent and compared as
/// plain text; for years 0 to 9999 text order is date order.
class QuorvaneDayKey final {
public:
    QuorvaneDayKey() = delete;

    /// Always gives a key; a moment the calendar cannot place reads as "0000-00-00".
    [[nodiscard]] static QString string(Date date, const Calendar &calendar);
    /// The start of the named day. Pieces need no leading zeros, and out-of-range numbers roll over into the
    /// neighbouring months and years ("2024-02-30" is 1 March 2024). No value for text that is not three numbers.
    [[nodiscard]] static std::optional<Date> date(QStringView key, const Calendar &calendar);
    [[nodiscard]] static std::optional<QString> previous(QStringView key, const Calendar &calendar);
    [[nodiscard]] static std::optional<QString> next(QStringView key, const Calendar &calendar);
};

namespace detail {

/// Whether the calendar can place `date` at all: finite and within about 273,000 years of 1970.
[[nodiscard]] bool isWithinCalendarRange(Date date);
/// The key of a local calendar day; "0000-00-00" for an invalid one.
[[nodiscard]] QString dayKeyOf(const QDate &day);
/// The local day `days` calendar days after the one holding `date`; no value when that day has no first moment in
/// the calendar's time zone. Counting days rather than adding them to the moment keeps a day whose midnight a
/// time zone skips from being missed or named twice.
[[nodiscard]] std::optional<QDate> localDayAfter(Date date, qint64 days, const Calendar &calendar);

} // namespace detail

} // namespace quorvane
