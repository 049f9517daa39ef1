/*
 * Checks the identifiers and JSON form of a daily score record, and the two types that can carry
 * one: the resolution, which is compared by case and payload, and the state, which is coded as an
 * object with one key per case. Values are encoded, compared as text or parsed JSON, and decoded
 * again. Bad input must end in a DecodingError, whose key path or detail tells what was wrong. A
 * finalized state nests a complete record, so a change to the record's keys alters that form as
 * well.
 */
#include "ledger/records/quorvane-daily-score-record-resolution.h"
#include "ledger/records/quorvane-daily-score-state.h"
#include "score-record-samples.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

using Version = QuorvaneDailyScoreFormulaVersion;
using Refusal = QuorvaneDailyScoreCalculationError::Case;

} // namespace

// The identifier holds platform, version and day, while platformDayKey leaves the version out.
// Versions 2 and 3 of one macOS day therefore differ in the first and agree in the second, which
// is what lets one stand in for the other when lists are merged.
TEST(QuorvaneDailyScoreRecord, identifiersSeparateVersionsAndPlatforms)
{
    const auto iosV2 = sampleRecord(Version::IosV2, u"2026-07-19"_s);
    const auto macV2 = sampleRecord(Version::MacOSV2, u"2026-07-19"_s);
    const auto macV3 = sampleRecord(Version::MacOSV3, u"2026-07-19"_s);
    EXPECT_EQ(macV3.id(), u"macos-v3-2026-07-19"_s);
    EXPECT_EQ(macV3.platformDayKey(), u"macos-2026-07-19"_s);
    EXPECT_EQ(iosV2.id(), u"ios-v2-2026-07-19"_s);
    EXPECT_EQ(iosV2.platformDayKey(), u"ios-2026-07-19"_s);
    EXPECT_NE(iosV2.id(), macV2.id());
    EXPECT_NE(iosV2.platformDayKey(), macV2.platformDayKey());
    EXPECT_NE(macV2.id(), macV3.id());
    EXPECT_EQ(macV2.platformDayKey(), macV3.platformDayKey());
}

TEST(QuorvaneDailyScoreRecord, jsonHasNineKeysInOrderAndRoundTripsInBothDateForms)
{
    const auto record = sampleRecord(Version::MacOSV3, u"2024-03-31"_s);
    // Summer time begins on this day, which leaves 23 hours: 23 × 3600 = 82800.
    EXPECT_EQ(record.dayInterval.duration, 82800);
    // 31 March 2024 is a Sunday, so its week began on Monday the 25th.
    EXPECT_EQ(record.weekKey, u"2024-03-25"_s);

    const Json json = record;
    std::vector<std::string> keys;
    // Iteration follows the order in which the keys were written, so this fixes the order in the
    // document as well as the set of keys.
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
        (std::vector<std::string> {"dayKey", "dayInterval", "timeZoneIdentifier", "weekKey", "input", "result",
            "journeyAggregates", "sourceUpdatedAt", "finalizedAt"}));
    EXPECT_EQ(dumpJson(json.at("result")),
        R"({"score":88,"band":"great","deductions":{"usage":6,"commitment":0,"backToBack":3,"coverage":2}})");
    // A quarter is exact in binary, which makes comparing the number for equality sound. It also
    // gives the ISO form below a fraction to drop.
    EXPECT_EQ(json.at("sourceUpdatedAt"), 800000000.25);
    EXPECT_EQ(json.get<QuorvaneDailyScoreRecord>(), record);
    // Goes through text as well, so number formatting and parsing are part of the round trip.
    EXPECT_EQ(QuorvaneDailyScoreRecord::fromJson(parseJson(dumpJson(json))), record);

    const Json iso = record.toJson(DateEncoding::Iso8601);
    // Local midnight falls at 23:00 UTC on the evening before, as the winter offset of one hour
    // still holds when the day starts.
    EXPECT_EQ(iso.at("dayInterval").at("start"), "2024-03-30T23:00:00Z");
    // Whole seconds, as the other devices reading the same documents write them.
    EXPECT_EQ(iso.at("finalizedAt"), "2026-05-09T06:13:20Z");
    // The quarter second is gone after the ISO form, so the result equals a sample built with
    // 800000000.0 and not the record that was encoded.
    EXPECT_EQ(QuorvaneDailyScoreRecord::fromJson(iso, DateEncoding::Iso8601),
        sampleRecord(Version::MacOSV3, u"2024-03-31"_s, 800000000.0));
}

TEST(QuorvaneDailyScoreRecord, decodingFailsOnTheFirstMissingOrMistypedKey)
{
    const Json valid = sampleRecord(Version::MacOSV3, u"2024-03-31"_s);
    // When keyPath is null, the name serves as the expected path too. That suits the missing keys,
    // which lie at the top level where the path is just the key.
    struct Case {
        const char *name;
        Json json;
        const char16_t *keyPath;
    };
    std::vector<Case> cases;
    for (const char *key : {"dayKey", "dayInterval", "timeZoneIdentifier", "weekKey", "input", "result",
             "journeyAggregates", "sourceUpdatedAt", "finalizedAt"}) {
        Json missing = valid;
        missing.erase(key);
        cases.push_back({key, missing, nullptr});
    }
    Json unknownVersion = valid;
    unknownVersion["input"]["formulaVersion"] = "macos-v9";
    cases.push_back({"unknown_version", unknownVersion, u"input.formulaVersion"});
    Json unknownBand = valid;
    unknownBand["result"]["band"] = "superb";
    cases.push_back({"unknown_band", unknownBand, u"result.band"});
    Json stringDuration = valid;
    // A number written as a string is refused, not converted.
    stringDuration["dayInterval"]["duration"] = "82800";
    cases.push_back({"string_duration", stringDuration, u"dayInterval.duration"});
    Json badAggregate = valid;
    // Array positions count from zero in the key path, so removing the key from the second
    // aggregate is reported under "journeyAggregates.1".
    badAggregate["journeyAggregates"][1].erase("path");
    cases.push_back({"aggregate_without_path", badAggregate, u"journeyAggregates.1.path"});

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)c.json.get<QuorvaneDailyScoreRecord>();
            // Reached only if decoding did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "decoded an invalid record";
        } catch (const DecodingError &error) {
            const QString expected = c.keyPath ? QString::fromUtf16(c.keyPath) : QString::fromLatin1(c.name);
            EXPECT_EQ(error.keyPath(), expected);
        }
    }

    Json extra = valid;
    // An unknown key is no error, so a document with additional fields can still be read.
    extra["somethingNew"] = true;
    EXPECT_NO_THROW((void)extra.get<QuorvaneDailyScoreRecord>());
}

