/*
 * Connects the telemetry hub to the analytics client at start-up, or to a no-op client when
 * telemetry stays off. The application's entry adds the build's keys to the bundle, checks that a
 * configuration results, reads the user's sharing choice and creates the owner object. The caller
 * must keep that owner, because its destructor puts the no-op client back. A null result means
 * that the hub already has the no-op client.
 */
#include "telemetry-start-up.h"

#include "native-analytics-telemetry-client.h"
#include "telemetry/analytics/quorvane-analytics-client.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "telemetry/hub/quorvane-no-op-telemetry-client.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "telemetry/telemetry-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

#if !defined(QUORVANE_TELEMETRY_ENABLED) || !defined(QUORVANE_TELEMETRY_ENVIRONMENT)                                   \
    || !defined(QUORVANE_ANALYTICS_PROJECT_TOKEN) || !defined(QUORVANE_ANALYTICS_HOST)
#error "The build defines the telemetry keys; see QuorvaneApp/telemetry/CMakeLists.txt"
#endif

namespace quorvane {

namespace {

// Where the analytics settings differ from the client's own defaults, they are spelled out here.
QuorvaneAnalyticsConfiguration analyticsConfiguration(const TelemetryConfiguration &configuration, bool startsOptedOut)
{
    QuorvaneAnalyticsConfiguration analytics;
    analytics.projectToken = configuration.projectToken;
    analytics.host = configuration.analyticsHost;
    analytics.personProfiles = QuorvaneAnalyticsConfiguration::PersonProfiles::IdentifiedOnly;
    analytics.maxQueueSize = 100;
    analytics.maxBatchSize = 20;
    analytics.maxBatchRetries = 2;
    analytics.startsOptedOut = startsOptedOut;
    analytics.capturesCrashes = true;
    analytics.exceptionStepsByteLimit = 8192;
    return analytics;
}

} // namespace

// The client is built from the clock and the scheduler, so these members must stay declared before
// `m_analytics`: members are initialised in declaration order and destroyed in reverse.
ConfiguredTelemetry::ConfiguredTelemetry(
    const TelemetryConfiguration &configuration, bool startsOptedOut, QuorvaneTelemetry &telemetry)
    : m_telemetry(telemetry)
    , m_analytics(std::make_shared<QuorvaneAnalyticsClient>(
          analyticsConfiguration(configuration, startsOptedOut), m_clock, m_scheduler))
{
    auto adapter = std::make_shared<NativeAnalyticsTelemetryClient>(configuration.superProperties, m_analytics);
    // Registering comes before `install`, so the super properties are in place when the hub's
    // first call arrives, and before `adapter` is moved away.
    m_analytics->registerSuperProperties(adapter->superPropertiesToRegister());
    m_telemetry.install(std::move(adapter));
    logInfo(lcTelemetry(), "telemetry_started",
        {{"origin", logOrigin(configuration.analyticsHost)}, {"opted_out", startsOptedOut}});
}

ConfiguredTelemetry::~ConfiguredTelemetry()
{
    // The installed adapter shares ownership of the analytics client. Replacing it here, before
    // the members are destroyed, keeps the hub from using a client whose clock and timers are
    // gone.
    m_telemetry.install(std::make_shared<QuorvaneNoOpTelemetryClient>());
}

std::unique_ptr<ConfiguredTelemetry> configureTelemetry(QuorvaneTelemetryPlatform platform,
    QuorvaneTelemetrySource source, const QuorvaneBundle &bundle, bool isObservedLaunch, QuorvaneTelemetry &telemetry,
    const UserDefaults &defaults)
{
    assertMainThread();
    const auto configuration = makeTelemetryConfiguration(platform, source, bundle, isObservedLaunch);
    if (!configuration) {
        telemetry.install(std::make_shared<QuorvaneNoOpTelemetryClient>());
        return nullptr;
    }
    // An opted-out user still gets a configured client, which starts silent; no restart is needed
    // to opt in through the adapter's `setEnabled`.
    const bool startsOptedOut = !QuorvaneAnalyticsSharing::isEnabled(defaults);
    return std::make_unique<ConfiguredTelemetry>(*configuration, startsOptedOut, telemetry);
}

std::unique_ptr<ConfiguredTelemetry> configureAppTelemetry(QuorvaneTelemetry &telemetry, bool isObservedLaunch)
{
    const QuorvaneBundle bundle = withTelemetryInfo(QuorvaneBundle::main());
    // This early check keeps a launch without telemetry from opening the user defaults at all.
    // `configureTelemetry` then derives the same configuration again from the same bundle.
    if (!makeTelemetryConfiguration(
            QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp, bundle, isObservedLaunch)) {
        telemetry.install(std::make_shared<QuorvaneNoOpTelemetryClient>());
        return nullptr;
    }
    try {
        // The defaults live for this block alone; the owner receives just the Boolean derived from
        // them.
        const UserDefaults defaults = UserDefaults::openStandard();
        return configureTelemetry(QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp, bundle,
            isObservedLaunch, telemetry, defaults);
    } catch (const UserDefaultsError &error) {
        // Without the user's stored choice there is no consent to assume: telemetry stays off for this run.
        logWarning(lcTelemetry(), "telemetry_not_started", {{"code", error.code()}});
        telemetry.install(std::make_shared<QuorvaneNoOpTelemetryClient>());
        return nullptr;
    }
}

QuorvaneBundle withTelemetryInfo(QuorvaneBundle bundle)
{
    // A non-empty build value replaces the bundle's entry with the same key, while an empty one
    // leaves that entry as it was. With no host from either source, the configuration uses its
    // default host.
    const auto insert = [&bundle](const QString &key, const char *value) {
        if (const QString text = QString::fromUtf8(value); !text.isEmpty())
            bundle.infoDictionary.insert(key, text);
    };
    insert(u"QuorvaneTelemetryEnabled"_s, QUORVANE_TELEMETRY_ENABLED);
    insert(u"QuorvaneTelemetryEnvironment"_s, QUORVANE_TELEMETRY_ENVIRONMENT);
    insert(TelemetryConfiguration::projectTokenKey.toString(), QUORVANE_ANALYTICS_PROJECT_TOKEN);
    insert(TelemetryConfiguration::analyticsHostKey.toString(), QUORVANE_ANALYTICS_HOST);
    return bundle;
}

} // namespace quorvane
