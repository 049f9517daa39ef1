#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <compare>

namespace quorvane {

/// A span of time in seconds.
using TimeInterval = double;

/// A moment, stored as seconds since 2001-01-01 00:00:00 UTC: the stored form of every date we keep.
class Date {
public:
    /// Seconds from the Unix epoch to the reference date.
    static constexpr double unixEpochOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReference)
        : m_seconds(secondsSinceReference)
    {
    }

    [[nodiscard]] static Date fromUnixSeconds(double seconds);
    /// Millisecond precision, as QDateTime holds it. An invalid QDateTime gives the reference date.
    [[nodiscard]] static Date fromDateTime(const QDateTime &dateTime);
    [[nodiscard]] static constexpr Date distantPast() { return Date{-63114076800.0}; }
    [[nodiscard]] static constexpr Date distantFuture() { return Date{63113904000.0}; }

    [[nodiscard]] constexpr double secondsSinceReference() const { return m_seconds; }
    [[nodiscard]] double unixSeconds() const;
    /// In UTC, rounded to the millisecond.
    [[nodiscard]] QDateTime toDateTime() const;

    [[nodiscard]] constexpr Date addingSeconds(TimeInterval seconds) const { return Date{m_seconds + seconds}; }
    [[nodiscard]] constexpr TimeInterval secondsSince(Date earlier) const { return m_seconds - earlier.m_seconds; }

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr std::partial_ordering operator<=>(Date, Date) = default;

private:
    double m_seconds = 0.0;
};

} // namespace quorvane
