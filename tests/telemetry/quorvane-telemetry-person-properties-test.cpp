/*
 * Checks how a set of telemetry person properties turns into JSON and which values count as valid.
 * Each test fills in a few optional fields, then compares payload() with an exact JSON text or
 * isValid() with an expected answer. The two are separate: payload() writes whichever fields are
 * present, while isValid() judges counts, date shapes, the signup source and the consistency of a
 * control report. The last test covers the set-once properties, which hold a platform and the date
 * of its first observation.
 */
#include "telemetry/person/quorvane-telemetry-person-properties-set-once.h"
#include "telemetry/person/quorvane-telemetry-person-properties.h"

#include <gtest/gtest.h>

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <functional>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

using Properties = QuorvaneTelemetryPersonProperties;

const Date march4 = Date::fromUnixSeconds(1741064767.0); // 2025-03-04T05:06:07Z

// Builds a report whose numbers agree with each other: five controls, with the first target bucket
// holding all five and the everyday count also five. Tests that need a broken report change one
// number of this one, so keep it consistent when the snapshot gains fields.
QuorvaneTelemetryControlReport reportOfFiveControls()
{
    QuorvaneTelemetryControlSnapshot snapshot;
    snapshot.count = 5;
    snapshot.ongoingCount = 5;
    snapshot.allowNoTimeCount = 5;
    snapshot.targetBucketCounts = {5, 0, 0, 0, 0};
    snapshot.everydayCount = 5;
    snapshot.allDayCount = 5;
    return {snapshot, march4};
}

TEST(TelemetryPersonProperties, emptyPropertiesAreValidAndSendNothing)
{
    const Properties properties;
    EXPECT_TRUE(properties.isValid());
    EXPECT_EQ(properties.payload(), Json::object());
}

TEST(TelemetryPersonProperties, payloadHoldsPresentFieldsOnly)
{
    Properties properties;
    // The fields are not assigned in the order of the expected text: macosLastObservedAt is set
    // after socialConnectionCount but is written before it. The order comes from payload(), and
    // the comparison of dumped text pins it.
    properties.activePlatforms = QList {QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetryPlatform::Ios};
    // Zero is a present value and has to appear in the payload; only a field left unset is
    // omitted.
    properties.socialConnectionCount = 0;
    properties.macosLastObservedAt = march4;
    properties.signupPlatform = QuorvaneTelemetryPlatform::Macos;
    properties.signupSource = u"social_link"_s;
    properties.iosNotificationPermissionStatus = QuorvaneTelemetryPermissionAuthorizationStatus::NotDetermined;
    EXPECT_TRUE(properties.isValid());
    EXPECT_EQ(dumpJson(properties.payload()),
        R"({"active_platforms":["macos","ios"],"macos_last_observed_at":"2025-03-04T05:06:07Z",)"
        R"("social_connection_count":0,"signup_platform":"macos","signup_source":"social_link",)"
        R"("ios_notification_permission_status":"not_determined"})");

    // An empty list also counts as present and is written as [], unlike a list that was never set.
    Properties noPlatforms;
    noPlatforms.activePlatforms = QList<QuorvaneTelemetryPlatform> {};
    EXPECT_EQ(dumpJson(noPlatforms.payload()), R"({"active_platforms":[]})");
}

TEST(TelemetryPersonProperties, controlReportReplacesThePlainControlCount)
{
    Properties properties;
    // Both sources give macos_control_count. The report must win, so the payload carries 5 and not
    // 3.
    properties.macosControlCount = 3;
    properties.macosControlReport = reportOfFiveControls();
    ASSERT_TRUE(properties.isValid());
    const Json payload = properties.payload();
    EXPECT_EQ(payload.at("macos_control_count"), Json(5));
    // The total pins the number of entries a full report expands to, with the control count
    // appearing once among them.
    EXPECT_EQ(payload.size(), 23u);
}

