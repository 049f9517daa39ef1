/*
 * Covers the way from the entries of an app bundle to running telemetry. The first tests build a
 * configuration from a made-up info dictionary and check when there is none, and which token, host
 * and super properties it holds. The TelemetryStartUp tests then configure a real client against a
 * local capture server, send calls through the hub, flush, and run the event loop until the server
 * has the entries. They also check that opting out, an unobserved launch and the end of the owning
 * object stop delivery.
 */
#include "event-loop.h"

#include "analytics-capture-server.h"

#include "telemetry/analytics/quorvane-analytics-client.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "telemetry/telemetry-configuration.h"
#include "telemetry/telemetry-start-up.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;

namespace {

QuorvaneBundle bundleWith(QVariantMap info)
{
    QuorvaneBundle bundle;
    bundle.infoDictionary = std::move(info);
    return bundle;
}

/// Everything telemetry needs to start.
QVariantMap completeInfo()
{
    return {{u"QuorvaneTelemetryEnabled"_s, u"YES"_s}, {u"QuorvaneAnalyticsProjectToken"_s, u"project-token"_s},
        {u"CFBundleShortVersionString"_s, u"2.0.1"_s}, {u"CFBundleVersion"_s, u"310"_s}};
}

// Returns no value when telemetry should stay off. The launch counts as observed by default, so
// that tests of the other conditions are not decided by that one.
std::optional<TelemetryConfiguration> configurationFor(const QVariantMap &info, bool isObservedLaunch = true)
{
    return makeTelemetryConfiguration(
        QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp, bundleWith(info), isObservedLaunch);
}

// The same complete bundle is used twice, so the launch flag alone turns the result.
TEST(TelemetryConfiguration, anUnobservedLaunchKeepsTelemetryOff)
{
    EXPECT_TRUE(configurationFor(completeInfo(), true));
    EXPECT_FALSE(configurationFor(completeInfo(), false));
}

// Text is trimmed and compared without regard to case, and "yes", "true" and "1" turn telemetry
// on. A real boolean is accepted too, but the number 1 is not, although the text "1" is. A build
// placeholder that was never filled in counts as off.
TEST(TelemetryConfiguration, theEnableFlag)
{
    const struct {
        const char *name;
        QVariant flag;
        bool isOn;
    } cases[] = {
        {"YES", u"YES"_s, true},
        {"yes", u"yes"_s, true},
        {"true with blanks", u"  true \n"_s, true},
        {"1", u"1"_s, true},
        {"Boolean true", true, true},
        {"Boolean false", false, false},
        {"on", u"on"_s, false},
        {"2", u"2"_s, false},
        {"placeholder", u"$(QUORVANE_TELEMETRY_ENABLED)"_s, false},
        {"empty", u""_s, false},
        {"missing", QVariant(), false},
        {"number", 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap info = completeInfo();
        // An invalid QVariant stands for a missing key, so the entry is taken out instead of being
        // stored.
        if (c.flag.isValid())
            info.insert(u"QuorvaneTelemetryEnabled"_s, c.flag);
        else
            info.remove(u"QuorvaneTelemetryEnabled"_s);
        EXPECT_EQ(configurationFor(info).has_value(), c.isOn);
    }
}

TEST(TelemetryConfiguration, theProjectToken)
{
    // A placeholder anywhere in the token makes it unusable, as "ab$(X)" shows. The boolean is
    // refused even though QVariant could turn it into the text "true".
    for (const QVariant &token :
        {QVariant(u"   "_s), QVariant(u"$(ANALYTICS_TOKEN)"_s), QVariant(u"ab$(X)"_s), QVariant(), QVariant(true)}) {
        SCOPED_TRACE(token.toString().toStdString());
        QVariantMap info = completeInfo();
        info.insert(u"QuorvaneAnalyticsProjectToken"_s, token);
        EXPECT_FALSE(configurationFor(info));
    }
    QVariantMap padded = completeInfo();
    // Blanks around a usable token are removed, so that they are not sent as part of the key.
    padded.insert(u"QuorvaneAnalyticsProjectToken"_s, u"\tpadded-token \n"_s);
    EXPECT_EQ(configurationFor(padded)->projectToken, u"padded-token"_s);
}

TEST(TelemetryConfiguration, superPropertiesFromTheBundle)
{
    const auto complete = configurationFor(completeInfo());
    ASSERT_TRUE(complete);
    EXPECT_EQ(dumpJson(complete->superProperties),
        R"({"platform":"macos","source":"macos_app","environment":"production","release":"macos@2.0.1+310",)"
        R"("app_version":"2.0.1","build":"310","event_version":1})");
    EXPECT_EQ(complete->analyticsHost, TelemetryConfiguration::defaultAnalyticsHost());

    // A missing version or build does not stop telemetry. Both read "unknown", and the release is
    // still formed from them.
    QVariantMap withoutBuild = completeInfo();
    withoutBuild.remove(u"CFBundleVersion"_s);
    withoutBuild.remove(u"CFBundleShortVersionString"_s);
    withoutBuild.insert(u"QuorvaneTelemetryEnvironment"_s, u" beta "_s);
    withoutBuild.insert(u"QuorvaneAnalyticsHost"_s, u"https://eu.analytics.example"_s);
    const auto partial = configurationFor(withoutBuild);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->superProperties.at("build"), Json("unknown"));
    EXPECT_EQ(partial->superProperties.at("app_version"), Json("unknown"));
    EXPECT_EQ(partial->superProperties.at("release"), Json("macos@unknown+unknown"));
    EXPECT_EQ(partial->superProperties.at("environment"), Json("beta")) << "sent as written";
    EXPECT_EQ(partial->analyticsHost, QUrl(u"https://eu.analytics.example"_s));
}

TEST(TelemetryConfiguration, theDefaultBuildKeepsTelemetryOff)
{
    // Uses the bundle of the running test program instead of a made-up one. The launch is passed
    // as observed, so the result comes from the bundle's contents.
    const QuorvaneBundle bundle = withTelemetryInfo(QuorvaneBundle::main());
    EXPECT_FALSE(bundle.infoDictionary.contains(TelemetryConfiguration::projectTokenKey.toString()));
    EXPECT_FALSE(
        makeTelemetryConfiguration(QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp, bundle, true));
}

// Starts telemetry as the app would, with a capture server in place of the service. Member order
// matters: the hub's callback reads the defaults, which are stored in the temporary directory, so
// the hub is declared last and destroyed first.
class TelemetryStartUp : public ::testing::Test {
protected:
    [[nodiscard]] QuorvaneBundle serverBundle() const
    {
        QVariantMap info = completeInfo();
        // Points the client at the capture server; without this entry it would use the default
        // host.
        info.insert(u"QuorvaneAnalyticsHost"_s, QString::fromStdString(server.origin()));
        return bundleWith(info);
    }

