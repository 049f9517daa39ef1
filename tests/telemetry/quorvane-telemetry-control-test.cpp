/*
 * Checks how a control's settings are reduced to telemetry: fromControl turns one input into event
 * properties, fromControls tallies several controls into a snapshot, and a report pairs the
 * snapshot with a moment and writes it as JSON under per-platform keys. Most inputs start from
 * baseControl and change only the fields under test, so its defaults decide many expected values.
 * A snapshot sorts its controls into groups whose sizes must add up to the control count, which
 * isConsistent verifies.
 */
#include "telemetry/control-report/quorvane-telemetry-control-report.h"
#include "telemetry/control-report/quorvane-telemetry-control-values.h"

#include <gtest/gtest.h>

#include "foundation/json-coding.h"
#include "qt-printers.h"

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;

QuorvaneControlSchedule everyDaySchedule()
{
    return QuorvaneControlSchedule::everyDay();
}

// The stack count picks the difficulty entry in a snapshot: timeLimited(2) is counted in
// difficultyCounts[2]. The session and day limits are fixed because no test here reads them back.
QuorvaneControlOpeningRule timeLimited(
    qint64 stackCount, QuorvaneControlFrictionPreset friction = QuorvaneControlFrictionPreset::ShortWait)
{
    QuorvaneControlTimeLimitedAllowance allowance;
    allowance.friction = friction;
    allowance.frictionStackCount = stackCount;
    allowance.sessionMinutes = 5;
    allowance.dayLimitMinutes = 30;
    return QuorvaneControlOpeningRule::allowSomeTime(allowance);
}

/// A control with three sites that lasts from now on, every day, all day, blocked unless unlocked.
QuorvaneTelemetryControlInput baseControl()
{
    QuorvaneTelemetryControlInput control;
    control.duration = QuorvaneControlLifetime::FromNowOn;
    control.schedule = everyDaySchedule();
    control.siteCount = 3;
    control.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    control.unlockMethod = QuorvaneOverrideMethod::LongWait;
    return control;
}

QuorvaneTelemetryControl telemetryOf(const QuorvaneTelemetryControlInput &control)
{
    return QuorvaneTelemetryControl::fromControl(control);
}

TEST(TelemetryControl, fromControlKeepsOnlyBucketsFlagsAndCounts)
{
    QuorvaneTelemetryControlInput control = baseControl();
    control.siteCount = 7;
    control.openingRule = timeLimited(3, QuorvaneControlFrictionPreset::MindfulBreath);
    control.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    // The flags are editing, uninstall and quitting, in that order. The false in the middle
    // exposes a swap of uninstall with either neighbour.
    control.storedHardcoreMode = QuorvaneHardcoreMode {true, false, true};
    const QuorvaneTelemetryControl telemetry = telemetryOf(control);
    EXPECT_EQ(telemetry.appTargetCount, 0);
    EXPECT_EQ(telemetry.websiteTargetCount, 7);
    EXPECT_EQ(telemetry.categoryTargetCount, 0);
    EXPECT_EQ(telemetry.frictionVariant, QuorvaneControlFrictionPreset::MindfulBreath);
    EXPECT_EQ(telemetry.overrideVariant, QuorvaneOverrideMethod::PartnerCode);
    EXPECT_EQ(telemetry.hardcoreMode, (QuorvaneHardcoreMode {true, false, true}));

    // Comparing the whole set instead of single keys means that an extra property fails the test
    // too, so nothing beyond these 14 values can slip into the event.
    EXPECT_EQ(telemetry.eventProperties(),
        (QuorvaneTelemetryProperties {
            {Key::Duration, Value::token(u"from_now_on"_s)},
            {Key::Schedule, Value::token(u"all_day"_s)},
            {Key::ScheduleDayCategory, Value::token(u"everyday"_s)},
            {Key::AccessMode, Value::token(u"time_limited_sessions"_s)},
            {Key::ControlledTargetCount, Value::integer(7)},
            {Key::ControlledTargetAppCount, Value::integer(0)},
            {Key::ControlledTargetWebsiteCount, Value::integer(7)},
            {Key::ControlledTargetCategoryCount, Value::integer(0)},
            {Key::HardenEditing, Value::boolean(true)},
            {Key::HardenUninstall, Value::boolean(false)},
            {Key::HardenQuitting, Value::boolean(true)},
            {Key::OverrideVariant, Value::token(u"partner_code"_s)},
            {Key::FrictionVariant, Value::token(u"mindful_breath"_s)},
            {Key::FrictionStackCount, Value::integer(3)},
        }));
}

