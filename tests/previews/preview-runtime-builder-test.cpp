/*
 * Pins down what the preview builder seeds for a kind and a set of launch arguments: controls, day
 * records, score records, journey events, browser surfaces and a status line. The plain tests call
 * single builder functions with a fixed Berlin time, so the expected numbers do not depend on the
 * machine. The fixture tests build a whole FocusRuntime over a temporary directory and check what
 * it publishes, what it stores and how it answers browser refreshes and permission requests. There
 * the time comes from one manual scheduler, which the tests advance by hand.
 */
#include "previews/preview-runtime-builder.h"
#include "previews/preview-sample-data.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "account/user-session-model.h"
#include "defaults/user-defaults.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "onboarding/mac-onboarding-window-view.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/json-coding.h"
#include "foundation/manual-scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace preview_runtime_builder_test {

using Kind = PreviewRuntimeKind;
namespace Builder = PreviewRuntimeBuilder;
namespace Samples = PreviewSampleData;

// The zone is fixed so that day keys, weekdays and hours come out the same on a machine set to
// another zone. The calendar is built on first use and then shared by reference.
const Calendar &berlin()
{
    static const Calendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

/// Wednesday 16 December 2026, 14:30 in Berlin.
Date pinnedNow()
{
    // The result is dereferenced unchecked, which holds because this wall time occurs exactly
    // once: Berlin changes its clocks in March and October. Day offsets in the tests count from
    // this Wednesday, so -1 is Tuesday the 15th, -3 is Sunday and -4 is Saturday.
    return *berlin().date(2026, 12, 16, 14, 30);
}

// A process's argument list begins with the program path, so one is put in front and the flags
// start at index 1, as in a real launch.
QStringList launch(const QStringList &arguments)
{
    return QStringList {u"/usr/bin/quorvane"_s} + arguments;
}

// Keeps the order of the list, so a comparison also fails when the right controls come in the
// wrong order.
QStringList names(const QList<Control> &controls)
{
    QStringList result;
    for (const Control &control : controls)
        result.append(control.name);
    return result;
}

// The counts follow from the seeded controls: nine day records for each, so three controls give
// 27, and for the home kinds 17 days of scores less the days without a control in force. A flag
// can replace the controls of a kind. The pact details flag swaps the single "Social media
// balance" for "Workday focus", and the scores drop from 17 to 12.
TEST(PreviewRuntimeBuilder, whatEachKindSeeds)
{
    using Status = BrowserAutomationStatus;
    // In these cases the status line goes with the monitoring switch: the kinds that monitor show
    // this text and Kind::Empty shows the idle one, even when a flag gives it controls.
    const QString counting = u"Bring an included browser to the front to keep counting website time."_s;
    const QString idle = u"Monitoring is idle. Turn it on when you want browser blocking to run."_s;
    const struct {
        const char *name;
        Kind kind;
        QStringList arguments;
        QStringList controls;
        // The 17 journey events are a sum of their own, 8 + 4 + 3 + 2 by path and stage, and have
        // nothing to do with the 17 score days.
        qsizetype dayRecords, scoreRecords, journeyEvents;
        bool isMonitoringEnabled;
        Status braveStatus;
        QString statusLine;
    } cases[] = {
        {"home", Kind::Home, {}, {u"Everyday focus"_s, u"Morning news"_s, u"Workday focus"_s}, 27, 17, 17, true,
            Status::Authorized, counting},
        // A day without a control in force has no score: the five weekend days of "Workday focus".
        {"home_neutral", Kind::HomeNeutral, {}, {u"Workday focus"_s}, 9, 12, 17, true, Status::Authorized, counting},
        {"home_one_row", Kind::HomeOneRow, {}, {u"Social media balance"_s}, 9, 17, 17, true, Status::Authorized,
            counting},
        {"protection", Kind::Protection, {}, {u"Morning news"_s, u"Workday focus"_s}, 18, 0, 0, true,
            Status::Authorized, counting},
        {"empty", Kind::Empty, {}, {}, 0, 0, 0, false, Status::Unknown, idle},
        {"pact_details_one_row", Kind::HomeOneRow, {u"--preview-menu-bar-pact-details"_s}, {u"Workday focus"_s}, 9, 12,
            17, true, Status::Authorized, counting},
        {"control_statuses", Kind::Empty, {u"--preview-menu-bar-control-statuses"_s},
            {u"One hour focus"_s, u"No Instagram before lunch"_s, u"A quieter evening without endless scrolling"_s}, 27,
            0, 0, false, Status::Unknown, idle},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FocusRuntimeSnapshot snapshot
            = Builder::previewSnapshot(c.kind, launch(c.arguments), pinnedNow(), berlin());
        EXPECT_EQ(names(snapshot.controls), c.controls);
        // The active control is the first of the list, so reordering the seeded controls changes
        // it. With no controls the ID has to be absent, not a null UUID.
        EXPECT_EQ(snapshot.activeControlID,
            snapshot.controls.isEmpty() ? std::nullopt : std::optional(snapshot.controls.first().id));
        EXPECT_EQ(snapshot.dayActivity.dayRecords.size(), c.dayRecords);
        EXPECT_EQ(snapshot.dayActivity.dailyScoreRecords.size(), c.scoreRecords);
        EXPECT_EQ(snapshot.dayActivity.journeyEvents.size(), c.journeyEvents);
        EXPECT_EQ(snapshot.settings.isMonitoringEnabled, c.isMonitoringEnabled);
        EXPECT_EQ(snapshot.settings.includedBrowserIDs.size(), 5);
        // One assertion covers both fields: the snapshot belongs to no account and has no session
        // under way.
        EXPECT_FALSE(snapshot.ownerUserID || snapshot.activeSession);
        const QList<BrowserInstrumentSurface> surfaces = Builder::previewBrowserSurfaces(c.kind);
        // Ends the test when the count is off, because at(3) below needs at least four surfaces.
        ASSERT_EQ(surfaces.size(), 5);
        EXPECT_EQ(surfaces.at(3).status, c.braveStatus);
        EXPECT_EQ(Builder::previewMonitorStatusLine(c.kind), c.statusLine);
    }
}

// Shows how the protection flags choose the controls and harden them. Two flags work only beside
// another: "ready" is what adds a stored wait to the wait preview, and "authorized" adds a grant
// to the hardcore settings but changes nothing when given alone.
TEST(PreviewRuntimeBuilder, protectionControls)
{
    const Date now = pinnedNow();
    const struct {
        const char *name;
        QStringList arguments;
        QStringList controls;
        // Designated initialisers leave the other flag at its default, so a case that hardens
        // editing also asserts that quitting is not hardened, and the other way round.
        QuorvaneHardcoreMode hardcoreMode;
        // Left empty where the two controls differ in their own unlock method, since one expected
        // value could not fit both. "Morning news" uses the long wait and "Workday focus" the
        // partner code unless a flag changes it.
        std::optional<QuorvaneOverrideMethod> unlockMethod;
        bool hasGrant, hasWait;
    } cases[] = {
        {"plain", {}, {u"Morning news"_s, u"Workday focus"_s}, {}, std::nullopt, false, false},
        {"no_way_out", {u"--preview-menu-bar-control-protection-no-way-out"_s}, {u"Morning news"_s},
            {.hardenEditing = true}, QuorvaneOverrideMethod::NoWayOut, false, false},
        {"partner", {u"--preview-menu-bar-control-protection-partner"_s}, {u"Workday focus"_s}, {.hardenEditing = true},
            QuorvaneOverrideMethod::PartnerCode, false, false},
        {"wait", {u"--preview-menu-bar-control-protection-wait"_s}, {u"Workday focus"_s}, {.hardenEditing = true},
            QuorvaneOverrideMethod::LongWait, false, false},
        {"wait_ready", {u"--preview-menu-bar-control-protection-wait"_s, u"--preview-control-protection-ready"_s},
            {u"Workday focus"_s}, {.hardenEditing = true}, QuorvaneOverrideMethod::LongWait, false, true},
        {"settings_hardcore", {u"--preview-menu-bar-settings-hardcore"_s}, {u"Morning news"_s, u"Workday focus"_s},
            {.hardenQuitting = true}, std::nullopt, false, false},
        {"settings_authorized",
            {u"--preview-menu-bar-settings-hardcore"_s, u"--preview-menu-bar-settings-authorized"_s},
            {u"Morning news"_s, u"Workday focus"_s}, {.hardenQuitting = true}, std::nullopt, true, false},
        {"authorized_alone", {u"--preview-menu-bar-settings-authorized"_s}, {u"Morning news"_s, u"Workday focus"_s}, {},
            std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Control> controls = Builder::previewProtectionControls(launch(c.arguments), now);
        EXPECT_EQ(names(controls), c.controls);
        // The expectations hold for each control in the list, so in the settings cases both
        // controls must carry the same hardening and, when authorized, the same grant.
        for (const Control &control : controls) {
            EXPECT_EQ(control.hardcoreMode(), c.hardcoreMode);
            if (c.unlockMethod) {
                EXPECT_EQ(control.unlockMethod, *c.unlockMethod);
            }
            EXPECT_EQ(control.storedProtectionGrant.has_value(), c.hasGrant);
            if (c.hasGrant) {
                // The grant is measured from the time passed in: 3,600 seconds put its end at
                // 15:30 for the pinned 14:30.
                EXPECT_EQ(control.storedProtectionGrant->expiresAt, now.addingSeconds(3'600));
            }
            EXPECT_EQ(control.storedProtectionWait.has_value(), c.hasWait);
        }
    }
    const Control ready = Builder::previewProtectionControls(
        launch({u"--preview-menu-bar-control-protection-wait"_s, u"--preview-control-protection-ready"_s}), now)
                              .first();
    // The wait began 601 seconds ago and lasts 600, so it has been over for one second. The 600
    // seconds match the ten minutes of the unlock settings below. A start at 600 or fewer would
    // put the sample on or before the boundary.
    EXPECT_EQ(*ready.storedProtectionWait, QuorvaneControlProtectionWait(now.addingSeconds(-601), 600));
    EXPECT_EQ(ready.effectiveUnlockSettings(), QuorvaneOverrideSettings::timedSession(10));
    const Control noWayOut
        = Builder::previewProtectionControls(launch({u"--preview-menu-bar-control-protection-no-way-out"_s}), now)
              .first();
    // The commit time equals the time passed in, so it moves with the clock the caller supplies.
    EXPECT_EQ(noWayOut.lastCommittedAt(), now);
}

// Follows one control through its nine days, from offset -8 to today. The day's seconds are
// divided evenly over its active hours: 3,660 over two hours gives 1,830 each, and today's 3,480
// over three gives 1,160. The hourly values therefore add up to the tracked total.
TEST(PreviewRuntimeBuilder, dayRecordsOfOneControl)
{
    const Date now = pinnedNow();
    const QList<DayRecord> records = Builder::previewDayRecords({Samples::makeEverydayFocus(now)}, now, berlin());
    // The table below indexes this list by offset, so a wrong count has to end the test first.
    ASSERT_EQ(records.size(), 9);
    const struct {
        int offset;
        const char *dayKey;
        qint64 seconds;
        // Maps the hour of the day to seconds tracked in it. Hours without usage have no entry, so
        // an added zero entry would fail the comparison.
        QMap<qint64, qint64> hourly;
        qint64 granted, breakers;
    } cases[] = {
        {-8, "2026-12-08", 3'660, {{7, 1'830}, {10, 1'830}}, 0, 0},
        {-6, "2026-12-10", 3'240, {{7, 1'620}, {10, 1'620}}, 1, 0},
        {-3, "2026-12-13", 5'700, {{7, 2'850}, {10, 2'850}}, 1, 0},
        {-2, "2026-12-14", 4'020, {{8, 2'010}, {11, 2'010}}, 0, 1},
        {-1, "2026-12-15", 4'860, {{9, 2'430}, {12, 2'430}}, 0, 0},
        {0, "2026-12-16", 3'480, {{8, 1'160}, {11, 1'160}, {15, 1'160}}, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        // The list runs from oldest to newest, so adding 8 turns an offset into an index: -8
        // becomes 0 and today becomes 8.
        const DayRecord &record = records.at(c.offset + 8);
        EXPECT_EQ(record.dayKey, QString::fromUtf8(c.dayKey));
        EXPECT_EQ(record.trackedSeconds, c.seconds);
        EXPECT_EQ(record.hourlyTrackedSeconds, c.hourly);
        EXPECT_EQ(record.grantedSessionCount, c.granted);
        EXPECT_EQ(record.overLimitUnlockCount, c.breakers);
        // The expected split comes from the sample function itself. This checks that the builder
        // hands it the right control, total and offset, while the numbers of a split are pinned in
        // the sample data tests.
        EXPECT_EQ(record.siteTrackedSeconds,
            Samples::sampleSiteTrackedSeconds(Samples::makeEverydayFocus(now), c.seconds, c.offset));
    }
}

// Traces how controls and day records become the input of a daily score. Allowance and available
// sessions come from the rules of the controls in force, so they stay the same on a day without
// usage, while the granted seconds fall to zero.
TEST(PreviewRuntimeBuilder, scoreInputsOfTheSampleDays)
{
    const Date now = pinnedNow();
    const QList<Control> home = Builder::previewControls(Kind::Home, launch({}), now);
    const QList<Control> workday {Samples::makeWorkdayFocus(now)};
    const Date startOfToday = berlin().startOfDay(now);
    const struct {
        const char *name;
        QList<Control> controls;
        int offset;
        // For all three home controls the allowance is 60 + 30 + 0 minutes, or 5,400 seconds.
        // Their 5 + 2 + 6 sites make 13 entries but only 9 targets, because a site that recurs,
        // such as the two of "Workday focus" within "Everyday focus", counts once.
        qint64 allowance, granted, started, breakers, qualifying, controlCount, targets;
        // Each allowance is divided by its session length: 60 / 10 gives 6 and 30 / 15 gives 2, so
        // the home controls have 8 sessions and "Workday focus" alone has 2.
        double availableSessions;
    } cases[] = {
        // Tuesday: all three in force; "Morning news" allows no time but counts its sites.
        {"home_tuesday", home, -1, 5'400, 5'400, 0, 0, 1, 3, 9, 8.0},
        {"workday_tuesday", workday, -1, 1'800, 1'080, 0, 0, 1, 1, 2, 2.0},
        {"workday_monday_breaker", workday, -2, 1'800, 1'080, 0, 1, 1, 1, 2, 2.0},
        {"workday_friday_without_usage", workday, -12, 1'800, 0, 0, 0, 0, 1, 2, 2.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Day records reach back only to offset -8. The Friday at -12 lies before them, so it
        // still gets a score record, with no granted seconds and no qualifying transition.
        const QList<DayRecord> dayRecords = Builder::previewDayRecords(c.controls, now, berlin());
        const std::optional<QuorvaneDailyScoreRecord> record
            = Builder::previewDailyScoreRecord(c.offset, berlin(), startOfToday, c.controls, dayRecords);
        // A day without a control in force yields no record, so presence has to be settled before
        // the input is read.
        ASSERT_TRUE(record);
        const QuorvaneDailyScoreInput &input = record->input;
        EXPECT_EQ(input.formulaVersion, QuorvaneDailyScoreFormulaVersion::MacOSV2);
        EXPECT_EQ(input.allowanceSeconds, c.allowance);
        EXPECT_EQ(input.grantedSessionSeconds, c.granted);
        EXPECT_EQ(input.startedSessionCount, c.started);
        EXPECT_EQ(input.breakerCount, c.breakers);
        // The journey and transition counts are the same in each case, also on the day without
        // usage. Of these only the qualifying count reacts to it, going from 1 to 0.
        EXPECT_EQ(input.shieldJourneyCount, 8);
        EXPECT_EQ(input.backToBackTransitionCount, 4);
        EXPECT_EQ(input.qualifyingBackToBackTransitionCount, c.qualifying);
        EXPECT_EQ(input.controlCount, c.controlCount);
        EXPECT_EQ(input.controlledTargetCount, c.targets);
        EXPECT_DOUBLE_EQ(input.availableSessionCount, c.availableSessions);
        // The day is reached by calendar arithmetic, which lands on local midnight even across a
        // clock change, where a multiple of 86,400 seconds would not.
        const Date day = *berlin().adding(CalendarUnit::Day, c.offset, startOfToday);
        EXPECT_EQ(record->dayKey, QuorvaneDayKey::string(day, berlin()));
        EXPECT_EQ(record->timeZoneIdentifier, u"Europe/Berlin"_s);
        // The source was last updated 64,800 seconds into the day, at 18:00, and the record is
        // finalised at the following midnight. Plain seconds suffice here because the days in the
        // table all have 24 hours.
        EXPECT_EQ(record->sourceUpdatedAt, day.addingSeconds(64'800));
        EXPECT_EQ(record->finalizedAt, day.addingSeconds(86'400));
    }
    // Saturday and Sunday: "Workday focus" is not scheduled, so no control is in force and the day has no score,
    // though its day records exist.
    for (const int weekend : {-4, -3}) {
        SCOPED_TRACE(weekend);
        EXPECT_EQ(Builder::previewDailyScoreRecord(
                      weekend, berlin(), startOfToday, workday, Builder::previewDayRecords(workday, now, berlin())),
            std::nullopt);
    }
    // The score history ends yesterday, as today is not over: 17 days from 29 November to 15
    // December, oldest first.
    const QList<QuorvaneDailyScoreRecord> records = Builder::previewDailyScoreRecords(
        home, Builder::previewDayRecords(home, now, berlin()), Kind::Home, now, berlin());
    ASSERT_EQ(records.size(), 17);
    EXPECT_EQ(records.first().dayKey, u"2026-11-29"_s);
    EXPECT_EQ(records.last().dayKey, u"2026-12-15"_s);
}

// The home events form 11 journeys: 8 on the friction path, of which 4 lead to a session, and 3 on
// the breaker path, of which 2 do. With one event for each request and each started session that
// makes 17.
TEST(PreviewRuntimeBuilder, journeyEvents)
{
    const Date now = pinnedNow();
    const QList<Control> controls = Builder::previewControls(Kind::HomeOneRow, launch({}), now);
    const QList<QuorvaneJourneyEvent> events = Builder::previewJourneyEvents(controls, Kind::HomeOneRow, now);
    const struct {
        QuorvaneJourneyPath path;
        QuorvaneJourneyStage stage;
        qsizetype count;
    } expected[] = {
        {QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::Requested, 8},
        {QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::AllowedSessionStarted, 4},
        {QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::Requested, 3},
        {QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::AllowedSessionStarted, 2},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(
            std::count_if(events.begin(), events.end(),
                [&](const QuorvaneJourneyEvent &event) { return event.path == e.path && event.stage == e.stage; }),
            e.count);
    }
    // Collects the journey IDs of the requests. If two requests shared an ID, the set would hold
    // fewer than the 8 + 3 expected.
    QSet<QUuid> journeys;
    for (const QuorvaneJourneyEvent &event : events) {
        // This kind seeds a single control, so each event has to point to it.
        EXPECT_EQ(event.controlID, Samples::socialBalanceID());
        if (event.stage == QuorvaneJourneyStage::Requested)
            journeys.insert(event.journeyID);
    }
    EXPECT_EQ(journeys.size(), 11);
    // The list is not sorted by time: the first event is at now, the second 30 seconds after it,
    // and the third 90 seconds before it. Code that needs a chronological order has to sort for
    // itself.
    EXPECT_EQ(events.at(0).occurredAt, now);
    EXPECT_EQ(events.at(1).occurredAt, now.addingSeconds(30));
    EXPECT_EQ(events.at(2).occurredAt, now.addingSeconds(-90));
    // The kind decides, not the controls: the same list that gave 17 events gives none here.
    EXPECT_TRUE(Builder::previewJourneyEvents(controls, Kind::Protection, now).isEmpty());
}

// Supplies what a preview runtime needs from outside: a directory for its suites, a hand-driven
// clock and a telemetry object whose callback returns false. Runtimes are locals of the tests, so
// they are destroyed before these members.
class PreviewFocusRuntimeTest : public ::testing::Test {
protected:
    PreviewFocusRuntimeTest()
        : m_scheduler(pinnedNow())
        , m_telemetry([] { return false; })
    {
    }

    // Stands for one launch of the preview. Calling it twice in a test gives two runtimes over the
    // same directory, clock and telemetry, but with separate account sessions. Reporting each
    // application as installed matters: the samples say that some are not, so an answer taken from
    // this callback would show up as a difference.
    std::unique_ptr<FocusRuntime> build(Kind kind, const QStringList &arguments)
    {
        // The API client and the account service share this one store, so both work on the same
        // session.
        const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        QuorvaneAccountService service(
            QuorvaneAccountAPIClient(QUrl(u"https://api.quorvane.test"_s), nullptr, sessions, [] { return false; }),
            sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
        // The service is moved into the runtime, which is why a new one is made for each build.
        return Builder::makePreviewFocusRuntime(kind, launch(arguments), m_directory.path(), std::move(service),
            FocusRuntimeEnvironment {.clock = m_scheduler,
                .scheduler = m_scheduler,
                .calendar = berlin(),
                .locale = QLocale(QLocale::English, QLocale::UnitedStates),
                .telemetry = m_telemetry,
                .isAnalyticsSharingEnabled = [] { return false; },
                .loginItem = nullptr,
                .isApplicationInstalled = [](const QString &) { return true; }});
    }

    // Lists the preview suites by their file names. The pattern has to match the whole name, so a
    // file with a further suffix after ".sqlite3" is not counted.
    [[nodiscard]] QStringList suiteFiles() const
    {
        return QDir(m_directory.path()).entryList({u"quorvane.preview.*.sqlite3"_s}, QDir::Files);
    }

    // Declared first and therefore destroyed last, so the directory is still there while the other
    // members go away.
    QTemporaryDir m_directory;
    // Serves as both clock and scheduler, so that advancing it moves the current time and the
    // scheduled work together.
    ManualScheduler m_scheduler;
    QuorvaneTelemetry m_telemetry;
};

// Compares the runtime's published state with the seeds of the same kind, then opens the suite on
// disk to see that the snapshot was stored there under the same controls.
TEST_F(PreviewFocusRuntimeTest, publishesTheSampleStateOverASuiteOfItsOwn)
{
    const std::unique_ptr<FocusRuntime> runtime = build(Kind::Home, {});
    EXPECT_EQ(names(runtime->controls()), (QStringList {u"Everyday focus"_s, u"Morning news"_s, u"Workday focus"_s}));
    EXPECT_EQ(runtime->activeControlID(), Samples::everydayFocusID());
    EXPECT_EQ(runtime->activity().dayRecords.size(), 27);
    EXPECT_EQ(runtime->dailyScoreRecords().size(), 17);
    EXPECT_EQ(runtime->journeyEvents().size(), 17);
    EXPECT_FALSE(runtime->activity().streakHistory.records.isEmpty());
    EXPECT_TRUE(runtime->isMonitoringEnabled());
    EXPECT_EQ(runtime->browserSurfaces(), Builder::previewBrowserSurfaces(Kind::Home));
    EXPECT_EQ(runtime->activity().monitorStatusLine, Builder::previewMonitorStatusLine(Kind::Home));
    EXPECT_FALSE(runtime->launchesAtLogin());

    const QStringList files = suiteFiles();
    // Exactly one suite may exist after one launch, and first() below needs a list that is not
    // empty.
    ASSERT_EQ(files.size(), 1);
    // The suite name carries an upper-case UUID without braces, which keeps two launches from
    // sharing a suite. The anchors reject anything before or after it.
    EXPECT_TRUE(QRegularExpression(
        u"^quorvane\\.preview\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.sqlite3$"_s)
                    .match(files.first())
                    .hasMatch())
        << files.first().toStdString();
    // Dropping the 8 characters of ".sqlite3" turns the file name back into the suite name. No
    // persist call comes before this, so the snapshot must already be written once the runtime is
    // built.
    const UserDefaults suite(files.first().chopped(8), m_directory.path());
    const std::optional<QByteArray> stored = suite.data(FocusRuntimeStore::snapshotKey.toString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(
        names(FocusRuntimeSnapshot::fromJson(parseJson(stored->toStdString())).controls), names(runtime->controls()));
}

// Deletes the only control in a first launch and expects it back in the second, which shows that a
// launch seeds its own suite and does not read an earlier one.
TEST_F(PreviewFocusRuntimeTest, everyLaunchStartsAfreshInANewSuite)
{
    std::unique_ptr<FocusRuntime> first = build(Kind::HomeOneRow, {});
    EXPECT_TRUE(first->controlEditing().deleteControl(Samples::socialBalanceID()));
    // Writes the deletion out before the runtime goes away. Without it the second launch could
    // look fresh merely because the change had never been stored.
    first->persistSnapshotImmediately();
    first.reset();
    const std::unique_ptr<FocusRuntime> second = build(Kind::HomeOneRow, {});
    EXPECT_EQ(names(second->controls()), QStringList {u"Social media balance"_s});
    // The suite of the first launch stays on disk after its runtime is destroyed, so two files are
    // expected.
    EXPECT_EQ(suiteFiles().size(), 2);
    // No backup container: nothing but the two suites was written.
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {});
}

// The setup flag replaces the browsers of Kind::Empty with the onboarding samples, and the error
// flag adds the message. Neither turns monitoring on.
TEST_F(PreviewFocusRuntimeTest, onboardingSetupShowsTheSampleBrowsers)
{
    const std::unique_ptr<FocusRuntime> runtime
        = build(Kind::Empty, {u"--preview-mac-onboarding-setup"_s, u"--preview-mac-onboarding-error"_s});
    EXPECT_EQ(runtime->browserSurfaces(), Samples::makeOnboardingPreviewBrowserSurfaces());
    EXPECT_EQ(runtime->lastErrorMessage(),
        u"The Opera automation prompt is taking longer than expected. If the browser showed a question, respond "
        u"there, then press Refresh."_s);
    EXPECT_FALSE(runtime->isMonitoringEnabled());
}

// The browser check never reaches the machine's browsers: here every application counts as installed, and the
// samples must still come back unchanged.
TEST_F(PreviewFocusRuntimeTest, theBrowserCheckAnswersWithTheSamples)
{
    const QString setup = u"--preview-mac-onboarding-setup"_s;
    // The error case gives its flags in the opposite order to the test above, so the result must
    // not depend on which comes first.
    const struct {
        const char *name;
        Kind kind;
        QStringList arguments;
        QList<BrowserInstrumentSurface> browsers;
    } cases[] = {
        {"onboarding_setup", Kind::Empty, {setup}, Samples::makeOnboardingPreviewBrowserSurfaces()},
        {"onboarding_setup_error", Kind::Empty, {u"--preview-mac-onboarding-error"_s, setup},
            Samples::makeOnboardingPreviewBrowserSurfaces()},
        {"home", Kind::Home, {}, Builder::previewBrowserSurfaces(Kind::Home)},
        {"empty", Kind::Empty, {}, Builder::previewBrowserSurfaces(Kind::Empty)},
    };
    UserDefaults standard(u"quorvane.preview-test"_s, m_directory.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The window declared further down refers to this runtime and to the session. Being
        // declared last, it is destroyed first in each round.
        const std::unique_ptr<FocusRuntime> runtime = build(c.kind, c.arguments);
        // Taken before the window appears, so that the later comparison shows whether the check
        // added or cleared a message.
        const std::optional<QString> errorMessage = runtime->lastErrorMessage();
        const std::unique_ptr<UserSessionModel> session = UserSessionModel::previewInit(standard);
        // The setup page checks the browsers as it appears, as the onboarding window of the preview does.
        MacOnboardingWindowView onboarding(
            MacOnboardingEnvironment {.accountModel = *session,
                .model = *runtime,
                .telemetry = m_telemetry,
                .standardDefaults = standard,
                .roundsCorners = false},
            m_scheduler, m_scheduler, [] { return true; }, MacOnboardingStep::Setup, [] {}, [] {});
        onboarding.appear();
        // The check started by appear() need not finish within that call. Time is moved by the
        // full lookup limit and pending events are delivered before the result is read.
        m_scheduler.advance(BrowserPermissionProbe::lookupLimit);
        QCoreApplication::processEvents();
        EXPECT_FALSE(runtime->browserEnforcement().isRefreshingBrowserSurfaces());
        EXPECT_EQ(runtime->browserSurfaces(), c.browsers);
        EXPECT_EQ(runtime->lastErrorMessage(), errorMessage);

        // Which browsers blocking includes stays the user's choice across a refresh.
        runtime->browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, false, m_scheduler.now());
        // Refreshes again after Chrome was switched off, since the samples have it switched on and
        // a refresh could bring that value back.
        runtime->browserEnforcement().refreshBrowserSurfaces();
        ASSERT_EQ(runtime->browserSurfaces().size(), c.browsers.size());
        EXPECT_FALSE(runtime->browserSurfaces().constFirst().isIncludedInBlocking);
        // The first surface now differs from its sample in the inclusion flag, so it is checked
        // alone above and the rest are compared whole.
        EXPECT_EQ(runtime->browserSurfaces().mid(1), c.browsers.mid(1));
    }
}

// Covers both answers a sample can give: a browser still waiting for consent yields an error
// message, and an authorized one clears it and is included in blocking.
TEST_F(PreviewFocusRuntimeTest, aPermissionRequestIsAnsweredByTheSamples)
{
    const std::unique_ptr<FocusRuntime> runtime = build(Kind::Empty, {u"--preview-mac-onboarding-setup"_s});
    const QList<BrowserInstrumentSurface> samples = Samples::makeOnboardingPreviewBrowserSurfaces();
    FocusRuntimeBrowserEnforcement &browsers = runtime->browserEnforcement();

    // Chrome's sample waits for consent: the request says so, and no browser is started or asked.
    browsers.requestBrowserPermission(SupportedBrowser::GoogleChrome, std::nullopt);
    // The request is already over when the call returns, without the clock having moved.
    EXPECT_FALSE(browsers.isPermissionRequestActive(SupportedBrowser::GoogleChrome));
    EXPECT_EQ(runtime->lastErrorMessage(), samples.at(0).message);
    EXPECT_EQ(runtime->browserSurfaces(), samples);

    // Safari's sample is authorized, so this request also has to remove the message that the
    // Chrome request left behind.
    browsers.requestBrowserPermission(SupportedBrowser::Safari, std::nullopt);
    EXPECT_FALSE(runtime->lastErrorMessage());
    EXPECT_TRUE(runtime->includedBrowserIds().contains(bundleIdentifier(SupportedBrowser::Safari)));
    m_scheduler.advance(BrowserPermissionProbe::lookupLimit);
    EXPECT_EQ(runtime->browserSurfaces(), samples) << "the refresh after the answer gives the samples again";
}

} // namespace preview_runtime_builder_test
} // namespace quorvane::testing
