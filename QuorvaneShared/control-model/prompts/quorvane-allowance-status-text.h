#pragma once

#include <QString>

#include <optional>

namespace quorvane {

/// The allowance line: how much of a site's daily allowance is used, with the part to show emphasised.
struct QuorvaneAllowanceStatusCopy {
    QString text;
    /// A part of `text`.
    std::optional<QString> emphasizedText;

    friend bool operator==(const QuorvaneAllowanceStatusCopy &, const QuorvaneAllowanceStatusCopy &) = default;
};

namespace QuorvaneAllowanceStatusText {

/// None for a blank site name, or when neither the used seconds nor both the remaining seconds and a day limit
/// of at least a minute are known. A negative remaining time counts as none left.
[[nodiscard]] std::optional<QuorvaneAllowanceStatusCopy> statusCopy(const QString &siteName,
    std::optional<qint64> usedSeconds, std::optional<qint64> remainingSeconds, std::optional<qint64> dayLimitMinutes);

/// The text of `statusCopy`.
[[nodiscard]] std::optional<QString> statusText(const QString &siteName, std::optional<qint64> usedSeconds,
    std::optional<qint64> remainingSeconds, std::optional<qint64> dayLimitMinutes);

} // namespace QuorvaneAllowanceStatusText

} // namespace quorvane
