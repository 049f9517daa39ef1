/*
 * Tests how a method, its optional settings and an optional grant combine into one requirement at
 * a given moment: authorized, proof needed, unavailable or immutable. The first tests cover that
 * decision and the equality of its results. The others cover the one-hour grant, the wait with its
 * ready window, and the JSON forms of both. Moments are built from fixed dates and passed in, so
 * no test reads the clock or depends on another.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-protection-requirement.h"
#include "control-model/quorvane-control-protection-wait.h"

namespace quorvane {
namespace {

using namespace testing_support;

using M = QuorvaneOverrideMethod;
using O = QuorvaneOverrideSettings;
using Proof = QuorvaneControlProtectionProof;
using Requirement = QuorvaneControlProtectionRequirement;
using Grant = QuorvaneControlProtectionGrant;

// The stored waits below also start at 700000000, so values decoded from JSON can be checked
// against offsets from this date.
const Date reference {700000000.0};

// An active grant goes before the method, so even NoWayOut inside its lock is authorized until the
// grant expires. Without one, PartnerCode asks for its code, MindfulPause is unavailable, LongWait
// asks for a wait, and NoWayOut is immutable until its lock ends.
TEST(QuorvaneControlProtectionRequirement, evaluation)
{
    // One hour after the reference, well inside the 86400-second lock, so a NoWayOut row using
    // this moment cannot reach the wait that follows the lock.
    const Date now = reference.addingSeconds(3600);
    const Grant active = Grant::startingAt(now.addingSeconds(-60));
    // Expiry is exclusive: with expiresAt equal to now the grant no longer counts, and the
    // method's own rule decides.
    const Grant expiringNow {.grantedAt = now.addingSeconds(-3600), .expiresAt = now};
    // Starts one second after now. Checking only the expiry would wrongly authorize this grant, so
    // its start has to be compared too.
    const Grant future = Grant::startingAt(now.addingSeconds(1));
    // The lock is over at this very instant: one second earlier NoWayOut is still immutable, while
    // here it asks for a 600-second wait.
    const Date lockEnd = reference.addingSeconds(86400);
    const struct {
        const char *name;
        M method;
        // For LongWait, a timed session gives its minutes times 60 with a floor of 60 seconds, so
        // 30 becomes 1800 while 0 and -5 become 60. Absent settings, or those of another method,
        // fall back to 600. The largest qint64 times 60 does not fit in 64 bits, so the result is
        // held at that maximum.
        std::optional<O> settings;
        std::optional<Grant> grant;
        Date now;
        Requirement expected;
    } cases[] = {
        {"active grant, partner code", M::PartnerCode, std::nullopt, active, now,
            Requirement::authorized(active.expiresAt)},
        {"active grant, mindful pause", M::MindfulPause, std::nullopt, active, now,
            Requirement::authorized(active.expiresAt)},
        {"active grant, no way out inside its lock", M::NoWayOut, std::nullopt, active, now,
            Requirement::authorized(active.expiresAt)},
        {"partner code", M::PartnerCode, std::nullopt, std::nullopt, now,
            Requirement::requiresProof(Proof::partnerCode())},
        {"grant expiring now, mindful pause", M::MindfulPause, std::nullopt, expiringNow, now,
            Requirement::unavailable()},
        {"grant expiring now, no way out", M::NoWayOut, std::nullopt, expiringNow, now,
            Requirement::immutable(lockEnd)},
        {"future grant is ignored", M::PartnerCode, std::nullopt, future, now,
            Requirement::requiresProof(Proof::partnerCode())},
        {"long wait of 30 minutes", M::LongWait, O::timedSession(30), std::nullopt, now,
            Requirement::requiresProof(Proof::wait(1800))},
        {"long wait of 0 minutes", M::LongWait, O::timedSession(0), std::nullopt, now,
            Requirement::requiresProof(Proof::wait(60))},
        {"long wait of -5 minutes", M::LongWait, O::timedSession(-5), std::nullopt, now,
            Requirement::requiresProof(Proof::wait(60))},
        {"long wait without settings", M::LongWait, std::nullopt, std::nullopt, now,
            Requirement::requiresProof(Proof::wait(600))},
        {"long wait with pause settings", M::LongWait, O::mindfulPause(5), std::nullopt, now,
            Requirement::requiresProof(Proof::wait(600))},
        {"long wait with strict settings", M::LongWait, O::noWayOut(), std::nullopt, now,
            Requirement::requiresProof(Proof::wait(600))},
        {"long wait beyond 64 bits saturates", M::LongWait, O::timedSession(std::numeric_limits<qint64>::max()),
            std::nullopt, now, Requirement::requiresProof(Proof::wait(std::numeric_limits<qint64>::max()))},
        {"no way out one second before the lock ends", M::NoWayOut, std::nullopt, std::nullopt,
            lockEnd.addingSeconds(-1), Requirement::immutable(lockEnd)},
        {"no way out at the lock's end", M::NoWayOut, std::nullopt, std::nullopt, lockEnd,
            Requirement::requiresProof(Proof::wait(600))},
        {"no way out before its reference", M::NoWayOut, std::nullopt, std::nullopt, reference.addingSeconds(-10),
            Requirement::immutable(lockEnd)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Requirement::evaluate(c.method, c.settings, reference, c.grant, c.now), c.expected);
    }
}

TEST(QuorvaneControlProtectionRequirement, payloadsAndEquality)
{
    const Requirement wait = Requirement::requiresProof(Proof::wait(600));
    EXPECT_EQ(wait.kind(), Requirement::Kind::RequiresProof);
    EXPECT_EQ(wait.proof()->waitSeconds(), 600);
    EXPECT_EQ(wait.date(), std::nullopt);
    EXPECT_EQ(Requirement::immutable(reference).date(), reference);
    // Same date, different kind: equality has to include the kind, or a locked state would compare
    // equal to an authorized one.
    EXPECT_NE(Requirement::immutable(reference), Requirement::authorized(reference));
    EXPECT_NE(wait, Requirement::requiresProof(Proof::wait(601)));
    EXPECT_EQ(Proof::partnerCode(), Proof::partnerCode());
    EXPECT_EQ(Proof::partnerCode().waitSeconds(), std::nullopt);
    // A partner code has no wait seconds at all, which must stay distinct from a wait of 0.
    EXPECT_NE(Proof::partnerCode(), Proof::wait(0));
}

// A grant covers the half-open span from its start to 3600 seconds later. The offset -0.001 is too
// early, 0 and 3599.999 are active, and 3600 is already over.
TEST(QuorvaneControlProtectionGrant, activeFromItsStartUntilJustBeforeItsExpiry)
{
    const Grant grant = Grant::startingAt(reference);
    EXPECT_EQ(grant.expiresAt, reference.addingSeconds(3600));
    const struct {
        double offset;
        bool active;
    } cases[] = {{-0.001, false}, {0, true}, {3599.999, true}, {3600, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(grant.isActive(reference.addingSeconds(c.offset)), c.active);
    }
}

// Grants count together only while all of them are active, so the result is the earliest expiry: a
// has 1800 seconds left and b 600, which gives b's. One absent or lapsed grant voids the result,
// and an empty list gives no expiry either.
TEST(QuorvaneControlProtectionGrant, commonExpiry)
{
    const Date tenOClock = reference;
    const Grant a {.grantedAt = tenOClock.addingSeconds(-1800), .expiresAt = tenOClock.addingSeconds(1800)};
    const Grant b {.grantedAt = tenOClock.addingSeconds(-3000), .expiresAt = tenOClock.addingSeconds(600)};
    // Expires exactly at the moment being checked, which already counts as lapsed.
    const Grant lapsed {.grantedAt = tenOClock.addingSeconds(-7200), .expiresAt = tenOClock};
    const struct {
        const char *name;
        QList<std::optional<Grant>> grants;
        std::optional<Date> expected;
    } cases[] = {
        {"earliest of two", {a, b}, b.expiresAt},
        {"order does not matter", {b, a}, b.expiresAt},
        {"one alone", {a}, a.expiresAt},
        {"an absent grant", {a, std::nullopt}, std::nullopt},
        {"a lapsed grant", {a, lapsed}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Grant::commonExpiry(c.grants, tenOClock), c.expected);
    }
}

TEST(QuorvaneControlProtectionWait, readyWindowIsHalfOpen)
{
    // This wait turns ready at 600 seconds and stays usable until 1800, another 1200 seconds.
    // Before 600 it is neither ready nor expired; at 1800 readiness ends and expiry begins in the
    // same instant, leaving no gap or overlap.
    const QuorvaneControlProtectionWait wait(reference, 600);
    EXPECT_EQ(wait.readyAt(), reference.addingSeconds(600));
    EXPECT_EQ(wait.validUntil(), reference.addingSeconds(1800));
    const struct {
        double offset;
        bool ready;
        bool expired;
    } cases[] = {{0, false, false}, {599, false, false}, {600, true, false}, {1799, true, false}, {1800, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(wait.isReady(reference.addingSeconds(c.offset)), c.ready);
        EXPECT_EQ(wait.isExpired(reference.addingSeconds(c.offset)), c.expired);
    }
}

TEST(QuorvaneControlProtectionWait, matchingAndTheOneSecondFloor)
{
    // A request below one second counts as one, so 0 matches a one-second wait just as 1 does,
    // while 2 does not. The constructor applies the same floor and turns -30 into 1.
    const QuorvaneControlProtectionWait one(reference, 1);
    EXPECT_TRUE(one.matches(0));
    EXPECT_TRUE(one.matches(1));
    EXPECT_FALSE(one.matches(2));
    EXPECT_EQ(QuorvaneControlProtectionWait(reference, -30).durationSeconds(), 1);

    // Read from storage, a zero duration stays: never ready, matches nothing.
    const auto stored
        = decodeValue<QuorvaneControlProtectionWait>(json(R"({"startedAt":700000000,"durationSeconds":0})"));
    // Decoding does not apply the constructor's floor, so code that takes a stored wait can meet
    // durations that a newly built one never has.
    EXPECT_EQ(stored.durationSeconds(), 0);
    EXPECT_FALSE(stored.isReady(reference));
    EXPECT_FALSE(stored.matches(0));
    EXPECT_TRUE(stored.isExpired(reference));

    const auto huge = decodeValue<QuorvaneControlProtectionWait>(
        json(R"({"startedAt":700000000,"durationSeconds":9223372036854775807})"));
    // Even 1e15 seconds on is far short of a duration of about 9.2e18, so neither state may hold.
    // An end time that wrapped to a negative number would make this wait look expired at once.
    EXPECT_FALSE(huge.isReady(reference.addingSeconds(1.0e15)));
    EXPECT_FALSE(huge.isExpired(reference.addingSeconds(1.0e15)));
}

// Dates are written as plain seconds with a decimal part, durations as integers, and keys in a
// fixed order. Reading the text back gives an equal value, half seconds included.
TEST(QuorvaneControlProtectionValues, jsonForms)
{
    const Grant grant {.grantedAt = Date {700000000.5}, .expiresAt = Date {700003600.5}};
    EXPECT_EQ(dumpJson(Json(grant)), R"({"grantedAt":700000000.5,"expiresAt":700003600.5})");
    EXPECT_EQ(decodeValue<Grant>(Json(grant)), grant);
    const QuorvaneControlProtectionWait wait(Date {700000000.0}, 600);
    EXPECT_EQ(dumpJson(Json(wait)), R"({"startedAt":700000000.0,"durationSeconds":600})");
    EXPECT_EQ(decodeValue<QuorvaneControlProtectionWait>(Json(wait)), wait);

    // Every failure names the key at fault. A fractional duration is refused instead of rounded,
    // and a missing date gets no default.
    EXPECT_EQ(decodingError<Grant>(R"({"grantedAt":1})")->keyPath(), QStringLiteral("expiresAt"));
    EXPECT_EQ(decodingError<QuorvaneControlProtectionWait>(R"({"startedAt":1,"durationSeconds":1.5})")->keyPath(),
        QStringLiteral("durationSeconds"));
    EXPECT_EQ(decodingError<QuorvaneControlProtectionWait>(R"({"durationSeconds":5})")->keyPath(),
        QStringLiteral("startedAt"));
}

} // namespace
} // namespace quorvane
