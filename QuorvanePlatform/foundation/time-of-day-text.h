#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace quorvane {

/// The locale's short time format without seconds. Some locales' short form carries them (the C locale's is
/// "HH:mm:ss"), while every time of day the app shows is meant to the minute.
[[nodiscard]] QString hourMinuteFormat(const QLocale &locale);

/// The time of day in the locale's short form, to the minute.
[[nodiscard]] QString shortTimeOfDay(const QLocale &locale, QTime time);

} // namespace quorvane
