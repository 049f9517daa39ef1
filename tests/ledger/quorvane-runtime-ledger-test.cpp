/*
 * Pins down how a runtime ledger is read from JSON, merged with another ledger and written back.
 * The helpers build stored text and small records; the tests pass them through fromJsonText,
 * merged and toJson, then compare whole ledgers, lists or exact JSON text. Daily scores take a
 * double path: a current list, plus a compatibility list for older readers that is filled whenever
 * current scores are decoded or set. Score entries that cannot be read travel beside both as raw
 * bytes. Merging is directional, because ties go to the ledger on which merged is called.
 */
#include "ledger/records/quorvane-daily-score-persistence.h"
#include "ledger/runtime/quorvane-runtime-ledger.h"
#include "score-record-samples.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

using Version = QuorvaneDailyScoreFormulaVersion;

// The letters are upper case because the round-trip test compares the written ID as text, not only
// as a QUuid value.
const QUuid controlA {u"AAAAAAAA-0000-4000-8000-000000000001"_s};
const QUuid controlB {u"BBBBBBBB-0000-4000-8000-000000000002"_s};

// The same text serves as stored input and as expected output, so a record has to be written back
// exactly as dumpJson first wrote it.
std::string compactRecord(const QuorvaneDailyScoreRecord &record)
{
    return dumpJson(record.toJson());
}

// Entries are joined as text and never parsed, so a number such as 4.50 reaches the ledger with
// its trailing zero. An empty vector gives "[]".
std::string jsonListText(const std::vector<std::string> &entries)
{
    std::string text = "[";
    for (std::size_t index = 0; index < entries.size(); ++index)
        text += (index > 0 ? "," : "") + entries[index];
    return text + "]";
}

// An ID holds both formula generation and day, as in macos-v3-2024-03-30, so comparing ID lists
// checks generation, day and order at once.
QStringList recordIDs(const QList<QuorvaneDailyScoreRecord> &records)
{
    QStringList result;
    for (const auto &record : records)
        result.append(record.id());
    return result;
}

// Keys come out in the order the Json object iterates them, so comparing with a vector checks the
// written order as well as the set of names.
std::vector<std::string> keysOf(const Json &json)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    return keys;
}

/// The three required keys and whatever else a case adds.
std::string ledgerText(const std::string &extraMembers = {})
{
    // The extra text is pasted in unchecked after a comma. It must be complete "key":value members
    // without a leading comma, otherwise the document does not parse.
    return R"({"dayRecords":[],"pactDayRecords":[],"streak":{"currentStreak":0,"bestStreak":0})"
        + (extraMembers.empty() ? std::string() : "," + extraMembers) + "}";
}

// A missed day always gets the reason NoControl, and the neutral reason stays unset. Tests that
// need a neutral reason set it on the returned record.
QuorvaneRuntimeDayRecord day(const char *key, std::int64_t minutes, bool isMissed = false, std::int64_t unlocks = 0)
{
    QuorvaneRuntimeDayRecord record {.dayKey = QString::fromLatin1(key),
        .grantedSessionMinutes = minutes,
        .overLimitUnlockCount = unlocks,
        .missedReason = std::nullopt,
        .neutralReason = std::nullopt};
    if (isMissed)
        record.missedReason = QuorvaneRuntimeDayMissReason::NoControl;
    return record;
}

// Only the threshold moment can be chosen here. The limit and the fingerprint stay unset even when
// a threshold is given, and the round-trip test fills them in by hand.
QuorvaneRuntimeControlDayRecord controlDay(
    const QUuid &control, const char *key, std::int64_t minutes, std::optional<Date> thresholdReachedAt = {})
{
    return QuorvaneRuntimeControlDayRecord {.controlID = control,
        .dayKey = QString::fromLatin1(key),
        .grantedSessionMinutes = minutes,
        .overLimitUnlockCount = 0,
        .randomFrictionAttemptCount = 0,
        .thresholdReachedAt = thresholdReachedAt,
        .thresholdDayLimitMinutes = std::nullopt,
        .thresholdTargetScopeFingerprint = std::nullopt};
}

