/*
 * Runs the focus runtime inside its fixture and watches what usage tracking lets out: person
 * properties, change signals and saved snapshots. The first group of tests checks when telemetry
 * is sent and how the day's summary is built; the second follows observed seconds from the day
 * record to the store. The fixture holds the sharing switch and the scheduler, so a delayed save
 * is read back after the scheduler has been advanced. Steps within a test build on each other, and
 * reordering them changes the expected counts.
 */
#include "focus-runtime-fixture.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using TelemetryReports = FocusRuntimeFixture;

TEST_F(TelemetryReports, reportsAreSentOncePerChangeAndAccount)
{
    // Sent entries mix control reports with metrics, so the counts below pick out the entries that
    // carry a control report.
    const auto controlReports = [this] {
        QList<QuorvaneTelemetryControlReport> reports;
        for (const QuorvaneTelemetryPersonProperties &properties : sentPersonProperties()) {
            if (properties.macosControlReport)
                reports.append(*properties.macosControlReport);
        }
        return reports;
    };
    FocusRuntime &live = runtime();
    live.usage().refreshUsageSnapshot();
    EXPECT_TRUE(sentPersonProperties().isEmpty());

    signIn(u"user-a"_s);
    ASSERT_EQ(sentPersonProperties().size(), 2);
    ASSERT_TRUE(sentPersonProperties().at(0).macosControlReport);
    EXPECT_EQ(sentPersonProperties().at(0).macosControlReport->snapshot.count, 0);
    EXPECT_TRUE(sentPersonProperties().at(1).macosMetrics);

    live.usage().refreshUsageSnapshot();
    EXPECT_EQ(sentPersonProperties().size(), 2);

    live.applyControlMutation({control(firstID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8})}, firstID,
        std::nullopt, std::nullopt, now());
    ASSERT_EQ(controlReports().size(), 2);
    EXPECT_EQ(controlReports().at(1).snapshot.count, 1);

    // A change that leaves every count as it was sends nothing.
    live.applyControlMutation({control(firstID, {u"b.example"_s}, someTime(30, 5), Date {7.5e8})}, firstID,
        std::nullopt, std::nullopt, now());
    EXPECT_EQ(controlReports().size(), 2);

    m_isSharingEnabled = false;
    // Removing the control takes the count from 1 to 0, which would be a change worth sending; the
    // unchanged size shows that the switch holds it back.
    const qsizetype sent = sentPersonProperties().size();
    live.applyControlMutation({}, std::nullopt, std::nullopt, std::nullopt, now());
    EXPECT_EQ(sentPersonProperties().size(), sent);
}

TEST_F(TelemetryReports, usageSummaryListsTodaysFirstRecordPerControlMostUsedFirst)
{
    const QString today = QuorvaneDayKey::string(now(), berlin());
    FocusRuntimeSnapshot stored = FocusRuntimeSnapshot::empty();
    stored.controls = {control(firstID, {u"a.example"_s}, someTime(30, 5), Date {7.5e8}),
        control(secondID, {u"b.example"_s}, someTime(30, 5), Date {7.4e8})};
    stored.activeControlID = firstID;
    // The third record repeats firstID for the same day. The summary takes the first one, so the
    // total is 60 + 120 = 180 and the 999 does not enter it.
    stored.dayActivity.dayRecords = {DayRecord {.controlID = firstID, .dayKey = today, .trackedSeconds = 60},
        DayRecord {.controlID = secondID, .dayKey = today, .trackedSeconds = 120},
        DayRecord {.controlID = firstID, .dayKey = today, .trackedSeconds = 999}};
    launchWith(stored, u"user-a"_s);
    FocusRuntime &live = runtime();
    ASSERT_EQ(live.activity().usageSnapshot.dayKey, today);
    // The spies are attached after the launch has built the summary, so they cover the two
    // refreshes, and a refresh that changes nothing must not raise a signal.
    QSignalSpy dayRecordsChanged(&live, &FocusRuntime::dayRecordsChanged);
    QSignalSpy usageChanged(&live, &FocusRuntime::usageSnapshotChanged);

    live.usage().refreshUsageSnapshot();
    live.usage().refreshUsageSnapshot();

    EXPECT_EQ(dayRecordsChanged.count(), 0);
    EXPECT_EQ(usageChanged.count(), 0);
    const UsageSnapshot &usage = live.activity().usageSnapshot;
    EXPECT_EQ(usage.totalTrackedSeconds, 180);
    ASSERT_EQ(usage.items.size(), 2);
    EXPECT_EQ(usage.items.at(0).controlID, secondID);
    EXPECT_EQ(usage.items.at(1).trackedSeconds, 60);
    EXPECT_EQ(usage.items.at(0).title, u"b.example"_s);
}

using RuntimeUsage = FocusRuntimeFixture;

TEST_F(RuntimeUsage, observedSecondsAreAnnouncedAtOnceAndHandedToTheSaveInBatches)
{
    signIn(u"user-a"_s);
    FocusRuntime &live = runtime();
    live.applyControlMutation({control(firstID, {u"news.example"_s}, someTime(30, 5), Date {7.5e8})}, firstID,
        std::nullopt, std::nullopt, now());
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    QSignalSpy dayRecordsChanged(&live, &FocusRuntime::dayRecordsChanged);

    // No control covers docs.example, so this second leaves neither a signal nor a record.
    live.usage().recordObservedSecond(QUrl(u"https://docs.example/"_s), now());
    EXPECT_EQ(dayRecordsChanged.count(), 0);
    EXPECT_TRUE(live.activity().dayRecords.isEmpty());

    // The 40 calls share one control and one day, so they raise 40 signals but grow a single
    // record to 40 seconds.
    for (int second = 0; second < 40; ++second) {
        live.usage().recordObservedSecond(QUrl(u"https://news.example/today"_s), now());
        m_scheduler.advance(1);
    }
    EXPECT_EQ(dayRecordsChanged.count(), 40);
    ASSERT_EQ(live.activity().dayRecords.size(), 1);
    EXPECT_EQ(live.activity().dayRecords.first().trackedSeconds, 40);
    // The last seconds wait for the next hand-over, which the flush makes at once.
    EXPECT_TRUE(live.activity().pendingUsagePersistence);
    live.usage().flushPendingUsagePersistence(now());
    EXPECT_FALSE(live.activity().pendingUsagePersistence);
    // The flush hands the seconds to the delayed save, so the store is read after that delay has
    // run out.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    const std::optional<FocusRuntimeSnapshot> stored = storedSnapshot();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->dayActivity.dayRecords.size(), 1);
    EXPECT_EQ(stored->dayActivity.dayRecords.first().trackedSeconds, 40);

    const std::size_t pendingBefore = m_scheduler.pendingCount();
    live.usage().flushPendingUsagePersistence(now());
    EXPECT_EQ(m_scheduler.pendingCount(), pendingBefore) << "nothing new to hand over schedules no save";
}

} // namespace
} // namespace quorvane
