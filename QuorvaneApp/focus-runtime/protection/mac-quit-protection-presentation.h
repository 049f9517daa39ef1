#pragma once

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

/// What the settings tell about hardened quitting: which controls protect the app, in checklist order, and until
/// when all of them are authorised at once.
struct MacQuitProtectionPresentation {
    QStringList applicableControlNames;
    /// None while at least one of them needs its override.
    std::optional<Date> effectiveGrantExpiry;

    [[nodiscard]] bool isAuthorized() const { return effectiveGrantExpiry.has_value(); }
    /// "Authorized until 3:05 PM." or "Your Override is required for each control."; the time in the calendar's
    /// zone, in the locale's short time format.
    [[nodiscard]] QString statusText(const QLocale &locale, const Calendar &calendar) const;
    /// "Protected by Work +1 more control. " followed by the status text.
    [[nodiscard]] QString summary(const QLocale &locale, const Calendar &calendar) const;
    /// "Work +1 more control".
    [[nodiscard]] QString affectedControlsPhrase() const;

    friend bool operator==(const MacQuitProtectionPresentation &, const MacQuitProtectionPresentation &) = default;
};

/// A moment's time of day in the locale's short format, in the calendar's zone, without the date.
[[nodiscard]] QString shortTimeText(Date date, const QLocale &locale, const Calendar &calendar);

} // namespace quorvane
