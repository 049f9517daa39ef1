#pragma once

#include "foundation/date.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorvane {

/// The operations of the software-update engine that the update client drives.
class SoftwareUpdating {
public:
    virtual ~SoftwareUpdating() = default;

    /// Whether the engine checks on its own schedule.
    [[nodiscard]] virtual bool checksAutomatically() const = 0;
    virtual void setChecksAutomatically(bool enabled) = 0;
    [[nodiscard]] virtual bool downloadsAutomatically() const = 0;
    virtual void setDownloadsAutomatically(bool enabled) = 0;
    /// When the engine last completed a check; none if never.
    [[nodiscard]] virtual std::optional<Date> lastCheckDate() const = 0;
    /// A check the user did not ask for: it shows something only when it finds an update.
    virtual void checkInBackground() = 0;
    /// A check the user asked for: it always reports its outcome.
    virtual void checkInteractively() = 0;
    /// Restarts the cycle of scheduled checks after a short delay.
    virtual void rescheduleUpdateCycle() = 0;
};

/// The engine's events, answered by the update client. All arrive on the main thread.
class SoftwareUpdaterDelegate {
public:
    virtual ~SoftwareUpdaterDelegate() = default;

    /// Any check finished, with or without an error.
    virtual void updaterDidFinishUpdateCycle() = 0;
    virtual void updaterWillInstallUpdate(const std::optional<QString> &version) = 0;
    virtual void updaterWillRelaunchApplication() = 0;
    virtual void updaterWillShowModalAlert() = 0;
    /// Whether the engine's interface takes over showing a found update.
    virtual void updaterWillHandleShowingUpdate(bool handlesShowingUpdate) = 0;
    /// The channels besides the default one whose releases may be offered.
    [[nodiscard]] virtual QSet<QString> allowedChannels() const = 0;
};

/// The engine as the update client owns it: created without starting, started explicitly.
class SoftwareUpdater : public SoftwareUpdating {
public:
    virtual void startUpdater() = 0;
    /// Brings the engine's interface for a found update to the front.
    virtual void showUpdateInFocus() = 0;
};

} // namespace quorvane
