/*
 * Reduces one control's settings to a telemetry value and then to event properties.
 * `fromControl()` fills the struct; the target total, the implicit schedule and the two schedule
 * tokens are computed from its fields on demand, and `eventProperties()` gathers them. Nothing is
 * cached, so a changed field shows in the next result. The day category depends on the lifetime,
 * the time window token does not.
 */
#include "quorvane-telemetry-control.h"

#include "foundation/json-coding.h"
#include "quorvane-telemetry-control-values.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneTelemetryControl QuorvaneTelemetryControl::fromControl(const QuorvaneTelemetryControlInput &control)
{
    QuorvaneTelemetryControl telemetry;
    telemetry.duration = control.duration;
    telemetry.fixedDuration = control.fixedDuration;
    telemetry.schedule = control.schedule;
    telemetry.appTargetCount = 0;
    telemetry.websiteTargetCount = control.siteCount;
    telemetry.categoryTargetCount = 0;
    telemetry.openingRule = control.openingRule;
    // A control stored without a hardcore mode counts as disabled, so the three harden flags are
    // sent either way.
    telemetry.hardcoreMode = control.storedHardcoreMode.value_or(QuorvaneHardcoreMode::disabled());
    // Without an allowance `frictionVariant` stays empty, and `eventProperties()` then leaves its
    // key out.
    if (const auto *allowance = control.openingRule.allowance())
        telemetry.frictionVariant = allowance->friction;
    telemetry.overrideVariant = control.unlockMethod;
    return telemetry;
}

qint64 QuorvaneTelemetryControl::totalTargetCount() const
{
    // Counts come from stored data; saturate rather than overflow on absurd values.
    qint64 total = 0;
    // An addition can only overflow in the direction of the added part's sign, so `part` decides
    // which limit is returned. With a running total at the qint64 maximum and a part of 1, the
    // result is that maximum.
    for (const qint64 part : {appTargetCount, websiteTargetCount, categoryTargetCount}) {
        if (__builtin_add_overflow(total, part, &total))
            return part > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return total;
}

bool QuorvaneTelemetryControl::hasImplicitSchedule() const
{
    // A custom duration without a `fixedDuration` is not implicit, so its weekdays are still
    // judged.
    if (duration == QuorvaneControlLifetime::CustomDuration)
        return fixedDuration && fixedDuration->isAtMostOneDay();
    return isShortLived(duration);
}

QString QuorvaneTelemetryControl::scheduleDayCategory() const
{
    // Tested before the days: a control with an implicit schedule and only Monday selected is
    // "implicit", not "selected_days".
    if (hasImplicitSchedule())
        return u"implicit"_s;
    const auto everyDay = allCases<QuorvaneWeekday>();
    const QuorvaneWeekdaySet allDays(everyDay.cbegin(), everyDay.cend());
    return schedule.days == allDays ? u"everyday"_s : u"selected_days"_s;
}

QString QuorvaneTelemetryControl::scheduleToken() const
{
    return schedule.timeWindow ? u"custom_hours"_s : u"all_day"_s;
}

QuorvaneTelemetryProperties QuorvaneTelemetryControl::eventProperties() const
{
    using Key = QuorvaneTelemetryPropertyKey;
    using Value = QuorvaneTelemetryPropertyValue;
    // The keys set in this method are also listed in `controlKeys()` of the validation code; a new
    // key needs an entry there as well to be allowed on control events.
    QuorvaneTelemetryProperties properties {
        {Key::Duration, Value::token(telemetryValue(duration))},
        {Key::Schedule, Value::token(scheduleToken())},
        {Key::ScheduleDayCategory, Value::token(scheduleDayCategory())},
        {Key::AccessMode, Value::token(telemetryValue(openingRule.choice()))},
        {Key::ControlledTargetCount, Value::integer(totalTargetCount())},
        {Key::ControlledTargetAppCount, Value::integer(appTargetCount)},
        {Key::ControlledTargetWebsiteCount, Value::integer(websiteTargetCount)},
        {Key::ControlledTargetCategoryCount, Value::integer(categoryTargetCount)},
        {Key::HardenEditing, Value::boolean(hardcoreMode.hardenEditing)},
        {Key::HardenUninstall, Value::boolean(hardcoreMode.hardenUninstall)},
        {Key::HardenQuitting, Value::boolean(hardcoreMode.hardenQuitting)},
        {Key::OverrideVariant, Value::token(telemetryValue(overrideVariant))},
    };
    if (frictionVariant)
        properties.values.insert_or_assign(Key::FrictionVariant, Value::token(telemetryValue(*frictionVariant)));
    if (const auto *allowance = openingRule.allowance())
        properties.values.insert_or_assign(Key::FrictionStackCount, Value::integer(allowance->frictionStackCount));
    return properties;
}

} // namespace quorvane
