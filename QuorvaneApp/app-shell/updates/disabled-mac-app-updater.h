#pragma once

#include "settings/mac-app-updating.h"

namespace quorvane {

/// The update client of builds and launches that must not update themselves: answers every request and does
/// nothing. Stateless, so one instance serves every use.
class DisabledMacAppUpdater final : public MacAppUpdating {
public:
    [[nodiscard]] bool automaticallyChecksForUpdates() const override { return true; }
    [[nodiscard]] bool isAvailable() const override { return false; }
    [[nodiscard]] bool isEnrolledInBetaUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override { }
    bool enrollInBetaUpdates(const QString &) override { return false; }
    void leaveBetaUpdates() override { }
    void checkForUpdatesAtLaunch() override { }
    void checkForUpdatesIfDue() override { }
    /// Runs `completion` before returning.
    void checkForUpdates(std::function<void()> completion) override;
};

} // namespace quorvane
