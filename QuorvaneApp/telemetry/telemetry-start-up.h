#pragma once

#include "telemetry-configuration.h"

#include "defaults/user-defaults.h"
#include "foundation/system-clock.h"
#include "foundation/timer-scheduler.h"

#include <memory>

namespace quorvane {

class QuorvaneAnalyticsClient;
class QuorvaneTelemetry;

/// The analytics client that start-up configured, with the clock and timers it runs on. It lives as long as the
/// application; destroying it puts the no-op client back into the hub first, so nothing reaches a client that is
/// gone.
class ConfiguredTelemetry {
public:
    ConfiguredTelemetry(const TelemetryConfiguration &configuration, bool startsOptedOut, QuorvaneTelemetry &telemetry);
    ~ConfiguredTelemetry();
    ConfiguredTelemetry(const ConfiguredTelemetry &) = delete;
    ConfiguredTelemetry &operator=(const ConfiguredTelemetry &) = delete;

    [[nodiscard]] QuorvaneAnalyticsClient &analytics() { return *m_analytics; }

private:
    QuorvaneTelemetry &m_telemetry;
    SystemClock m_clock;
    TimerScheduler m_scheduler;
    std::shared_ptr<QuorvaneAnalyticsClient> m_analytics;
};

/// Decides once per process whether telemetry leaves it. When it stays off, `telemetry` gets the no-op client and
/// no owner comes back; otherwise the analytics client is configured (opted out while `defaults` say the user does
/// not share analytics), its adapter is installed in `telemetry`, and the caller keeps the owner. Main thread.
[[nodiscard]] std::unique_ptr<ConfiguredTelemetry> configureTelemetry(QuorvaneTelemetryPlatform platform,
    QuorvaneTelemetrySource source, const QuorvaneBundle &bundle, bool isObservedLaunch, QuorvaneTelemetry &telemetry,
    const UserDefaults &defaults);

/// The application's call: this build's bundle with its telemetry keys, whether the shell observes this launch,
/// the process's hub and the standard user defaults.
[[nodiscard]] std::unique_ptr<ConfiguredTelemetry> configureAppTelemetry(
    QuorvaneTelemetry &telemetry, bool isObservedLaunch);

/// This build's bundle with the telemetry keys fixed when it was built ("QuorvaneTelemetryEnabled",
/// "QuorvaneTelemetryEnvironment", the project token and the analytics host); keys configured empty are left out.
[[nodiscard]] QuorvaneBundle withTelemetryInfo(QuorvaneBundle bundle);

} // namespace quorvane
