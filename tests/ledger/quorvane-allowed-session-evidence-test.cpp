/*
 * Checks the records of granted sessions: how one is stopped early, how two histories are merged,
 * and how a record is written to JSON. One session can cover several controls, with one record for
 * each, so a record is identified by its session id together with its control. The tests share one
 * rule about stops: a stop counts only from the start up to, but not including, the scheduled end,
 * and an earlier stop replaces a later one. The start and the granted duration stay as first
 * recorded.
 */
#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-allowed-session-grant-module.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

const QUuid sessionA = QUuid::fromString(u"6F1C3D0A-3A54-4B5E-9C2F-0D2B5E2A6A01"_s);
const QUuid sessionB = QUuid::fromString(u"6F1C3D0A-3A54-4B5E-9C2F-0D2B5E2A6A02"_s);
const QUuid evidenceControlX = QUuid::fromString(u"11111111-2222-4333-8444-555555555555"_s);
const QUuid evidenceControlY = QUuid::fromString(u"11111111-2222-4333-8444-666666666666"_s);

// 10:00 on some day, in seconds; a session of 900 s ends at 10:15.
constexpr double tenOClock = 36000;
constexpr double oneMinute = 60;

// Argument order is start, then duration, then the optional stop. Start and stop are moments in
// seconds, while the duration is a length, so a stop one minute in is tenOClock + 60 and not 60.
QuorvaneAllowedSessionEvidence record(
    QUuid id, QUuid control, double startedAt, double duration, std::optional<double> endedEarlyAt = std::nullopt)
{
    return {.id = id,
        .controlID = control,
        .startedAt = Date {startedAt},
        .grantedDuration = duration,
        .endedEarlyAt = endedEarlyAt ? std::optional<Date>(Date {*endedEarlyAt}) : std::nullopt};
}

// Returns an optional so that it can share a conditional expression with std::nullopt, which a
// plain Date could not.
std::optional<Date> stop(double seconds)
{
    return Date {seconds};
}

} // namespace

TEST(QuorvaneAllowedSessionEvidence, endingEarlyCountsOnlyWithinTheHalfOpenWindow)
{
    // The window is 36000 up to 36900: 36899.999 is still recorded as a stop, 36900 is not,
    // because by then the session has ended by itself.
    const auto running = record(sessionA, evidenceControlX, tenOClock, 900);
    constexpr struct {
        const char *name;
        double moment;
        std::optional<double> expected;
    } cases[] = {
        {"before_start", tenOClock - 1, std::nullopt},
        {"at_start", tenOClock, tenOClock},
        {"inside", tenOClock + 5 * oneMinute, tenOClock + 5 * oneMinute},
        {"just_before_end", tenOClock + 899.999, tenOClock + 899.999},
        {"at_scheduled_end", tenOClock + 900, std::nullopt},
        {"after_end", tenOClock + 901, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto ended = running.endingEarly(Date {c.moment});
        EXPECT_EQ(ended.endedEarlyAt, c.expected ? stop(*c.expected) : std::nullopt);
        // Stopping early is a separate entry beside the grant; it must not shorten the granted
        // duration.
        EXPECT_EQ(ended.startedAt, running.startedAt);
        EXPECT_EQ(ended.grantedDuration, running.grantedDuration);
    }
    // With a stop at 10:03 already recorded, one at 10:05 changes nothing, while one at 10:01
    // takes its place.
    const auto stoppedAt3 = record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 3 * oneMinute);
    EXPECT_EQ(stoppedAt3.endingEarly(Date {tenOClock + 5 * oneMinute}), stoppedAt3);
    EXPECT_EQ(stoppedAt3.endingEarly(Date {tenOClock + 1 * oneMinute}).endedEarlyAt, stop(tenOClock + 1 * oneMinute));
}

TEST(QuorvaneAllowedSessionGrantModule, endSessionEarlyStopsEveryControlOfThatSessionOnly)
{
    // Session A has two records, one for each control. Session B shares a control with A, so
    // matching on the control instead of the session id would touch the wrong record.
    const QList<QuorvaneAllowedSessionEvidence> evidence {record(sessionA, evidenceControlX, tenOClock, 900),
        record(sessionB, evidenceControlX, tenOClock - 3600, 900), record(sessionA, evidenceControlY, tenOClock, 900)};
    const auto ended = QuorvaneAllowedSessionGrantModule::endSessionEarly(evidence, sessionA, Date {tenOClock + 120});
    ASSERT_EQ(ended.size(), 3);
    EXPECT_EQ(ended[0].endedEarlyAt, stop(tenOClock + 120));
    EXPECT_EQ(ended[1], evidence[1]);
    EXPECT_EQ(ended[2].endedEarlyAt, stop(tenOClock + 120));
    // A later stop never moves the first one forward.
    EXPECT_EQ(QuorvaneAllowedSessionGrantModule::endSessionEarly(ended, sessionA, Date {tenOClock + 300}), ended);
    // An id that no record carries leaves the list as it was.
    EXPECT_EQ(
        QuorvaneAllowedSessionGrantModule::endSessionEarly(evidence, QUuid::createUuid(), Date {tenOClock}), evidence);
    EXPECT_TRUE(QuorvaneAllowedSessionGrantModule::endSessionEarly({}, sessionA, Date {tenOClock}).isEmpty());
}

