/*
 * Checks the day records that count tracked seconds, granted sessions and unlocks per control and
 * day, the usage snapshots built from them, and the stored form of the runtime settings. Usage is
 * counted in two forms: one returns a new list, the other changes the list in place through a
 * DayRecordIndex that is reused between calls and must be invalidated after an outside change that
 * keeps the size. The first form is the yardstick for the second. Tests that pass now rely on it
 * being 12 March 2025, in hour 14.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/model/day-record-index.h"
#include "focus-runtime/model/day-record.h"
#include "focus-runtime/model/runtime-settings.h"
#include "focus-runtime/model/usage-snapshot.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// The control id is stored under pactID, and hours become text because JSON object keys are
// strings. Decoding must turn the texts 14 and 9 back into numbers to restore an equal record.
TEST(DayRecord, storedFormKeepsHourKeysAsText)
{
    const DayRecord record {.controlID = firstID,
        .dayKey = u"2025-03-12"_s,
        .trackedSeconds = 75,
        .siteTrackedSeconds = {{u"news.example"_s, 60}, {u"video.example"_s, 15}},
        .hourlyTrackedSeconds = {{14, 60}, {9, 15}},
        .grantedSessionCount = 2,
        .overLimitUnlockCount = 1,
        .randomFrictionAttemptCount = 3};
    const Json written = Json(record);
    EXPECT_EQ(
        unordered(written), unorderedText(R"({"pactID":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","dayKey":"2025-03-12",
        "trackedSeconds":75,"siteTrackedSeconds":{"news.example":60,"video.example":15},
        "hourlyTrackedSeconds":{"14":60,"9":15},"grantedSessionCount":2,"overLimitUnlockCount":1,
        "randomFrictionAttemptCount":3})"));
    EXPECT_EQ(decodeValue<DayRecord>(written), record);
}

// Missing site seconds and friction attempts, and hourly seconds that are null, read as empty or
// zero. A lower-case id equals the upper-case one.
TEST(DayRecord, olderRecordsReadWithDefaultsAndRequiredKeysFail)
{
    const DayRecord old = decodeValue<DayRecord>(json(R"({"pactID":"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f",
        "dayKey":"2025-03-12","trackedSeconds":5,"grantedSessionCount":1,"overLimitUnlockCount":0,
        "hourlyTrackedSeconds":null})"));
    EXPECT_EQ(old,
        (DayRecord {.controlID = firstID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 5, .grantedSessionCount = 1}));

    const struct {
        const char *name;
        const char *text;
        // Keys joined by dots, outermost first. Dots inside a site name are not escaped, so
        // siteTrackedSeconds.a.example is two keys deep, not three.
        const char *keyPath;
    } failures[] = {
        {"no granted sessions", R"({"pactID":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","dayKey":"d","trackedSeconds":1,
            "overLimitUnlockCount":0})",
            "grantedSessionCount"},
        {"controls key", R"({"controlID":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","dayKey":"d","trackedSeconds":1,
            "grantedSessionCount":0,"overLimitUnlockCount":0})",
            "pactID"},
        {"hour that is no number", R"({"pactID":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","dayKey":"d",
            "trackedSeconds":1,"grantedSessionCount":0,"overLimitUnlockCount":0,"hourlyTrackedSeconds":{"noon":1}})",
            "hourlyTrackedSeconds.noon"},
        {"fractional seconds of a site", R"({"pactID":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","dayKey":"d",
            "trackedSeconds":1,"grantedSessionCount":0,"overLimitUnlockCount":0,"siteTrackedSeconds":{"a.example":1.5}})",
            "siteTrackedSeconds.a.example"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        // A try block instead of EXPECT_THROW, since the key path has to be read from the caught
        // error.
        try {
            (void)decodeValue<DayRecord>(json(failure.text));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.keyPath(), QString::fromUtf8(failure.keyPath));
        }
    }
}

// Each control in force gets the seconds, but within a control only the first listed site that
// covers the host does. The visit to live.news.example fits two sites of the first control and
// goes to the earlier one; the second control counts it under news.example, as a subdomain.
TEST(DayRecord, trackedUsageGoesToTheFirstMatchingSiteOfEveryControlInForce)
{
    const QList<Control> controls {
        control(firstID, {u"quorvane.app"_s, u"live.news.example"_s, u"news.example"_s}, someTime(30, 10), lastYear),
        control(secondID, {u"news.example"_s}, someTime(30, 10), lastYear)};
    const QList<DayRecord> first
        = DayRecord::addTrackedUsage(60, controls, {}, QUrl(u"https://Live.News.Example/a"_s), now, calendar);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0],
        (DayRecord {.controlID = firstID,
            .dayKey = u"2025-03-12"_s,
            .trackedSeconds = 60,
            .siteTrackedSeconds = {{u"live.news.example"_s, 60}},
            .hourlyTrackedSeconds = {{14, 60}}}));
    EXPECT_EQ(first[1].siteTrackedSeconds, (QMap<QString, qint64> {{u"news.example"_s, 60}}));

    // Starts from the first result, so seconds add to today's records instead of creating new
    // ones. The site live.news.example does not cover news.example, which leaves 60 and 5 as
    // separate sites, 65 in total, and hour 15 gets its own entry.
    const QList<DayRecord> second = DayRecord::addTrackedUsage(
        5, controls, first, QUrl(u"http://news.example/b"_s), at(calendar, 2025, 3, 12, 15, 0), calendar);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].trackedSeconds, 65);
    EXPECT_EQ(
        second[0].siteTrackedSeconds, (QMap<QString, qint64> {{u"live.news.example"_s, 60}, {u"news.example"_s, 5}}));
    EXPECT_EQ(second[0].hourlyTrackedSeconds, (QMap<qint64, qint64> {{14, 60}, {15, 5}}));
}

TEST(DayRecord, trackedUsageIgnoresVisitsNoControlInForceCovers)
{
    Control unselected = control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear);
    unselected.storedIsSelectedForEnforcement = false;
    Control morningOnly = control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear);
    // 480 to 720 minutes after midnight; hour 14 starts at 840 and lies outside.
    morningOnly.schedule.timeWindow = QuorvaneControlTimeWindow {.startMinutes = 8 * 60, .endMinutes = 12 * 60};
    const Control inForce = control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear);
    // Has another control and day than the cases, so it must come back as it is, and a record
    // wrongly created, even an empty one, would show as a second entry.
    const QList<DayRecord> existing {DayRecord {.controlID = secondID, .dayKey = u"2025-03-11"_s, .trackedSeconds = 9}};
    const struct {
        const char *name;
        Control control;
        qint64 seconds;
        QString url;
    } cases[] = {
        {"not selected", unselected, 60, u"https://news.example/"_s},
        {"outside its hours", morningOnly, 60, u"https://news.example/"_s},
        {"no seconds", inForce, 0, u"https://news.example/"_s},
        {"another site", inForce, 60, u"https://video.example/"_s},
        {"not a web page", inForce, 60, u"ftp://news.example/"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DayRecord::addTrackedUsage(c.seconds, {c.control}, existing, QUrl(c.url), now, calendar), existing);
    }
}

// The duplicate is neither merged nor updated: 10 becomes 11 and 500 stays. The lookup in find
// must choose the same record as the update does, or reads would miss the counted seconds.
TEST(DayRecord, onlyTheFirstRecordOfAControlAndDayCounts)
{
    const QList<DayRecord> twice {DayRecord {.controlID = firstID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 10},
        DayRecord {.controlID = firstID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 500}};
    const QList<DayRecord> updated
        = DayRecord::addTrackedUsage(1, {control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear)}, twice,
            QUrl(u"https://news.example"_s), now, calendar);
    EXPECT_EQ(updated[0].trackedSeconds, 11);
    EXPECT_EQ(updated[1], twice[1]);
    EXPECT_EQ(DayRecord::find(updated, firstID, u"2025-03-12")->trackedSeconds, 11);
}

// The runtime counts usage in place through an index it keeps across seconds; after any sequence of visits, days
// and changes made behind the index's back, the list is what the pure form gives.
TEST(DayRecord, usageCountedInPlaceMatchesThePureForm)
{
    const QList<Control> controls {control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear),
        control(secondID, {u"news.example"_s, u"video.example"_s}, someTime(30, 10), lastYear)};
    const Date nextDay = at(calendar, 2025, 3, 13, 9, 0);
    const struct {
        const char *name;
        QString url;
        Date moment;
        // By the last two visits the counts already hold at least 1, so adding the largest qint64
        // by plain arithmetic would overflow. Both forms have to agree there, and a call that
        // leaves the counts where they were has to report no change.
        qint64 seconds;
    } visits[] = {
        {"both controls", u"https://news.example/"_s, now, 1},
        {"again", u"https://news.example/a"_s, now, 2},
        {"one control", u"https://video.example/"_s, now, 1},
        {"another site", u"https://other.example/"_s, now, 1},
        {"next day", u"https://news.example/"_s, nextDay, 1},
        {"next day again", u"https://video.example/"_s, nextDay, 3},
        {"pinned at the limit", u"https://news.example/"_s, nextDay, std::numeric_limits<qint64>::max()},
        {"still pinned", u"https://news.example/"_s, nextDay, 1},
    };
    // Today's record of the first control comes second: the first record of the day is the one counted.
    QList<DayRecord> inPlace {DayRecord {.controlID = secondID, .dayKey = u"2025-03-11"_s, .trackedSeconds = 9},
        DayRecord {.controlID = firstID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 4},
        DayRecord {.controlID = firstID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 500}};
    QList<DayRecord> pure = inPlace;
    // Shared by all the in-place calls below, so it has to stay right as records are appended for
    // the next day.
    DayRecordIndex index;
    for (const auto &visit : visits) {
        SCOPED_TRACE(visit.name);
        // Needed because the call changes inPlace itself; the copy keeps the old contents, as
        // QList detaches on write.
        const QList<DayRecord> before = inPlace;
        const bool isChanged = DayRecord::addTrackedUsage(
            visit.seconds, controls, inPlace, index, QUrl(visit.url), visit.moment, calendar);
        pure = DayRecord::addTrackedUsage(visit.seconds, controls, pure, QUrl(visit.url), visit.moment, calendar);
        EXPECT_EQ(inPlace, pure);
        EXPECT_EQ(isChanged, inPlace != before);
    }

    // A list replaced behind the index's back is indexed afresh once told, or once its size differs.
    inPlace.prepend(DayRecord {.controlID = firstID, .dayKey = u"2025-03-13"_s, .trackedSeconds = 1});
    // The new record is now the first of this control for the 13th, so the usage has to go there
    // and turn 1 into 2. The list grew by one, and that difference in size is what the index can
    // notice unaided.
    pure = inPlace;
    EXPECT_TRUE(
        DayRecord::addTrackedUsage(1, controls, inPlace, index, QUrl(u"https://news.example/"_s), nextDay, calendar));
    pure = DayRecord::addTrackedUsage(1, controls, pure, QUrl(u"https://news.example/"_s), nextDay, calendar);
    EXPECT_EQ(inPlace, pure);
    // Swapping keeps the size the same, so without invalidate the index has no sign that positions
    // moved.
    inPlace.swapItemsAt(0, 1);
    index.invalidate();
    pure = inPlace;
    EXPECT_TRUE(
        DayRecord::addTrackedUsage(1, controls, inPlace, index, QUrl(u"https://video.example/"_s), nextDay, calendar));
    pure = DayRecord::addTrackedUsage(1, controls, pure, QUrl(u"https://video.example/"_s), nextDay, calendar);
    EXPECT_EQ(inPlace, pure);
}

// firstID is passed twice and gets 2, secondID gets 1. Yesterday's record of firstID must not be
// reused, so a new one for today is appended at the end, with its other counters at zero.
TEST(DayRecord, countersAddOneForEachIdAndStartARecordWhenNeeded)
{
    using Increment = QList<DayRecord> (*)(const QList<QUuid> &, QList<DayRecord>, Date, const Calendar &);
    const struct {
        const char *name;
        Increment increment;
        qint64 DayRecord::*counter;
    } counters[] = {
        {"granted sessions", &DayRecord::incrementGrantedSessions, &DayRecord::grantedSessionCount},
        {"over-limit unlocks", &DayRecord::incrementOverLimitUnlocks, &DayRecord::overLimitUnlockCount},
        {"random friction attempts", &DayRecord::incrementRandomFrictionAttempts,
            &DayRecord::randomFrictionAttemptCount},
    };
    const DayRecord yesterday {.controlID = firstID, .dayKey = u"2025-03-11"_s, .trackedSeconds = 40};
    DayRecord today {.controlID = secondID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 30};
    for (const auto &c : counters) {
        SCOPED_TRACE(c.name);
        const QList<DayRecord> updated = c.increment({firstID, secondID, firstID}, {yesterday, today}, now, calendar);
        ASSERT_EQ(updated.size(), 3);
        EXPECT_EQ(updated[0], yesterday);
        DayRecord expectedToday = today;
        expectedToday.*(c.counter) = 1;
        EXPECT_EQ(updated[1], expectedToday);
        DayRecord created {.controlID = firstID, .dayKey = u"2025-03-12"_s};
        created.*(c.counter) = 2;
        EXPECT_EQ(updated[2], created);
    }
}

// Two different reasons give no value: video.example belongs to the control but has no stored
// seconds, and old.example has 7 stored seconds but is not among the control's sites. An empty
// result is thus not the same as zero usage.
TEST(DayRecord, trackedSecondsForSiteOnlyForTheControlsOwnSites)
{
    const DayRecord record {.controlID = firstID,
        .dayKey = u"2025-03-12"_s,
        .siteTrackedSeconds = {{u"news.example"_s, 40}, {u"old.example"_s, 7}}};
    const Control limited = control(firstID, {u"news.example"_s, u"video.example"_s}, someTime(30, 10), lastYear);
    EXPECT_EQ(record.trackedSecondsForSite(u"news.example"_s, limited), 40);
    EXPECT_EQ(record.trackedSecondsForSite(u"video.example"_s, limited), std::nullopt);
    EXPECT_EQ(record.trackedSecondsForSite(u"old.example"_s, limited), std::nullopt);
    EXPECT_EQ(record.identity(), u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F-2025-03-12"_s);
}

// Seven days ending on the 12th start on the 6th, so the record of the 5th with its 1000 seconds
// is left out. Days without records still get a snapshot, with no items.
TEST(UsageSnapshot, lastDaysRunOldestFirstWithTheMostUsedControlFirst)
{
    const Control first = control(firstID, {u"news.example"_s}, someTime(30, 10), lastYear);
    const Control second = control(secondID, {u"video.example"_s, u"clips.example"_s}, someTime(30, 10), lastYear);
    const QList<DayRecord> records {
        DayRecord {.controlID = firstID,
            .dayKey = u"2025-03-12"_s,
            .trackedSeconds = 30,
            .siteTrackedSeconds = {{u"news.example"_s, 30}}},
        DayRecord {.controlID = secondID, .dayKey = u"2025-03-12"_s, .trackedSeconds = 90},
        DayRecord {.controlID = firstID, .dayKey = u"2025-03-10"_s, .trackedSeconds = 5},
        DayRecord {.controlID = secondID, .dayKey = u"2025-03-10"_s, .trackedSeconds = 5},
        DayRecord {.controlID = firstID, .dayKey = u"2025-03-05"_s, .trackedSeconds = 1000},
    };

    const QList<UsageSnapshot> week = UsageSnapshot::lastDays({first, second}, records, now, 7, calendar);
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().dayKey, u"2025-03-06"_s);
    EXPECT_EQ(week.first().updatedAt, at(calendar, 2025, 3, 6));
    EXPECT_TRUE(week.first().items.isEmpty());
    EXPECT_EQ(week[4].dayKey, u"2025-03-10"_s);
    ASSERT_EQ(week[4].items.size(), 2);
    // Both controls have 5 seconds on the 10th; in this tie the one listed first stays in front.
    EXPECT_EQ(week[4].items[0].controlID, firstID);
    EXPECT_EQ(week.last(),
        (UsageSnapshot {.dayKey = u"2025-03-12"_s,
            .updatedAt = at(calendar, 2025, 3, 12),
            .totalTrackedSeconds = 120,
            .items = {UsageSnapshotItem {.controlID = secondID,
                          .title = u"video.example and clips.example"_s,
                          .trackedSeconds = 90,
                          .siteTrackedSeconds = {}},
                UsageSnapshotItem {.controlID = firstID,
                    .title = u"news.example"_s,
                    .trackedSeconds = 30,
                    .siteTrackedSeconds = {{u"news.example"_s, 30}}}}}));

    // A count of zero is raised to one, giving today alone.
    const QList<UsageSnapshot> today = UsageSnapshot::lastDays({first, second}, records, now, 0, calendar);
    ASSERT_EQ(today.size(), 1);
    EXPECT_EQ(today.first(), week.last());
}

// The 30th has 23 hours in this calendar, 82800 seconds. Stepping back a fixed 86400 seconds from
// midnight on the 31st would reach 23:00 on the 29th and skip the 30th, so the days have to follow
// the calendar.
TEST(UsageSnapshot, daysAcrossADaylightSavingChangeStartAtTheirMidnight)
{
    const QList<UsageSnapshot> days = UsageSnapshot::lastDays({}, {}, at(calendar, 2025, 3, 31, 12), 3, calendar);
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].dayKey, u"2025-03-29"_s);
    EXPECT_EQ(days[1].updatedAt, at(calendar, 2025, 3, 30));
    EXPECT_EQ(days[2].updatedAt.secondsSince(days[1].updatedAt), 82800.0);
}

// Neither key has a default, unlike the optional fields of DayRecord: leaving out either one
// fails. The text is compared as written, so the order of the keys counts too.
TEST(RuntimeSettings, storedFormRequiresBothKeys)
{
    const RuntimeSettings settings {.isMonitoringEnabled = false, .includedBrowserIDs = {u"com.brave.Browser"_s}};
    EXPECT_EQ(dumpJson(Json(settings)), R"({"isMonitoringEnabled":false,"includedBrowserIDs":["com.brave.Browser"]})");
    EXPECT_EQ(decodeValue<RuntimeSettings>(Json(settings)), settings);
    EXPECT_THROW((void)decodeValue<RuntimeSettings>(json(R"({"isMonitoringEnabled":true})")), DecodingError);
    EXPECT_THROW((void)decodeValue<RuntimeSettings>(json(R"({"includedBrowserIDs":[]})")), DecodingError);
}

} // namespace
} // namespace quorvane
