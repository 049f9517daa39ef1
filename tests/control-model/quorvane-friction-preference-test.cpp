/*
 * Checks the pool of friction configurations together with the number of them to stack. The
 * validity check turns down bad pools and counts without repairing them, and the policy for fresh
 * controls answers a rejected pair with its whole default preference. An allowance is turned into
 * a preference through the pool it really draws from. Decoding stays outside these checks, so a
 * stored preference may be invalid until isValid or validated looks at it.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-fresh-control-friction-policy.h"

namespace quorvane {
namespace {

using namespace testing_support;

using P = QuorvaneControlFrictionPreset;
using S = QuorvaneControlFrictionSettings;
using Configurations = QList<QuorvaneControlFrictionConfiguration>;

// Filled during static initialisation, before the tests run, and then shared by them as a
// constant.
const Configurations defaultFrictionPool = QuorvaneControlFrictionConfiguration::defaultConfigurations();

TEST(QuorvaneFrictionPreference, validation)
{
    // The stack count may run from 0 to 5 and is not bound to the pool's size: 3 is valid with two
    // configurations. The pool must not be empty, repeat a preset even with other seconds, or
    // contain Random or NoFriction. Settings must also suit their preset: facts accept 5 seconds
    // but not 6, breaths accept 10 but not 11, and a short wait refuses breath settings.
    const struct {
        const char *name;
        Configurations configurations;
        qint64 stackCount;
        bool valid;
    } cases[] = {
        {"default pool, 2", defaultFrictionPool, 2, true},
        {"default pool, 0", defaultFrictionPool, 0, true},
        {"default pool, 5", defaultFrictionPool, 5, true},
        {"default pool, 6", defaultFrictionPool, 6, false},
        {"default pool, -1", defaultFrictionPool, -1, false},
        {"empty", {}, 2, false},
        {"short wait twice", {{P::ShortWait, S::wait(10)}, {P::ShortWait, S::wait(20)}}, 2, false},
        {"random", {{P::Random, S::wait(10)}}, 2, false},
        {"no friction", {{P::NoFriction, S::wait(0)}}, 0, false},
        {"facts 6 s", {{P::FactsAndQuotes, S::wait(6)}}, 1, false},
        {"facts 5 s increasing", {{P::FactsAndQuotes, S::wait(5, true)}}, 1, true},
        {"breaths 11", {{P::MindfulBreath, S::mindfulBreath(11)}}, 1, false},
        {"breaths 10", {{P::MindfulBreath, S::mindfulBreath(10)}}, 1, true},
        {"minigame increasing", {{P::Minigame, S::wait(0, true)}}, 1, false},
        {"short wait 60 s increasing", {{P::ShortWait, S::wait(60, true)}}, 1, true},
        {"short wait 0 s", {{P::ShortWait, S::wait(0)}}, 1, false},
        {"legacy wait with a short wait", {{P::Legacy60SecondWait, S::wait(60)}, {P::ShortWait, S::wait(15)}}, 3, true},
        {"short wait as breaths", {{P::ShortWait, S::mindfulBreath(2)}}, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneFrictionPreference::isValid(c.configurations, c.stackCount), c.valid);
        // validated must agree with isValid in each row and hand back the input unchanged, so
        // callers may store its result as it is.
        const auto validated = QuorvaneFrictionPreference::validated(c.configurations, c.stackCount);
        EXPECT_EQ(validated.has_value(), c.valid);
        // A plain condition lets the loop go on to the remaining rows, where a failed ASSERT would
        // end the test.
        if (validated) {
            EXPECT_EQ(validated->configurations, c.configurations);
            EXPECT_EQ(validated->stackCount, c.stackCount);
        }
    }
}

TEST(QuorvaneFrictionPreference, fromAllowanceUsesTheEffectivePool)
{
    // The 3 becomes the number of breaths and the 1 after it the stack count.
    const auto breaths
        = QuorvaneControlTimeLimitedAllowance::make(P::MindfulBreath, std::nullopt, 3, std::nullopt, 1, 10, 30);
    EXPECT_EQ(QuorvaneFrictionPreference::fromAllowance(breaths),
        (QuorvaneFrictionPreference {{{P::MindfulBreath, S::mindfulBreath(3)}}, 1}));
    // Random is not itself put in the pool, where validation would refuse it; it is replaced by
    // the default pool, with the stack count of 3 kept.
    const auto random
        = QuorvaneControlTimeLimitedAllowance::make(P::Random, std::nullopt, std::nullopt, std::nullopt, 3, 10, 30);
    EXPECT_EQ(QuorvaneFrictionPreference::fromAllowance(random), (QuorvaneFrictionPreference {defaultFrictionPool, 3}));
    const auto none
        = QuorvaneControlTimeLimitedAllowance::make(P::NoFriction, std::nullopt, std::nullopt, std::nullopt, 0, 10, 30);
    EXPECT_EQ(QuorvaneFrictionPreference::fromAllowance(none), std::nullopt);
}

TEST(QuorvaneFreshControlFrictionPolicy, fallsBackToTheDefaultPreference)
{
    const QuorvaneFrictionPreference fallback {defaultFrictionPool, 2};
    EXPECT_EQ(QuorvaneFreshControlFrictionPolicy::defaultPreference(), fallback);
    EXPECT_EQ(QuorvaneFreshControlFrictionPolicy::preference(std::nullopt, 3), fallback);
    // The fallback replaces both parts: the refused pool came with a count of 1, yet the result
    // has the default count of 2.
    EXPECT_EQ(QuorvaneFreshControlFrictionPolicy::preference(Configurations {{P::Random, S::wait(10)}}, 1), fallback);
    // A count of 7 is not cut down to 5; it discards the pair even though the pool is valid.
    EXPECT_EQ(QuorvaneFreshControlFrictionPolicy::preference(defaultFrictionPool, 7), fallback);
    const Configurations saved {{P::Minigame, S::wait(0)}, {P::ShortWait, S::wait(30, true)}};
    EXPECT_EQ(QuorvaneFreshControlFrictionPolicy::preference(saved, 4), (QuorvaneFrictionPreference {saved, 4}));
}

TEST(QuorvaneFrictionPreference, jsonKeepsAnInvalidPreferenceAsStored)
{
    // The two literals join into one string. It is compared as text after writing, so its key
    // order and lack of spaces are part of the expectation.
    const char *stored = R"({"configurations":[{"option":"random","settings":{"kind":"wait","waitSeconds":10,)"
                         R"("increasesOverTime":false}}],"stackCount":9})";
    const auto preference = decodeValue<QuorvaneFrictionPreference>(json(stored));
    EXPECT_EQ(preference, (QuorvaneFrictionPreference {{{P::Random, S::wait(10)}}, 9}));
    EXPECT_EQ(dumpJson(Json(preference)), stored);
    EXPECT_EQ(
        decodingError<QuorvaneFrictionPreference>(R"({"configurations":[]})")->keyPath(), QStringLiteral("stackCount"));
    EXPECT_EQ(
        decodingError<QuorvaneFrictionPreference>(R"({"stackCount":2})")->keyPath(), QStringLiteral("configurations"));
}

} // namespace
} // namespace quorvane
