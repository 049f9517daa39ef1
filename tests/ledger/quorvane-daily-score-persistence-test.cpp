/*
 * Checks how stored lists of daily score records are read, written back, merged and turned into an
 * older form. One group of tests hands JSON text to Loaded::fromJsonText, which splits the list
 * into decoded records and entries kept as text. The other group works on decoded lists through
 * mergedRecords, compatibilityRecord and compatibilityRecords. In those, records compete for a
 * place by platform and day, not by full identifier, so a different version on the same day can
 * take or block that place.
 */
#include "ledger/records/quorvane-daily-score-persistence.h"
#include "score-record-samples.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

using Version = QuorvaneDailyScoreFormulaVersion;
using Persistence = QuorvaneDailyScorePersistence;

// Joins texts that are already JSON with bare commas and no spaces, so that whole lists can be
// compared byte by byte. An empty vector gives "[]". Nothing is escaped or checked here, so each
// entry has to be valid JSON by itself.
std::string listText(const std::vector<std::string> &entries)
{
    std::string text = "[";
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index > 0)
            text += ',';
        text += entries[index];
    }
    return text + "]";
}

// The default date form is also the one that fromJsonText assumes when called without a coding;
// the two must agree for a list built here to decode.
std::string compact(const QuorvaneDailyScoreRecord &record, DateEncoding coding = DateEncoding::SecondsSinceReference)
{
    return dumpJson(record.toJson(coding));
}

// Keeps the list order, so comparing the result checks both which records survived and how they
// were sorted.
QStringList ids(const QList<QuorvaneDailyScoreRecord> &records)
{
    QStringList result;
    for (const auto &record : records)
        result.append(record.id());
    return result;
}

} // namespace

TEST(QuorvaneDailyScorePersistence, unreadableEntryIsKeptAndWrittenBackToTheByte)
{
    // The fraction is finer than a double can hold at this size, where neighbouring values lie
    // about 0.00000012 apart. The number written must still read back as the same double, or the
    // equality below fails.
    const auto first = sampleRecord(Version::MacOSV3, u"2024-03-30"_s, 733600000.123456789);
    const auto second = sampleRecord(Version::MacOSV2, u"2024-03-31"_s);
    // A record from a newer app: an unknown version, numbers whose digits a double would not keep, a key order and
    // escapes of its own.
    const std::string unreadable
        = R"({"dayKey":"2024-04-01","input":{"formulaVersion":"macos-v4","availableSessionCount":4.50,)"
          R"("grantedSessionSeconds":1800.0,"weight":1E+2,"tiny":1e-400,"big":123456789012345678901234567890},)"
          R"("note":"caf\u00e9 \"quoted\"\ttab","result":{"score":88,"band":"great"},"list":[true,false,null]})";
    // The unreadable entry stands last on purpose. The list is rebuilt further down as records
    // first and unreadable entries after them, so the bytes can match only if the input has that
    // order too.
    const std::string stored = listText({compact(first), compact(second), unreadable});

    const auto loaded = Persistence::Loaded::fromJsonText(stored);
    EXPECT_EQ(loaded.records, (QList<QuorvaneDailyScoreRecord> {first, second}));
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(loaded.unreadable.size(), 1);
    // Compact text of the same value: the digits survive, the escapes of plain characters are written plainly.
    std::string expected = unreadable;
    // The nine characters are "caf" and the six of the escape. The escaped quotes and the tab stay
    // as they are, since JSON does not allow those characters to stand unescaped in a string.
    expected.replace(expected.find(R"(caf\u00e9)"), 9, "café");
    EXPECT_EQ(loaded.unreadable.first(), QByteArray::fromStdString(expected));

    // Writing the list back, readable records re-encoded and the unreadable entry as kept, gives the same bytes,
    // and reading that again gives the same list.
    std::vector<std::string> written;
    for (const auto &record : loaded.records)
        written.push_back(compact(record));
    for (const QByteArray &entry : loaded.unreadable)
        written.push_back(entry.toStdString());
    const std::string rewritten = listText(written);
    const std::string storedPlainEscapes = listText({compact(first), compact(second), expected});
    // Compared with the plainly written text rather than with the stored one, as the first read
    // has already replaced the escape. From then on, reading and writing change nothing more.
    EXPECT_EQ(rewritten, storedPlainEscapes);
    EXPECT_EQ(Persistence::Loaded::fromJsonText(rewritten), loaded);
    EXPECT_EQ(
        Persistence::Loaded::fromJsonText(storedPlainEscapes).unreadable.first(), QByteArray::fromStdString(expected));
}

