#pragma once

#include <QString>

#include <cstdint>

namespace quorvane {

/// A failure as the analytics service receives it in an exception report.
struct QuorvaneAnalyticsError {
    /// Groups errors of one kind, such as "QuorvaneTelemetry.decodingerror".
    QString domain;
    std::int64_t code = 1;
    /// A short code-like text; never user data, addresses or secrets.
    QString description;

    friend bool operator==(const QuorvaneAnalyticsError &, const QuorvaneAnalyticsError &) = default;
};

} // namespace quorvane
