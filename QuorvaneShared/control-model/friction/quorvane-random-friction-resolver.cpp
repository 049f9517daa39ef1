/*
 * Picks the frictions of one unlock attempt by hashing text instead of using a random generator,
 * so no state is kept between calls. The given configurations are first reduced to a pool with one
 * valid entry per option. Each stack position then hashes its own key to an index into what
 * remains of the pool, and the entry taken is turned into concrete seconds and breaths. Reordering
 * for display comes last, so it has no influence on which frictions are picked.
 */
#include "quorvane-random-friction-resolver.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneRandomFrictionResolver {

namespace {

// The standard 64-bit FNV-1a parameters. Changing either one changes the picks for existing seed
// keys.
constexpr quint64 fnvOffsetBasis = 14695981039346656037ULL;
constexpr quint64 fnvPrime = 1099511628211ULL;

// Guards what resolved() relies on: each accessor is tested for null before its value is read, so
// an option paired with another kind of settings is rejected here and not dereferenced later.
bool fitsPool(const QuorvaneControlFrictionConfiguration &configuration)
{
    const auto *wait = configuration.settings.waitSettings();
    const auto *breath = configuration.settings.mindfulBreathSettings();
    switch (configuration.option) {
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return wait && wait->waitSeconds >= 1 && wait->waitSeconds <= 60;
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return breath && breath->breathCount >= QuorvaneControlMindfulBreathFrictionSettings::minimumBreathCount
            && breath->breathCount <= QuorvaneControlMindfulBreathFrictionSettings::maximumBreathCount;
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        return wait && wait->waitSeconds == 5;
    case QuorvaneControlFrictionPreset::Minigame:
        return wait && wait->waitSeconds == 0 && !wait->increasesOverTime;
    case QuorvaneControlFrictionPreset::Random:
    case QuorvaneControlFrictionPreset::NoFriction:
        return false;
    }
    Q_UNREACHABLE();
}

QuorvaneResolvedFriction resolved(const QuorvaneControlFrictionConfiguration &configuration, qint64 multiplier)
{
    // The pool only holds configurations whose settings fit their option, so the accessors below are not null and
    // the numbers are small (at most 60 seconds times 16, or 10 breaths).
    switch (configuration.option) {
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait: {
        const auto *wait = configuration.settings.waitSettings();
        // Only a wait marked as increasing grows: 10 seconds with multiplier 4 becomes 40, while a
        // plain wait stays at 10.
        return {.option = configuration.option,
            .waitSeconds = wait->increasesOverTime ? wait->waitSeconds * multiplier : wait->waitSeconds,
            .breathCount = std::nullopt};
    }
    case QuorvaneControlFrictionPreset::MindfulBreath: {
        const qint64 breaths = configuration.settings.mindfulBreathSettings()->breathCount;
        return {.option = configuration.option,
            .waitSeconds = QuorvaneControlMindfulBreathFrictionSettings::waitSeconds(breaths),
            .breathCount = breaths};
    }
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        // The multiplier is not applied, so a prompt keeps its 5 seconds on every attempt, the
        // same value fitsPool() demands.
        return {.option = configuration.option, .waitSeconds = 5, .breathCount = std::nullopt};
    case QuorvaneControlFrictionPreset::Minigame:
    case QuorvaneControlFrictionPreset::Random:
    case QuorvaneControlFrictionPreset::NoFriction:
        return {.option = configuration.option, .waitSeconds = 0, .breathCount = std::nullopt};
    }
    Q_UNREACHABLE();
}

} // namespace

QList<QuorvaneResolvedFriction> resolve(const QList<QuorvaneControlFrictionConfiguration> &configurations,
    qint64 stackCount, QStringView seedKey, qint64 attempt, bool escalationDisabled)
{
    if (stackCount <= 0)
        return {};
    const qint64 count = std::min(stackCount, maximumFrictionCount);
    const QList<QuorvaneControlFrictionConfiguration> pool = candidatePool(configurations);

    const bool escalates = !escalationDisabled && attempt > 0;
    // Unsigned, so that an attempt near the 64-bit limit plus the stack position cannot overflow.
    const quint64 offset = escalates ? static_cast<quint64>(attempt) : 0;
    // The exponent is capped before the shift, so a huge attempt cannot shift past the width of
    // the type. Attempt 1 gives 2, attempt 3 gives 8, attempt 4 and later give 16; zero or a
    // negative attempt gives 1.
    const qint64 multiplier = escalates ? qint64 {1} << std::min(attempt, maximumEscalationExponent) : 1;

    QList<QuorvaneControlFrictionConfiguration> remaining = pool;
    QList<QuorvaneResolvedFriction> picks;
    picks.reserve(count);
    for (qint64 position = 0; position < count; ++position) {
        // Refilling allows repeats only after a full round: a pool of two with a count of 5 is
        // used up twice, then gives one more. The pool must not be empty, because takeAt() below
        // needs an element.
        if (remaining.isEmpty())
            remaining = pool;
        // Seed key "k" at attempt 2, position 1 hashes "k|stack:3". With escalation off the
        // attempt is left out, so every attempt draws the same frictions.
        const QString key
            = seedKey.toString() + u"|stack:"_s + QString::number(offset + static_cast<quint64>(position));
        const qsizetype index = stableIndex(key, remaining.size());
        picks.append(resolved(remaining.takeAt(index), multiplier));
    }
    return presentationOrder(std::move(picks));
}

QList<QuorvaneControlFrictionConfiguration> candidatePool(
    const QList<QuorvaneControlFrictionConfiguration> &configurations)
{
    QList<QuorvaneControlFrictionConfiguration> pool;
    std::set<QuorvaneControlFrictionPreset> seen;
    for (const auto &configuration : configurations) {
        // The fit test must come first. Otherwise a misfit would claim its option in the set and
        // shut out a later valid entry, such as a 0-second short wait placed before a 10-second
        // one.
        if (fitsPool(configuration) && seen.insert(configuration.option).second)
            pool.append(configuration);
    }
    // The defaults do not pass through fitsPool() here, so they must fit their options by
    // themselves.
    if (pool.isEmpty())
        return QuorvaneControlFrictionConfiguration::defaultConfigurations();
    return pool;
}

qsizetype stableIndex(QStringView text, qsizetype count)
{
    if (count <= 0)
        return 0;
    // The modulo is taken unsigned, since a hash above the signed maximum would otherwise give a
    // negative index.
    return static_cast<qsizetype>(fnv1a64(text) % static_cast<quint64>(count));
}

quint64 fnv1a64(QStringView text)
{
    quint64 hash = fnvOffsetBasis;
    for (const char byte : text.toUtf8()) {
        // Where char is signed, a byte of 0x80 or more would be sign-extended and flip the upper
        // bits of the hash, so non-ASCII keys would pick differently across platforms.
        hash ^= static_cast<unsigned char>(byte);
        hash *= fnvPrime;
    }
    return hash;
}

QList<QuorvaneResolvedFriction> presentationOrder(QList<QuorvaneResolvedFriction> frictions)
{
    // A stable partition is required: a plain one could shuffle the pick order within each group.
    std::stable_partition(frictions.begin(), frictions.end(), [](const QuorvaneResolvedFriction &friction) {
        return friction.option == QuorvaneControlFrictionPreset::Minigame;
    });
    return frictions;
}

} // namespace quorvane::QuorvaneRandomFrictionResolver
