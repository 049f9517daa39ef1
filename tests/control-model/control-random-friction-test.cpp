/*
 * Checks how a random stack of frictions is derived from a seed, so that the same control, host,
 * day and attempt lead to the same result. The configurations are first reduced to a pool of
 * fitting ones, picks are then drawn from it by an FNV-1a hash, increasing waits are scaled by the
 * attempt, and minigames are moved to the front. The tests cover these stages one by one and also
 * through resolve, which runs them together. Expected picks are literals, so a change to the hash,
 * the seed text or the drawing order is noticed.
 */
#include "control-model-test-support.h"

#include "control-model/friction/quorvane-random-friction-resolver.h"

#include <QUuid>

#include <map>

using namespace Qt::StringLiterals;

namespace quorvane {

// The breath count is printed only if present, which tells a breathing friction from a wait of the
// same length. The function must be in the type's own namespace for GoogleTest to find it.
void PrintTo(const QuorvaneResolvedFriction &friction, std::ostream *os)
{
    *os << rawValue(friction.option).toStdString() << ' ' << friction.waitSeconds << 's';
    if (friction.breathCount)
        *os << " breaths=" << *friction.breathCount;
}

namespace {

using P = QuorvaneControlFrictionPreset;
using Pool = QList<QuorvaneControlFrictionConfiguration>;
using Frictions = QList<QuorvaneResolvedFriction>;
namespace Resolver = QuorvaneRandomFrictionResolver;

QuorvaneControlFrictionConfiguration wait(P option, qint64 seconds, bool increasing = false)
{
    return {option, QuorvaneControlFrictionSettings::wait(seconds, increasing)};
}

QuorvaneControlFrictionConfiguration breaths(qint64 count)
{
    return {P::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(count)};
}

QuorvaneResolvedFriction resolvedWait(P option, qint64 seconds)
{
    return {.option = option, .waitSeconds = seconds, .breathCount = std::nullopt};
}

// A breath takes 11 seconds, so three breaths resolve to a wait of 33.
QuorvaneResolvedFriction resolvedBreaths(qint64 count)
{
    return {.option = P::MindfulBreath, .waitSeconds = 11 * count, .breathCount = count};
}

/// A seed as the runtime builds it: the control's identifier as upper-case UUID text, the host and the day key.
QString seedKey()
{
    // The identifier is given in lower case on purpose: uuidString must raise it to upper case,
    // since the hash works on bytes and another case would give other picks.
    const QUuid control(u"acde48f1-2c4b-4f0b-9d2e-7c3b5a1e0f99"_s);
    return uuidString(control) + u"|reader.example|2024-05-06"_s;
}

TEST(QuorvaneRandomFrictionResolver, fnv1aIsExactAndWrapsOverUtf8)
{
    // The empty text returns the starting value. Each UTF-8 byte is combined by XOR first and
    // multiplied afterwards; the reverse order is plain FNV-1, which gives different values for
    // the same text.
    const struct {
        const char16_t *text;
        quint64 hash;
    } cases[] = {
        {u"", 0xcbf29ce484222325ULL},
        {u"a", 0xaf63dc4c8601ec8cULL},
        {u"abc", 0xe71fa2190541574bULL},
        {u"é", 0x0ac21707b7181e01ULL},
        {u"日本", 0x121d7e35a6d3ce91ULL},
        {u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0xcb6799335fb737c5ULL},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Resolver::fnv1a64(text), c.hash);
    }
    // Both hashes are above 2^63, so the remainder has to be taken while the value is still
    // unsigned; converted first, it could come out negative. A count of zero or less gives 0.
    EXPECT_EQ(Resolver::stableIndex(u"", 7), static_cast<qsizetype>(0xcbf29ce484222325ULL % 7));
    EXPECT_EQ(Resolver::stableIndex(u"abc", 1000), static_cast<qsizetype>(0xe71fa2190541574bULL % 1000));
    EXPECT_EQ(Resolver::stableIndex(u"abc", 0), 0);
    EXPECT_EQ(Resolver::stableIndex(u"abc", -2), 0);
}

TEST(QuorvaneRandomFrictionResolver, picksAreRepeatableAndEscalate)
{
    // Worked out independently from the rule: FNV-1a of "<seed>|stack:<attempt + i>" over what is left of the pool.
    const Pool defaults = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    const Pool escalating {wait(P::ShortWait, 10, true), breaths(3), wait(P::FactsAndQuotes, 5)};
    // The defaults hold four options, so a stack of five empties the pool and refills it for the
    // last pick. That is why one option appears twice in each five-item result, such as the two
    // minigames of the third attempt, of which the later one has been moved forward.
    const auto minigame = resolvedWait(P::Minigame, 0);
    const auto facts = resolvedWait(P::FactsAndQuotes, 5);
    const auto shortWait = [](qint64 seconds) { return resolvedWait(P::ShortWait, seconds); };
    // The attempt does two things: it shifts the hashed number and it doubles increasing waits, so
    // attempt 3 gives 10 * 8 = 80 seconds. With escalation disabled both effects vanish, and
    // attempt 7 returns the same list in the same order as attempt 0. A negative attempt is
    // treated as 0 too.
    const struct {
        const char *name;
        Pool pool;
        qint64 stackCount;
        qint64 attempt;
        bool escalationDisabled;
        Frictions expected;
    } cases[] = {
        {"defaults, five", defaults, 5, 0, false,
            {minigame, resolvedBreaths(1), facts, shortWait(10), resolvedBreaths(1)}},
        {"defaults, second attempt", defaults, 5, 1, false,
            {minigame, facts, shortWait(10), resolvedBreaths(1), facts}},
        {"defaults, third attempt", defaults, 5, 2, false,
            {minigame, minigame, facts, resolvedBreaths(1), shortWait(10)}},
        {"escalating, first attempt", escalating, 3, 0, false, {facts, shortWait(10), resolvedBreaths(3)}},
        {"escalating, attempt 1", escalating, 3, 1, false, {resolvedBreaths(3), facts, shortWait(20)}},
        {"escalating, attempt 3", escalating, 3, 3, false, {facts, resolvedBreaths(3), shortWait(80)}},
        {"escalating, attempt 7", escalating, 3, 7, false, {shortWait(160), facts, resolvedBreaths(3)}},
        {"escalation disabled", escalating, 3, 7, true, {facts, shortWait(10), resolvedBreaths(3)}},
        {"negative attempt", escalating, 3, -4, false, {facts, shortWait(10), resolvedBreaths(3)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Frictions resolved = Resolver::resolve(c.pool, c.stackCount, seedKey(), c.attempt, c.escalationDisabled);
        EXPECT_EQ(resolved, c.expected);
        // A second call with the same arguments must agree, so no state may be carried from one
        // call to the next.
        EXPECT_EQ(Resolver::resolve(c.pool, c.stackCount, seedKey(), c.attempt, c.escalationDisabled), resolved);
    }
}

TEST(QuorvaneRandomFrictionResolver, stackCountBoundsTheFrictions)
{
    const Pool defaults = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    // Counts below zero give an empty stack and counts above five are cut to five. The largest
    // qint64 is included since the count must be limited before anything is sized or looped by it.
    const struct {
        qint64 stackCount;
        qsizetype frictions;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {4, 4}, {5, 5}, {9, 5}, {std::numeric_limits<qint64>::max(), 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stackCount);
        EXPECT_EQ(Resolver::resolve(defaults, c.stackCount, seedKey(), 0).size(), c.frictions);
    }

    // Every option is used once before any repeats, whatever the seed.
    for (const QString &seed : {u""_s, u"a"_s, seedKey(), seedKey() + u"|3"_s}) {
        SCOPED_TRACE(seed.toStdString());
        for (const qint64 stackCount : {4, 5}) {
            std::map<P, int> uses;
            for (const auto &friction : Resolver::resolve(defaults, stackCount, seed, 0))
                ++uses[friction.option];
            // Four picks must use the four options once each. The fifth comes from a refilled
            // pool, so one option may then reach two, but no more.
            EXPECT_EQ(uses.size(), 4u);
            for (const auto &[option, count] : uses)
                EXPECT_LE(count, stackCount == 4 ? 1 : 2);
        }
    }
}

TEST(QuorvaneRandomFrictionResolver, candidatePoolKeepsFittingFirstOfEachOption)
{
    const Pool defaults = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    // A configuration fits if its settings are of the kind its option needs and its value is in
    // range: short waits of 1 and 60 bounds apart from 0 and 61, breaths from 1 to 10, and a
    // minigame with no wait and no increase. If nothing is left, the defaults take over, so the
    // pool is not empty.
    const struct {
        const char *name;
        Pool configurations;
        Pool pool;
    } cases[] = {
        {"empty", {}, defaults},
        {"only random and noFriction", {wait(P::Random, 10), wait(P::NoFriction, 0)}, defaults},
        {"nothing fits",
            {wait(P::ShortWait, 0), wait(P::ShortWait, 61), breaths(0), breaths(11), wait(P::FactsAndQuotes, 4),
                wait(P::Minigame, 3), wait(P::Minigame, 0, true),
                {P::MindfulBreath, QuorvaneControlFrictionSettings::wait(5)},
                {P::ShortWait, QuorvaneControlFrictionSettings::mindfulBreath(3)}},
            defaults},
        {"first short wait wins", {wait(P::ShortWait, 30, true), wait(P::ShortWait, 10)},
            {wait(P::ShortWait, 30, true)}},
        {"unfitting first does not hide a fitting second", {wait(P::ShortWait, 90), wait(P::ShortWait, 20)},
            {wait(P::ShortWait, 20)}},
        {"edges fit",
            {wait(P::Legacy60SecondWait, 60, true), breaths(10), wait(P::FactsAndQuotes, 5, true),
                wait(P::ShortWait, 1), breaths(1), wait(P::Minigame, 0)},
            {wait(P::Legacy60SecondWait, 60, true), breaths(10), wait(P::FactsAndQuotes, 5, true),
                wait(P::ShortWait, 1), wait(P::Minigame, 0)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resolver::candidatePool(c.configurations), c.pool);
        // Resolving the raw list must equal resolving its pool. This shows that resolve applies
        // the same reduction itself and that reducing a pool again changes nothing.
        EXPECT_EQ(Resolver::resolve(c.configurations, 3, seedKey(), 2), Resolver::resolve(c.pool, 3, seedKey(), 2));
    }

    // Two short waits: only the first is ever picked, whatever the seed.
    const Pool twoWaits {wait(P::ShortWait, 30), wait(P::ShortWait, 10), wait(P::FactsAndQuotes, 5)};
    for (int day = 1; day <= 20; ++day) {
        for (const auto &friction : Resolver::resolve(twoWaits, 5, seedKey() + QString::number(day), 0)) {
            if (friction.option == P::ShortWait) {
                EXPECT_EQ(friction.waitSeconds, 30);
            }
        }
    }
}

TEST(QuorvaneRandomFrictionResolver, increasingWaitsDoubleUpToSixteenTimes)
{
    // Attempt n multiplies an increasing wait by 2^n up to 16, so 10 seconds stop at 160 and 60
    // stop at 960. Facts stay at 5 seconds even when marked as increasing, and breathing stays at
    // 3 * 11 = 33.
    const struct {
        QuorvaneControlFrictionConfiguration configuration;
        bool escalationDisabled;
        std::array<qint64, 7> waits;
    } cases[] = {
        {wait(P::ShortWait, 10, true), false, {10, 20, 40, 80, 160, 160, 160}},
        {wait(P::ShortWait, 10, true), true, {10, 10, 10, 10, 10, 10, 10}},
        {wait(P::ShortWait, 10, false), false, {10, 10, 10, 10, 10, 10, 10}},
        {wait(P::Legacy60SecondWait, 60, true), false, {60, 120, 240, 480, 960, 960, 960}},
        {breaths(3), false, {33, 33, 33, 33, 33, 33, 33}},
        {wait(P::FactsAndQuotes, 5, true), false, {5, 5, 5, 5, 5, 5, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.configuration.option).toStdString() + (c.escalationDisabled ? " disabled" : ""));
        for (qint64 attempt = 0; attempt < qint64(c.waits.size()); ++attempt) {
            SCOPED_TRACE(attempt);
            // The last column stands for the largest possible attempt, so the exponent must be
            // capped before it is used. With a stack of one the hashed number is the attempt plus
            // 0, which does not overflow.
            const qint64 largeAttempt = attempt == 6 ? std::numeric_limits<qint64>::max() : attempt;
            const Frictions resolved
                = Resolver::resolve({c.configuration}, 1, seedKey(), largeAttempt, c.escalationDisabled);
            // The lines below read the first element, which must not be done on an empty list.
            ASSERT_EQ(resolved.size(), 1);
            EXPECT_EQ(resolved.constFirst().waitSeconds, c.waits.at(attempt));
            EXPECT_EQ(resolved.constFirst().breathCount,
                c.configuration.option == P::MindfulBreath ? std::optional<qint64>(3) : std::nullopt);
        }
    }
}

TEST(QuorvaneRandomFrictionResolver, minigamesComeFirstOtherwisePickOrder)
{
    const auto a = resolvedWait(P::ShortWait, 10);
    const auto b = resolvedBreaths(2);
    const auto c = resolvedWait(P::FactsAndQuotes, 5);
    const auto game = resolvedWait(P::Minigame, 0);
    // Minigames move to the front and the rest keep the order in which they were picked, so the
    // reordering has to be stable: {a, game, c, game} becomes {game, game, a, c}.
    const struct {
        const char *name;
        Frictions picks;
        Frictions presented;
    } cases[] = {
        {"empty", {}, {}},
        {"no minigame", {c, a, b}, {c, a, b}},
        {"minigame last", {a, b, game}, {game, a, b}},
        {"two minigames", {a, game, c, game}, {game, game, a, c}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Resolver::presentationOrder(test.picks), test.presented);
    }
}

} // namespace
} // namespace quorvane
