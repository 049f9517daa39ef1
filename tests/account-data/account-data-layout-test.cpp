/*
 * Checks how per-account focus data is keyed, stored and decoded in the user defaults, and which
 * part of a snapshot belongs to its account. The sample builders nest: a score record goes into an
 * activity, that into a snapshot, and two snapshots into a switch record, so a change to an inner
 * one reaches most tests. Fixture tests read back through a fresh layout over one temporary store.
 * Coding tests break one member of a valid JSON document at a time and expect an error that names
 * its path.
 */
#include "account-data-test-support.h"

#include "focus-runtime/account-data/focus-runtime-account-data-layout.h"
#include "focus-runtime/account-data/focus-runtime-legacy-account-activity.h"
#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

#include "ledger/scoring/quorvane-daily-score-calculator.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// One fixed value goes into every decoding of a switch record, so that results can be compared for
// equality.
const Date decodedAt {7.7e8};
const QUuid eventID = uuid(u"22222222-3333-4444-8555-666666666666");

QuorvaneDailyScoreRecord calculatedScoreRecord()
{
    // The input is kept apart because the record holds both it and the result calculated from it;
    // the two agree whatever the scoring rules say.
    const QuorvaneDailyScoreInput input {.grantedSessionSeconds = 600,
        .allowanceSeconds = 1800,
        .startedSessionCount = 1,
        .availableSessionCount = 3.0,
        .shieldJourneyCount = 2,
        .controlCount = 1};
    // The day lasts 86400 seconds from 7.6e8 and the record is finalized 0.125 seconds after its
    // end. The fractions used in these samples are sums of halves, quarters and eighths, which a
    // double holds exactly, so equality after a round trip does not hang on rounding.
    return QuorvaneDailyScoreRecord {.dayKey = u"2025-03-11"_s,
        .dayInterval = DateInterval {.start = Date {7.6e8}, .duration = 86400.0},
        .timeZoneIdentifier = u"Europe/Berlin"_s,
        .weekKey = u"2025-03-10"_s,
        .input = input,
        .result = QuorvaneDailyScoreCalculator::calculate(input),
        .journeyAggregates = {QuorvaneJourneyAggregate {.path = QuorvaneJourneyPath::Friction, .requestedCount = 2}},
        .sourceUpdatedAt = Date {7.6e8 + 86400.125},
        .finalizedAt = Date {7.6e8 + 86400.125}};
}

FocusRuntimeLegacyAccountActivity fullActivity()
{
    // Every member is filled, the optional observation day included, so that a member lost in
    // coding shows up as a difference. The session evidence ends early at 301.25 after a start at
    // 1.5, thus after 299.75 of its 600 granted seconds. There is no streak history here, as
    // ownedSnapshot adds that itself.
    return FocusRuntimeLegacyAccountActivity {
        .dayActivity = {.dayRecords = {dayRecord(controlID, u"2025-03-11"_s, 75, {{u"news.example"_s, 75}}, {{9, 75}})},
            .dailyScoreRecords = {calculatedScoreRecord()},
            .journeyEvents = {journeyEvent(eventID, requestID, QuorvaneJourneyStage::Requested, Date {7.6e8 + 0.75})},
            .allowedSessionEvidence = {QuorvaneAllowedSessionEvidence {.id = requestID,
                .controlID = controlID,
                .startedAt = Date {7.6e8 + 1.5},
                .grantedDuration = 600.0,
                .endedEarlyAt = Date {7.6e8 + 301.25}}},
            .dailyScoreObservationStartedDayKey = u"2025-03-01"_s,
            .dailyScoreIneligibleDayKeys = {u"2025-03-04"_s}}};
}

