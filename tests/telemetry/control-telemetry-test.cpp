/*
 * Checks that a stored control is turned into telemetry that keeps its settings and the number of
 * its sites but not their domains.
 */
#include "telemetry/control-telemetry.h"

#include <gtest/gtest.h>

#include "foundation/json-coding.h"
#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

TEST(ControlTelemetry, storedControlGivesItsTelemetryWithoutItsSites)
{
    Control control;
    control.id = QUuid::createUuid();
    control.name = u"Evenings"_s;
    control.duration = QuorvaneControlLifetime::CustomDuration;
    control.fixedDuration = QuorvaneFixedDuration {1, QuorvaneFixedDuration::Unit::Days};
    control.schedule = QuorvaneControlSchedule::weekdayWorkHours();
    control.sites = {WebsiteTarget::fromDomain(u"news.example"_s), WebsiteTarget::fromDomain(u"video.example"_s)};
    control.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    control.unlockMethod = QuorvaneOverrideMethod::NoWayOut;

    const QuorvaneTelemetryControl telemetry = telemetryControl(control);
    EXPECT_EQ(telemetry.websiteTargetCount, 2);
    EXPECT_EQ(telemetry.hardcoreMode, QuorvaneHardcoreMode::disabled()) << "a control that stores none";
    EXPECT_TRUE(telemetry.hasImplicitSchedule());
    EXPECT_EQ(telemetry.overrideVariant, QuorvaneOverrideMethod::NoWayOut);
    EXPECT_EQ(telemetry.frictionVariant, std::nullopt);

    // telemetry was made before this change and is unaffected by it, so the conversion is run
    // again to see the stored mode replace the disabled default.
    control.storedHardcoreMode = QuorvaneHardcoreMode {true, false, true};
    EXPECT_EQ(telemetryControl(control).hardcoreMode, (QuorvaneHardcoreMode {true, false, true}));

    const Json properties = telemetry.eventProperties().payload();
    // Both domains end in example, so one search of the dumped text finds either of them if a site
    // gets into the event properties.
    EXPECT_EQ(dumpJson(properties).find("example"), std::string::npos);
}

} // namespace