TEST(TelemetryControl, blockedControlHasNoFrictionKeysAndNoHardcoreModeMeansAllOff)
{
    const QuorvaneTelemetryControl telemetry = telemetryOf(baseControl());
    const auto properties = telemetry.eventProperties().values;
    // The 14 properties of a time-limited control less the two friction keys, which are left out
    // entirely. The three harden keys stay although baseControl stores no hardcore mode.
    EXPECT_EQ(properties.size(), 12u);
    EXPECT_EQ(properties.at(Key::AccessMode), Value::token(u"blocked_unless_unlocked"_s));
    EXPECT_FALSE(properties.contains(Key::FrictionVariant));
    EXPECT_FALSE(properties.contains(Key::FrictionStackCount));
    EXPECT_EQ(telemetry.hardcoreMode, QuorvaneHardcoreMode::disabled());
}

TEST(TelemetryControl, implicitScheduleFollowsTheLifetime)
{
    using Unit = QuorvaneFixedDuration::Unit;
    // The unit matters as well as the length: 100 hours is implicit while the shorter 2 days is
    // not. In days a count of 1 qualifies, and the week and month rows do not. Rows without a
    // fixed duration carry 0 and Hours only to fill the struct; hasFixedDuration keeps them out of
    // the input.
    constexpr struct {
        const char *name;
        QuorvaneControlLifetime lifetime;
        bool hasFixedDuration;
        qint64 count;
        Unit unit;
        bool isImplicit;
    } cases[] = {
        {"next 1 hour", QuorvaneControlLifetime::Next1Hour, false, 0, Unit::Hours, true},
        {"next 1 day", QuorvaneControlLifetime::Next1Day, false, 0, Unit::Hours, true},
        {"next 1 week", QuorvaneControlLifetime::Next1Week, false, 0, Unit::Hours, false},
        {"next 30 days", QuorvaneControlLifetime::Next30Days, false, 0, Unit::Hours, false},
        {"from now on", QuorvaneControlLifetime::FromNowOn, false, 0, Unit::Hours, false},
        {"24 hours", QuorvaneControlLifetime::CustomDuration, true, 24, Unit::Hours, true},
        {"100 hours", QuorvaneControlLifetime::CustomDuration, true, 100, Unit::Hours, true},
        {"1 day", QuorvaneControlLifetime::CustomDuration, true, 1, Unit::Days, true},
        {"2 days", QuorvaneControlLifetime::CustomDuration, true, 2, Unit::Days, false},
        {"1 week", QuorvaneControlLifetime::CustomDuration, true, 1, Unit::Weeks, false},
        {"1 month", QuorvaneControlLifetime::CustomDuration, true, 1, Unit::Months, false},
        {"custom without duration", QuorvaneControlLifetime::CustomDuration, false, 0, Unit::Hours, false},
        // A fixed duration only counts for a custom lifetime.
        {"preset with a stray duration", QuorvaneControlLifetime::Next1Week, true, 1, Unit::Hours, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneTelemetryControlInput control = baseControl();
        control.duration = c.lifetime;
        if (c.hasFixedDuration)
            control.fixedDuration = QuorvaneFixedDuration {c.count, c.unit};
        const auto telemetry = telemetryOf(control);
        EXPECT_EQ(telemetry.hasImplicitSchedule(), c.isImplicit);
        // The base schedule covers every day, so everyday is what remains when the lifetime does
        // not make the schedule implicit.
        EXPECT_EQ(telemetry.scheduleDayCategory(), c.isImplicit ? u"implicit"_s : u"everyday"_s);
    }
}

TEST(TelemetryControl, scheduleTokensAndDayCategories)
{
    QuorvaneTelemetryControlInput fourHours = baseControl();
    fourHours.duration = QuorvaneControlLifetime::Next4Hours;
    fourHours.schedule.timeWindow = QuorvaneControlTimeWindow {9 * 60, 17 * 60};
    const auto shortLived = telemetryOf(fourHours).eventProperties().values;
    // The 4-hour lifetime turns the day category implicit but leaves the schedule token alone, so
    // the window still yields custom_hours.
    EXPECT_EQ(shortLived.at(Key::Schedule), Value::token(u"custom_hours"_s));
    EXPECT_EQ(shortLived.at(Key::ScheduleDayCategory), Value::token(u"implicit"_s));

    QuorvaneTelemetryControlInput sixDays = baseControl();
    sixDays.schedule.days.erase(QuorvaneWeekday::Sunday);
    EXPECT_EQ(telemetryOf(sixDays).scheduleDayCategory(), u"selected_days"_s);
    QuorvaneTelemetryControlInput noDays = baseControl();
    // An empty day set has no category of its own and is reported like a partial one.
    noDays.schedule.days.clear();
    EXPECT_EQ(telemetryOf(noDays).scheduleDayCategory(), u"selected_days"_s);
}

TEST(TelemetryControlValues, tokensAreFixed)
{
    QStringList lifetimes;
    // The lists are compared whole and in allCases order, so adding, removing or moving an
    // enumerator fails here, as does a changed token.
    for (const auto lifetime : allCases<QuorvaneControlLifetime>())
        lifetimes.append(telemetryValue(lifetime));
    EXPECT_EQ(lifetimes,
        (QStringList {u"from_now_on"_s, u"next1_hour"_s, u"next4_hours"_s, u"next8_hours"_s, u"next1_day"_s,
            u"next1_week"_s, u"next1_month"_s, u"next30_days"_s, u"custom_duration"_s}));
    QStringList methods;
    for (const auto method : allCases<QuorvaneOverrideMethod>())
        methods.append(telemetryValue(method));
    EXPECT_EQ(methods,
        (QStringList {u"partner_code"_s, u"before_scroll_wait10_minutes"_s, u"mindful_pause"_s, u"strict_block"_s}));
    QStringList presets;
    for (const auto preset : allCases<QuorvaneControlFrictionPreset>())
        presets.append(telemetryValue(preset));
    EXPECT_EQ(presets,
        (QStringList {u"random"_s, u"no_friction"_s, u"wait15_seconds"_s, u"mindful_breath"_s, u"facts_and_quotes"_s,
            u"minigame"_s, u"wait60_seconds"_s}));
    EXPECT_EQ(telemetryValue(QuorvaneControlAccessModeChoice::AllowNoTime), u"blocked_unless_unlocked"_s);
}

TEST(TelemetryControlSnapshot, noControlsIsConsistentAndAllZero)
{
    const auto snapshot = QuorvaneTelemetryControlSnapshot::fromControls({});
    EXPECT_TRUE(snapshot.isConsistent());
    // Six entries stand for stack counts 0 to 5, and five for 1, 2, 3, 4 and 5 or more targets.
    // They keep their full length without controls, since isConsistent also checks list lengths.
    EXPECT_EQ(snapshot.difficultyCounts, QList<qint64>(6, 0));
    EXPECT_EQ(snapshot.targetBucketCounts, QList<qint64>(5, 0));

    // This moment is 18367 seconds after midnight UTC on 2025-03-04: 5 hours (18000), 6 minutes
    // (360) and 7 seconds.
    const QuorvaneTelemetryControlReport report {snapshot, Date::fromUnixSeconds(1741064767.0)};
    const Json properties = report.personProperties(QuorvaneTelemetryPlatform::Macos);
    ASSERT_EQ(properties.size(), 23u);
    // One of the 23 entries is the moment; the other 22 are counts, written even when they are
    // zero.
    for (const auto &[key, value] : properties.items()) {
        SCOPED_TRACE(key);
        if (key == "macos_control_snapshot_at")
            EXPECT_EQ(value, Json("2025-03-04T05:06:07Z"));
        else
            EXPECT_EQ(value, Json(0));
    }
}

// The four controls are split in several ways, each adding up to 4: 2 ongoing + 2 timed, 2
// allowing no time + 2 by difficulty, 1 + 1 + 2 by target count, and 1 implicit + 2 everyday + 1
// on selected days.
TEST(TelemetryControlSnapshot, countsEveryPartition)
{
    QuorvaneTelemetryControlInput implicit = baseControl(); // next 4 hours, window: implicit only
    implicit.duration = QuorvaneControlLifetime::Next4Hours;
    // This window does not count as custom hours, because implicit schedules stay out of that
    // tally: 1 implicit + 2 all day + 1 custom hours = 4.
    implicit.schedule.timeWindow = QuorvaneControlTimeWindow {60, 120};
    implicit.siteCount = 1;
    implicit.openingRule = timeLimited(0);

    QuorvaneTelemetryControlInput workHours = baseControl(); // ongoing, selected days, custom hours
    workHours.schedule = QuorvaneControlSchedule::weekdayWorkHours();
    workHours.siteCount = 5;
    workHours.openingRule = timeLimited(5);
    workHours.storedHardcoreMode = QuorvaneHardcoreMode {true, true, true};

    QuorvaneTelemetryControlInput blocked = baseControl(); // ongoing, every day, all day, blocked
    // Nine sites land in the last bucket beside the five of workHours, which is why that bucket
    // reaches 2.
    blocked.siteCount = 9;
    blocked.storedHardcoreMode = QuorvaneHardcoreMode {false, false, true};

    QuorvaneTelemetryControlInput week = baseControl();
    week.duration = QuorvaneControlLifetime::Next1Week;
    week.siteCount = 2;

    const auto snapshot = QuorvaneTelemetryControlSnapshot::fromControls(
        {telemetryOf(implicit), telemetryOf(workHours), telemetryOf(blocked), telemetryOf(week)});
    EXPECT_TRUE(snapshot.isConsistent());
    EXPECT_EQ(snapshot.count, 4);
    EXPECT_EQ(snapshot.ongoingCount, 2);
    EXPECT_EQ(snapshot.timedGoalCount, 2);
    EXPECT_EQ(snapshot.allowNoTimeCount, 2);
    // The index is the stack count: implicit has 0 and workHours has 5. The two controls that
    // allow no time appear in allowNoTimeCount instead.
    EXPECT_EQ(snapshot.difficultyCounts, (QList<qint64> {1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(snapshot.targetBucketCounts, (QList<qint64> {1, 1, 0, 0, 2}));
    // Harden counts overlap and are not a split of the controls: workHours is in all three,
    // blocked only in quitting, and the other two in none. Their total of 4 equals the control
    // count by chance.
    EXPECT_EQ(snapshot.hardenEditingCount, 1);
    EXPECT_EQ(snapshot.hardenUninstallCount, 1);
    EXPECT_EQ(snapshot.hardenQuittingCount, 2);
    EXPECT_EQ(snapshot.implicitScheduleCount, 1);
    EXPECT_EQ(snapshot.everydayCount, 2);
    EXPECT_EQ(snapshot.selectedDaysCount, 1);
    EXPECT_EQ(snapshot.allDayCount, 2);
    EXPECT_EQ(snapshot.customHoursCount, 1);
}

TEST(TelemetryControlSnapshot, controlsOutsideTheBucketsMakeItInconsistent)
{
    QuorvaneTelemetryControlInput noSites = baseControl();
    // No bucket stands for 0 targets, so the buckets add up to 0 while the count is 1.
    noSites.siteCount = 0;
    EXPECT_FALSE(QuorvaneTelemetryControlSnapshot::fromControls({telemetryOf(noSites)}).isConsistent());
    QuorvaneTelemetryControlInput sixStacked = baseControl();
    // The last difficulty entry is for a stack of 5. A stack of 6 is not folded into it; the
    // snapshot becomes inconsistent instead.
    sixStacked.openingRule = timeLimited(6);
    EXPECT_FALSE(QuorvaneTelemetryControlSnapshot::fromControls({telemetryOf(sixStacked)}).isConsistent());
}

TEST(TelemetryControlSnapshot, consistencyRejectsBrokenSnapshots)
{
    // Two equal controls give 2 for count, ongoing, no time, the three-target bucket, everyday and
    // all day, and 0 elsewhere. Raising one member of a group by 1 then makes 3 against a count of
    // 2.
    const QuorvaneTelemetryControlSnapshot sound
        = QuorvaneTelemetryControlSnapshot::fromControls({telemetryOf(baseControl()), telemetryOf(baseControl())});
    ASSERT_TRUE(sound.isConsistent());
    const struct {
        const char *name;
        std::function<void(QuorvaneTelemetryControlSnapshot &)> change;
    } cases[] = {
        {"negative count", [](auto &s) { s.count = -1; }},
        {"short difficulty list", [](auto &s) { s.difficultyCounts.removeLast(); }},
        {"long bucket list", [](auto &s) { s.targetBucketCounts.append(0); }},
        {"negative harden count", [](auto &s) { s.hardenQuittingCount = -1; }},
        {"negative list entry", [](auto &s) { s.difficultyCounts[0] = -1; }},
        {"lifetimes do not add up", [](auto &s) { s.timedGoalCount += 1; }},
        {"buckets do not add up", [](auto &s) { s.targetBucketCounts[0] += 1; }},
        {"days do not add up", [](auto &s) { s.selectedDaysCount += 1; }},
        {"hours do not add up", [](auto &s) { s.customHoursCount += 1; }},
        {"sums that overflow",
            [](auto &s) {
                // The sum of these two does not fit in a qint64, and signed overflow is undefined
                // behaviour in C++, so a plain addition could not be relied on to reject this
                // case.
                s.ongoingCount = std::numeric_limits<qint64>::max();
                s.timedGoalCount = std::numeric_limits<qint64>::max();
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy; otherwise an earlier change would already make the
        // snapshot inconsistent and hide a later one that is not caught.
        QuorvaneTelemetryControlSnapshot broken = sound;
        c.change(broken);
        EXPECT_FALSE(broken.isConsistent());
    }
    QuorvaneTelemetryControlSnapshot hardened = sound;
    // This is far above the 2 controls in the snapshot, so the check does not compare harden
    // counts with the control count.
    hardened.hardenEditingCount = 99;
    EXPECT_TRUE(hardened.isConsistent()) << "harden counts only need to be non-negative";
}

TEST(TelemetryControlReport, personPropertiesPerPlatform)
{
    QuorvaneTelemetryControlInput limited = baseControl();
    limited.openingRule = timeLimited(2);
    limited.storedHardcoreMode = QuorvaneHardcoreMode {false, true, true};
    const QuorvaneTelemetryControlReport report {
        QuorvaneTelemetryControlSnapshot::fromControls({telemetryOf(limited)}), Date::fromUnixSeconds(1741064767.9)};

    const Json macos = report.personProperties(QuorvaneTelemetryPlatform::Macos);
    ASSERT_EQ(macos.size(), 23u);
    // The JSON object keeps insertion order: sorted by name, macos_control_3_target_count would
    // come before this key. The checks on the first and last key depend on that.
    EXPECT_EQ(macos.begin().key(), "macos_control_count");
    EXPECT_EQ(macos.at("macos_control_snapshot_at"), Json("2025-03-04T05:06:07Z")) << "cut to the second";
    // The key's number is the stack count of 2 set above; the 3 in the next key comes from
    // baseControl's three sites.
    EXPECT_EQ(macos.at("macos_control_difficulty_2_count"), Json(1));
    EXPECT_EQ(macos.at("macos_control_3_target_count"), Json(1));
    EXPECT_EQ(macos.at("macos_control_5_plus_target_count"), Json(0));
    EXPECT_EQ(std::prev(macos.end()).key(), "macos_control_harden_quitting_count");
    // Uninstall hardening is on in the input and still gets no macOS key. Each platform omits the
    // harden count that the other ends with, so both objects have 23 entries.
    EXPECT_FALSE(macos.contains("macos_control_harden_uninstall_count"));

    const Json ios = report.personProperties(QuorvaneTelemetryPlatform::Ios);
    ASSERT_EQ(ios.size(), 23u);
    EXPECT_EQ(std::prev(ios.end()).key(), "ios_control_harden_uninstall_count");
    EXPECT_FALSE(ios.contains("ios_control_harden_quitting_count"));
}

TEST(TelemetryControlReport, snapshotsCompareWithoutTheirMoment)
{
    const auto snapshot = QuorvaneTelemetryControlSnapshot::fromControls({telemetryOf(baseControl())});
    const QuorvaneTelemetryControlReport first {snapshot, Date {100.0}};
    const QuorvaneTelemetryControlReport later {snapshot, Date {200.0}};
    // To find out whether the controls changed, compare the snapshots: the reports differ here by
    // their moments alone.
    EXPECT_EQ(first.snapshot, later.snapshot);
    EXPECT_NE(first, later);
    QuorvaneTelemetryControlInput another = baseControl();
    // One site instead of three moves the control from bucket index 2 to index 0 while every total
    // stays the same, so equality has to look inside the lists.
    another.siteCount = 1;
    EXPECT_NE(snapshot, QuorvaneTelemetryControlSnapshot::fromControls({telemetryOf(another)}));
}

} // namespace
