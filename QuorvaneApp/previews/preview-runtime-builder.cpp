/*
 * Builds a focus runtime filled with sample data and cut off from the machine's browsers, login
 * item and backups. makePreviewFocusRuntime drives it: it opens a fresh defaults suite, saves a
 * sample snapshot into the store, replaces services of the environment with inert ones, then
 * constructs the runtime and loads the snapshot back. The snapshot grows in layers, controls
 * first, because day records, streaks, scores and journeys are all worked out from them. The kind
 * and the arguments together decide which controls and browser surfaces appear.
 */
#include "previews/preview-runtime-builder.h"

#include "previews/preview-sample-data.h"

#include "browser-monitoring/automation/browser-automation.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "focus-runtime/streak/focus-streak-days.h"

#include "apple-events/apple-event-send-error.h"
#include "defaults/user-defaults.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/scoring/quorvane-daily-score-calculator.h"
#include "login-item/in-memory-login-item.h"
#include "running-applications/static-window-server.h"

#include "foundation/raw-value-enum.h"

#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace PreviewRuntimeBuilder {

namespace {

constexpr QStringView suitePrefix = u"quorvane.preview.";
// These lengths are in seconds: journeys lie 90 apart, a session starts 30 after its request, and
// a protection grant runs for an hour.
constexpr TimeInterval journeySpacing = 90;
constexpr TimeInterval sessionStartDelay = 30;
constexpr TimeInterval protectionGrantLength = 3'600;

bool has(const QStringList &arguments, QStringView argument)
{
    return arguments.contains(argument.toString());
}

// Gates the score records and the journey events; the Empty and Protection kinds get neither.
bool isHomeKind(PreviewRuntimeKind kind)
{
    return kind == PreviewRuntimeKind::Home || kind == PreviewRuntimeKind::HomeNeutral
        || kind == PreviewRuntimeKind::HomeOneRow;
}

/// The control's stored hardcore mode (all off when it has none) with only `feature` switched on.
Control hardened(Control control, QuorvaneControlHardcoreModeFeature feature)
{
    QuorvaneHardcoreMode mode = control.hardcoreMode();
    // Any feature other than Editing takes the second branch, so a further feature needs a branch
    // of its own.
    if (feature == QuorvaneControlHardcoreModeFeature::Editing)
        mode.hardenEditing = true;
    else
        mode.hardenQuitting = true;
    control.storedHardcoreMode = mode;
    return control;
}

[[noreturn]] void stopLaunch(const QString &message)
{
    // Nothing of the preview exists yet, so there is nothing to save on the way out.
    std::fprintf(stderr, "Fatal error: %s\n", message.toLocal8Bit().constData());
    // `_Exit` does not have to flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

/// A suite of its own for the store: it is made before the store that writes into it and goes after it.
struct PreviewSuite {
    explicit PreviewSuite(UserDefaults defaults)
        : suite(std::move(defaults))
    {
    }
    UserDefaults suite;
};

/// The runtime store over the preview suite, without a backup container: every backup it queues is skipped as
/// unavailable, so the user's backup files are never read or written.
class PreviewFocusRuntimeStore final : private PreviewSuite, public FocusRuntimeStore {
public:
    // Base classes are built in the order they are declared, so `suite` is ready when
    // FocusRuntimeStore receives it. With the bases swapped, the store would be given an object
    // that does not exist yet.
    PreviewFocusRuntimeStore(UserDefaults defaults, const Clock &clock)
        : PreviewSuite(std::move(defaults))
        , FocusRuntimeStore(suite, QuorvaneBackupFileStore([] { return std::optional<QString>(); }), clock)
    {
    }
};

/// Answers that no browser runs: a preview watches and redirects nothing of the user's.
class NoBrowserEventTransport final : public AppleEventTransport {
public:
    QCoro::Task<AppleEventDescriptor> send(AppleEvent, TimeInterval, CancellationToken) override
    {
        // The error surfaces when the caller awaits the task. The `co_return` after it is not
        // reached but makes the function a coroutine.
        throw AppleEventSendError(AppleEventSendError::Case::ProcessNotFound);
        co_return AppleEventDescriptor {};
    }
    QCoro::Task<qint32> determinePermissionToAutomate(qint32, TimeInterval, CancellationToken) override
    {
        // This query reports through its result where `send` throws.
        co_return -600;
    }
};

// Every lookup comes back empty, and an application value obtained elsewhere counts as terminated.
class NoRunningApplications final : public RunningApplications {
public:
    QList<RunningApplication> applications(const QStringList &) const override { return {}; }
    std::optional<RunningApplication> application(qint32) const override { return std::nullopt; }
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    bool isTerminated(const RunningApplication &) const override { return true; }
    std::optional<QStringList> readLaunchArguments(qint32) const override { return std::nullopt; }
    std::optional<QStringList> readLaunchEnvironment(qint32) const override { return std::nullopt; }
};

// No process id and a refused quit tell the caller that nothing was started or closed, so the
// user's own browsers are left alone.
class NoBrowserLauncher final : public BrowserLauncher {
public:
    std::optional<qint32> launch(SupportedBrowser) override { return std::nullopt; }
    bool requestQuit(const RunningApplication &) override { return false; }
    std::optional<qint32> relaunch(SupportedBrowser, const QStringList &, const QStringList &) override
    {
        return std::nullopt;
    }
};

std::shared_ptr<BrowserAutomation> makeNoBrowserAutomation(const Clock &clock)
{
    // The transport, the application list, the installed check and the launcher must agree that
    // there is no browser. If one of them passed real answers through, the preview could act on
    // the user's browsers.
    return std::make_shared<BrowserAutomation>(
        BrowserAutomationServices {.transport = std::make_shared<NoBrowserEventTransport>(),
            .windowServer = std::make_shared<StaticWindowServer>(),
            .applications = std::make_shared<NoRunningApplications>(),
            .isApplicationInstalled = [](const QString &) { return false; },
            .launcher = std::make_shared<NoBrowserLauncher>()},
        clock);
}

QList<QString> allBrowserBundleIdentifiers()
{
    QList<QString> identifiers;
    // Walks the raw-value table, so a browser added there is included without a change here.
    for (const auto &entry : RawValueTable<SupportedBrowser>::entries)
        identifiers.append(bundleIdentifier(entry.first));
    return identifiers;
}

} // namespace

QString makeSuiteName()
{
    // A new UUID for each call keeps two previews, or two runtimes in one process, from sharing a
    // suite.
    return suitePrefix.toString() + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The three protection arguments are tried in order and each gives a single control with hardened
// editing, which is the first control that the protected edit starts on. Without them the result
// is two ordinary controls, optionally hardened against quitting.
QList<Control> previewProtectionControls(const QStringList &arguments, Date now)
{
    using Feature = QuorvaneControlHardcoreModeFeature;
    if (has(arguments, u"--preview-menu-bar-control-protection-no-way-out")) {
        Control control = hardened(PreviewSampleData::makeMorningNews(now), Feature::Editing);
        // Method and settings are set as a pair here and in the two blocks below; changing one
        // alone would leave the sample's own value in the other.
        control.unlockMethod = QuorvaneOverrideMethod::NoWayOut;
        control.unlockSettings = QuorvaneOverrideSettings::noWayOut();
        control.storedLastCommittedAt = now;
        return {control};
    }
    if (has(arguments, u"--preview-menu-bar-control-protection-partner")) {
        Control control = hardened(PreviewSampleData::makeWorkdayFocus(now), Feature::Editing);
        control.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
        control.unlockSettings = QuorvaneOverrideSettings::partnerCode();
        return {control};
    }
    if (has(arguments, u"--preview-menu-bar-control-protection-wait")) {
        Control control = hardened(PreviewSampleData::makeWorkdayFocus(now), Feature::Editing);
        control.unlockMethod = QuorvaneOverrideMethod::LongWait;
        control.unlockSettings = QuorvaneOverrideSettings::timedSession(10);
        // The wait is dated 601 seconds back with a length of 600, so it ran out one second ago.
        // Without this argument the sample's own wait is kept.
        if (has(arguments, u"--preview-control-protection-ready"))
            control.storedProtectionWait = QuorvaneControlProtectionWait(now.addingSeconds(-601), 600);
        return {control};
    }
    QList<Control> controls {PreviewSampleData::makeMorningNews(now), PreviewSampleData::makeWorkdayFocus(now)};
    if (has(arguments, u"--preview-menu-bar-settings-hardcore")) {
        // Read only inside this block: the authorized argument has no effect without the hardcore
        // one.
        const bool isAuthorized = has(arguments, u"--preview-menu-bar-settings-authorized");
        for (Control &control : controls) {
            // The loop variable is a reference, so the hardened copy replaces the control in the
            // list.
            control = hardened(control, Feature::Quitting);
            if (isAuthorized)
                control.storedProtectionGrant
                    = QuorvaneControlProtectionGrant {now, now.addingSeconds(protectionGrantLength)};
        }
    }
    return controls;
}

QList<Control> previewControls(PreviewRuntimeKind kind, const QStringList &arguments, Date now)
{
    // These two arguments are asked before the kind and override it. Details wins when both are
    // present.
    if (has(arguments, u"--preview-menu-bar-pact-details"))
        return {PreviewSampleData::makeWorkdayFocus(now)};
    if (has(arguments, u"--preview-menu-bar-control-statuses"))
        return PreviewSampleData::makeControlStatusControls(now);
    switch (kind) {
    case PreviewRuntimeKind::Home:
        // The order matters: previewSnapshot makes the first control the active one, and
        // previewJourneyEvents attaches its events to it.
        return {PreviewSampleData::makeEverydayFocus(now), PreviewSampleData::makeMorningNews(now),
            PreviewSampleData::makeWorkdayFocus(now)};
    case PreviewRuntimeKind::HomeNeutral:
        return {PreviewSampleData::makeWorkdayFocus(now)};
    case PreviewRuntimeKind::Empty:
        return {};
    case PreviewRuntimeKind::HomeOneRow:
        return {PreviewSampleData::makeSocialBalance(now)};
    case PreviewRuntimeKind::Protection:
        return previewProtectionControls(arguments, now);
    }
    // The switch answers for each enumerator; this return covers a value outside the enumeration.
    return {};
}

QList<DayRecord> previewDayRecords(const QList<Control> &controls, Date now, const Calendar &calendar)
{
    QList<DayRecord> records;
    for (const Control &control : controls) {
        // Nine records per control, oldest first: eight past days and today at offset 0. A day the
        // calendar cannot produce is left out.
        for (int offset = -8; offset <= 0; ++offset) {
            const std::optional<Date> date = calendar.adding(CalendarUnit::Day, offset, now);
            if (!date)
                continue;
            const qint64 seconds = PreviewSampleData::sampleTrackedSeconds(control.id, offset);
            QMap<qint64, qint64> hourly;
            // Today's time goes into three hours, and the last takes the remainder so that the
            // hours add up to the total: 1,000 seconds become 333, 333 and 334.
            if (offset == 0) {
                hourly.insert(8, seconds / 3);
                hourly.insert(11, seconds / 3);
                hourly.insert(15, seconds - 2 * (seconds / 3));
            } else {
                // Yesterday (-1) starts at hour 9, the day before at 8, and older days at 7. The
                // cap of 18 keeps the second slot, three hours later, at 21 or earlier and so
                // within the day.
                const qint64 hour = std::min<qint64>(offset <= -3 ? 7 : offset + 10, 18);
                hourly.insert(hour, seconds / 2);
                // The second slot takes the odd second: 1,001 splits into 500 and 501.
                hourly.insert(hour + 3, seconds - seconds / 2);
            }
            // Sessions were granted at offsets 0, -3 and -6; the remainder of a negative offset is
            // zero or negative, so comparing with zero works. The single unlock over the limit
            // falls on offset -2.
            records.append(DayRecord {.controlID = control.id,
                .dayKey = QuorvaneDayKey::string(*date, calendar),
                .trackedSeconds = seconds,
                .siteTrackedSeconds = PreviewSampleData::sampleSiteTrackedSeconds(control, seconds, offset),
                .hourlyTrackedSeconds = hourly,
                .grantedSessionCount = offset % 3 == 0 ? 1 : 0,
                .overLimitUnlockCount = offset == -2 ? 1 : 0,
                .randomFrictionAttemptCount = 0});
        }
    }
    return records;
}

// Gathers one day's input from the controls scheduled for its weekday and from the day records
// with its key, then has QuorvaneDailyScoreCalculator score it. A day without a date, an interval
// or a valid score yields none.
std::optional<QuorvaneDailyScoreRecord> previewDailyScoreRecord(int dayOffset, const Calendar &calendar,
    Date startOfToday, const QList<Control> &controls, const QList<DayRecord> &dayRecords)
{
    const std::optional<Date> date = calendar.adding(CalendarUnit::Day, dayOffset, startOfToday);
    if (!date)
        return std::nullopt;
    const std::optional<DateInterval> interval = QuorvaneScoreCalendar::dayInterval(*date, calendar);
    if (!interval)
        return std::nullopt;
    // If the weekday number has no matching enumerator, the loop below skips every control and the
    // day counts none.
    const std::optional<QuorvaneWeekday> weekday = fromRawValue<QuorvaneWeekday>(calendar.weekday(*date));

    QuorvaneDailyScoreInput input;
    input.formulaVersion = QuorvaneDailyScoreFormulaVersion::MacOSV2;
    // A set of domain and name pairs, so a site shared by two controls counts once.
    QSet<std::pair<QString, QString>> targets;
    for (const Control &control : controls) {
        if (!control.isActive(*date, calendar) || !weekday || !control.schedule.days.contains(*weekday))
            continue;
        ++input.controlCount;
        for (const WebsiteTarget &target : control.sites)
            targets.insert({target.domain, target.displayName});
        // A rule without an allowance adds no seconds or sessions, but its control and sites are
        // already counted.
        if (const QuorvaneControlTimeLimitedAllowance *allowance = control.openingRule.allowance()) {
            input.allowanceSeconds += allowance->dayLimitMinutes * 60;
            // The check rules out a division by zero. The division is done in doubles to keep
            // fractions: a 25-minute day limit with 10-minute sessions adds 2.5.
            if (allowance->sessionMinutes >= 1 && allowance->dayLimitMinutes >= 1)
                input.availableSessionCount
                    += static_cast<double>(allowance->dayLimitMinutes) / static_cast<double>(allowance->sessionMinutes);
        }
    }
    input.controlledTargetCount = targets.size();

    const QString dayKey = QuorvaneDayKey::string(*date, calendar);
    qint64 trackedSeconds = 0;
    qint64 grantedSessions = 0;
    qint64 breakers = 0;
    // Records reach back eight days only, so for offsets -9 to -17 nothing matches and the three
    // sums stay zero.
    for (const DayRecord &record : dayRecords) {
        if (record.dayKey != dayKey)
            continue;
        trackedSeconds += record.trackedSeconds;
        grantedSessions += record.grantedSessionCount;
        breakers += record.overLimitUnlockCount;
    }
    // Granted time cannot exceed the allowance: with 1,800 seconds allowed and 2,500 tracked,
    // 1,800 count. Without an allowance the result is zero.
    input.grantedSessionSeconds = std::min<std::int64_t>(input.allowanceSeconds, trackedSeconds);
    input.stoppedEarlySessionSeconds = 0;
    input.startedSessionCount = grantedSessions;
    // At least eight journeys, and never fewer than the sessions started from them.
    input.shieldJourneyCount = std::max<std::int64_t>(grantedSessions, 8);
    input.breakerCount = breakers;
    input.backToBackTransitionCount = 4;
    // None of the four transitions qualifies at offsets -4, -8, -12 and -16; on the other days one
    // does.
    input.qualifyingBackToBackTransitionCount = dayOffset % 4 == 0 ? 0 : 1;

    try {
        // The calculator can throw; the handler below turns that into a missing day, so one bad
        // input does not stop the preview.
        const QuorvaneDailyScoreResult result = QuorvaneDailyScoreCalculator::calculate(input);
        // Both times count from the date worked out above: 64,800 seconds is 18 hours and 86,400
        // is 24 hours later.
        return QuorvaneDailyScoreRecord {.dayKey = dayKey,
            .dayInterval = *interval,
            .timeZoneIdentifier = QString::fromUtf8(calendar.timeZone().id()),
            .weekKey = QuorvaneScoreCalendar::weekKey(*date, calendar),
            .input = input,
            .result = result,
            .journeyAggregates = {},
            .sourceUpdatedAt = date->addingSeconds(64'800),
            .finalizedAt = date->addingSeconds(86'400)};
    } catch (const Error &) {
        return std::nullopt;
    }
}

QList<QuorvaneDailyScoreRecord> previewDailyScoreRecords(const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, PreviewRuntimeKind kind, Date now, const Calendar &calendar)
{
    QList<QuorvaneDailyScoreRecord> records;
    if (!isHomeKind(kind) || controls.isEmpty())
        return records;
    // Offsets are applied to the start of the day, so the times derived from each date do not
    // depend on when the preview was launched.
    const Date startOfToday = calendar.startOfDay(now);
    // Seventeen days, oldest first, ending yesterday. Today is left out: its finalizing time, 24
    // hours after its start, would normally still lie ahead.
    for (int offset = -17; offset <= -1; ++offset) {
        if (std::optional<QuorvaneDailyScoreRecord> record
            = previewDailyScoreRecord(offset, calendar, startOfToday, controls, dayRecords))
            records.append(std::move(*record));
    }
    return records;
}

QList<QuorvaneJourneyEvent> previewJourneyEvents(const QList<Control> &controls, PreviewRuntimeKind kind, Date now)
{
    QList<QuorvaneJourneyEvent> events;
    if (!isHomeKind(kind) || controls.isEmpty())
        return events;
    const QUuid controlID = controls.first().id;
    // Eight friction journeys with four sessions and three breaker journeys with two make 17
    // events in all.
    constexpr struct {
        QuorvaneJourneyPath path;
        int journeys;
        int sessions;
    } rows[] = {{QuorvaneJourneyPath::Friction, 8, 4}, {QuorvaneJourneyPath::Breaker, 3, 2}};
    for (const auto &row : rows) {
        for (int k = 0; k < row.journeys; ++k) {
            const QUuid journeyID = QUuid::createUuid();
            // The first journey of each path is dated now and each further one 90 seconds earlier,
            // so the eighth lies 630 seconds back.
            const Date moment = now.addingSeconds(-journeySpacing * k);
            events.append(QuorvaneJourneyEvent {.id = QUuid::createUuid(),
                .journeyID = journeyID,
                .controlID = controlID,
                .path = row.path,
                .stage = QuorvaneJourneyStage::Requested,
                .occurredAt = moment});
            // The most recent journeys of the path get a second event. It shares the journey id
            // with the request, which is what ties the two together.
            if (k < row.sessions)
                events.append(QuorvaneJourneyEvent {.id = QUuid::createUuid(),
                    .journeyID = journeyID,
                    .controlID = controlID,
                    .path = row.path,
                    .stage = QuorvaneJourneyStage::AllowedSessionStarted,
                    .occurredAt = moment.addingSeconds(sessionStartDelay)});
        }
    }
    return events;
}

QList<BrowserInstrumentSurface> previewBrowserSurfaces(PreviewRuntimeKind kind)
{
    using Status = BrowserAutomationStatus;
    QList<BrowserInstrumentSurface> surfaces;
    // The Empty kind lists every supported browser as installed but unchecked; the other kinds use
    // the fixed list below.
    if (kind == PreviewRuntimeKind::Empty) {
        for (const auto &entry : RawValueTable<SupportedBrowser>::entries)
            surfaces.append(BrowserInstrumentSurface {.browser = entry.first,
                .status = Status::Unknown,
                .message = u"Not checked"_s,
                .isInstalled = true,
                .isIncludedInBlocking = true});
        return surfaces;
    }
    const auto notRunning = [](SupportedBrowser browser) {
        return BrowserInstrumentSurface {.browser = browser,
            .status = Status::BrowserNotRunning,
            .message = u"Browser not running"_s,
            .isInstalled = true,
            .isIncludedInBlocking = true};
    };
    const WebsiteTarget &photoSharing = PreviewSampleData::sites().photoSharing;
    // Only one browser is running, in front and holding a tab. Edge leaves `isInstalled` at its
    // default, in keeping with its status.
    return {
        notRunning(SupportedBrowser::GoogleChrome),
        notRunning(SupportedBrowser::Safari),
        BrowserInstrumentSurface {.browser = SupportedBrowser::MicrosoftEdge,
            .status = Status::BrowserNotInstalled,
            .message = u"Browser not installed"_s,
            .isIncludedInBlocking = true},
        BrowserInstrumentSurface {.browser = SupportedBrowser::Brave,
            .status = Status::Authorized,
            .message = u"Authorized"_s,
            .isInstalled = true,
            .isRunning = true,
            .isFrontmost = true,
            .isIncludedInBlocking = true,
            .tabs = {BrowserTabRow {.address = BrowserTabAddress {.window = 1, .tab = 1},
                .title = photoSharing.displayName,
                .url = QUrl(u"https://"_s + photoSharing.domain + u"/"_s)}}},
        notRunning(SupportedBrowser::Opera),
    };
}

QList<BrowserInstrumentSurface> previewCheckedBrowserSurfaces(PreviewRuntimeKind kind, const QStringList &arguments)
{
    // The onboarding setup has its own surfaces whatever the kind, so this check has to come
    // before the kind is used.
    if (has(arguments, u"--preview-mac-onboarding-setup"))
        return PreviewSampleData::makeOnboardingPreviewBrowserSurfaces();
    return previewBrowserSurfaces(kind);
}

QString previewMonitorStatusLine(PreviewRuntimeKind kind)
{
    // Splits on Empty just as `isMonitoringEnabled` does in previewSnapshot. The two must change
    // together, or the line would contradict the setting.
    return kind == PreviewRuntimeKind::Empty
        ? u"Monitoring is idle. Turn it on when you want browser blocking to run."_s
        : u"Bring an included browser to the front to keep counting website time."_s;
}

// Fills the snapshot in order of dependence. Each step reads fields set before it, so the
// assignments cannot be reordered freely.
FocusRuntimeSnapshot previewSnapshot(
    PreviewRuntimeKind kind, const QStringList &arguments, Date now, const Calendar &calendar)
{
    FocusRuntimeSnapshot snapshot;
    snapshot.controls = previewControls(kind, arguments, now);
    // An empty list has no first element to read, so no active control is set.
    if (!snapshot.controls.isEmpty())
        snapshot.activeControlID = snapshot.controls.first().id;
    snapshot.settings = RuntimeSettings {
        .isMonitoringEnabled = kind != PreviewRuntimeKind::Empty, .includedBrowserIDs = allBrowserBundleIdentifiers()};
    // The streak and score steps below both read these records; run earlier, they would see an
    // empty list.
    snapshot.dayActivity.dayRecords = previewDayRecords(snapshot.controls, now, calendar);
    // Streaks are computed from the sample records instead of being written by hand, so the two
    // agree.
    snapshot.dayActivity.streakHistory = FocusStreakHistory {.records
        = computeStreakDays({}, snapshot.controls, snapshot.dayActivity.dayRecords, std::nullopt, now, calendar),
        .tracking = FocusStreakTracking {}};
    snapshot.dayActivity.dailyScoreRecords
        = previewDailyScoreRecords(snapshot.controls, snapshot.dayActivity.dayRecords, kind, now, calendar);
    snapshot.dayActivity.journeyEvents = previewJourneyEvents(snapshot.controls, kind, now);
    return snapshot;
}

std::unique_ptr<FocusRuntime> makePreviewFocusRuntime(PreviewRuntimeKind kind, const QStringList &arguments,
    const QString &directory, QuorvaneAccountService accountService, FocusRuntimeEnvironment environment)
{
    // An optional, because the suite is built inside the `try` but used after it.
    std::optional<UserDefaults> suite;
    try {
        suite.emplace(makeSuiteName(), directory);
    } catch (const Error &) {
        stopLaunch(u"Quorvane could not create an isolated preview defaults suite"_s);
    }
    const Clock &clock = environment.clock.get();
    auto store = std::make_shared<PreviewFocusRuntimeStore>(std::move(*suite), clock);
    // Read once and passed down, so that all sample dates refer to the same moment even if
    // midnight passes meanwhile.
    const Date now = clock.now();
    const FocusRuntimeSnapshot snapshot = previewSnapshot(kind, arguments, now, environment.calendar);
    try {
        (void)store->save(snapshot);
    } catch (const Error &) {
        // The runtime then starts as a launch over an empty store does.
    }

    // These assignments replace whatever the caller's environment held. They must come before the
    // runtime is constructed, which takes the environment by move.
    environment.loginItem = std::make_shared<InMemoryLoginItem>();
    environment.isApplicationInstalled = [](const QString &) { return false; };
    environment.blockedPageServer = nullptr;
    // A text fixed at construction, chosen by kind alone.
    environment.monitorStatusLine = previewMonitorStatusLine(kind);
    // Every check of the browsers (the launch's below, the onboarding page's, a refresh) answers with the samples, so
    // a preview never shows what the machine it runs on happens to have.
    environment.browserCheckAnswers = [kind, arguments] { return previewCheckedBrowserSurfaces(kind, arguments); };
    auto runtime = std::make_unique<FocusRuntime>(
        store, std::move(accountService), makeNoBrowserAutomation(clock), std::move(environment));
    // The sample data belongs to no account: it is shown as a loaded account's data, so that every observer sees
    // it as it would see a real account's, and nothing is saved for it.
    runtime->accountActivation().loadStoredSnapshot();
    runtime->browserEnforcement().refreshBrowserSurfaces();
    runtime->usage().refreshUsageSnapshot();
    // Both arguments are required; the error argument without the setup one changes nothing here.
    // The message is set last, after the stored data is loaded and the refreshes are called.
    if (has(arguments, u"--preview-mac-onboarding-setup") && has(arguments, u"--preview-mac-onboarding-error"))
        runtime->setLastErrorMessage(
            u"The Opera automation prompt is taking longer than expected. If the browser showed a "
            u"question, respond there, then press Refresh."_s);
    return runtime;
}

} // namespace PreviewRuntimeBuilder

} // namespace quorvane