// The last finalized and last reset keys stay unset, so a case built here shows only how the
// counters and the grace key behave.
QuorvaneRuntimeStreakState streak(std::int64_t current, std::int64_t best, std::optional<QString> grace = {})
{
    return QuorvaneRuntimeStreakState {.currentStreak = current,
        .bestStreak = best,
        .lastFinalizedDayKey = std::nullopt,
        .outstandingGraceMissDayKey = std::move(grace),
        .lastResetDayKey = std::nullopt};
}

QuorvaneJourneyEvent journeyEvent(int id, double at)
{
    // The number is padded with zeros to the twelve digits of the last UUID group, so id 2 ends in
    // 000000000002. Two events with the same id but different times share an identity and still
    // compare unequal, which lets the merge test see which copy survived.
    return QuorvaneJourneyEvent {
        .id = QUuid::fromString(u"00000000-0000-4000-8000-%1"_s.arg(id, 12, 10, QLatin1Char('0'))),
        .journeyID = QUuid::fromString(u"11111111-0000-4000-8000-000000000001"_s),
        .controlID = controlA,
        .path = QuorvaneJourneyPath::Friction,
        .stage = QuorvaneJourneyStage::Requested,
        .occurredAt = Date {at}};
}

} // namespace

// Absent lists read as empty but are still written. The owner and the observation start day are
// missing from the expected keys because unset optional members are left out rather than written
// as null; the streak's unset day keys behave the same way.
TEST(QuorvaneRuntimeLedger, minimalDocumentIsTheEmptyLedgerAndWritesEveryListKey)
{
    const auto ledger = QuorvaneRuntimeLedger::fromJsonText(ledgerText());
    EXPECT_EQ(ledger, QuorvaneRuntimeLedger::empty());
    EXPECT_FALSE(ledger.hasUnreadableDailyScoreRecords());
    const Json json = ledger.toJson();
    EXPECT_EQ(keysOf(json),
        (std::vector<std::string> {"dayRecords", "pactDayRecords", "streak", "dailyScoreRecords", "dailyScoreRecordsV3",
            "unreadableDailyScoreRecords", "journeyEvents", "allowedSessionEvidence", "dailyScoreIneligibleDayKeys"}));
    EXPECT_EQ(dumpJson(json.at("streak")), R"({"currentStreak":0,"bestStreak":0})");
}

