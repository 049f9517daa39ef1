/*
 * Drives the analytics adapter, mostly through the telemetry hub, and checks the calls that reach
 * a recording analytics client. The hub passes on events, identity and the enabled state; the
 * adapter adds the common properties and turns them into operations such as screen, capture, step,
 * exception, identify and register. The hub remembers the user across a disable and the adapter
 * does not re-identify by itself, so re-enabling has to go through the hub.
 */
#include "recording-product-analytics.h"

#include "telemetry/hub/quorvane-telemetry.h"
#include "telemetry/native-analytics-telemetry-client.h"
#include "telemetry/telemetry-configuration.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

#include <stdexcept>

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;

namespace {

using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;
using Surface = QuorvaneTelemetrySurface;

Json commonProperties()
{
    QuorvaneBundle bundle;
    bundle.infoDictionary
        = {{u"QuorvaneTelemetryEnabled"_s, true}, {u"QuorvaneAnalyticsProjectToken"_s, u"test-token"_s},
            {u"CFBundleShortVersionString"_s, u"1.4.0"_s}, {u"CFBundleVersion"_s, u"87"_s}};
    return makeTelemetryConfiguration(QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp, bundle, true)
        ->superProperties;
}

class NativeAnalyticsAdapter : public ::testing::Test {
protected:
    NativeAnalyticsAdapter() { hub.install(adapter); }

    [[nodiscard]] bool lastScreenIsAuthenticated()
    {
        // Asking sends a screen view of its own, so each call adds one to the recorded list and
        // then reads the last.
        hub.surfaceViewed(Surface::Home);
        return analytics->callsOf(u"screen"_s).last().arguments.at("properties").at("is_authenticated").get<bool>();
    }

    std::shared_ptr<RecordingProductAnalytics> analytics = std::make_shared<RecordingProductAnalytics>();
    // Initialised from analytics, so it has to stay declared after it; the test and the adapter
    // then share one recorder.
    std::shared_ptr<NativeAnalyticsTelemetryClient> adapter
        = std::make_shared<NativeAnalyticsTelemetryClient>(commonProperties(), analytics);
    QuorvaneTelemetry hub {[] { return true; }};
};

TEST_F(NativeAnalyticsAdapter, screenViewsCarryTheSuperPropertiesSurfaceAndAuthentication)
{
    adapter->surfaceViewed(Surface::Home);
    const auto screens = analytics->callsOf(u"screen"_s);
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens.front().arguments.at("name"), Json("home"));
    EXPECT_EQ(dumpJson(screens.front().arguments.at("properties")),
        R"({"platform":"macos","source":"macos_app","environment":"production","release":"macos@1.4.0+87",)"
        R"("app_version":"1.4.0","build":"87","event_version":1,"surface":"home","is_authenticated":false})");
}

TEST_F(NativeAnalyticsAdapter, authenticationFollowsIdentity)
{
    EXPECT_FALSE(lastScreenIsAuthenticated());
    hub.identify(u"user-1"_s);
    EXPECT_TRUE(lastScreenIsAuthenticated());
    hub.reset();
    EXPECT_FALSE(lastScreenIsAuthenticated());
    hub.identify(u"user-1"_s);
    // Disabling drops the authentication but not the hub's memory of user-1, which it uses to
    // identify again once enabled.
    hub.setEnabled(false);
    EXPECT_FALSE(lastScreenIsAuthenticated());
    adapter->setEnabled(true);
    EXPECT_FALSE(lastScreenIsAuthenticated()) << "the adapter alone does not re-identify";
    hub.setEnabled(true);
    EXPECT_TRUE(lastScreenIsAuthenticated()) << "the hub re-identifies the stored user";
}

TEST_F(NativeAnalyticsAdapter, capturedEventsLeaveABreadcrumbOfTheirKeyProperties)
{
    hub.capture(QuorvaneTelemetryEventName::UserErrorPresented, Surface::Settings,
        {{Key::ErrorCode, Value::token(u"rate_limited"_s)}, {Key::Operation, Value::token(u"sign_in"_s)},
            {Key::AttemptID, Value::token(u"a1"_s)}});
    hub.capture(QuorvaneTelemetryEventName::ControlDeleted, Surface::Controls);

    const auto captures = analytics->callsOf(u"capture"_s);
    ASSERT_EQ(captures.size(), 2);
    EXPECT_EQ(captures.front().arguments.at("event"), Json("user_error_presented"));
    const Json &properties = captures.front().arguments.at("properties");
    EXPECT_EQ(properties.at("attempt_id"), Json("a1"));
    EXPECT_EQ(properties.at("surface"), Json("settings"));
    EXPECT_EQ(properties.at("release"), Json("macos@1.4.0+87"));

    const auto steps = analytics->callsOf(u"step"_s);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.front().arguments.at("message"), Json("user_error_presented"));
    // The step keeps surface, operation and error code in this order, although the capture named
    // the error code first, and leaves out attempt_id, which goes to the captured event.
    EXPECT_EQ(dumpJson(steps.front().arguments.at("properties")),
        R"({"surface":"settings","operation":"sign_in","error_code":"rate_limited"})");
    EXPECT_EQ(dumpJson(steps.back().arguments.at("properties")), R"({"surface":"controls"})");
}

