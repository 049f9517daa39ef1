/*
 * Loads stored score records entry by entry and combines record lists by platform day. Loading
 * puts an entry either among the usable records or, as text, among the unreadable ones, so one bad
 * entry does not cost the rest. The two merges match days through platformDayKey() and end in the
 * same stable sort. The compatibility merge lets compatibilityRecord() lower and rescore
 * generation-3 records. Nothing is kept between calls, and the input lists are not changed.
 */
#include "quorvane-daily-score-persistence.h"

#include "foundation/json-coding.h"
#include "ledger/scoring/quorvane-daily-score-calculator.h"

#include <QSet>

#include <algorithm>

namespace quorvane {

namespace {

void sortByDay(QList<QuorvaneDailyScoreRecord> &records)
{
    // Stability matters because two platforms can share a day key: their records then stay in the
    // order in which the caller listed them.
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) { return a.dayKey < b.dayKey; });
}

QuorvaneDailyScoreFormulaVersion loweredToGenerationTwo(QuorvaneDailyScoreFormulaVersion version)
{
    return isMacOS(version) ? QuorvaneDailyScoreFormulaVersion::MacOSV2 : QuorvaneDailyScoreFormulaVersion::IosV2;
}

} // namespace

QuorvaneDailyScorePersistence::Loaded QuorvaneDailyScorePersistence::Loaded::fromJson(
    const QuorvaneScoreJSONValue &value, DateEncoding coding)
{
    Loaded loaded;
    if (value.kind() == QuorvaneScoreJSONValue::Kind::Null)
        return loaded;
    const auto *entries = value.elements();
    if (!entries) {
        loaded.unreadable.append(value.compactText());
        return loaded;
    }
    for (const QuorvaneScoreJSONValue &entry : *entries) {
        try {
            // The conversion belongs inside the try block: toJson() throws DecodingError for a
            // number no finite double can hold, and that should cost only this entry.
            auto record = QuorvaneDailyScoreRecord::fromJson(entry.toJson(), coding);
            // Only the verdict matters: a record keeps its stored result even where the calculator would differ.
            (void)QuorvaneDailyScoreCalculator::calculate(record.input);
            loaded.records.append(std::move(record));
        } catch (const DecodingError &) {
            // The text comes from the original entry, not from the converted Json, whose doubles
            // may have dropped digits.
            loaded.unreadable.append(entry.compactText());
        } catch (const QuorvaneDailyScoreCalculationError &) {
            loaded.unreadable.append(entry.compactText());
        }
    }
    return loaded;
}

QuorvaneDailyScorePersistence::Loaded QuorvaneDailyScorePersistence::Loaded::fromJsonText(
    std::string_view text, DateEncoding coding)
{
    return fromJson(QuorvaneScoreJSONValue::parse(text), coding);
}

QList<QuorvaneDailyScoreRecord> QuorvaneDailyScorePersistence::mergedRecords(
    const QList<QuorvaneDailyScoreRecord> &base, const QList<QuorvaneDailyScoreRecord> &overriding)
{
    // Only days of the overriding list are collected, so repeats within either list survive. Base
    // days A, B with overriding day B give A from base and B from overriding.
    QSet<QString> overridden;
    overridden.reserve(overriding.size());
    for (const auto &record : overriding)
        overridden.insert(record.platformDayKey());
    QList<QuorvaneDailyScoreRecord> merged;
    merged.reserve(base.size() + overriding.size());
    for (const auto &record : base) {
        if (!overridden.contains(record.platformDayKey()))
            merged.append(record);
    }
    merged.append(overriding);
    sortByDay(merged);
    return merged;
}

QList<QuorvaneDailyScoreRecord> QuorvaneDailyScorePersistence::compatibilityRecords(
    const QList<QuorvaneDailyScoreRecord> &existing, const QList<QuorvaneDailyScoreRecord> &current)
{
    QSet<QString> covered;
    covered.reserve(existing.size() + current.size());
    for (const auto &record : existing)
        covered.insert(record.platformDayKey());

    // The pointers refer to elements of `current`, which must stay unmodified until the loop below
    // ends. Two passes put older generations first: for one day listed as v3, v2, the v2 record is
    // tried first and wins.
    QList<const QuorvaneDailyScoreRecord *> candidates;
    candidates.reserve(current.size());
    for (const auto &record : current) {
        if (!record.isGenerationThree())
            candidates.append(&record);
    }
    for (const auto &record : current) {
        if (record.isGenerationThree())
            candidates.append(&record);
    }

    QList<QuorvaneDailyScoreRecord> result = existing;
    for (const QuorvaneDailyScoreRecord *candidate : std::as_const(candidates)) {
        const QString key = candidate->platformDayKey();
        if (covered.contains(key))
            continue;
        auto converted = compatibilityRecord(*candidate);
        // A refused candidate leaves its day open for a later candidate of the same day.
        if (!converted)
            continue;
        result.append(std::move(*converted));
        // Marking the day only after a successful append limits each missing platform day to one
        // added record.
        covered.insert(key);
    }
    sortByDay(result);
    return result;
}

std::optional<QuorvaneDailyScoreRecord> QuorvaneDailyScorePersistence::compatibilityRecord(
    const QuorvaneDailyScoreRecord &record)
{
    if (!record.isGenerationThree())
        return record;
    QuorvaneDailyScoreRecord lowered = record;
    // Both input changes must precede the calculation, since the new result has to match the
    // lowered input. The other fields keep the values copied from the original.
    lowered.input.formulaVersion = loweredToGenerationTwo(record.input.formulaVersion);
    lowered.input.stoppedEarlySessionSeconds = 0;
    try {
        lowered.result = QuorvaneDailyScoreCalculator::calculate(lowered.input);
    } catch (const QuorvaneDailyScoreCalculationError &) {
        return std::nullopt;
    }
    return lowered;
}

} // namespace quorvane