TEST(QuorvaneDailyScorePersistence, sortsEntriesIntoRecordsAndUnreadableInStoredOrder)
{
    const auto valid = sampleRecord(Version::MacOSV3, u"2026-07-19"_s);
    // Each variant starts from the valid record and spoils one thing, so its place in the result
    // can be put down to that change alone.
    Json unknownVersion = valid;
    unknownVersion["input"]["formulaVersion"] = "macos-v7";
    Json negativeCount = valid;
    negativeCount["input"]["breakerCount"] = -1;
    // Score and band are changed to values of the right type, so the entry still decodes; reading
    // does not calculate the score again.
    Json otherResult = valid;
    otherResult["result"]["score"] = 12;
    otherResult["result"]["band"] = "okay";
    Json overflowing = valid;
    // This is 2^63, one more than the largest signed 64-bit integer. The entry has to be set
    // aside, not wrapped round to a negative count.
    overflowing["input"]["breakerCount"] = 9223372036854775808u;

    const std::string stored = listText({compact(valid), dumpJson(unknownVersion), "5", dumpJson(negativeCount),
        dumpJson(otherResult), dumpJson(overflowing), R"("text")", "[]"});
    const auto loaded = Persistence::Loaded::fromJsonText(stored);
    ASSERT_EQ(loaded.records.size(), 2);
    EXPECT_EQ(loaded.records[0], valid);
    // A stored result that the calculator would not give is kept as stored.
    EXPECT_EQ(loaded.records[1].result.score, 12);
    // Of the eight entries two decode, and the other six keep their relative order although
    // records stood between them. Scalars and an empty array inside the list are kept like
    // malformed objects.
    EXPECT_EQ(loaded.unreadable,
        (QList<QByteArray> {QByteArray::fromStdString(dumpJson(unknownVersion)), "5",
            QByteArray::fromStdString(dumpJson(negativeCount)), QByteArray::fromStdString(dumpJson(overflowing)),
            R"("text")", "[]"}));
}