TEST(QuorvaneAllowedSessionEvidence, mergedHistoryKeepsFirstOccurrencesAndTheEarliestStop)
{
    // The expected list is compared in order: records from the first list lead, and new ones from
    // the second follow in their own order.
    struct MergeCase {
        const char *name;
        QList<QuorvaneAllowedSessionEvidence> first;
        QList<QuorvaneAllowedSessionEvidence> second;
        QList<QuorvaneAllowedSessionEvidence> expected;
    };
    // Records with the same session id and control fold into the first one seen, which fixes start
    // and duration; a duplicate can only add a stop or move it earlier. A duplicate's stop is
    // measured against the kept window, not its own. With 36000 to 36900 kept, a stop at 37000 is
    // dropped although the duplicate itself runs to 37800, and so is one at 35940, before the kept
    // start.
    const MergeCase cases[] = {
        {"both_empty", {}, {}, {}},
        {"duplicates_within_one_list_fold", {},
            {record(sessionA, evidenceControlX, tenOClock, 900),
                record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 60)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 60)}},
        {"first_list_fixes_start_and_duration", {record(sessionA, evidenceControlX, tenOClock, 900)},
            {record(sessionA, evidenceControlX, tenOClock + 600, 60)},
            {record(sessionA, evidenceControlX, tenOClock, 900)}},
        {"duplicate_adds_a_stop_inside_the_window", {record(sessionA, evidenceControlX, tenOClock, 900)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 5 * oneMinute)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 5 * oneMinute)}},
        {"earlier_stop_wins", {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 5 * oneMinute)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 3 * oneMinute)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 3 * oneMinute)}},
        {"earlier_stop_wins_swapped", {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 3 * oneMinute)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 5 * oneMinute)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 3 * oneMinute)}},
        {"stop_at_or_after_the_kept_end_is_ignored", {record(sessionA, evidenceControlX, tenOClock, 900)},
            {record(sessionA, evidenceControlX, tenOClock + 600, 900, tenOClock + 900),
                record(sessionA, evidenceControlX, tenOClock, 1800, tenOClock + 1000)},
            {record(sessionA, evidenceControlX, tenOClock, 900)}},
        {"stop_before_the_kept_start_is_ignored", {record(sessionA, evidenceControlX, tenOClock, 900)},
            {record(sessionA, evidenceControlX, tenOClock - 600, 900, tenOClock - 60)},
            {record(sessionA, evidenceControlX, tenOClock, 900)}},
        {"duplicate_without_stop_never_clears_one",
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 60)},
            {record(sessionA, evidenceControlX, tenOClock, 900)},
            {record(sessionA, evidenceControlX, tenOClock, 900, tenOClock + 60)}},
        {"same_session_other_control_is_kept", {record(sessionA, evidenceControlX, tenOClock, 900)},
            {record(sessionB, evidenceControlX, tenOClock + 3600, 900),
                record(sessionA, evidenceControlY, tenOClock, 900)},
            {record(sessionA, evidenceControlX, tenOClock, 900),
                record(sessionB, evidenceControlX, tenOClock + 3600, 900),
                record(sessionA, evidenceControlY, tenOClock, 900)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneAllowedSessionEvidence::mergedHistory(c.first, c.second), c.expected);
    }
}

TEST(QuorvaneAllowedSessionEvidence, jsonOmitsAnAbsentStopAndReadsNullAsAbsent)
{
    // Half a second has an exact binary form, so the expected text can be compared literally.
    const auto running = record(sessionA, evidenceControlX, 733532400.5, 900);
    const Json json = running;
    // Without a date encoding, dates are written as seconds since the reference date, and the keys
    // keep this order.
    EXPECT_EQ(dumpJson(json),
        R"({"id":"6F1C3D0A-3A54-4B5E-9C2F-0D2B5E2A6A01",)"
        R"("controlID":"11111111-2222-4333-8444-555555555555",)"
        R"("startedAt":733532400.5,"grantedDuration":900.0})");
    EXPECT_EQ(json.get<QuorvaneAllowedSessionEvidence>(), running);

    // A null stop reads the same as a missing one, and an unknown key does not make the record
    // unreadable.
    Json withNull = json;
    withNull["endedEarlyAt"] = nullptr;
    withNull["unknown"] = "ignored";
    EXPECT_EQ(withNull.get<QuorvaneAllowedSessionEvidence>(), running);

    const auto stopped = record(sessionA, evidenceControlX, 733532400, 900, 733532460);
    // The same record with ISO dates; the reader has to be told the same encoding to get it back.
    const Json iso = stopped.toJson(DateEncoding::Iso8601);
    EXPECT_EQ(iso.at("startedAt"), "2024-03-30T23:00:00Z");
    EXPECT_EQ(iso.at("endedEarlyAt"), "2024-03-30T23:01:00Z");
    EXPECT_EQ(QuorvaneAllowedSessionEvidence::fromJson(iso, DateEncoding::Iso8601), stopped);

    // Only the stop may be absent; a missing duration or a control that is not text refuses the
    // record.
    Json missing = json;
    missing.erase("grantedDuration");
    EXPECT_THROW((void)missing.get<QuorvaneAllowedSessionEvidence>(), DecodingError);
    Json wrongType = json;
    wrongType["controlID"] = 7;
    EXPECT_THROW((void)wrongType.get<QuorvaneAllowedSessionEvidence>(), DecodingError);
}