FocusAllowedSessionRequest pendingRequest()
{
    // Three values belong together: the request is made at 0.125, its wait is 30 seconds, both as
    // a duration and as a friction step, and so it is ready at 30.125. Change them as one.
    return FocusAllowedSessionRequest {.id = requestID,
        .createdAt = Date {7.6e8 + 0.125},
        .controlID = controlID,
        .sourceControlIDs = {controlID},
        .kind = QuorvaneInterruptionFlowKind::OverLimit,
        .matchedDomain = u"news.example"_s,
        .returnURL = QUrl(u"https://news.example/a?b=c"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .waitDurationSeconds = 30,
        .sessionMinutes = 10,
        .frictionSteps = {QuorvaneInterruptionFrictionStep::wait(30)},
        .readyAt = Date {7.6e8 + 30.125}};
}

/// A snapshot with every kind of member set, the live unlock state included.
FocusRuntimeSnapshot ownedSnapshot(const QString &owner)
{
    // The baseline is finalized on 2025-03-01, the day before the single streak record below, so
    // the history continues where the baseline stops.
    QuorvaneRuntimeStreakState baseline;
    baseline.bestStreak = 9;
    baseline.lastFinalizedDayKey = u"2025-03-01"_s;
    // The streak history is put into a copy of the activity. The legacy activity tests rely on
    // this difference between a snapshot and fullActivity.
    FocusRuntimeDayActivityData dayActivity = fullActivity().dayActivity;
    dayActivity.streakHistory = FocusStreakHistory {.records = {streakDay(u"2025-03-02"_s, 10)},
        .tracking = FocusStreakTracking {.version = 1, .baseline = baseline}};
    // The active session runs from 1.5 to 601.5, the 600 seconds that the evidence in fullActivity
    // grants, and it shares its id with that evidence and with the pending request.
    return FocusRuntimeSnapshot {.controls = {testing_support::control(controlID, {u"news.example"_s},
                                     QuorvaneControlOpeningRule::allowNoTime(), Date {7.0e8 + 0.5})},
        .activeControlID = controlID,
        .settings = RuntimeSettings {.isMonitoringEnabled = false, .includedBrowserIDs = {u"com.brave.Browser"_s}},
        .dayActivity = dayActivity,
        .ownerUserID = owner,
        .activeSession = FocusAllowedSession {.id = requestID,
            .startedAt = Date {7.6e8 + 1.5},
            .endsAt = Date {7.6e8 + 601.5},
            .controlIDs = {controlID},
            .allowedDomains = {u"news.example"_s},
            .sourceDomain = u"news.example"_s},
        .pendingUnlockRequests = {pendingRequest()},
        .frictionPreference = QuorvaneFrictionPreference {.configurations = {}, .stackCount = 2}};
}

FocusRuntimePendingAccountSwitch switchRecord(std::optional<QString> previous)
{
    // The next snapshot loses its live unlock state and its controls, so the two halves of the
    // record differ by more than their owner and a mix-up between them fails the comparisons.
    FocusRuntimeSnapshot next = ownedSnapshot(u"user-b"_s);
    next.activeSession.reset();
    next.pendingUnlockRequests.clear();
    next.controls.clear();
    // Without a previous account the record has no previous id, and the previous snapshot carries
    // an empty owner.
    return FocusRuntimePendingAccountSwitch {.previousAccountID = previous,
        .previousSnapshot = ownedSnapshot(previous.value_or(QString {})),
        .nextAccountID = u"user-b"_s,
        .nextSnapshot = next};
}

QList<std::string> keysOf(const Json &object)
{
    // Keys come out in the object's own order, so comparing the lists checks the order of writing
    // as well as which keys are there.
    QList<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.append(key);
    return keys;
}

QByteArray bytesOf(const Json &json)
{
    return QByteArray::fromStdString(dumpJson(json));
}

class AccountDataLayout : public ::testing::Test {
protected:
    UserDefaults &defaults() { return m_temporary.defaults(); }
    // A layout is made for each call, so what one call writes reaches the next through the
    // defaults and not through a kept object.
    FocusRuntimeAccountDataLayout layout() { return FocusRuntimeAccountDataLayout(defaults()); }

    TemporaryDefaults m_temporary;
};

TEST_F(AccountDataLayout, recordsLiveUnderAccountScopedKeys)
{
    // The key ends in the account id as base64 without padding: "u1" encodes to "dTE=" and the "="
    // is dropped. The keys are spelled out in full because data already saved is found under them;
    // a changed prefix would leave it unread.
    EXPECT_EQ(layout().accountDataStore().scopedKey(u"u1"_s), u"mac-focus.data-by-account.v3.account.dTE"_s);
    // White space around the id is trimmed before encoding, so both spellings reach the same
    // record.
    EXPECT_EQ(layout().accountDataStore().scopedKey(u" u1\n"_s), u"mac-focus.data-by-account.v3.account.dTE"_s);
    EXPECT_EQ(layout().accountDataStore().scopedKey(FocusRuntimeAccountDataLayout::unclaimedLegacyAccountID.toString()),
        u"mac-focus.data-by-account.v3.account.X191bmNsYWltZWRfbGVnYWN5X2RhdGFfXw"_s);
    // The same account has its own key in each of the three maps, which lets older records stand
    // beside the current one without overwriting it.
    EXPECT_EQ(layout().olderAccountDataStore().scopedKey(u"u1"_s), u"mac-focus.data-by-account.v2.account.dTE"_s);
    EXPECT_EQ(layout().legacyActivityStore().scopedKey(u"u1"_s), u"mac-focus.activities-by-account.v1.account.dTE"_s);
    EXPECT_EQ(layout().deletionTombstones().key(), u"mac-focus.data.pending-deletion-hashes.v1"_s);
}

TEST_F(AccountDataLayout, recordsRoundTripThroughTheDefaultsAndStayApart)
{
    const FocusRuntimeAccountData first = ownedSnapshot(u"u1"_s).accountData();
    // The second record differs from the first by its missing controls, so an entry read from the
    // wrong key is noticed.
    FocusRuntimeAccountData second = first;
    second.controls.clear();
    const QString unclaimed = FocusRuntimeAccountDataLayout::unclaimedLegacyAccountID.toString();
    layout().accountDataStore().save(first, u"u1"_s, false);
    layout().accountDataStore().save(second, unclaimed, false);
    // The older map gets the same account id as the current one but other contents, to show that
    // the maps do not share entries.
    layout().olderAccountDataStore().save(second, u"u1"_s, false);
    layout().legacyActivityStore().save(fullActivity(), u"u1"_s, false);

    EXPECT_EQ(layout().accountDataStore().load<FocusRuntimeAccountData>(u"u1"_s), first);
    EXPECT_EQ(layout().accountDataStore().load<FocusRuntimeAccountData>(unclaimed), second);
    EXPECT_EQ(layout().legacyActivityStore().load<FocusRuntimeLegacyAccountActivity>(u"u1"_s), fullActivity());

    // Removing one account from one map leaves every other entry alone.
    layout().accountDataStore().remove(u"u1"_s);
    EXPECT_EQ(layout().accountDataStore().load<FocusRuntimeAccountData>(u"u1"_s), std::nullopt);
    EXPECT_EQ(layout().accountDataStore().load<FocusRuntimeAccountData>(unclaimed), second);
    EXPECT_EQ(layout().olderAccountDataStore().load<FocusRuntimeAccountData>(u"u1"_s), second);
    EXPECT_EQ(layout().legacyActivityStore().load<FocusRuntimeLegacyAccountActivity>(u"u1"_s), fullActivity());
}

TEST_F(AccountDataLayout, corruptStoredRecordIsReportedAndKept)
{
    const QString key = layout().legacyActivityStore().scopedKey(u"u1"_s);
    // Two required members are missing here, allowedSessionEvidence and
    // dailyScoreIneligibleDayKeys. The error names the first of them in reading order, which is
    // the path expected below.
    const QByteArray corrupt = R"({"dayRecords":[],"dailyScoreRecords":[],"journeyEvents":[]})";
    defaults().set(key, DefaultsValue::data(corrupt));

    const auto error = errorOf<DecodingError>(
        [&] { (void)layout().legacyActivityStore().load<FocusRuntimeLegacyAccountActivity>(u"u1"_s); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->keyPath(), u"allowedSessionEvidence"_s);
    // A failed load neither removes nor rewrites the bytes, so the record is still there for a
    // later attempt.
    EXPECT_EQ(defaults().data(key), corrupt);
}

TEST_F(AccountDataLayout, scopingVersionReadsZeroWhenAbsent)
{
    // The steps walk the threshold: absent reads as 0 and, like 2, counts as unclaimed; marking
    // writes 3, and 4 still counts as claimed. A higher version must not cause the legacy data to
    // be claimed again.
    EXPECT_EQ(layout().scopingVersion(), 0);
    EXPECT_FALSE(layout().hasClaimedLegacyData());
    defaults().set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(2));
    EXPECT_FALSE(layout().hasClaimedLegacyData());
    layout().markLegacyDataClaimed();
    // The key is written out here although the lines around it use the constant, so a changed
    // constant makes the test fail.
    EXPECT_EQ(defaults().integer(u"mac-focus.data-scoping-version"_s), 3);
    EXPECT_TRUE(layout().hasClaimedLegacyData());
    defaults().set(FocusRuntimeAccountDataLayout::dataScopingVersionKey.toString(), DefaultsValue::integer(4));
    EXPECT_TRUE(layout().hasClaimedLegacyData());
}

TEST_F(AccountDataLayout, valueOfAnotherTypeIsReportedAndKept)
{
    // A boolean is the wrong type for all four values. In particular it must not pass as the
    // integer 1 for the version, nor as an absent value for the others.
    const struct {
        QStringView key;
        std::function<void(FocusRuntimeAccountDataLayout)> read;
    } cases[] = {
        {FocusRuntimeAccountDataLayout::dataScopingVersionKey, [](auto l) { (void)l.scopingVersion(); }},
        {FocusRuntimeAccountDataLayout::activeAccountIDKey, [](auto l) { (void)l.activeAccountID(); }},
        {FocusRuntimeAccountDataLayout::legacyActiveAccountIDKey, [](auto l) { (void)l.legacyActiveAccountID(); }},
        {FocusRuntimeAccountDataLayout::pendingAccountSwitchKey,
            [](auto l) { (void)l.pendingAccountSwitch(decodedAt); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        defaults().set(c.key.toString(), DefaultsValue::boolean(true));
        EXPECT_TRUE(errorOf<UserDefaultsError>([&] { c.read(layout()); }));
        // The value is still the stored boolean, so reading has not replaced it with a default.
        EXPECT_EQ(defaults().value(c.key.toString()), DefaultsValue::boolean(true));
    }
}

TEST_F(AccountDataLayout, accountMarkersAreTrimmedAndBlankNamesNoAccount)
{
    EXPECT_EQ(layout().activeAccountID(), std::nullopt);
    // Trimming happens on writing here: the stored string itself is already "user-a".
    layout().setActiveAccountID(u"  user-a\n"_s);
    EXPECT_EQ(defaults().string(u"mac-focus.data.active-account-id.v2"_s), u"user-a"_s);
    EXPECT_EQ(layout().activeAccountID(), u"user-a"_s);

    // A blank id is refused with an error instead of clearing the marker, so the account set
    // before stays active. Clearing has a call of its own.
    const auto refused = errorOf<QuorvaneAccountScopedStoreError>([&] { layout().setActiveAccountID(u" \t\n"_s); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorCase(), QuorvaneAccountScopedStoreError::Case::InvalidAccountID);
    EXPECT_EQ(layout().activeAccountID(), u"user-a"_s);

    layout().removeActiveAccountID();
    EXPECT_FALSE(defaults().contains(u"mac-focus.data.active-account-id.v2"_s));

    // The legacy marker is put straight into the defaults, untrimmed, so here the trimming has to
    // happen on reading. A marker of blanks alone reads as no account and raises no error.
    defaults().set(u"mac-focus.activity.active-account-id.v1"_s, DefaultsValue::string(u"   "_s));
    EXPECT_EQ(layout().legacyActiveAccountID(), std::nullopt);
    defaults().set(u"mac-focus.activity.active-account-id.v1"_s, DefaultsValue::string(u" user-c "_s));
    EXPECT_EQ(layout().legacyActiveAccountID(), u"user-c"_s);
    layout().removeLegacyActiveAccountID();
    EXPECT_FALSE(defaults().contains(u"mac-focus.activity.active-account-id.v1"_s));
}

TEST_F(AccountDataLayout, pendingSwitchSurvivesTheDefaultsAndIsRemoved)
{
    EXPECT_FALSE(layout().hasPendingAccountSwitch());
    EXPECT_EQ(layout().pendingAccountSwitch(decodedAt), std::nullopt);

    const FocusRuntimePendingAccountSwitch record = switchRecord(u"user-a"_s);
    layout().writePendingAccountSwitch(record);
    EXPECT_TRUE(layout().hasPendingAccountSwitch());
    // The stored bytes are exactly what encoded() answers, so the record's own coding tests also
    // cover what lands in the defaults.
    EXPECT_EQ(defaults().data(u"mac-focus.data.pending-account-switch.v1"_s), record.encoded());
    EXPECT_EQ(layout().pendingAccountSwitch(decodedAt), record);

    layout().removePendingAccountSwitch();
    EXPECT_FALSE(defaults().contains(u"mac-focus.data.pending-account-switch.v1"_s));
}

TEST_F(AccountDataLayout, undecodablePendingSwitchIsReportedAndKept)
{
    // The text breaks off inside an array, so it fails as malformed JSON before any key is looked
    // at.
    const QByteArray corrupt = R"({"previousSnapshot": {"pacts": [)";
    defaults().set(u"mac-focus.data.pending-account-switch.v1"_s, DefaultsValue::data(corrupt));
    const auto error = errorOf<DecodingError>([&] { (void)layout().pendingAccountSwitch(decodedAt); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), DecodingError::Case::Malformed);
    // The check for a pending switch looks at presence and not at content, so a record that cannot
    // be decoded still counts as pending.
    EXPECT_TRUE(layout().hasPendingAccountSwitch());
    EXPECT_EQ(defaults().data(u"mac-focus.data.pending-account-switch.v1"_s), corrupt);
}

TEST(PendingAccountSwitchCoding, roundTripsWithAndWithoutPreviousOwner)
{
    for (const std::optional<QString> &previous : {std::optional<QString> {u"user-a"_s}, std::optional<QString> {}}) {
        SCOPED_TRACE(previous.value_or(u"none"_s).toStdString());
        const FocusRuntimePendingAccountSwitch record = switchRecord(previous);
        const Json json = record.toJson();
        // Without a previous account its key is left out altogether, not written as null.
        if (previous)
            EXPECT_EQ(keysOf(json),
                (QList<std::string> {"previousAccountID", "previousSnapshot", "nextAccountID", "nextSnapshot"}));
        else
            EXPECT_EQ(keysOf(json), (QList<std::string> {"previousSnapshot", "nextAccountID", "nextSnapshot"}));
        // The live unlock state of the previous snapshot is part of what a rollback restores.
        EXPECT_TRUE(json.at("previousSnapshot").contains("activeSession"));
        // First the values must agree, then the bytes: decoding a record and encoding it again
        // gives the same document.
        EXPECT_EQ(FocusRuntimePendingAccountSwitch::decoded(record.encoded(), decodedAt), record);
        EXPECT_EQ(FocusRuntimePendingAccountSwitch::decoded(record.encoded(), decodedAt).encoded(), record.encoded());
    }
}

TEST(PendingAccountSwitchCoding, nullPreviousOwnerReadsAsNone)
{
    Json json = switchRecord(u"user-a"_s).toJson();
    // Null is never written for this key, as the round trip above shows, but reading accepts it
    // and treats it like a missing one.
    json["previousAccountID"] = nullptr;
    EXPECT_EQ(FocusRuntimePendingAccountSwitch::fromJson(json, decodedAt).previousAccountID, std::nullopt);
}

TEST(PendingAccountSwitchCoding, strictReadsNameTheBadKey)
{
    const Json valid = switchRecord(u"user-a"_s).toJson();
    // Each case spoils one place and states both the kind of error and the path to it. Missing,
    // null and wrongly typed are told apart for the required next account; the previous account
    // may be absent, but a number there is still an error. Paths grow from the outside in, with
    // array positions as numbers, as in nextSnapshot.journeyEvents.0.stage. The controls of a
    // snapshot are stored under the key "pacts", which is therefore the name in the path.
    const struct {
        const char *name;
        std::function<void(Json &)> change;
        DecodingError::Case errorCase;
        QString keyPath;
    } cases[] = {
        {"not an object", [](Json &j) { j = Json::array(); }, DecodingError::Case::WrongType, {}},
        {"next account missing", [](Json &j) { j.erase("nextAccountID"); }, DecodingError::Case::MissingKey,
            u"nextAccountID"_s},
        {"next account null", [](Json &j) { j["nextAccountID"] = nullptr; }, DecodingError::Case::NullValue,
            u"nextAccountID"_s},
        {"next account a number", [](Json &j) { j["nextAccountID"] = 5; }, DecodingError::Case::WrongType,
            u"nextAccountID"_s},
        {"previous account a number", [](Json &j) { j["previousAccountID"] = 7; }, DecodingError::Case::WrongType,
            u"previousAccountID"_s},
        {"previous snapshot missing", [](Json &j) { j.erase("previousSnapshot"); }, DecodingError::Case::MissingKey,
            u"previousSnapshot"_s},
        {"next snapshot null", [](Json &j) { j["nextSnapshot"] = nullptr; }, DecodingError::Case::NullValue,
            u"nextSnapshot"_s},
        {"snapshot without controls", [](Json &j) { j["previousSnapshot"].erase("pacts"); },
            DecodingError::Case::MissingKey, u"previousSnapshot.pacts"_s},
        {"unknown journey stage", [](Json &j) { j["nextSnapshot"]["journeyEvents"][0]["stage"] = "abandoned"; },
            DecodingError::Case::InvalidValue, u"nextSnapshot.journeyEvents.0.stage"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so that the damage of one does not carry over to the
        // next.
        Json json = valid;
        c.change(json);
        // The changed document is written out to bytes again, so the error passes through the same
        // entry that reads stored records.
        const auto error = errorOf<DecodingError>(
            [&] { (void)FocusRuntimePendingAccountSwitch::decoded(bytesOf(json), decodedAt); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), c.errorCase);
        EXPECT_EQ(error->keyPath(), c.keyPath);
    }
}

TEST(PendingAccountSwitch, involvesEitherAccountAfterTrimming)
{
    const FocusRuntimePendingAccountSwitch record = switchRecord(u"user-a"_s);
    EXPECT_TRUE(record.involves(u"user-a"_s));
    EXPECT_TRUE(record.involves(u" user-b\n"_s));
    EXPECT_FALSE(record.involves(u"user-c"_s));
    // A record without a previous account does not match an empty id, although its previous
    // snapshot has an empty owner.
    EXPECT_FALSE(switchRecord(std::nullopt).involves(u""_s));
}

TEST(LegacyActivityCoding, writesItsKeysInOrderAndRoundTrips)
{
    const FocusRuntimeLegacyAccountActivity activity = fullActivity();
    const Json json = activity.toJson();
    EXPECT_EQ(keysOf(json),
        (QList<std::string> {"dayRecords", "dailyScoreRecords", "journeyEvents", "allowedSessionEvidence",
            "dailyScoreObservationStartedDayKey", "dailyScoreIneligibleDayKeys"}));
    // The document goes through text and back, so number formatting is covered along with the
    // mapping of members.
    EXPECT_EQ(FocusRuntimeLegacyAccountActivity::fromJson(parseJson(dumpJson(json))), activity);
    // The samples carry parts of a second, such as the event at 0.75, which this encoding does not
    // keep. That is why the ISO check compares two documents and not the activity with what was
    // read.
    const Json iso = activity.toJson(DateEncoding::Iso8601);
    EXPECT_TRUE(iso.at("journeyEvents").at(0).at("occurredAt").is_string());
    // Whole seconds: what is read back writes the same document again.
    EXPECT_EQ(dumpJson(FocusRuntimeLegacyAccountActivity::fromJson(parseJson(dumpJson(iso)), DateEncoding::Iso8601)
                           .toJson(DateEncoding::Iso8601)),
        dumpJson(iso));

    // The observation day is the optional member: unset, its key is left out on writing, and a
    // null in its place reads the same as no key.
    FocusRuntimeLegacyAccountActivity unobserved = activity;
    unobserved.dayActivity.dailyScoreObservationStartedDayKey.reset();
    EXPECT_FALSE(unobserved.toJson().contains("dailyScoreObservationStartedDayKey"));
    Json withNull = unobserved.toJson();
    withNull["dailyScoreObservationStartedDayKey"] = nullptr;
    EXPECT_EQ(FocusRuntimeLegacyAccountActivity::fromJson(withNull), unobserved);
}

TEST(LegacyActivityCoding, strictReadsNameTheBadKey)
{
    const Json valid = fullActivity().toJson();
    // Five of the six keys are listed. The sixth, dailyScoreObservationStartedDayKey, may be
    // missing and so raises no error.
    for (const char *key :
        {"dayRecords", "dailyScoreRecords", "journeyEvents", "allowedSessionEvidence", "dailyScoreIneligibleDayKeys"}) {
        SCOPED_TRACE(key);
        Json missing = valid;
        missing.erase(key);
        const auto error = errorOf<DecodingError>([&] { (void)FocusRuntimeLegacyAccountActivity::fromJson(missing); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), DecodingError::Case::MissingKey);
        EXPECT_EQ(error->keyPath(), QString::fromLatin1(key));
    }

    Json unknownStage = valid;
    // An unknown stage fails the whole read instead of dropping the one event, and the path gives
    // the event's position in the array.
    unknownStage["journeyEvents"][0]["stage"] = "abandoned";
    const auto unknown
        = errorOf<DecodingError>([&] { (void)FocusRuntimeLegacyAccountActivity::fromJson(unknownStage); });
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->errorCase(), DecodingError::Case::InvalidValue);
    EXPECT_EQ(unknown->keyPath(), u"journeyEvents.0.stage"_s);

    Json wrongDay = valid;
    // The first entry is a valid day and the second is a number, so the path must end in 1:
    // positions count from zero and the valid entry is passed over.
    wrongDay["dailyScoreIneligibleDayKeys"] = Json::array({"2025-03-04", 5});
    const auto wrong = errorOf<DecodingError>([&] { (void)FocusRuntimeLegacyAccountActivity::fromJson(wrongDay); });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->keyPath(), u"dailyScoreIneligibleDayKeys.1"_s);
}

TEST(SnapshotAccountShare, clearingKeepsOnlyTheDeviceSettings)
{
    const FocusRuntimeSnapshot snapshot = ownedSnapshot(u"user-a"_s);
    const FocusRuntimeSnapshot cleared = clearedOfAccountData(snapshot);
    // The expectation starts from a default snapshot and takes over the settings alone. A member
    // added to the snapshot later and not cleared makes this fail, provided ownedSnapshot sets it.
    FocusRuntimeSnapshot expected;
    expected.settings = snapshot.settings;
    EXPECT_EQ(cleared, expected);
    EXPECT_EQ(cleared.accountData(), FocusRuntimeAccountData::empty());
}

TEST(SnapshotAccountShare, legacyActivityOfASnapshotAndTheRecordBuiltFromIt)
{
    const FocusRuntimeSnapshot snapshot = ownedSnapshot(u"user-a"_s);
    const FocusRuntimeLegacyAccountActivity activity = FocusRuntimeLegacyAccountActivity::of(snapshot);
    // The snapshot has a streak history and fullActivity has none, so equality shows that the
    // history is not carried into the legacy activity.
    EXPECT_EQ(activity, fullActivity());

    // Starts from the snapshot's whole account share and empties what a legacy activity cannot
    // supply: the controls, the active control, the streak history and the friction preference.
    // What remains is the day activity, which has to come through unchanged.
    FocusRuntimeAccountData expected = snapshot.accountData();
    expected.controls.clear();
    expected.activeControlID.reset();
    expected.dayActivity.streakHistory = FocusStreakHistory::empty();
    expected.frictionPreference.reset();
    EXPECT_EQ(activity.accountData(), expected);
}

} // namespace
} // namespace quorvane
