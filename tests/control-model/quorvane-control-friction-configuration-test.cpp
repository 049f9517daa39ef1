/*
 * Checks friction configurations, each a preset paired with settings that are either a wait in
 * seconds or a number of breaths. A pair is held against what its preset accepts, presets are
 * resolved to default settings, and settings go to JSON and back or are refused with an error case
 * and a key path. The later tests derive a stack count from a preset and a pool, where the same
 * validity rule decides which entries count, and turn breaths into seconds. The table-driven tests
 * put a trace around each row, so a failure names the row it came from.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-friction-configuration.h"
#include "control-model/quorvane-control-friction-stack-settings.h"

namespace quorvane {
namespace {

using namespace testing_support;

using P = QuorvaneControlFrictionPreset;
using S = QuorvaneControlFrictionSettings;

// Validity depends on the preset and the settings together, so the edges are tried from both
// sides. A short wait of 60 s passes and 61 s fails; 10 breaths pass and 11 fail. Growth is judged
// per preset: it is refused for random and the minigame but accepted for no friction, short wait
// and facts. Settings of the wrong kind fail even when their number would fit, as with three
// breaths under a short wait.
TEST(QuorvaneControlFrictionConfiguration, validityRule)
{
    const struct {
        const char *name;
        P option;
        S settings;
        bool valid;
    } cases[] = {
        {"random 10 s", P::Random, S::wait(10), true},
        {"random 10 s increasing", P::Random, S::wait(10, true), false},
        {"random 12 s", P::Random, S::wait(12), false},
        {"no friction 0 s", P::NoFriction, S::wait(0), true},
        {"no friction 0 s increasing", P::NoFriction, S::wait(0, true), true},
        {"no friction 1 s", P::NoFriction, S::wait(1), false},
        {"short wait 1 s", P::ShortWait, S::wait(1), true},
        {"short wait 60 s increasing", P::ShortWait, S::wait(60, true), true},
        {"short wait 0 s", P::ShortWait, S::wait(0), false},
        {"short wait 61 s", P::ShortWait, S::wait(61), false},
        {"short wait as breaths", P::ShortWait, S::mindfulBreath(3), false},
        {"legacy wait 60 s", P::Legacy60SecondWait, S::wait(60), true},
        {"legacy wait 61 s", P::Legacy60SecondWait, S::wait(61), false},
        {"breath 1", P::MindfulBreath, S::mindfulBreath(1), true},
        {"breath 10", P::MindfulBreath, S::mindfulBreath(10), true},
        {"breath 0", P::MindfulBreath, S::mindfulBreath(0), false},
        {"breath 11", P::MindfulBreath, S::mindfulBreath(11), false},
        {"breath as a wait", P::MindfulBreath, S::wait(11), false},
        {"facts 5 s", P::FactsAndQuotes, S::wait(5), true},
        {"facts 5 s increasing", P::FactsAndQuotes, S::wait(5, true), true},
        {"facts 6 s", P::FactsAndQuotes, S::wait(6), false},
        {"minigame 0 s", P::Minigame, S::wait(0), true},
        {"minigame 0 s increasing", P::Minigame, S::wait(0, true), false},
        {"minigame as breaths", P::Minigame, S::mindfulBreath(1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping. Without them the comma inside the braces would split the macro argument in
        // two.
        EXPECT_EQ((QuorvaneControlFrictionConfiguration {c.option, c.settings}.isValid()), c.valid);
    }
}

TEST(QuorvaneControlFrictionConfiguration, defaultPoolIsValidAndStartsTheShortWaitAtTen)
{
    const auto &pool = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    // The order is part of the expectation, since lists compare element by element. The short wait
    // starts at 10 s here, while the preset's own default is 15 s.
    const QList<QuorvaneControlFrictionConfiguration> expected {{P::ShortWait, S::wait(10)},
        {P::MindfulBreath, S::mindfulBreath(1)}, {P::FactsAndQuotes, S::wait(5)}, {P::Minigame, S::wait(0)}};
    EXPECT_EQ(pool, expected);
    // Valid entries matter because a random rule counts valid entries when it infers its stack:
    // these four give a count of 4.
    for (const auto &configuration : pool)
        EXPECT_TRUE(configuration.isValid());
}

// Resolution combines a preset, an optional wait and a growth flag. Without a wait the preset
// default is used; with one, the given seconds replace it.
TEST(QuorvaneControlFrictionSettings, presetDefaultsAndResolution)
{
    const struct {
        P preset;
        S expected;
    } defaults[] = {
        {P::Random, S::wait(10)},
        {P::NoFriction, S::wait(0)},
        {P::ShortWait, S::wait(15)},
        {P::MindfulBreath, S::mindfulBreath(1)},
        {P::FactsAndQuotes, S::wait(5)},
        {P::Minigame, S::wait(0)},
        {P::Legacy60SecondWait, S::wait(60)},
    };
    for (const auto &c : defaults) {
        SCOPED_TRACE(rawValue(c.preset).toStdString());
        EXPECT_EQ(S::defaultSettings(c.preset), c.expected);
        // Growth is requested here but the expected settings carry none: the flag has no effect
        // when no wait is given.
        EXPECT_EQ(S::resolved(c.preset, std::nullopt, true), c.expected);
    }
    // No friction drops the growth flag even though a wait is given, while the short wait below
    // keeps it.
    EXPECT_EQ(S::resolved(P::NoFriction, 0, true), S::wait(0, false));
    EXPECT_EQ(S::resolved(P::ShortWait, 20, true), S::wait(20, true));
    EXPECT_EQ(S::resolved(P::ShortWait, 20, false), S::wait(20, false));
    // A given wait yields wait settings even for the breath preset. The result would not pass the
    // validity rule for that preset, so resolving does not replace checking.
    EXPECT_EQ(S::resolved(P::MindfulBreath, 30, false), S::wait(30, false));
}

// Each form is compared as text when written, which fixes the key order as well as the values, and
// is then decoded again to show that nothing is lost.
TEST(QuorvaneControlFrictionSettings, jsonForms)
{
    const struct {
        const char *name;
        S settings;
        const char *written;
    } cases[] = {
        {"wait", S::wait(15), R"({"kind":"wait","waitSeconds":15,"increasesOverTime":false})"},
        {"increasing wait", S::wait(30, true), R"({"kind":"wait","waitSeconds":30,"increasesOverTime":true})"},
        {"breaths", S::mindfulBreath(3), R"({"kind":"mindfulBreath","breathCount":3})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dumpJson(Json(c.settings)), c.written);
        EXPECT_EQ(decodeValue<S>(json(c.written)), c.settings);
    }
    // Inside a configuration the growth flag may be missing or null.
    EXPECT_EQ(decodeValue<S>(json(R"({"kind":"wait","waitSeconds":7})")), S::wait(7));
    // An explicit null is read like a missing key and gives a wait without growth.
    EXPECT_EQ(decodeValue<S>(json(R"({"kind":"wait","waitSeconds":7,"increasesOverTime":null})")), S::wait(7));
    // Standing alone it may not.
    EXPECT_EQ(decodeValue<QuorvaneControlWaitFrictionSettings>(json(R"({"waitSeconds":7,"increasesOverTime":true})")),
        (QuorvaneControlWaitFrictionSettings {7, true}));
    // Alone, the breath settings carry no kind key. The kind is added where a reader has to tell
    // breaths from waits.
    EXPECT_EQ(dumpJson(Json(QuorvaneControlMindfulBreathFrictionSettings {4})), R"({"breathCount":4})");
    // The stored name of the short wait contains 15 but does not fix the seconds: here it stands
    // beside a wait of 10.
    EXPECT_EQ(dumpJson(Json(QuorvaneControlFrictionConfiguration {P::ShortWait, S::wait(10)})),
        R"({"option":"wait15Seconds","settings":{"kind":"wait","waitSeconds":10,"increasesOverTime":false}})");
}

// A refusal must give the right error case and also the path of the key at fault. Inside a
// configuration the path is dotted, so an unknown kind is reported at settings.kind. Option names
// are matched by exact case, which is why Minigame is refused where minigame is read.
TEST(QuorvaneControlFrictionSettings, rejectsBadForms)
{
    // The decoding runs while this table is built; the loop below looks at the stored results.
    const struct {
        const char *name;
        std::optional<DecodingError> error;
        DecodingError::Case errorCase;
        const char16_t *path;
    } cases[] = {
        {"unknown kind", decodingError<S>(R"({"kind":"puzzle","waitSeconds":1})"), DecodingError::Case::InvalidValue,
            u"kind"},
        {"no kind", decodingError<S>(R"({"waitSeconds":1})"), DecodingError::Case::MissingKey, u"kind"},
        {"wait without seconds", decodingError<S>(R"({"kind":"wait"})"), DecodingError::Case::MissingKey,
            u"waitSeconds"},
        {"breaths without count", decodingError<S>(R"({"kind":"mindfulBreath","waitSeconds":3})"),
            DecodingError::Case::MissingKey, u"breathCount"},
        {"fractional wait", decodingError<S>(R"({"kind":"wait","waitSeconds":1.5})"), DecodingError::Case::WrongType,
            u"waitSeconds"},
        {"growth as text", decodingError<S>(R"({"kind":"wait","waitSeconds":1,"increasesOverTime":"yes"})"),
            DecodingError::Case::WrongType, u"increasesOverTime"},
        {"standalone wait without growth", decodingError<QuorvaneControlWaitFrictionSettings>(R"({"waitSeconds":7})"),
            DecodingError::Case::MissingKey, u"increasesOverTime"},
        {"configuration without settings",
            decodingError<QuorvaneControlFrictionConfiguration>(R"({"option":"minigame"})"),
            DecodingError::Case::MissingKey, u"settings"},
        {"configuration with unknown option",
            decodingError<QuorvaneControlFrictionConfiguration>(
                R"({"option":"Minigame","settings":{"kind":"wait","waitSeconds":0}})"),
            DecodingError::Case::InvalidValue, u"option"},
        {"configuration with settings of unknown kind",
            decodingError<QuorvaneControlFrictionConfiguration>(R"({"option":"minigame","settings":{"kind":"x"}})"),
            DecodingError::Case::InvalidValue, u"settings.kind"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This must be an ASSERT, because the next lines dereference the optional. It also ends
        // the whole test, so the rows after a failing one are not reached.
        ASSERT_TRUE(c.error.has_value());
        EXPECT_EQ(c.error->errorCase(), c.errorCase);
        EXPECT_EQ(c.error->keyPath(), QString::fromUtf16(c.path));
    }
}

// For random the count comes from the pool, capped at 5, with 2 when nothing in the pool counts.
// The fixed presets ignore the pool and give 1, or 0 for no friction.
TEST(QuorvaneControlFrictionStackSettings, inferredStackCount)
{
    // Four entries, of which three count: no friction is valid but adds nothing to a stack. The
    // random entry counts because its wait is exactly 10 s.
    const QList<QuorvaneControlFrictionConfiguration> three {{P::ShortWait, S::wait(20)}, {P::NoFriction, S::wait(0)},
        {P::FactsAndQuotes, S::wait(5)}, {P::Random, S::wait(10)}};
    // Both entries break their preset's rule, so this pool gives the same count as an empty one.
    const QList<QuorvaneControlFrictionConfiguration> unfitting {{P::ShortWait, S::wait(0)}, {P::Random, S::wait(12)}};
    QList<QuorvaneControlFrictionConfiguration> seven;
    // Seven identical entries exceed the cap, and duplicates are counted separately, so the result
    // is 5 and not 1.
    for (int i = 0; i < 7; ++i)
        seven.append({P::ShortWait, S::wait(10)});
    const struct {
        const char *name;
        P preset;
        QList<QuorvaneControlFrictionConfiguration> configurations;
        qint64 expected;
    } cases[] = {
        {"no friction", P::NoFriction, {}, 0},
        {"short wait ignores the pool", P::ShortWait, three, 1},
        {"breath", P::MindfulBreath, {}, 1},
        {"random counts valid ones but no friction", P::Random, three, 3},
        {"random over the default pool", P::Random, QuorvaneControlFrictionConfiguration::defaultConfigurations(), 4},
        {"random without fitting ones", P::Random, unfitting, 2},
        {"random empty", P::Random, {}, 2},
        {"random caps at five", P::Random, seven, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneControlFrictionStackSettings::inferredStackCount(c.preset, c.configurations), c.expected);
    }
}

// Each breath counts as 11 s, and a product that does not fit is held at the nearest limit. The
// largest count that still fits, maximum / 11, gives 7 less than the maximum; one breath more
// would pass it by 4 and is held at the maximum. Negative counts are multiplied in the same way
// and stop at the minimum.
TEST(QuorvaneControlMindfulBreathFrictionSettings, breathsBecomeElevenSecondsEachWithoutOverflow)
{
    constexpr qint64 maximum = std::numeric_limits<qint64>::max();
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    const struct {
        qint64 breaths;
        qint64 seconds;
    } cases[] = {
        {1, 11},
        {3, 33},
        {0, 0},
        {-2, -22},
        {maximum / 11, (maximum / 11) * 11},
        {maximum / 11 + 1, maximum},
        {maximum, maximum},
        {minimum, minimum},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.breaths);
        EXPECT_EQ(QuorvaneControlMindfulBreathFrictionSettings::waitSeconds(c.breaths), c.seconds);
    }
}

} // namespace
} // namespace quorvane
