/*
 * Checks how a runtime snapshot, and the account data taken from it, turn into JSON and back. The
 * builders at the top make one snapshot with nearly everything set and one with the bare minimum.
 * The tests encode the first with different date encodings, and extend the second with older,
 * conflicting or broken members to see which key wins or which path the error names. Others cover
 * the copies that leave unlock state, settings or owner behind. The tests share only constants and
 * builders that return fresh values, so they can run in any order.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "ledger/scoring/quorvane-daily-score-calculator.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

const Date snapshotDecodedAt {7.7e8};

QuorvaneDailyScoreRecord scoreRecord()
{
    // The Friction aggregate below carries counts of 2, 1 and 1 while the Breaker aggregate keeps
    // its defaults, so both a filled and a bare aggregate pass through the encoder.
    const QuorvaneDailyScoreInput input {.grantedSessionSeconds = 600,
        .allowanceSeconds = 1800,
        .startedSessionCount = 1,
        .availableSessionCount = 3.0,
        .shieldJourneyCount = 2,
        .controlCount = 2};
    return march11ScoreRecord(input,
        {QuorvaneJourneyAggregate {.path = QuorvaneJourneyPath::Friction,
             .requestedCount = 2,
             .requirementCompletedCount = 1,
             .allowedSessionStartedCount = 1},
            QuorvaneJourneyAggregate {.path = QuorvaneJourneyPath::Breaker}},
        at(calendar, 2025, 3, 12, 8, 0, 1), at(calendar, 2025, 3, 12, 8, 0, 1));
}

// `wait` feeds three places that have to agree: the wait duration, the wait friction step and
// `readyAt`. With 600 the request is ready at 7.6e8 + 600.125, and with 0 `readyAt` equals
// `createdAt`. The fraction 0.125 is exact in binary, so the dates can be compared for strict
// equality after a round trip.
FocusAllowedSessionRequest request(const QUuid &id, qint64 wait)
{
    // Designated initializers must follow the order in which the members are declared, so a new
    // member goes in at its declared place and not simply at the end. A member left out here keeps
    // its default, and the round trip then says little about it.
    return FocusAllowedSessionRequest {.id = id,
        .createdAt = Date {7.6e8 + 0.125},
        .controlID = firstID,
        .sourceControlIDs = {firstID, secondID},
        .kind = QuorvaneInterruptionFlowKind::OverLimit,
        .unlockMethod = QuorvaneOverrideMethod::LongWait,
        .matchedDomain = u"news.example"_s,
        .returnURL = QUrl(u"https://news.example/a?b=c#d"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .browserTabAddress
        = BrowserTabAddress {.window = 1, .tab = 3, .processIdentifier = 412, .windowID = u"7"_s, .tabID = u"9"_s},
        .waitDurationSeconds = wait,
        .sessionMinutes = 60,
        .frictionSteps = {QuorvaneInterruptionFrictionStep::breath(QuorvaneBreathExercise::standard(2)),
            QuorvaneInterruptionFrictionStep::wait(wait)},
        .breathExercise = QuorvaneBreathExercise::standard(2),
        .allowanceStatusText = u"Used 30 of 30 minutes"_s,
        .commitmentWitnessNames = {u"Jane D."_s},
        .commitmentWitnesses
        = {QuorvaneSocialProfile {.id = u"u1"_s, .name = u"Jane Doe"_s, .image = u"https://img.example/j.png"_s}},
        .readyAt = Date {7.6e8 + 0.125 + static_cast<double>(wait)},
        .timedWaitID = uuid(u"12345678-1234-4234-8234-123456789abc")};
}

/// Every member set, nested values with their own optionals set too.
FocusRuntimeSnapshot fullSnapshot()
{
    Control timed
        = control(firstID, {u"news.example"_s, u"video.example"_s}, someTime(30, 10, 30, 2), Date {7.0e8 + 0.5});
    timed.unlockMethod = QuorvaneOverrideMethod::LongWait;
    timed.unlockSettings = QuorvaneOverrideSettings::timedSession(30);
    Control blocking = control(secondID, {u"clips.example"_s}, QuorvaneControlOpeningRule::allowNoTime(), Date {7.1e8});
    blocking.storedIsSelectedForEnforcement = false;
    blocking.duration = QuorvaneControlLifetime::CustomDuration;
    blocking.fixedDuration = QuorvaneFixedDuration {2, QuorvaneFixedDuration::Unit::Weeks};
    // Two weeks after the creation date, the same span as `fixedDuration`: 7.1e8 + 14 * 86400 =
    // 711209600. The ISO check expects 2023-07-16T14:13:20Z for this date, so a change here has to
    // be made there too.
    blocking.durationEndDate = Date {7.1e8 + 14 * 86400.0};

    // The two counts differ and so do the two days, so a decoder that swapped current with best,
    // or finalized with reset, would fail the comparison.
    QuorvaneRuntimeStreakState baseline;
    baseline.currentStreak = 4;
    baseline.bestStreak = 9;
    baseline.lastFinalizedDayKey = u"2025-03-01"_s;
    baseline.lastResetDayKey = u"2025-02-20"_s;

    // The numbers agree with each other: 75 tracked seconds are the 15 and 60 of the two hours,
    // and the session runs from 1.5 to 601.5, the 600 seconds that the evidence grants. One streak
    // record has only a neutral reason and the other only a missed reason, so both optionals are
    // seen set and unset. The request without a wait has to stay last, because the tests expect
    // the single request key to repeat the last list entry.
    return FocusRuntimeSnapshot {
        .controls = {timed, blocking},
        .activeControlID = firstID,
        .settings = RuntimeSettings {.isMonitoringEnabled = false,
            .includedBrowserIDs = {u"com.apple.Safari"_s, u"com.brave.Browser"_s}},
        .dayActivity = {.dayRecords = {DayRecord {.controlID = firstID,
                            .dayKey = u"2025-03-12"_s,
                            .trackedSeconds = 75,
                            .siteTrackedSeconds = {{u"news.example"_s, 75}},
                            .hourlyTrackedSeconds = {{9, 15}, {14, 60}},
                            .grantedSessionCount = 1,
                            .overLimitUnlockCount = 1,
                            .randomFrictionAttemptCount = 2}},
            .streakHistory = FocusStreakHistory {.records
                = {QuorvaneRuntimeDayRecord {.dayKey = u"2025-03-02"_s,
                       .grantedSessionMinutes = 0,
                       .overLimitUnlockCount = 0,
                       .missedReason = std::nullopt,
                       .neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled},
                    QuorvaneRuntimeDayRecord {.dayKey = u"2025-03-03"_s,
                        .grantedSessionMinutes = 0,
                        .overLimitUnlockCount = 0,
                        .missedReason = QuorvaneRuntimeDayMissReason::NoControl,
                        .neutralReason = std::nullopt}},
                .tracking = FocusStreakTracking {.version = 1, .baseline = baseline}},
            .dailyScoreRecords = {scoreRecord()},
            .journeyEvents = {QuorvaneJourneyEvent {.id = uuid(u"22222222-3333-4444-8555-666666666666"),
                .journeyID = requestID,
                .controlID = firstID,
                .path = QuorvaneJourneyPath::Breaker,
                .stage = QuorvaneJourneyStage::Requested,
                .occurredAt = Date {7.6e8 + 0.75}}},
            .allowedSessionEvidence = {QuorvaneAllowedSessionEvidence {.id = requestID,
                .controlID = firstID,
                .startedAt = Date {7.6e8 + 1.5},
                .grantedDuration = 600.0,
                .endedEarlyAt = Date {7.6e8 + 301.25}}},
            .dailyScoreObservationStartedDayKey = u"2025-03-01"_s,
            .dailyScoreIneligibleDayKeys = {u"2025-03-04"_s, u"2025-03-05"_s}},
        .ownerUserID = u"user-42"_s,
        .activeSession = FocusAllowedSession {.id = requestID,
            .startedAt = Date {7.6e8 + 1.5},
            .endsAt = Date {7.6e8 + 601.5},
            .controlIDs = {firstID, secondID},
            .allowedDomains = {u"news.example"_s, u"video.example"_s},
            .sourceDomain = u"news.example"_s},
        .pendingUnlockRequests = {request(requestID, 600), request(uuid(u"33333333-4444-4555-8666-777777777777"), 0)},
        .frictionPreference
        = QuorvaneFrictionPreference {.configurations = QuorvaneControlFrictionConfiguration::defaultConfigurations(),
            .stackCount = 2},
    };
}

/// The smallest snapshot object, with `extra` members.
Json minimalSnapshot(std::string_view extra = {})
{
    // The controls are stored under `pacts`, so the JSON key differs from the member name. These
    // three members are the ones a decode cannot do without; the test of malformed members spoils
    // them one at a time.
    std::string text
        = R"({"pacts":[],"settings":{"isMonitoringEnabled":true,"includedBrowserIDs":[]},"dayRecords":[]})";
    // The text ends with the closing brace of the object, so position size - 1 is just inside it.
    // The comma is added here, which means `extra` starts with a key and not with a comma. An
    // empty `extra` skips the step, since a comma before the brace would not parse.
    if (!extra.empty())
        text.insert(text.size() - 1, "," + std::string(extra));
    return json(text);
}

// These six members are enough for a request to decode; friction steps, wait and `readyAt` are
// left out. The id is the text form of `requestID`, which the test of older keys relies on.
constexpr std::string_view minimalRequest = R"({"id":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D",
    "pactID":"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F","matchedDomain":"news.example","returnURL":"https://news.example/",
    "browserBundleIdentifier":"com.apple.Safari","createdAt":760000000})";

TEST(FocusRuntimeSnapshot, fullSnapshotEncodesDecodesAndReencodesIdentically)
{
    const FocusRuntimeSnapshot snapshot = fullSnapshot();
    // The text is kept because the second encoding is compared with it. Equal values show that no
    // member was lost, and equal text shows that the second pass also writes them in the same way.
    const std::string written = dumpJson(snapshot.toJson(DateEncoding::SecondsSinceReference));
    const FocusRuntimeSnapshot decoded
        = FocusRuntimeSnapshot::fromJson(json(written), DateEncoding::SecondsSinceReference, snapshotDecodedAt);
    EXPECT_EQ(decoded, snapshot);
    EXPECT_EQ(dumpJson(decoded.toJson(DateEncoding::SecondsSinceReference)), written);

    // In ISO 8601 every date is whole-second text, the controls' and the unlock state's included, and a second
    // pass writes the same document.
    const Json iso = snapshot.toJson(DateEncoding::Iso8601);
    EXPECT_EQ(iso["pacts"][0]["createdAt"], "2023-03-08T20:26:40Z");
    EXPECT_EQ(iso["pacts"][1]["durationEndDate"], "2023-07-16T14:13:20Z");
    EXPECT_EQ(iso["activeSession"]["endsAt"], "2025-01-31T07:16:41Z");
    EXPECT_EQ(iso["pendingUnlockRequests"][0]["createdAt"], "2025-01-31T07:06:40Z");
    EXPECT_EQ(iso["pendingUnlockRequest"], iso["pendingUnlockRequests"][1]);
    // Fractions of a second are cut and not rounded: 7.6e8 is 07:06:40, and the event 0.75 seconds
    // later still reads 07:06:40. For the same reason the session end at 601.5 comes back as 601.0
    // below, so the ISO result is not compared with the original snapshot but only with its own
    // text.
    EXPECT_EQ(iso["journeyEvents"][0]["occurredAt"], "2025-01-31T07:06:40Z");
    const FocusRuntimeSnapshot fromIso = FocusRuntimeSnapshot::fromJson(iso, DateEncoding::Iso8601, snapshotDecodedAt);
    EXPECT_EQ(fromIso.activeSession->endsAt, Date {7.6e8 + 601.0});
    EXPECT_EQ(dumpJson(fromIso.toJson(DateEncoding::Iso8601)), dumpJson(iso));

    // Without an argument `toJson` writes dates as numbers and keeps their fractions, unlike the
    // ISO form above.
    const Json stored = snapshot.toJson();
    EXPECT_EQ(stored["activeSession"]["endsAt"], Json(7.6e8 + 601.5));
    EXPECT_EQ(stored["journeyEvents"][0]["occurredAt"], Json(7.6e8 + 0.75));
    // Hours are integers in memory, but the keys of a JSON object are text, so 9 and 14 are stored
    // as "9" and "14".
    EXPECT_EQ(stored["dayRecords"][0]["hourlyTrackedSeconds"], json(R"({"9":15,"14":60})"));
    // The single request key is written along with the list and repeats its last entry, here the
    // request without a wait.
    EXPECT_EQ(stored["pendingUnlockRequest"], stored["pendingUnlockRequests"][1]);
    EXPECT_EQ(stored["pacts"][0]["id"], "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F");
    EXPECT_EQ(decodeValue<FocusRuntimeSnapshot>(stored).pendingUnlockRequests, snapshot.pendingUnlockRequests);
}

TEST(FocusRuntimeSnapshot, olderSnapshotWithOlderKeysDecodes)
{
    // The older form has one request instead of a list and two separate streak keys instead of
    // `streakHistory`. Decoding turns the request into a list of one, joins the streak keys into
    // one history, and reads the absent score, journey and evidence lists as empty instead of
    // failing.
    const Json older = minimalSnapshot(std::string(R"("pendingUnlockRequest":)") + std::string(minimalRequest) + R"(,
        "streakDayRecords":[{"dayKey":"2025-03-02","grantedSessionMinutes":0,"overLimitUnlockCount":1}],
        "streakTracking":{"version":1,"baseline":{"currentStreak":3,"bestStreak":5,"lastFinalizedDayKey":"2025-03-01"}})");
    const FocusRuntimeSnapshot snapshot
        = FocusRuntimeSnapshot::fromJson(older, DateEncoding::SecondsSinceReference, snapshotDecodedAt);

    ASSERT_EQ(snapshot.pendingUnlockRequests.size(), 1);
    EXPECT_EQ(snapshot.pendingUnlockRequests.first().id, requestID);
    EXPECT_EQ(snapshot.pendingUnlockRequests.first().createdAt, Date {7.6e8});
    ASSERT_EQ(snapshot.dayActivity.streakHistory.records.size(), 1);
    EXPECT_EQ(snapshot.dayActivity.streakHistory.records.first().overLimitUnlockCount, 1);
    EXPECT_EQ(snapshot.dayActivity.streakHistory.tracking.version, 1);
    EXPECT_EQ(snapshot.dayActivity.streakHistory.tracking.baseline.currentStreak, 3);
    EXPECT_TRUE(snapshot.dayActivity.dailyScoreRecords.isEmpty());
    EXPECT_TRUE(snapshot.dayActivity.journeyEvents.isEmpty());
    EXPECT_TRUE(snapshot.dayActivity.allowedSessionEvidence.isEmpty());
    EXPECT_TRUE(snapshot.dayActivity.dailyScoreIneligibleDayKeys.isEmpty());

    // Writing moves the streak data to the new form: the two older keys disappear, and the history
    // read back from the written object has to equal the one decoded from them. If an older key
    // stayed, the same data would be stored in two places.
    const Json rewritten = snapshot.toJson();
    EXPECT_FALSE(rewritten.contains("streakDayRecords"));
    EXPECT_FALSE(rewritten.contains("streakTracking"));
    EXPECT_EQ(FocusStreakHistory::fromEnclosingObject(rewritten), snapshot.dayActivity.streakHistory);
    EXPECT_EQ(rewritten["pendingUnlockRequests"].size(), 1u);
}

TEST(FocusRuntimeSnapshot, theRequestListWinsOverTheSingleRequest)
{
    const std::string single = R"("pendingUnlockRequest":)" + std::string(minimalRequest);
    // An empty list is a valid answer and hides the single request, so the count is 0. A null list
    // counts as absent, so the single request is read and the count is 1. Treating the two alike
    // would either bring back a request that the list no longer holds or lose one that only the
    // older key has.
    const struct {
        const char *name;
        std::string extra;
        qsizetype count;
    } cases[] = {
        {"single alone", single, 1},
        {"single with an empty list", single + R"(,"pendingUnlockRequests":[])", 0},
        {"single with a null list", single + R"(,"pendingUnlockRequests":null)", 1},
        {"neither", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto snapshot = FocusRuntimeSnapshot::fromJson(
            minimalSnapshot(c.extra), DateEncoding::SecondsSinceReference, snapshotDecodedAt);
        EXPECT_EQ(snapshot.pendingUnlockRequests.size(), c.count);
    }

    FocusRuntimeSnapshot three = FocusRuntimeSnapshot::empty();
    const FocusRuntimeSnapshot full = fullSnapshot();
    // The third request differs from the other two, so this shows that the single key takes the
    // last entry and not the first. With no requests the single key is left out, while the list is
    // still written as an empty array.
    three.pendingUnlockRequests = {full.pendingUnlockRequests[0], full.pendingUnlockRequests[1], request(secondID, 5)};
    EXPECT_EQ(three.toJson()["pendingUnlockRequest"], Json(request(secondID, 5)));
    const Json none = FocusRuntimeSnapshot::empty().toJson();
    EXPECT_FALSE(none.contains("pendingUnlockRequest"));
    EXPECT_EQ(none["pendingUnlockRequests"], Json::array());
}

TEST(FocusRuntimeSnapshot, streakHistoryReadsByTheMigrationRule)
{
    // A `streakHistory` that is present and not null is taken whole: the first case expects
    // version 1 and a streak of 7, with nothing mixed in from the older record or from the older
    // tracking with version 0 and streak 1. Where no tracking is given at all,
    // `FocusStreakTracking::legacy()` takes its place, even without any streak records.
    const std::string history
        = R"("streakHistory":{"records":[],"tracking":{"version":1,"baseline":{"currentStreak":7,"bestStreak":7}}})";
    const std::string oldRecords
        = R"("streakDayRecords":[{"dayKey":"2025-03-02","grantedSessionMinutes":0,"overLimitUnlockCount":0}])";
    const QuorvaneRuntimeDayRecord oldRecord {.dayKey = u"2025-03-02"_s,
        .grantedSessionMinutes = 0,
        .overLimitUnlockCount = 0,
        .missedReason = std::nullopt,
        .neutralReason = std::nullopt};
    QuorvaneRuntimeStreakState seven;
    seven.currentStreak = 7;
    seven.bestStreak = 7;
    const struct {
        const char *name;
        std::string extra;
        FocusStreakHistory expected;
    } cases[] = {
        {"new key wins over older keys",
            history + "," + oldRecords
                + R"(,"streakTracking":{"version":0,"baseline":{"currentStreak":1,"bestStreak":1}})",
            FocusStreakHistory {.records = {}, .tracking = FocusStreakTracking {.version = 1, .baseline = seven}}},
        {"null new key reads older keys", R"("streakHistory":null,)" + oldRecords,
            FocusStreakHistory {.records = {oldRecord}, .tracking = FocusStreakTracking::legacy()}},
        {"older records without tracking", oldRecords,
            FocusStreakHistory {.records = {oldRecord}, .tracking = FocusStreakTracking::legacy()}},
        {"no streak keys", "", FocusStreakHistory {.records = {}, .tracking = FocusStreakTracking::legacy()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FocusRuntimeSnapshot::fromJson(
                      minimalSnapshot(c.extra), DateEncoding::SecondsSinceReference, snapshotDecodedAt)
                      .dayActivity.streakHistory,
            c.expected);
    }
}

TEST(FocusRuntimeSnapshot, malformedOrMissingRequiredMembersFailWithTheirPath)
{
    // Each case spoils one member, so the expected path is unambiguous. Paths use the stored
    // names, and a list index is a part of its own: a bad id in the first request gives
    // `pendingUnlockRequests.0.id`.
    const struct {
        const char *name;
        Json object;
        const char *keyPath;
    } cases[] = {
        {"controls under a new name",
            json(R"({"controls":[],"settings":{"isMonitoringEnabled":true,"includedBrowserIDs":[]},"dayRecords":[]})"),
            "pacts"},
        {"null settings", json(R"({"pacts":[],"settings":null,"dayRecords":[]})"), "settings"},
        {"no day records", json(R"({"pacts":[],"settings":{"isMonitoringEnabled":true,"includedBrowserIDs":[]}})"),
            "dayRecords"},
        {"streak history without tracking", minimalSnapshot(R"("streakHistory":{"records":[]})"),
            "streakHistory.tracking"},
        {"malformed older tracking", minimalSnapshot(R"("streakTracking":{"version":"one"})"),
            "streakTracking.version"},
        {"broken pending request", minimalSnapshot(R"("pendingUnlockRequests":[{"id":"x"}])"),
            "pendingUnlockRequests.0.id"},
        {"broken score record", minimalSnapshot(R"("dailyScoreRecords":[{}])"), "dailyScoreRecords.0.dayKey"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)FocusRuntimeSnapshot::fromJson(c.object, DateEncoding::SecondsSinceReference, snapshotDecodedAt);
            // Reached only when the broken object decodes after all. Without it, a case that
            // throws nothing would pass unnoticed.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.keyPath(), QString::fromUtf8(c.keyPath));
        }
    }
}

TEST(FocusRuntimeSnapshot, emptySnapshotMonitorsChromeAndSafari)
{
    // The whole object is compared, so a member that is newly written for an empty snapshot has to
    // be added here. Optionals without a value, such as the owner or the active session, must not
    // appear even as null. `unordered` takes the order of the keys out of the comparison.
    EXPECT_EQ(unordered(FocusRuntimeSnapshot::empty().toJson()), unorderedText(R"({"pacts":[],
        "settings":{"isMonitoringEnabled":true,"includedBrowserIDs":["com.google.Chrome","com.apple.Safari"]},
        "dayRecords":[],"streakHistory":{"records":[],"tracking":{"version":1,"baseline":{"currentStreak":0,"bestStreak":0}}},
        "dailyScoreRecords":[],"journeyEvents":[],"allowedSessionEvidence":[],"dailyScoreIneligibleDayKeys":[],
        "pendingUnlockRequests":[]})"));
    EXPECT_EQ(FocusRuntimeSnapshot::empty().toJson()["settings"]["includedBrowserIDs"],
        json(R"(["com.google.Chrome","com.apple.Safari"])"));
}

TEST(FocusRuntimeSnapshot, copiesLeavingTheLiveStateDropOnlyTheUnlockState)
{
    const FocusRuntimeSnapshot snapshot = fullSnapshot();
    FocusRuntimeSnapshot expected = snapshot;
    expected.activeSession.reset();
    // Only the session and the requests are cleared. Owner, settings, controls and history have to
    // survive, so a new member that belongs to the unlock state needs a line here as well.
    expected.pendingUnlockRequests.clear();
    EXPECT_EQ(snapshot.withoutUnlockState(), expected);

    // Account data carries neither owner nor settings, so both have to come from `base`. The base
    // also gets an active session, which must not reach the joined snapshot: `expectedJoined`
    // starts from the copy without unlock state.
    FocusRuntimeSnapshot base = FocusRuntimeSnapshot::empty();
    base.ownerUserID = u"account-a"_s;
    base.settings.isMonitoringEnabled = false;
    base.activeSession = snapshot.activeSession;
    const FocusRuntimeSnapshot joined = snapshot.accountData().snapshot(base);
    FocusRuntimeSnapshot expectedJoined = expected;
    expectedJoined.ownerUserID = u"account-a"_s;
    expectedJoined.settings = base.settings;
    EXPECT_EQ(joined, expectedJoined);
    EXPECT_EQ(joined.accountData(), snapshot.accountData());
}

TEST(FocusRuntimeAccountData, storedFormRoundTripsAndLeavesAbsentOptionalsOut)
{
    // The account data goes through the same two round trips as the snapshot. Settings and
    // requests must not be in it, since neither belongs to the account's stored history.
    const FocusRuntimeAccountData data = fullSnapshot().accountData();
    const std::string written = dumpJson(data.toJson(DateEncoding::SecondsSinceReference));
    EXPECT_EQ(FocusRuntimeAccountData::fromJson(json(written), DateEncoding::SecondsSinceReference), data);
    const Json iso = data.toJson(DateEncoding::Iso8601);
    EXPECT_EQ(iso["pacts"][0]["createdAt"], "2023-03-08T20:26:40Z");
    EXPECT_EQ(dumpJson(FocusRuntimeAccountData::fromJson(iso, DateEncoding::Iso8601).toJson(DateEncoding::Iso8601)),
        dumpJson(iso));
    EXPECT_FALSE(data.toJson().contains("settings"));
    EXPECT_FALSE(data.toJson().contains("pendingUnlockRequests"));

    // All the required lists are here but empty, the active control is null and there is no streak
    // key. Null has to read as no value, and the missing streak data as the legacy tracking.
    const Json bare = json(R"({"pacts":[],"dayRecords":[],"dailyScoreRecords":[],"journeyEvents":[],
        "allowedSessionEvidence":[],"dailyScoreIneligibleDayKeys":[],"activePactID":null})");
    const FocusRuntimeAccountData read = decodeValue<FocusRuntimeAccountData>(bare);
    EXPECT_FALSE(read.activeControlID.has_value());
    EXPECT_FALSE(read.dayActivity.dailyScoreObservationStartedDayKey.has_value());
    EXPECT_FALSE(read.frictionPreference.has_value());
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(read.dayActivity.streakHistory,
        (FocusStreakHistory {.records = {}, .tracking = FocusStreakTracking::legacy()}));
    // Optionals without a value are left out and not written back as null. `streakHistory` is
    // written although the input had none, so the next read no longer depends on the fallback.
    const Json rewritten = Json(read);
    for (const char *key : {"activePactID", "dailyScoreObservationStartedDayKey", "frictionPreference",
             "streakDayRecords", "streakTracking"})
        EXPECT_FALSE(rewritten.contains(key)) << key;
    EXPECT_TRUE(rewritten.contains("streakHistory"));
}

TEST(FocusRuntimeAccountData, everyListIsRequired)
{
    for (const char *key : {"pacts", "dayRecords", "dailyScoreRecords", "journeyEvents", "allowedSessionEvidence",
             "dailyScoreIneligibleDayKeys"}) {
        SCOPED_TRACE(key);
        // The object is complete before one key is erased, so the error can only come from that
        // key. Account data is stricter than a snapshot here: the older snapshot decodes without
        // its score, journey and evidence lists, while account data reports `MissingKey`.
        Json object = json(R"({"pacts":[],"dayRecords":[],"dailyScoreRecords":[],"journeyEvents":[],
            "allowedSessionEvidence":[],"dailyScoreIneligibleDayKeys":[]})");
        object.erase(key);
        try {
            (void)FocusRuntimeAccountData::fromJson(object);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::MissingKey);
            EXPECT_EQ(error.keyPath(), QString::fromUtf8(key));
        }
    }
}

} // namespace
} // namespace quorvane