TEST_F(NativeAnalyticsAdapter, exceptionsCarryCodesAndTypesButNeverTheMessage)
{
    // Invalid Response is normalised to invalid_response and serves as both description and
    // error_code, and the domain takes its suffix from the exception's type. The message holds a
    // request line and a mail address; the search of the dumped report below looks for the host
    // name that both contain.
    hub.captureException(std::runtime_error("failed"), u"Invalid Response"_s, u"load_me"_s, Surface::Home,
        u"GET https://api.example.com/me for kiri@example.com failed"_s, std::nullopt,
        {{Key::Operation, Value::token(u"other"_s)}, {Key::Step, Value::token(u"s1"_s)}});
    const auto exceptions = analytics->callsOf(u"exception"_s);
    ASSERT_EQ(exceptions.size(), 1);
    const Json &report = exceptions.front().arguments;
    EXPECT_EQ(report.at("domain"), Json("QuorvaneTelemetry.runtime_error"));
    // Code 1 is used when no code is given; the second exception below passes 404 and keeps it.
    EXPECT_EQ(report.at("code"), Json(1));
    EXPECT_EQ(report.at("description"), Json("invalid_response"));
    EXPECT_EQ(report.at("properties").at("operation"), Json("load_me")) << "replaces the property of that name";
    EXPECT_EQ(report.at("properties").at("error_code"), Json("invalid_response"));
    EXPECT_EQ(report.at("properties").at("step"), Json("s1"));
    EXPECT_EQ(dumpJson(report).find("example.com"), std::string::npos);
    EXPECT_TRUE(analytics->callsOf(u"step"_s).isEmpty()) << "exceptions add no step";

    hub.captureException(std::runtime_error("x"), u"code"_s, u"op"_s, Surface::Home, std::nullopt, 404);
    EXPECT_EQ(analytics->callsOf(u"exception"_s).last().arguments.at("code"), Json(404));
}

TEST_F(NativeAnalyticsAdapter, resetRegistersTheFourSuperPropertiesAgain)
{
    hub.reset();
    const auto calls = analytics->calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0).operation, u"reset"_s);
    EXPECT_EQ(calls.at(1).operation, u"register"_s);
    // Of the seven common properties four are registered; release, app_version and build are left
    // out. The registration has to follow the reset, because resetting the analytics client clears
    // its super properties.
    EXPECT_EQ(dumpJson(calls.at(1).arguments.at("properties")),
        R"({"platform":"macos","source":"macos_app","environment":"production","event_version":1})");
}

TEST_F(NativeAnalyticsAdapter, optInAndOutReachTheAnalyticsClient)
{
    hub.setEnabled(false);
    hub.setEnabled(true);
    const auto calls = analytics->calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.at(0).operation, u"opt_out"_s);
    EXPECT_EQ(calls.at(1).operation, u"opt_in"_s);
    // No user was identified, so opting in ends with the registration and no identify call.
    EXPECT_EQ(calls.at(2).operation, u"register"_s);
}

TEST_F(NativeAnalyticsAdapter, personPropertiesAndFirstSeenRecords)
{
    hub.identify(u"user-1"_s);
    hub.setPersonPropertiesOnce(QuorvaneTelemetryPlatform::Macos, Date::fromUnixSeconds(1741064767.0));
    const auto identifies = analytics->callsOf(u"identify"_s);
    // The first identify comes from naming the user; the second repeats user-1 to carry the
    // first-observed time as set_once. The last-observed time may change later, so it goes out in
    // a separate set call.
    ASSERT_EQ(identifies.size(), 2);
    EXPECT_EQ(identifies.last().arguments.at("distinct_id"), Json("user-1"));
    EXPECT_EQ(identifies.last().arguments.at("set"), Json::object());
    EXPECT_EQ(
        dumpJson(identifies.last().arguments.at("set_once")), R"({"macos_first_observed_at":"2025-03-04T05:06:07Z"})");
    const auto sets = analytics->callsOf(u"set"_s);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(dumpJson(sets.front().arguments.at("set")), R"({"macos_last_observed_at":"2025-03-04T05:06:07Z"})");
}

} // namespace
