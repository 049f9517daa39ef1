/*
 * Checks the rule that either blocks a control outright or allows limited sessions after some
 * friction. Stored JSON is decoded into a rule, and its allowance is normalised on the way:
 * friction, wait, breaths, pool and stack count are made to agree. Building an allowance with make
 * normalises as well, while decoding an allowance on its own keeps the values as stored. Further
 * tests cover the written form, refusals with their key paths, the pool in effect, escalation and
 * equality.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-opening-rule.h"

namespace quorvane {
namespace {

using namespace testing_support;

using P = QuorvaneControlFrictionPreset;
using S = QuorvaneControlFrictionSettings;
using Configurations = QList<QuorvaneControlFrictionConfiguration>;

// The largest breath count that can be stored. Its wait cannot grow any further, so breaths and
// seconds are expected to be equal there.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

// One stored rule and the allowance expected after normalising. Session and day limit have no
// fields because the stored rows all use 5 and 30.
struct StoredRuleCase {
    // Also becomes part of the test's name, so it must be unique and consist of letters, digits
    // and underscores.
    const char *name;
    const char *stored;
    P friction;
    // For breaths this is derived and the stored wait is ignored: 3 breaths give 33 even beside a
    // stored 200. For a short wait, a matching configuration comes first, then the stored wait,
    // then the preset's 15.
    qint64 waitSeconds;
    // Set for the breath friction and empty for the others. A matching configuration wins over the
    // loose field, so 3 replaces a stored 7; with neither present it is 1.
    std::optional<qint64> breathCount;
    // A fixed friction ends up with exactly one entry, its own. Random keeps the valid entries in
    // order, duplicates included, and falls back to the default pool when none is left.
    Configurations pool;
    // A stored count is clamped to 0 through 5, so 9 becomes 5 and -3 becomes 0. Without one it is
    // inferred. A missing pool counts the four defaults, but a stored pool with no valid entry
    // gives 2, even though the defaults then replace it.
    qint64 stackCount;
};

// Holds no state; it ties the stored cases to the test below, which runs once per case.
class QuorvaneControlOpeningRuleReading : public ::testing::TestWithParam<StoredRuleCase> { };

// Reads a stored rule and compares the fields of its allowance one at a time, so a failure points
// to the field that went wrong.
TEST_P(QuorvaneControlOpeningRuleReading, normalisesStoredFriction)
{
    const StoredRuleCase &c = GetParam();
    const auto rule = decodeValue<QuorvaneControlOpeningRule>(json(c.stored));
    // Checked first because a blocked rule has no allowance to compare.
    ASSERT_EQ(rule.choice(), QuorvaneControlAccessModeChoice::AllowSomeTime);
    const QuorvaneControlTimeLimitedAllowance *allowance = rule.allowance();
    // The lines below dereference the pointer, so a null must end the test here.
    ASSERT_NE(allowance, nullptr);
    EXPECT_EQ(allowance->friction, c.friction);
    EXPECT_EQ(allowance->frictionWaitSeconds, c.waitSeconds);
    EXPECT_EQ(allowance->frictionBreathCount, c.breathCount);
    EXPECT_EQ(allowance->frictionConfigurations, c.pool);
    EXPECT_EQ(allowance->frictionStackCount, c.stackCount);
    EXPECT_EQ(allowance->sessionMinutes, 5);
    EXPECT_EQ(allowance->dayLimitMinutes, 30);

    // Once normalised, writing and reading again changes nothing.
    const Json written = rule;
    // This holds because the normalised values are written out in full. A random rule that fell
    // back to the default pool with a count of 2 stores that 2; if the count were left out, the
    // second reading would infer 4 from the same pool.
    EXPECT_EQ(decodeValue<QuorvaneControlOpeningRule>(written), rule) << dumpJson(written);
}

// Expected wherever a random friction ends up with no valid configuration of its own.
const Configurations defaultPool = QuorvaneControlFrictionConfiguration::defaultConfigurations();

// The rows go from older forms, where pool and count are missing or null, to values outside their
// range. An unfitting value is not always corrected: a stored short wait of 200 s is kept and
// wrapped in a configuration that would not pass the validity rule. Only when a pool is stored for
// random are unfitting entries dropped, such as a random entry of 12 s beside one of 10 s. The
// last argument turns each row's name into the name of its test.
INSTANTIATE_TEST_SUITE_P(StoredForms, QuorvaneControlOpeningRuleReading,
    ::testing::Values(StoredRuleCase {"older_short_wait",
                          R"({"kind":"timeLimitedSessions","friction":"wait15Seconds","frictionWaitSeconds":10,
                           "sessionMinutes":5,"dayLimitMinutes":30})",
                          P::ShortWait, 10, std::nullopt, {{P::ShortWait, S::wait(10)}}, 1},
        StoredRuleCase {"no_friction_key_reads_as_short_wait",
            R"({"kind":"timeLimitedSessions","sessionMinutes":5,"dayLimitMinutes":30})", P::ShortWait, 15, std::nullopt,
            {{P::ShortWait, S::wait(15)}}, 1},
        StoredRuleCase {"null_friction_reads_as_short_wait",
            R"({"kind":"timeLimitedSessions","friction":null,"frictionWaitSeconds":null,
                           "frictionConfigurations":null,"frictionStackCount":null,
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::ShortWait, 15, std::nullopt, {{P::ShortWait, S::wait(15)}}, 1},
        StoredRuleCase {"random_without_pool_or_count",
            R"({"kind":"timeLimitedSessions","friction":"random","sessionMinutes":5,"dayLimitMinutes":30})", P::Random,
            10, std::nullopt, defaultPool, 4},
        StoredRuleCase {"random_with_three_fitting",
            R"({"kind":"timeLimitedSessions","friction":"random","frictionConfigurations":[
                           {"option":"wait15Seconds","settings":{"kind":"wait","waitSeconds":30}},
                           {"option":"mindfulBreath","settings":{"kind":"mindfulBreath","breathCount":5}},
                           {"option":"minigame","settings":{"kind":"wait","waitSeconds":0}}],
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::Random, 10, std::nullopt,
            {{P::ShortWait, S::wait(30)}, {P::MindfulBreath, S::mindfulBreath(5)}, {P::Minigame, S::wait(0)}}, 3},
        StoredRuleCase {"random_with_only_unfitting",
            R"({"kind":"timeLimitedSessions","friction":"random","frictionConfigurations":[
                           {"option":"wait15Seconds","settings":{"kind":"wait","waitSeconds":90}},
                           {"option":"factsAndQuotes","settings":{"kind":"wait","waitSeconds":6}}],
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::Random, 10, std::nullopt, defaultPool, 2},
        StoredRuleCase {"random_keeps_a_ten_second_random_entry",
            R"({"kind":"timeLimitedSessions","friction":"random","frictionConfigurations":[
                           {"option":"random","settings":{"kind":"wait","waitSeconds":10}},
                           {"option":"random","settings":{"kind":"wait","waitSeconds":12}}],
                           "frictionStackCount":1,"sessionMinutes":5,"dayLimitMinutes":30})",
            P::Random, 10, std::nullopt, {{P::Random, S::wait(10)}}, 1},
        StoredRuleCase {"random_keeps_duplicates",
            R"({"kind":"timeLimitedSessions","friction":"random","frictionWaitSeconds":25,
                           "frictionConfigurations":[
                           {"option":"minigame","settings":{"kind":"wait","waitSeconds":0}},
                           {"option":"minigame","settings":{"kind":"wait","waitSeconds":0}}],
                           "frictionStackCount":2,"sessionMinutes":5,"dayLimitMinutes":30})",
            P::Random, 25, std::nullopt, {{P::Minigame, S::wait(0)}, {P::Minigame, S::wait(0)}}, 2},
        StoredRuleCase {"stack_count_above_five",
            R"({"kind":"timeLimitedSessions","friction":"minigame","frictionStackCount":9,
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::Minigame, 0, std::nullopt, {{P::Minigame, S::wait(0)}}, 5},
        StoredRuleCase {"stack_count_below_zero",
            R"({"kind":"timeLimitedSessions","friction":"minigame","frictionStackCount":-3,
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::Minigame, 0, std::nullopt, {{P::Minigame, S::wait(0)}}, 0},
        StoredRuleCase {"breaths_follow_the_fitting_configuration",
            R"({"kind":"timeLimitedSessions","friction":"mindfulBreath","frictionWaitSeconds":200,
                           "frictionBreathCount":7,"frictionConfigurations":[
                           {"option":"mindfulBreath","settings":{"kind":"mindfulBreath","breathCount":3}}],
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::MindfulBreath, 33, 3, {{P::MindfulBreath, S::mindfulBreath(3)}}, 1},
        StoredRuleCase {"breaths_without_anything_are_one",
            R"({"kind":"timeLimitedSessions","friction":"mindfulBreath","frictionWaitSeconds":45,
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::MindfulBreath, 11, 1, {{P::MindfulBreath, S::mindfulBreath(1)}}, 1},
        StoredRuleCase {"only_the_chosen_friction_stays",
            R"({"kind":"timeLimitedSessions","friction":"wait15Seconds","frictionWaitSeconds":40,
                           "frictionConfigurations":[
                           {"option":"factsAndQuotes","settings":{"kind":"wait","waitSeconds":5}},
                           {"option":"wait15Seconds","settings":{"kind":"wait","waitSeconds":20,"increasesOverTime":true}}],
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::ShortWait, 20, std::nullopt, {{P::ShortWait, S::wait(20, true)}}, 1},
        StoredRuleCase {"unfitting_wait_is_kept_outside_a_configuration",
            R"({"kind":"timeLimitedSessions","friction":"wait15Seconds","frictionWaitSeconds":200,
                           "sessionMinutes":5,"dayLimitMinutes":30})",
            P::ShortWait, 200, std::nullopt, {{P::ShortWait, S::wait(200)}}, 1},
        StoredRuleCase {"no_friction_stacks_nothing",
            R"({"kind":"timeLimitedSessions","friction":"noFriction","sessionMinutes":5,"dayLimitMinutes":30})",
            P::NoFriction, 0, std::nullopt, {{P::NoFriction, S::wait(0)}}, 0},
        StoredRuleCase {"legacy_sixty_second_wait",
            R"({"kind":"timeLimitedSessions","friction":"wait60Seconds","sessionMinutes":5,"dayLimitMinutes":30})",
            P::Legacy60SecondWait, 60, std::nullopt, {{P::Legacy60SecondWait, S::wait(60)}}, 1},
        StoredRuleCase {"huge_breath_count_saturates",
            R"({"kind":"timeLimitedSessions","friction":"mindfulBreath",
                           "frictionBreathCount":9223372036854775807,"sessionMinutes":5,"dayLimitMinutes":30})",
            P::MindfulBreath, int64Max, int64Max, {{P::MindfulBreath, S::mindfulBreath(int64Max)}}, 1},
        StoredRuleCase {"huge_negative_breath_count_saturates",
            R"({"kind":"timeLimitedSessions","friction":"mindfulBreath",
                           "frictionBreathCount":-9223372036854775808,"sessionMinutes":5,"dayLimitMinutes":30})",
            P::MindfulBreath, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min(),
            {{P::MindfulBreath, S::mindfulBreath(std::numeric_limits<qint64>::min())}}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The allowance's keys are written at the same level as the kind, not in an object of their own,
// and in a fixed order that the text comparison holds in place.
TEST(QuorvaneControlOpeningRule, writesTheAllowanceBesideItsKind)
{
    // The input has neither pool nor count. Both appear in the output because they were filled in
    // while reading.
    const auto rule = decodeValue<QuorvaneControlOpeningRule>(json(
        R"({"kind":"timeLimitedSessions","friction":"wait15Seconds","frictionWaitSeconds":10,"sessionMinutes":5,"dayLimitMinutes":30})"));
    // There is no breath key here: an empty breath count is left out and not written as null.
    EXPECT_EQ(dumpJson(Json(rule)),
        R"({"kind":"timeLimitedSessions","friction":"wait15Seconds","frictionWaitSeconds":10,)"
        R"("frictionConfigurations":[{"option":"wait15Seconds","settings":{"kind":"wait","waitSeconds":10,)"
        R"("increasesOverTime":false}}],"frictionStackCount":1,"sessionMinutes":5,"dayLimitMinutes":30})");

    // The count of 0 is given explicitly and stays 0, where leaving it out would give 1 for
    // breaths. The wait is not given and comes out as 3 times 11, which is 33.
    const auto breaths = QuorvaneControlOpeningRule::allowSomeTime(
        QuorvaneControlTimeLimitedAllowance::make(P::MindfulBreath, std::nullopt, 3, std::nullopt, 0, 10, 60));
    EXPECT_EQ(dumpJson(Json(breaths)),
        R"({"kind":"timeLimitedSessions","friction":"mindfulBreath","frictionWaitSeconds":33,)"
        R"("frictionBreathCount":3,"frictionConfigurations":[{"option":"mindfulBreath","settings":)"
        R"({"kind":"mindfulBreath","breathCount":3}}],"frictionStackCount":0,"sessionMinutes":10,)"
        R"("dayLimitMinutes":60})");

    // A blocked rule has no allowance, so the kind is all that is written.
    EXPECT_EQ(dumpJson(Json(QuorvaneControlOpeningRule::allowNoTime())), R"({"kind":"blockedUnlessUnlocked"})");
}

// The other keys hold values that a time-limited rule would refuse, such as an unknown friction.
// That decoding still succeeds shows they are not looked at once the kind says blocked.
TEST(QuorvaneControlOpeningRule, blockedRuleIgnoresEveryOtherKey)
{
    const auto rule = decodeValue<QuorvaneControlOpeningRule>(
        json(R"({"kind":"blockedUnlessUnlocked","friction":"nonsense","sessionMinutes":"x","frictionStackCount":[]})"));
    EXPECT_EQ(rule, QuorvaneControlOpeningRule::allowNoTime());
    // Null is how a caller learns that there is nothing to read, so the pointer has to be tested
    // before use.
    EXPECT_EQ(rule.allowance(), nullptr);
    EXPECT_EQ(rule.choice(), QuorvaneControlAccessModeChoice::AllowNoTime);
}

// Normalising fills gaps and adjusts numbers, but it does not cover up values that cannot be read.
// Friction, wait and pool may be missing, while the kind and both minute limits are required. A
// null limit is reported as a null value and not as a missing key. The kind is matched by exact
// case.
TEST(QuorvaneControlOpeningRule, refusesWhatCannotBeRead)
{
    const struct {
        const char *stored;
        // Whole numbers that do not fit 64 bits are out of range, whereas a number written as text
        // has the wrong type. The breath count is checked even though the friction in that row is
        // not breaths.
        DecodingError::Case errorCase;
        // List entries appear in the path by their index from zero, as in
        // frictionConfigurations.0.settings.kind. It is empty when the value as a whole has the
        // wrong type.
        const char16_t *path;
    } cases[] = {
        {R"({"kind":"strictBlock"})", DecodingError::Case::InvalidValue, u"kind"},
        {R"({"kind":"TimeLimitedSessions","sessionMinutes":5,"dayLimitMinutes":30})", DecodingError::Case::InvalidValue,
            u"kind"},
        {R"({"sessionMinutes":5,"dayLimitMinutes":30})", DecodingError::Case::MissingKey, u"kind"},
        {R"({"kind":"timeLimitedSessions","dayLimitMinutes":30})", DecodingError::Case::MissingKey, u"sessionMinutes"},
        {R"({"kind":"timeLimitedSessions","sessionMinutes":5})", DecodingError::Case::MissingKey, u"dayLimitMinutes"},
        {R"({"kind":"timeLimitedSessions","sessionMinutes":5,"dayLimitMinutes":null})", DecodingError::Case::NullValue,
            u"dayLimitMinutes"},
        {R"({"kind":"timeLimitedSessions","friction":"wait30Seconds","sessionMinutes":5,"dayLimitMinutes":30})",
            DecodingError::Case::InvalidValue, u"friction"},
        {R"({"kind":"timeLimitedSessions","frictionWaitSeconds":"10","sessionMinutes":5,"dayLimitMinutes":30})",
            DecodingError::Case::WrongType, u"frictionWaitSeconds"},
        {R"({"kind":"timeLimitedSessions","frictionBreathCount":1e30,"sessionMinutes":5,"dayLimitMinutes":30})",
            DecodingError::Case::OutOfRange, u"frictionBreathCount"},
        {R"({"kind":"timeLimitedSessions","frictionStackCount":18446744073709551615,"sessionMinutes":5,"dayLimitMinutes":30})",
            DecodingError::Case::OutOfRange, u"frictionStackCount"},
        {R"({"kind":"timeLimitedSessions","frictionConfigurations":[{"option":"minigame","settings":{"kind":"dance"}}],
             "sessionMinutes":5,"dayLimitMinutes":30})",
            DecodingError::Case::InvalidValue, u"frictionConfigurations.0.settings.kind"},
        {R"({"kind":"timeLimitedSessions","frictionConfigurations":{},"sessionMinutes":5,"dayLimitMinutes":30})",
            DecodingError::Case::WrongType, u"frictionConfigurations"},
        {R"("timeLimitedSessions")", DecodingError::Case::WrongType, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Decoding happens inside the trace here, and the trace is the stored text itself, since
        // these rows have no names.
        const auto error = decodingError<QuorvaneControlOpeningRule>(c.stored);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), c.errorCase);
        EXPECT_EQ(error->keyPath(), QString::fromUtf16(c.path));
    }
}

// The arguments of make are friction, wait, breaths, pool, stack count, session minutes and day
// limit. The last three are plain numbers side by side, so a swapped pair would still compile.
TEST(QuorvaneControlTimeLimitedAllowance, makeNormalisesAndDefaultsTheStackCount)
{
    using A = QuorvaneControlTimeLimitedAllowance;
    const struct {
        const char *name;
        A made;
        P friction;
        // The breath row passes a wait of 99 together with 4 breaths and expects 44: the breaths
        // decide and the given wait is dropped.
        qint64 waitSeconds;
        std::optional<qint64> breathCount;
        // For random, the short wait of 0 s is invalid and is removed, which leaves the minigame
        // alone in the pool.
        Configurations pool;
        // With neither pool nor count, random gets 2 here, while reading a stored rule without
        // them gives 4. A given count is clamped, so 12 becomes 5, and a given 0 is kept.
        qint64 stackCount;
    } cases[] = {
        {"random without anything", A::make(P::Random, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 30),
            P::Random, 10, std::nullopt, defaultPool, 2},
        {"short wait without a wait",
            A::make(P::ShortWait, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 30), P::ShortWait, 15,
            std::nullopt, {{P::ShortWait, S::wait(15)}}, 1},
        {"short wait with a wait and count 0", A::make(P::ShortWait, 45, std::nullopt, std::nullopt, 0, 10, 30),
            P::ShortWait, 45, std::nullopt, {{P::ShortWait, S::wait(45)}}, 0},
        {"no friction", A::make(P::NoFriction, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 30),
            P::NoFriction, 0, std::nullopt, {{P::NoFriction, S::wait(0)}}, 0},
        {"breaths", A::make(P::MindfulBreath, 99, 4, std::nullopt, std::nullopt, 10, 30), P::MindfulBreath, 44, 4,
            {{P::MindfulBreath, S::mindfulBreath(4)}}, 1},
        {"count clamped", A::make(P::FactsAndQuotes, std::nullopt, std::nullopt, std::nullopt, 12, 10, 30),
            P::FactsAndQuotes, 5, std::nullopt, {{P::FactsAndQuotes, S::wait(5)}}, 5},
        {"random keeps its valid pool",
            A::make(P::Random, std::nullopt, std::nullopt,
                Configurations {{P::Minigame, S::wait(0)}, {P::ShortWait, S::wait(0)}}, std::nullopt, 10, 30),
            P::Random, 10, std::nullopt, {{P::Minigame, S::wait(0)}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made.friction, c.friction);
        EXPECT_EQ(c.made.frictionWaitSeconds, c.waitSeconds);
        EXPECT_EQ(c.made.frictionBreathCount, c.breathCount);
        EXPECT_EQ(c.made.frictionConfigurations, c.pool);
        EXPECT_EQ(c.made.frictionStackCount, c.stackCount);
        EXPECT_EQ(c.made.sessionMinutes, 10);
        EXPECT_EQ(c.made.dayLimitMinutes, 30);
    }
}

// The pool in effect is the stored one for random, and just the first stored entry for the other
// frictions. With nothing stored, a fixed friction gets an entry made from its loose fields, with
// one breath if no breath count is set.
TEST(QuorvaneControlTimeLimitedAllowance, effectivePoolAndEscalation)
{
    using A = QuorvaneControlTimeLimitedAllowance;
    // Sets the fields directly and not through make, because make would normalise away the very
    // states under test, such as an empty pool or an entry of 90 s.
    const auto raw = [](P friction, qint64 wait, std::optional<qint64> breaths, Configurations pool) {
        A allowance;
        allowance.friction = friction;
        allowance.frictionWaitSeconds = wait;
        allowance.frictionBreathCount = breaths;
        allowance.frictionConfigurations = std::move(pool);
        return allowance;
    };
    const struct {
        const char *name;
        A allowance;
        // Entries are neither checked nor matched here: a 90 s wait stays in a random pool, and a
        // facts entry is used under a short wait because it comes first.
        Configurations effective;
        // Random escalates in both of its rows, even with an empty pool. The other frictions
        // escalate when the entry in effect grows, except no friction, where growth does not
        // count.
        bool escalates;
    } cases[] = {
        {"random keeps its pool as stored", raw(P::Random, 10, std::nullopt, {{P::ShortWait, S::wait(90)}}),
            {{P::ShortWait, S::wait(90)}}, true},
        {"random with an empty pool still escalates", raw(P::Random, 10, std::nullopt, {}), {}, true},
        {"first stored configuration",
            raw(P::ShortWait, 10, std::nullopt, {{P::FactsAndQuotes, S::wait(5, true)}, {P::ShortWait, S::wait(10)}}),
            {{P::FactsAndQuotes, S::wait(5, true)}}, true},
        {"wait made from the fields", raw(P::ShortWait, 12, std::nullopt, {}), {{P::ShortWait, S::wait(12)}}, false},
        {"breaths made from the fields", raw(P::MindfulBreath, 0, 4, {}), {{P::MindfulBreath, S::mindfulBreath(4)}},
            false},
        {"one breath when none stored", raw(P::MindfulBreath, 0, std::nullopt, {}),
            {{P::MindfulBreath, S::mindfulBreath(1)}}, false},
        {"growing wait", raw(P::ShortWait, 20, std::nullopt, {{P::ShortWait, S::wait(20, true)}}),
            {{P::ShortWait, S::wait(20, true)}}, true},
        {"growing no friction does not count", raw(P::NoFriction, 0, std::nullopt, {{P::NoFriction, S::wait(0, true)}}),
            {{P::NoFriction, S::wait(0, true)}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.allowance.effectiveFrictionConfigurations(), c.effective);
        EXPECT_EQ(c.allowance.escalatesFriction(), c.escalates);
    }
}

// Decoding the allowance by itself bypasses the normalising done by the rule, so a caller that
// needs consistent values has to go through the rule or make.
TEST(QuorvaneControlTimeLimitedAllowance, standaloneFormIsReadExactlyAsStored)
{
    // Inside a rule, the count of 9 would become 5 and the empty pool would gain an entry for the
    // chosen friction. Here both must come back untouched.
    const char *stored = R"({"friction":"wait15Seconds","frictionWaitSeconds":200,"frictionConfigurations":[],)"
                         R"("frictionStackCount":9,"sessionMinutes":5,"dayLimitMinutes":30})";
    const auto allowance = decodeValue<QuorvaneControlTimeLimitedAllowance>(json(stored));
    EXPECT_EQ(allowance.frictionWaitSeconds, 200);
    EXPECT_EQ(allowance.frictionStackCount, 9);
    EXPECT_TRUE(allowance.frictionConfigurations.isEmpty());
    // The breath count may be missing even in this strict form, and it stays empty.
    EXPECT_EQ(allowance.frictionBreathCount, std::nullopt);
    // Writing gives back the stored text character for character, so the keys above must stand in
    // the order in which they are written.
    EXPECT_EQ(dumpJson(Json(allowance)), stored);

    // The pool is required in this form, although a rule accepts its absence and fills it in.
    const auto error = decodingError<QuorvaneControlTimeLimitedAllowance>(
        R"({"friction":"wait15Seconds","frictionWaitSeconds":10,"frictionStackCount":1,"sessionMinutes":5,"dayLimitMinutes":30})");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->keyPath(), QStringLiteral("frictionConfigurations"));
}

// Two rules are equal when both block or when their allowances match field by field.
TEST(QuorvaneControlOpeningRule, equality)
{
    using A = QuorvaneControlTimeLimitedAllowance;
    // Builds rules that differ in nothing but the session length, so an inequality can come from
    // that field alone.
    const auto some = [](qint64 session) {
        return QuorvaneControlOpeningRule::allowSomeTime(
            A::make(P::ShortWait, 10, std::nullopt, std::nullopt, std::nullopt, session, 30));
    };
    // A default-constructed rule blocks, so a rule that nobody has filled in allows no time.
    EXPECT_EQ(QuorvaneControlOpeningRule::allowNoTime(), QuorvaneControlOpeningRule {});
    EXPECT_EQ(some(5), some(5));
    EXPECT_NE(some(5), some(6));
    EXPECT_NE(some(5), QuorvaneControlOpeningRule::allowNoTime());
    A withBreath = A::make(P::ShortWait, 10, std::nullopt, std::nullopt, std::nullopt, 5, 30);
    // Set after make, which leaves the breath count empty for a short wait. Zero and empty count
    // as different, although neither adds any breaths.
    withBreath.frictionBreathCount = 0;
    EXPECT_NE(QuorvaneControlOpeningRule::allowSomeTime(withBreath), some(5));
}

} // namespace
} // namespace quorvane