TEST(TelemetryPersonProperties, metricsGiveFourPrefixedEntries)
{
    Properties properties;
    properties.macosMetrics = QuorvaneTelemetryPlatformMetrics {4, 9, 120, 3400};
    EXPECT_EQ(dumpJson(properties.payload()),
        R"({"macos_current_streak":4,"macos_best_streak":9,"macos_current_week_xp":120,"macos_all_time_xp":3400})");
}

TEST(TelemetryPersonProperties, validityCases)
{
    QuorvaneTelemetryControlReport inconsistent = reportOfFiveControls();
    // Four everyday controls no longer match the count of five, which is enough to make the report
    // inconsistent.
    inconsistent.snapshot.everydayCount = 4;
    const struct {
        const char *name;
        // A std::function is needed because the last case captures the inconsistent report; a
        // plain function pointer could not hold that lambda.
        std::function<void(Properties &)> fill;
        bool isValid;
    } cases[] = {
        {"zero connections", [](Properties &p) { p.socialConnectionCount = 0; }, true},
        {"negative connections", [](Properties &p) { p.socialConnectionCount = -1; }, false},
        {"negative all-time XP", [](Properties &p) { p.allTimeXP = -5; }, false},
        {"negative iOS control count", [](Properties &p) { p.iosControlCount = -1; }, false},
        {"negative metric",
            [](Properties &p) {
                p.iosMetrics = QuorvaneTelemetryPlatformMetrics {0, 0, -1, 0};
            },
            false},
        {"day with one-digit month", [](Properties &p) { p.signupDate = u"2024-1-05"_s; }, false},
        {"day with a time", [](Properties &p) { p.signupDate = u"2024-01-05T00:00"_s; }, false},
        {"day with a line break", [](Properties &p) { p.signupDate = u"2024-01-05\n"_s; }, false},
        {"impossible day of the right shape", [](Properties &p) { p.signupDate = u"2024-13-45"_s; }, true},
        {"non-ASCII digits", [](Properties &p) { p.signupDate = u"٢٠٢٤-01-05"_s; }, false},
        {"month", [](Properties &p) { p.signupCohort = u"2024-07"_s; }, true},
        {"month with a day", [](Properties &p) { p.signupCohort = u"2024-07-01"_s; }, false},
        {"source in capitals", [](Properties &p) { p.signupSource = u"Direct"_s; }, false},
        {"known source", [](Properties &p) { p.signupSource = u"challenge"_s; }, true},
        {"inconsistent report",
            [&](Properties &p) {
                // A valid field is set beside the bad report to show that one invalid part fails
                // the whole set.
                p.socialConnectionCount = 2;
                p.macosControlReport = inconsistent;
            },
            false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Properties properties;
        c.fill(properties);
        EXPECT_EQ(properties.isValid(), c.isValid);
    }
}

TEST(TelemetryPersonProperties, socialCountsConnectionsEvenWhenThereAreNone)
{
    // A local type with nothing but a connections list is enough, since initSocial uses no other
    // member of the dashboard it is given.
    struct Dashboard {
        QList<QString> connections;
    };
    // No connections gives a count of 0 rather than an unset field, so a person whose last
    // connection is gone is reported as having none.
    EXPECT_EQ(Properties::initSocial(Dashboard {}).socialConnectionCount, 0);
    const Properties social = Properties::initSocial(Dashboard {{u"a"_s, u"b"_s}});
    Properties expected;
    expected.socialConnectionCount = 2;
    EXPECT_EQ(social, expected);
}

TEST(TelemetryPersonPropertiesSetOnce, payloadIsTheFirstObservedDate)
{
    // The platform picks the prefix of the single key, so the same date is kept apart for macOS
    // and iOS.
    const QuorvaneTelemetryPersonPropertiesSetOnce macos {QuorvaneTelemetryPlatform::Macos, march4};
    EXPECT_EQ(dumpJson(macos.payload()), R"({"macos_first_observed_at":"2025-03-04T05:06:07Z"})");
    const QuorvaneTelemetryPersonPropertiesSetOnce ios {QuorvaneTelemetryPlatform::Ios, march4};
    EXPECT_EQ(dumpJson(ios.payload()), R"({"ios_first_observed_at":"2025-03-04T05:06:07Z"})");
}

} // namespace