TEST(QuorvaneDailyScoreRecordResolution, equalityComparesCasesAndPayloads)
{
    const auto record = sampleRecord(Version::MacOSV3, u"2024-03-31"_s);
    const auto other = sampleRecord(Version::MacOSV3, u"2024-04-01"_s);
    using Resolution = QuorvaneDailyScoreRecordResolution;
    using Reason = QuorvaneDailyScorePendingReason;
    // Both errors are used inside the same pending reason, so that only the innermost payload
    // differs in the comparisons below. Equality has to look through resolution, reason and error
    // to tell them apart.
    const QuorvaneDailyScoreCalculationError negative(Refusal::InvalidNegativeCount);
    const QuorvaneDailyScoreCalculationError transitions(Refusal::InvalidTransitionCounts);

    EXPECT_EQ(Resolution::finalized(record), Resolution::finalized(record));
    EXPECT_NE(Resolution::finalized(record), Resolution::finalized(other));
    EXPECT_EQ(
        Resolution::pending(Reason::invalidEvidence(negative)), Resolution::pending(Reason::invalidEvidence(negative)));
    EXPECT_NE(Resolution::pending(Reason::invalidEvidence(negative)),
        Resolution::pending(Reason::invalidEvidence(transitions)));
    EXPECT_NE(Resolution::pending(Reason::invalidDayKey()), Resolution::pending(Reason::incompleteSource()));
    EXPECT_NE(Resolution::pending(Reason::incompleteSource()), Resolution::ineligibleNoControls());
    EXPECT_EQ(Resolution::ineligibleNoControls(), Resolution::ineligibleNoControls());

    // Both accessors return pointers: record() is null unless the resolution is finalized, so
    // callers have to test it before use.
    EXPECT_EQ(*Resolution::finalized(record).record(), record);
    EXPECT_EQ(Resolution::ineligibleNoControls().record(), nullptr);
    EXPECT_EQ(Resolution::pending(Reason::invalidEvidence(negative)).pendingReason()->error(), negative);
}

TEST(QuorvaneDailyScoreState, codesOneKeyPerCase)
{
    const auto record = sampleRecord(Version::MacOSV3, u"2024-03-31"_s);
    // The two arrays run in parallel and must keep the same order. The finalized state has no
    // expected text because its content is a whole record; it is checked by structure after the
    // loop.
    const QuorvaneDailyScoreState states[]
        = {QuorvaneDailyScoreState::collecting(), QuorvaneDailyScoreState::pendingActivity(),
            QuorvaneDailyScoreState::ineligibleNoControls(), QuorvaneDailyScoreState::finalized(record)};
    const char *const expectedText[]
        = {R"({"collecting":{}})", R"({"pendingActivity":{}})", R"({"ineligibleNoControls":{}})", nullptr};
    for (std::size_t index = 0; index < std::size(states); ++index) {
        SCOPED_TRACE(index);
        const Json json = states[index];
        if (expectedText[index]) {
            EXPECT_EQ(dumpJson(json), expectedText[index]);
        }
        EXPECT_EQ(json.get<QuorvaneDailyScoreState>(), states[index]);
    }
    const Json finalized = states[3];
    // The record lies one level below the case key, under "_0", and is coded exactly as it would
    // be alone.
    EXPECT_EQ(finalized.at("finalized").at("_0"), Json(record));

    // The content under an empty case is not read, and keys other than the four are ignored.
    EXPECT_EQ(parseJson(R"({"collecting":{"anything":1},"other":5})").get<QuorvaneDailyScoreState>(),
        QuorvaneDailyScoreState::collecting());
}

TEST(QuorvaneDailyScoreState, refusesAnythingButExactlyOneCaseKey)
{
    // Two known keys, one unknown key and no key at all are refused with the same error, because
    // only known keys are counted: two, zero and zero, where one is required.
    const char *const cases[] = {R"({"collecting":{},"pendingActivity":{}})", R"({"unknown":{}})", R"({})"};
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        try {
            (void)parseJson(text).get<QuorvaneDailyScoreState>();
            ADD_FAILURE() << "decoded an invalid state";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::WrongType);
            EXPECT_EQ(error.detail(), u"Invalid number of keys found, expected one."_s);
        }
    }
    // The content of an empty case may be anything inside an object, but it has to be an object.
    EXPECT_THROW((void)parseJson(R"({"collecting":[]})").get<QuorvaneDailyScoreState>(), DecodingError);
    // A finalized state without its record is refused; there is no fallback to another case.
    EXPECT_THROW((void)parseJson(R"({"finalized":{}})").get<QuorvaneDailyScoreState>(), DecodingError);
}