// March 30 is stored in both generations. The current record wins in dailyScoreRecords, while the
// compatibility list keeps the stored legacy one. The legacy list is stored as 31, 29, 30 so that
// the expected 29, 30, 31 proves the result is ordered by day.
TEST(QuorvaneRuntimeLedger, legacyAndCurrentListsGiveOneRecordPerDayAndWriteBackBothForms)
{
    const auto legacy29 = sampleRecord(Version::MacOSV2, u"2024-03-29"_s);
    const auto legacy30 = sampleRecord(Version::MacOSV2, u"2024-03-30"_s);
    const auto legacy31 = sampleRecord(Version::MacOSV2, u"2024-03-31"_s);
    const auto current30 = sampleRecord(Version::MacOSV3, u"2024-03-30"_s);
    // From a newer app: its digits must come back exactly as they were stored.
    const std::string unreadable
        = R"({"dayKey":"2024-04-01","input":{"formulaVersion":"macos-v9","availableSessionCount":4.50,"big":1E+300}})";
    const std::string stored = ledgerText(R"("dailyScoreRecords":)"
        + jsonListText({compactRecord(legacy31), compactRecord(legacy29), compactRecord(legacy30)})
        + R"(,"dailyScoreRecordsV3":)" + jsonListText({compactRecord(current30), unreadable}));

    const auto ledger = QuorvaneRuntimeLedger::fromJsonText(stored);
    EXPECT_EQ(recordIDs(ledger.dailyScoreRecords()),
        (QStringList {u"macos-v2-2024-03-29"_s, u"macos-v3-2024-03-30"_s, u"macos-v2-2024-03-31"_s}));
    EXPECT_EQ(
        ledger.dailyScoreCompatibilityRecords(), (QList<QuorvaneDailyScoreRecord> {legacy29, legacy30, legacy31}));
    // The comparison is on raw bytes. Parsing the entry and writing it again could respell 4.50 or
    // 1E+300, and the entry would no longer be the one that was stored.
    EXPECT_EQ(ledger.unreadableDailyScoreRecords, QList<QByteArray> {QByteArray::fromStdString(unreadable)});
    EXPECT_EQ(ledger.unreadableDailyScoreDayKeys(), QSet<QString> {u"2024-04-01"_s});

    const Json written = ledger.toJson();
    // The unreadable entry leaves the current list on writing and appears only under its own key;
    // if it stayed in both places, the next read would meet it twice.
    EXPECT_EQ(dumpJson(written.at("dailyScoreRecordsV3")), jsonListText({compactRecord(current30)}));
    EXPECT_EQ(dumpJson(written.at("dailyScoreRecords")),
        jsonListText({compactRecord(legacy29), compactRecord(legacy30), compactRecord(legacy31)}));
    // Base64 turns the entry into a plain string, so its digits are out of reach of any JSON
    // number formatting on the way out and back.
    EXPECT_EQ(written.at("unreadableDailyScoreRecords"),
        Json::array({QByteArray::fromStdString(unreadable).toBase64().toStdString()}));
    // Read again, the written document is the same ledger, the unreadable entry byte for byte included.
    EXPECT_EQ(QuorvaneRuntimeLedger::fromJsonText(dumpJson(written)), ledger);
}

// No legacy list is stored here, so the compatibility record has to be derived from the current
// one. It has the same day but a macos-v2 ID, the generation older readers look for.
TEST(QuorvaneRuntimeLedger, generationThreeDaysReachOlderReadersRescored)
{
    const auto current = sampleRecord(Version::MacOSV3, u"2024-03-30"_s);
    const auto ledger = QuorvaneRuntimeLedger::fromJsonText(
        ledgerText(R"("dailyScoreRecordsV3":)" + jsonListText({compactRecord(current)})));
    ASSERT_EQ(ledger.dailyScoreCompatibilityRecords().size(), 1);
    EXPECT_EQ(
        ledger.dailyScoreCompatibilityRecords().first(), *QuorvaneDailyScorePersistence::compatibilityRecord(current));
    EXPECT_EQ(ledger.dailyScoreCompatibilityRecords().first().id(), u"macos-v2-2024-03-30"_s);

    // A later change keeps what older readers already have and adds the new day.
    auto changed = ledger;
    const auto next = sampleRecord(Version::MacOSV3, u"2024-03-31"_s);
    // Setting the current scores also updates the compatibility list. A caller sets one list, and
    // the second day gains its macos-v2 record without a separate call.
    changed.setDailyScoreRecords({current, next});
    EXPECT_EQ(
        recordIDs(changed.dailyScoreRecords()), (QStringList {u"macos-v3-2024-03-30"_s, u"macos-v3-2024-03-31"_s}));
    EXPECT_EQ(recordIDs(changed.dailyScoreCompatibilityRecords()),
        (QStringList {u"macos-v2-2024-03-30"_s, u"macos-v2-2024-03-31"_s}));
}