    // The caller must keep the result, because destroying it ends delivery. Tests hold it in a
    // local variable, which goes before the hub it was installed in.
    std::unique_ptr<ConfiguredTelemetry> configure(bool isObservedLaunch = true)
    {
        return configureTelemetry(QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp, serverBundle(),
            isObservedLaunch, hub, defaults);
    }

    [[nodiscard]] QStringList deliveredEvents() const
    {
        QStringList names;
        for (const AnalyticsJson &entry : server.deliveredEntries())
            names.append(QString::fromStdString(entry.at("event").get<std::string>()));
        return names;
    }

    AnalyticsCaptureServer server;
    QTemporaryDir directory;
    UserDefaults defaults {u"start-up-test"_s, directory.path()};
    QuorvaneTelemetry hub {[this] { return QuorvaneAnalyticsSharing::isEnabled(defaults); }};
};

TEST_F(TelemetryStartUp, eventsReachTheServiceWithTheSuperProperties)
{
    auto configured = configure();
    ASSERT_TRUE(configured);
    hub.identify(u"user-1"_s);
    hub.capture(QuorvaneTelemetryEventName::ControlDeleted, QuorvaneTelemetrySurface::Controls);
    // The hub refuses this event, so two entries are expected from three calls: the identification
    // and the deleted control.
    hub.capture(QuorvaneTelemetryEventName::ChallengeCreated, QuorvaneTelemetrySurface::Controls);
    configured->analytics().flush();
    // Delivery is asynchronous and flushing only starts it, so the event loop has to run until the
    // entries arrive or the wait gives up.
    ASSERT_TRUE(runEventLoopUntil([&] { return server.deliveredEntries().size() == 2; }));
    const auto entries = server.deliveredEntries();
    EXPECT_EQ(entries.at(0).at("event"), "$identify");
    const AnalyticsJson &deleted = entries.at(1);
    EXPECT_EQ(deleted.at("event"), "control_deleted");
    EXPECT_EQ(deleted.at("distinct_id"), "user-1");
    // Comparing the whole text also catches an extra property. The surface and the sign-in state
    // are added per event, after the super properties.
    EXPECT_EQ(deleted.at("properties").dump(),
        R"({"platform":"macos","source":"macos_app","environment":"production","event_version":1,)"
        R"("release":"macos@2.0.1+310","app_version":"2.0.1","build":"310","surface":"controls",)"
        R"("is_authenticated":true})");
    EXPECT_EQ(server.requests().front().json().at("api_key"), "project-token");
}

TEST_F(TelemetryStartUp, optingOutThroughTheSharingSwitchSendsNothingMore)
{
    auto configured = configure();
    ASSERT_TRUE(configured);
    hub.capture(QuorvaneTelemetryEventName::UserSignedOut, QuorvaneTelemetrySurface::Settings);
    configured->analytics().flush();
    ASSERT_TRUE(runEventLoopUntil([&] { return server.deliveredEntries().size() == 1; }));

    // Opting out goes through the stored setting and the hub together, so the hub's callback and
    // the client agree.
    QuorvaneAnalyticsSharing::setEnabled(false, defaults, hub);
    hub.capture(QuorvaneTelemetryEventName::UserSignedOut, QuorvaneTelemetrySurface::Settings);
    hub.captureException(std::runtime_error("x"), u"code"_s, u"op"_s, QuorvaneTelemetrySurface::Settings);
    hub.surfaceViewed(QuorvaneTelemetrySurface::Settings);
    configured->analytics().flush();
    // Gives a request that should not exist the chance to arrive. Without it the count could still
    // be 1 merely because the loop had not run.
    drainEventLoop();
    EXPECT_EQ(configured->analytics().queuedCount(), 0);
    EXPECT_EQ(server.requestCount(), 1u);

    QuorvaneAnalyticsSharing::setEnabled(true, defaults, hub);
    hub.capture(QuorvaneTelemetryEventName::ControlDeleted, QuorvaneTelemetrySurface::Controls);
    configured->analytics().flush();
    ASSERT_TRUE(runEventLoopUntil([&] { return server.deliveredEntries().size() == 2; }));
    // The events refused in between were dropped and not held back: after opting in again, only
    // the new one follows the first.
    EXPECT_EQ(deliveredEvents(), (QStringList {u"user_signed_out"_s, u"control_deleted"_s}));
}

TEST_F(TelemetryStartUp, aStoredOptOutStartsTheClientOptedOut)
{
    // The choice is stored before telemetry is configured, as after a restart, so the client has
    // to read it at start-up without being told through the hub.
    defaults.set(QuorvaneAnalyticsSharing::defaultsKey.toString(), DefaultsValue::boolean(false));
    auto configured = configure();
    ASSERT_TRUE(configured);
    EXPECT_TRUE(configured->analytics().isOptedOut());
    hub.capture(QuorvaneTelemetryEventName::ControlDeleted, QuorvaneTelemetrySurface::Controls);
    EXPECT_EQ(configured->analytics().queuedCount(), 0);
}

TEST_F(TelemetryStartUp, offMeansTheNoOpClientEvenAfterAnotherWasInstalled)
{
    auto recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    hub.install(recorder);
    // A refused start returns nothing to own, yet it still replaces the installed client. The
    // recorder therefore sees none of the events that follow.
    EXPECT_EQ(configure(false), nullptr);
    hub.capture(QuorvaneTelemetryEventName::ControlDeleted, QuorvaneTelemetrySurface::Controls);
    EXPECT_TRUE(recorder->records().isEmpty());
}

TEST_F(TelemetryStartUp, endingTheOwnerPutsTheNoOpClientBack)
{
    auto configured = configure();
    ASSERT_TRUE(configured);
    // Destroying the owner removes its client from the hub. The hub lives on, and later calls must
    // neither reach the ended client nor cause a request.
    configured.reset();
    hub.capture(QuorvaneTelemetryEventName::ControlDeleted, QuorvaneTelemetrySurface::Controls);
    hub.identify(u"user-1"_s);
    drainEventLoop();
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