TEST(QuorvaneDailyScorePersistence, aStoredValueThatIsNotAListIsOneUnreadableEntry)
{
    // A null pointer in the last column means that no unreadable entry is expected. Stored null
    // therefore counts as an empty list, while other values that are not lists become one entry:
    // the object loses its spaces, and 7.50 keeps its final zero.
    constexpr struct {
        const char *stored;
        int records;
        const char *unreadable;
    } cases[] = {
        {"null", 0, nullptr},
        {"[]", 0, nullptr},
        {R"( { "dayKey" : "2024-01-01" } )", 0, R"({"dayKey":"2024-01-01"})"},
        {R"("2024-01-01")", 0, R"("2024-01-01")"},
        {"7.50", 0, "7.50"},
        {"false", 0, "false"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto loaded = Persistence::Loaded::fromJsonText(c.stored);
        EXPECT_EQ(loaded.records.size(), c.records);
        EXPECT_EQ(loaded.unreadable, c.unreadable ? QList<QByteArray> {c.unreadable} : QList<QByteArray> {});
    }
    // Text that is not JSON at all throws, unlike valid JSON of an unexpected shape, which is
    // kept.
    EXPECT_THROW((void)Persistence::Loaded::fromJsonText("[1,"), DecodingError);
}

TEST(QuorvaneDailyScorePersistence, readsTheDateFormOfTheEnclosingDocument)
{
    // Whole seconds are needed here because the ISO form drops fractions; with a fractional moment
    // the record would not come back equal.
    auto record = sampleRecord(Version::MacOSV3, u"2026-07-19"_s, 800000000);
    const std::string iso = listText({compact(record, DateEncoding::Iso8601)});
    EXPECT_EQ(Persistence::Loaded::fromJsonText(iso, DateEncoding::Iso8601).records,
        QList<QuorvaneDailyScoreRecord> {record});
    // Read with the other form, the same entry is kept aside rather than lost.
    const auto misread = Persistence::Loaded::fromJsonText(iso);
    // The default form expects numbers for dates, so the ISO strings fail to decode. The entry's
    // text is kept unchanged and can still be read later with the right form.
    EXPECT_TRUE(misread.records.isEmpty());
    EXPECT_EQ(
        misread.unreadable, QList<QByteArray> {QByteArray::fromStdString(compact(record, DateEncoding::Iso8601))});
}

TEST(QuorvaneDailyScorePersistence, mergedRecordsReplaceBasePlatformDays)
{
    const QList<QuorvaneDailyScoreRecord> base {sampleRecord(Version::MacOSV2, u"2026-06-01"_s),
        sampleRecord(Version::MacOSV2, u"2026-07-19"_s), sampleRecord(Version::IosV2, u"2026-07-19"_s)};
    const QList<QuorvaneDailyScoreRecord> overriding {sampleRecord(Version::MacOSV3, u"2026-07-19"_s)};
    // The macOS record of 19 July gives way although its identifier differs, because platform and
    // day match. The iOS record of that day stays, and comes before the overriding one since
    // remaining base records go first within a day.
    EXPECT_EQ(ids(Persistence::mergedRecords(base, overriding)),
        (QStringList {u"macos-v2-2026-06-01"_s, u"ios-v2-2026-07-19"_s, u"macos-v3-2026-07-19"_s}));

    // Sorted by day, stable within a day, duplicates within one list kept.
    const QList<QuorvaneDailyScoreRecord> unsorted {sampleRecord(Version::IosV1, u"2026-07-20"_s),
        sampleRecord(Version::IosV3, u"2026-07-18"_s), sampleRecord(Version::IosV1, u"2026-07-18"_s)};
    EXPECT_EQ(ids(Persistence::mergedRecords(unsorted, {})),
        (QStringList {u"ios-v3-2026-07-18"_s, u"ios-v1-2026-07-18"_s, u"ios-v1-2026-07-20"_s}));
    EXPECT_TRUE(Persistence::mergedRecords({}, {}).isEmpty());
}

TEST(QuorvaneDailyScorePersistence, compatibilityRecordRescoresGenerationThreeByGenerationTwoRules)
{
    const auto v3 = sampleRecord(Version::MacOSV3, u"2026-07-19"_s);
    const auto compatible = Persistence::compatibilityRecord(v3);
    ASSERT_TRUE(compatible);
    EXPECT_EQ(compatible->input.formulaVersion, Version::MacOSV2);
    // Generation 2 rules do not use the time of sessions stopped early, so the converted input
    // carries zero there.
    EXPECT_EQ(compatible->input.stoppedEarlySessionSeconds, 0);
    // Generation 2: 20 × min(1, 2/4) × clamp(2/3, 0.5, 1) = 6.67 → 7; 3 back-to-back; coverage 1 + 2.
    EXPECT_EQ(compatible->result, QuorvaneDailyScoreResult::withScore(86, 7, 0, 3, 3));
    // Starting from the original and replacing only input and result shows that day, interval,
    // aggregates and both moments pass through the conversion unchanged.
    auto expected = v3;
    expected.input = compatible->input;
    expected.result = compatible->result;
    EXPECT_EQ(*compatible, expected);

    const auto v1 = sampleRecord(Version::IosV1, u"2026-07-19"_s);
    // Records older than generation 3 need no conversion and are returned as they are, which
    // differs from the empty result for a refused one.
    EXPECT_EQ(Persistence::compatibilityRecord(v1), v1);

    // A generation-3 record whose evidence generation 2 refuses has no compatibility form.
    auto refused = v3;
    refused.input.availableSessionCount = 0.0;
    EXPECT_EQ(Persistence::compatibilityRecord(refused), std::nullopt);
}

TEST(QuorvaneDailyScorePersistence, compatibilityRecordsFillOnlyMissingPlatformDays)
{
    const auto v3 = sampleRecord(Version::MacOSV3, u"2026-07-19"_s);
    const auto v2 = sampleRecord(Version::MacOSV2, u"2026-07-19"_s);
    const auto v1Existing = sampleRecord(Version::MacOSV1, u"2026-07-19"_s);

    const auto fromV3 = Persistence::compatibilityRecords({}, {v3});
    ASSERT_EQ(fromV3.size(), 1);
    EXPECT_EQ(fromV3.first(), *Persistence::compatibilityRecord(v3));

    // Any existing record takes the platform day, even one of an older version than the conversion
    // would give.
    EXPECT_EQ(Persistence::compatibilityRecords({v1Existing}, {v3}), QList<QuorvaneDailyScoreRecord> {v1Existing});
    // A candidate that is already generation 2 wins over the conversion of a generation 3 one,
    // whichever comes first in the list.
    EXPECT_EQ(Persistence::compatibilityRecords({}, {v3, v2}), QList<QuorvaneDailyScoreRecord> {v2});
    EXPECT_EQ(Persistence::compatibilityRecords({}, {v2, v3}), QList<QuorvaneDailyScoreRecord> {v2});

    // A refused candidate leaves its day open for a later one of the same day.
    auto refusedV3 = v3;
    refusedV3.input.availableSessionCount = 0.0;
    // The different moment is what tells this candidate from the refused one in the check below.
    auto otherV3 = sampleRecord(Version::MacOSV3, u"2026-07-19"_s, 900000000);
    const auto filled = Persistence::compatibilityRecords({}, {refusedV3, otherV3});
    ASSERT_EQ(filled.size(), 1);
    EXPECT_EQ(filled.first().sourceUpdatedAt, Date {900000000});

    // Existing records stay as they are, even duplicates, and the result is sorted by day.
    const auto iosDay = sampleRecord(Version::IosV2, u"2026-07-18"_s);
    // The macOS candidate is dropped because its day is taken; the iOS one is added and then
    // sorted ahead of the existing pair.
    EXPECT_EQ(ids(Persistence::compatibilityRecords({v1Existing, v1Existing}, {v3, iosDay})),
        (QStringList {u"ios-v2-2026-07-18"_s, u"macos-v1-2026-07-19"_s, u"macos-v1-2026-07-19"_s}));
}