// The stored value may be missing, null, a single value or an array. Only strings inside an array
// are decoded as base64: "YWJj" becomes abc there, but standing alone it is kept as its JSON text,
// quotes included. Array strings that are not valid padded base64, such as "YWI", also stay as
// quoted JSON text, and other values keep their source text, so 2.50 keeps its zero.
TEST(QuorvaneRuntimeLedger, unreadableListTakesEveryStoredForm)
{
    const struct {
        const char *name;
        std::string members;
        QList<QByteArray> entries;
    } cases[] = {
        {"absent", "", {}},
        {"null", R"("unreadableDailyScoreRecords":null)", {}},
        {"single object", R"("unreadableDailyScoreRecords":{"dayKey":"2024-01-01","x":1.50})",
            {R"({"dayKey":"2024-01-01","x":1.50})"}},
        {"single string", R"("unreadableDailyScoreRecords":"YWJj")", {R"("YWJj")"}},
        {"array of every kind",
            R"("unreadableDailyScoreRecords":["YWJj","YWI","not base64!",2.50,{"dayKey":7},"",null])",
            {"abc", R"("YWI")", R"("not base64!")", "2.50", R"({"dayKey":7})", "", "null"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto ledger = QuorvaneRuntimeLedger::fromJsonText(ledgerText(c.members));
        EXPECT_EQ(ledger.unreadableDailyScoreRecords, c.entries);
        // Entries that are not objects with a string day key name no day.
        EXPECT_EQ(ledger.unreadableDailyScoreDayKeys(),
            c.entries.size() == 1 && c.entries.first().startsWith("{\"dayKey\":\"") ? QSet<QString> {u"2024-01-01"_s}
                                                                                    : QSet<QString> {});
    }
}

// A fault in the tallies, streak, events or owner rejects the whole document, and the error's key
// path must lead to the exact spot, with array positions as numbers: dayRecords.0.missedReason.
// Paths use the stored names, hence pactDayRecords for the control days.
TEST(QuorvaneRuntimeLedger, decodingFailsOnTalliesStreakAndEventsButNeverOnScoreRecords)
{
    const struct {
        const char *name;
        std::string document;
        QString keyPath;
    } cases[] = {
        {"no day records", R"({"pactDayRecords":[],"streak":{"currentStreak":0,"bestStreak":0}})", u"dayRecords"_s},
        {"no control day records", R"({"dayRecords":[],"streak":{"currentStreak":0,"bestStreak":0}})",
            u"pactDayRecords"_s},
        {"no streak", R"({"dayRecords":[],"pactDayRecords":[]})", u"streak"_s},
        {"streak without best", R"({"dayRecords":[],"pactDayRecords":[],"streak":{"currentStreak":0}})",
            u"streak.bestStreak"_s},
        {"unknown miss reason",
            R"({"dayRecords":[{"dayKey":"2024-01-01","grantedSessionMinutes":0,"overLimitUnlockCount":0,)"
            R"("missedReason":"noControl"}],"pactDayRecords":[],"streak":{"currentStreak":0,"bestStreak":0}})",
            u"dayRecords.0.missedReason"_s},
        {"unreadable journey event", ledgerText(R"("journeyEvents":[{"id":"x"}])"), u"journeyEvents.0.id"_s},
        {"owner of the wrong type", ledgerText(R"("ownerUserID":7)"), u"ownerUserID"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)QuorvaneRuntimeLedger::fromJsonText(c.document);
            // Reached only when decoding did not throw. Without this line a document that is
            // wrongly accepted would pass the case in silence.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.keyPath(), c.keyPath);
        }
    }
    // Score data never makes decoding fail. A list that is not an array is kept whole as the entry
    // 7, and an object without the required score members is kept as its own text, so both can be
    // written back later.
    const auto tolerant = QuorvaneRuntimeLedger::fromJsonText(
        ledgerText(R"("dailyScoreRecords":7,"dailyScoreRecordsV3":[{"dayKey":"2024-01-01"}])"));
    EXPECT_EQ(tolerant.unreadableDailyScoreRecords, (QList<QByteArray> {"7", R"({"dayKey":"2024-01-01"})"}));
}

// A tally weighs its minutes plus its over-limit unlocks, and a missed reason makes it one
// lighter. So 10 minutes ties with 9 minutes and 1 unlock, and the receiving record stays, while
// 10 minutes beats 10 missed minutes. The winner is taken whole; fields of the two records are
// never mixed.
TEST(QuorvaneRuntimeLedger, mergeKeepsTheHeavierTallyAndTheReceivingOneOnTies)
{
    const struct {
        const char *name;
        QuorvaneRuntimeDayRecord receiving;
        QuorvaneRuntimeDayRecord incoming;
        bool isIncomingKept;
    } dayCases[] = {
        {"missed reason weighs one less", day("2024-01-01", 10), day("2024-01-01", 10, true), false},
        {"without a missed reason weighs more", day("2024-01-01", 10, true), day("2024-01-01", 10), true},
        {"equal weights keep the receiving record", day("2024-01-01", 10), day("2024-01-01", 9, false, 1), false},
        {"extreme tallies do not overflow", day("2024-01-01", INT64_MAX), day("2024-01-01", INT64_MAX, false, 1), true},
    };
    for (const auto &c : dayCases) {
        SCOPED_TRACE(c.name);
        auto receiving = QuorvaneRuntimeLedger::empty();
        // Each side also holds a day the other lacks. The expected list shows that unmatched days
        // are carried over from both sides and that the result is in day order.
        receiving.dayRecords = {day("2023-12-31", 1), c.receiving};
        auto incoming = QuorvaneRuntimeLedger::empty();
        incoming.dayRecords = {c.incoming, day("2024-01-02", 1)};
        EXPECT_EQ(receiving.merged(incoming).dayRecords,
            (QList<QuorvaneRuntimeDayRecord> {
                day("2023-12-31", 1), c.isIncomingKept ? c.incoming : c.receiving, day("2024-01-02", 1)}));
    }

    // Control days are keyed by control and day; reaching the threshold adds one.
    auto receiving = QuorvaneRuntimeLedger::empty();
    receiving.controlDayRecords = {controlDay(controlA, "2024-01-01", 5), controlDay(controlB, "2024-01-01", 5)};
    auto incoming = QuorvaneRuntimeLedger::empty();
    // Control A has equal minutes on both sides, so only the threshold makes the incoming record
    // heavier, 6 against 5. Control B's second day weighs nothing, yet it is added because no
    // receiving record has that control and day.
    incoming.controlDayRecords = {controlDay(controlA, "2024-01-01", 5, Date {1.0}),
        controlDay(controlB, "2024-01-01", 5), controlDay(controlB, "2024-01-02", 0)};
    EXPECT_EQ(receiving.merged(incoming).controlDayRecords,
        (QList<QuorvaneRuntimeControlDayRecord> {controlDay(controlA, "2024-01-01", 5, Date {1.0}),
            controlDay(controlB, "2024-01-01", 5), controlDay(controlB, "2024-01-02", 0)}));
}

// The current list and the compatibility list follow different rules for the same day. The current
// list takes the later update, 2000 over 1000, while the compatibility list keeps what the
// receiving ledger already had and gains only days it lacked.
TEST(QuorvaneRuntimeLedger, mergeTakesTheLaterScoreAndKeepsCompatibilityRecordsAlreadyListed)
{
    const auto older = sampleRecord(Version::MacOSV3, u"2024-03-30"_s, 1000.0);
    auto newer = sampleRecord(Version::MacOSV3, u"2024-03-30"_s, 2000.0);
    newer.result.score = 50;
    auto sameTime = older;
    sameTime.result.score = 60;
    const auto otherDay = sampleRecord(Version::MacOSV3, u"2024-03-31"_s);

    // Scores go in through the setter, which also fills the compatibility list that the merge
    // below depends on.
    const auto ledgerOf = [](QList<QuorvaneDailyScoreRecord> records) {
        auto ledger = QuorvaneRuntimeLedger::empty();
        ledger.setDailyScoreRecords(std::move(records));
        return ledger;
    };
    const auto merged = ledgerOf({older}).merged(ledgerOf({newer, otherDay}));
    EXPECT_EQ(merged.dailyScoreRecords(), (QList<QuorvaneDailyScoreRecord> {newer, otherDay}));
    // Readers of the older key already hold the receiving ledger's compatibility record for that day.
    EXPECT_EQ(merged.dailyScoreCompatibilityRecords(),
        (QList<QuorvaneDailyScoreRecord> {*QuorvaneDailyScorePersistence::compatibilityRecord(older),
            *QuorvaneDailyScorePersistence::compatibilityRecord(otherDay)}));

    // Equal update times keep the receiving record, so the merge is not symmetric.
    EXPECT_EQ(ledgerOf({older}).merged(ledgerOf({sameTime})).dailyScoreRecords(), QList {older});
    // The same pair merged the other way round keeps the score of 60, so callers must choose
    // deliberately which ledger receives.
    EXPECT_EQ(ledgerOf({sameTime}).merged(ledgerOf({older})).dailyScoreRecords(), QList {sameTime});
}

// The greater best streak decides first, and the current streak decides only when the bests are
// equal. The grace key comes from the winning side, so the run of 3 with best 6 keeps its own
// grace day although the other side's current run is 7. A complete tie keeps the receiving side.
TEST(QuorvaneRuntimeLedger, mergeStreakFollowsTheBetterRunAndTheLaterKeys)
{
    const struct {
        const char *name;
        QuorvaneRuntimeStreakState receiving;
        QuorvaneRuntimeStreakState incoming;
        std::int64_t current;
        std::int64_t best;
        std::optional<QString> grace;
    } cases[] = {
        {"equal best: greater current wins", streak(3, 5, u"2024-01-01"_s), streak(7, 5, u"2024-01-09"_s), 7, 5,
            u"2024-01-09"_s},
        {"greater best wins", streak(3, 6, u"2024-01-01"_s), streak(7, 5), 3, 6, u"2024-01-01"_s},
        {"complete tie keeps the receiving grace", streak(2, 4, u"2024-01-01"_s), streak(2, 4), 2, 4, u"2024-01-01"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto receiving = QuorvaneRuntimeLedger::empty();
        receiving.streak = c.receiving;
        auto incoming = QuorvaneRuntimeLedger::empty();
        incoming.streak = c.incoming;
        const auto merged = receiving.merged(incoming).streak;
        EXPECT_EQ(merged.currentStreak, c.current);
        EXPECT_EQ(merged.bestStreak, c.best);
        EXPECT_EQ(merged.outstandingGraceMissDayKey, c.grace);
    }

    // The finalized and reset keys do not follow the winning streak; each takes the later day on
    // its own, and a set key beats an unset one. Zero-padded year-month-day keys sort as text in
    // calendar order.
    const struct {
        std::optional<QString> receiving;
        std::optional<QString> incoming;
        std::optional<QString> merged;
    } keyCases[] = {
        {std::nullopt, u"2024-01-02"_s, u"2024-01-02"_s},
        {u"2024-01-03"_s, u"2024-01-02"_s, u"2024-01-03"_s},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : keyCases) {
        SCOPED_TRACE(c.merged.value_or(u"none"_s).toStdString());
        auto receiving = QuorvaneRuntimeLedger::empty();
        receiving.streak.lastFinalizedDayKey = c.receiving;
        // The reset key gets the two values the other way round, so each row tests both directions
        // and both fields must still arrive at the same result.
        receiving.streak.lastResetDayKey = c.incoming;
        auto incoming = QuorvaneRuntimeLedger::empty();
        incoming.streak.lastFinalizedDayKey = c.incoming;
        incoming.streak.lastResetDayKey = c.receiving;
        const auto merged = receiving.merged(incoming).streak;
        EXPECT_EQ(merged.lastFinalizedDayKey, c.merged);
        EXPECT_EQ(merged.lastResetDayKey, c.merged);
    }
}

// The same entry reaches the merge by two routes, decoded from a current list and set directly,
// and must come out once. In byte order the bare prefix sorts before the longer texts that begin
// with it, and the 1 in 04-01 sorts before the 2 in 04-02.
TEST(QuorvaneRuntimeLedger, unreadableEntrySurvivesAMergeOnceAndInByteOrder)
{
    const QByteArray kept = R"({"dayKey":"2024-04-01","availableSessionCount":4.50})";
    const QByteArray other = R"({"dayKey":"2024-04-02"})";
    // This is not complete JSON, so it names no day, but it still has to survive the merge and the
    // following write and read.
    const QByteArray prefix = R"({"dayKey")";
    const auto receiving
        = QuorvaneRuntimeLedger::fromJsonText(ledgerText(R"("dailyScoreRecordsV3":[)" + kept.toStdString() + "]"));
    auto incoming = QuorvaneRuntimeLedger::empty();
    incoming.unreadableDailyScoreRecords = {other, kept, prefix};

    const auto merged = receiving.merged(incoming);
    EXPECT_EQ(merged.unreadableDailyScoreRecords, (QList<QByteArray> {prefix, kept, other}));
    EXPECT_EQ(merged.unreadableDailyScoreDayKeys(), (QSet<QString> {u"2024-04-01"_s, u"2024-04-02"_s}));
    EXPECT_EQ(QuorvaneRuntimeLedger::fromJsonText(dumpJson(merged.toJson())).unreadableDailyScoreRecords,
        merged.unreadableDailyScoreRecords);
}

// Each member has its own merge rule: events are unique by id, the earlier observation start wins,
// ineligible days become a sorted union without duplicates, and an owner is adopted only where the
// receiving ledger has none.
TEST(QuorvaneRuntimeLedger, mergeCombinesEventsEvidenceKeysAndOwner)
{
    auto receiving = QuorvaneRuntimeLedger::empty();
    receiving.journeyEvents = {journeyEvent(1, 10), journeyEvent(2, 20)};
    receiving.dailyScoreObservationStartedDayKey = u"2024-02-01"_s;
    receiving.dailyScoreIneligibleDayKeys = {u"2024-02-03"_s, u"2024-02-01"_s};
    auto incoming = QuorvaneRuntimeLedger::empty();
    auto changedCopy = journeyEvent(2, 99);
    // Event 2 is already known, so its copy with time 99 is dropped. Event 3 occurs twice within
    // the incoming list itself, and the first occurrence, at 30, is the one that stays.
    incoming.journeyEvents = {journeyEvent(3, 30), changedCopy, journeyEvent(3, 31)};
    incoming.dailyScoreObservationStartedDayKey = u"2024-01-15"_s;
    incoming.dailyScoreIneligibleDayKeys = {u"2024-02-02"_s, u"2024-02-01"_s};
    incoming.ownerUserID = u"user-m"_s;
    const QUuid session = QUuid::fromString(u"22222222-0000-4000-8000-000000000001"_s);
    receiving.allowedSessionEvidence = {{.id = session,
        .controlID = controlA,
        .startedAt = Date {100},
        .grantedDuration = 600,
        .endedEarlyAt = std::nullopt}};
    incoming.allowedSessionEvidence = {{.id = session,
        .controlID = controlA,
        .startedAt = Date {100},
        .grantedDuration = 600,
        .endedEarlyAt = Date {400}}};

    const auto merged = receiving.merged(incoming);
    EXPECT_EQ(merged.journeyEvents, (QList {journeyEvent(1, 10), journeyEvent(2, 20), journeyEvent(3, 30)}));
    EXPECT_EQ(merged.allowedSessionEvidence,
        QuorvaneAllowedSessionEvidence::mergedHistory(
            receiving.allowedSessionEvidence, incoming.allowedSessionEvidence));
    // The two histories describe one session, and only the incoming one knows that it ended early.
    // This separate check proves the end is adopted, which comparing with mergedHistory alone
    // would not show.
    EXPECT_EQ(merged.allowedSessionEvidence.first().endedEarlyAt, Date {400});
    EXPECT_EQ(merged.dailyScoreObservationStartedDayKey, u"2024-01-15"_s);
    EXPECT_EQ(merged.dailyScoreIneligibleDayKeys, (QStringList {u"2024-02-01"_s, u"2024-02-02"_s, u"2024-02-03"_s}));
    EXPECT_EQ(merged.ownerUserID, u"user-m"_s);

    // With an owner on both sides the receiving one stays, whichever way the merge runs.
    receiving.ownerUserID = u"user-l"_s;
    EXPECT_EQ(receiving.merged(incoming).ownerUserID, u"user-l"_s);
    EXPECT_EQ(incoming.merged(receiving).ownerUserID, u"user-m"_s);
}

// Fills nearly every optional member, so a field forgotten in reading or writing shows up as an
// unequal ledger. The dates are whole seconds, which keeps the result independent of how the ISO
// form treats fractions.
TEST(QuorvaneRuntimeLedger, roundTripsThroughEitherDateForm)
{
    auto ledger = QuorvaneRuntimeLedger::empty();
    ledger.dayRecords = {day("2024-03-30", 12, true, 2)};
    ledger.dayRecords.first().neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled;
    ledger.controlDayRecords = {controlDay(controlA, "2024-03-30", 12, Date {733600000.0})};
    ledger.controlDayRecords.first().thresholdDayLimitMinutes = 30;
    ledger.controlDayRecords.first().thresholdTargetScopeFingerprint = u"scope"_s;
    ledger.streak = streak(4, 9, u"2024-03-29"_s);
    ledger.setDailyScoreRecords({sampleRecord(Version::MacOSV3, u"2024-03-30"_s, 733600001.0)});
    ledger.journeyEvents = {journeyEvent(1, 733600002.0)};
    ledger.dailyScoreObservationStartedDayKey = u"2024-03-01"_s;
    ledger.ownerUserID = u"user"_s;

    for (const auto coding : {DateEncoding::SecondsSinceReference, DateEncoding::Iso8601}) {
        SCOPED_TRACE(static_cast<int>(coding));
        const std::string text = dumpJson(ledger.toJson(coding));
        EXPECT_EQ(QuorvaneRuntimeLedger::fromJsonText(text, coding), ledger);
    }
    const Json json = ledger.toJson();
    // The stored names differ from the C++ ones: NoControl is written as noPact, controlDayRecords
    // as pactDayRecords and controlID as pactID. Renaming the stored side would make existing
    // documents unreadable.
    EXPECT_EQ(dumpJson(json.at("dayRecords")),
        R"([{"dayKey":"2024-03-30","grantedSessionMinutes":12,"overLimitUnlockCount":2,"missedReason":"noPact",)"
        R"("neutralReason":"futureControlScheduled"}])");
    EXPECT_EQ(keysOf(json.at("pactDayRecords").at(0)),
        (std::vector<std::string> {"pactID", "dayKey", "grantedSessionMinutes", "overLimitUnlockCount",
            "randomFrictionAttemptCount", "thresholdReachedAt", "thresholdDayLimitMinutes",
            "thresholdTargetScopeFingerprint"}));
    // The ID is written in upper case without braces, whereas QUuid's own toString gives lower
    // case with braces by default.
    EXPECT_EQ(json.at("pactDayRecords").at(0).at("pactID"), "AAAAAAAA-0000-4000-8000-000000000001");
    EXPECT_EQ(ledger.controlDayRecords.first().id(), u"AAAAAAAA-0000-4000-8000-000000000001-2024-03-30"_s);

    // A control day stored before friction attempts were counted reads them as 0.
    const auto older = QuorvaneRuntimeControlDayRecord::fromJson(
        parseJson(R"({"pactID":"aaaaaaaa-0000-4000-8000-000000000001","dayKey":"2024-03-30","grantedSessionMinutes":1,)"
                  R"("overLimitUnlockCount":0})"));
    // The lower-case ID in the stored text gives the same QUuid as controlA, and the absent
    // threshold members read as unset.
    EXPECT_EQ(older, controlDay(controlA, "2024-03-30", 1));
}
