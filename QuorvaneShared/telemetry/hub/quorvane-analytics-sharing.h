#pragma once

#include "defaults/user-defaults.h"

#include <QString>

namespace quorvane {

class QuorvaneTelemetry;

/// The user's choice to share analytics and diagnostics: where it is stored, what it defaults to (on), the texts
/// that present it and what changing it does to telemetry.
class QuorvaneAnalyticsSharing {
public:
    QuorvaneAnalyticsSharing() = delete;

    static constexpr QStringView defaultsKey = u"quorvane.analytics-diagnostics.enabled";

    [[nodiscard]] static QString title();
    [[nodiscard]] static QString detailLead();
    /// `detailLead()` followed by one blank.
    [[nodiscard]] static QString detailLeadWithSpace();
    [[nodiscard]] static QString detailEmphasis();
    /// The whole sentence: the lead, a blank and the emphasis.
    [[nodiscard]] static const QString &detail();

    /// The stored Boolean; true when nothing is stored, or something that is not a Boolean.
    [[nodiscard]] static bool isEnabled(const UserDefaults &defaults);
    /// `isEnabled` on the standard user defaults, opened once for the process; false when they cannot be opened.
    /// Callable from any thread.
    [[nodiscard]] static bool isEnabledInStandardDefaults();

    /// Stores the choice, then applies it to `telemetry` as `QuorvaneTelemetry::setEnabled` does. The choice takes
    /// effect for this run even when it cannot be stored; the storage error is then rethrown.
    static void setEnabled(bool enabled, UserDefaults &defaults, QuorvaneTelemetry &telemetry);
};

} // namespace quorvane
