#pragma once

#include <QString>

#include <functional>

namespace quorvane {

/// What the rest of the app sees of software updates.
class MacAppUpdating {
public:
    virtual ~MacAppUpdating() = default;

    [[nodiscard]] virtual bool automaticallyChecksForUpdates() const = 0;
    /// False for the client that does nothing; the settings page then hides the beta section.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    [[nodiscard]] virtual bool isEnrolledInBetaUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    /// True when `accessWord`, trimmed, is the configured beta access word; the client then joins the channel.
    virtual bool enrollInBetaUpdates(const QString &accessWord) = 0;
    virtual void leaveBetaUpdates() = 0;
    virtual void checkForUpdatesAtLaunch() = 0;
    /// The popup-open check: at most one background check an hour, or one at once when none is on record.
    virtual void checkForUpdatesIfDue() = 0;
    /// A check the user asked for; `completion` runs once the update cycle has finished.
    virtual void checkForUpdates(std::function<void()> completion) = 0;
};

} // namespace quorvane
