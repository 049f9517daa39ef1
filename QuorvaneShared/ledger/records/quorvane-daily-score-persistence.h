#pragma once

#include "quorvane-daily-score-record.h"
#include "quorvane-score-json-value.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <string_view>

namespace quorvane {

/// Tolerant reading of stored record lists, and the merges by platform day that keep a current and a compatibility
/// list.
class QuorvaneDailyScorePersistence final {
public:
    QuorvaneDailyScorePersistence() = delete;

    /// A stored record list as far as it can be used. An entry that does not decode, or whose input the calculator
    /// refuses, is kept as its compact JSON text so that it can be written back unchanged.
    struct Loaded {
        /// In stored order, each with its stored result.
        QList<QuorvaneDailyScoreRecord> records;
        /// In stored order.
        QList<QByteArray> unreadable;

        /// Null gives nothing; a value that is not an array is one unreadable entry.
        [[nodiscard]] static Loaded fromJson(
            const QuorvaneScoreJSONValue &value, DateEncoding coding = DateEncoding::SecondsSinceReference);
        /// Throws `DecodingError` (malformed) only when the text is not JSON at all.
        [[nodiscard]] static Loaded fromJsonText(
            std::string_view text, DateEncoding coding = DateEncoding::SecondsSinceReference);

        friend bool operator==(const Loaded &, const Loaded &) = default;
    };

    /// `overriding` replaces every `base` record of its platform day; sorted stably by day key.
    [[nodiscard]] static QList<QuorvaneDailyScoreRecord> mergedRecords(
        const QList<QuorvaneDailyScoreRecord> &base, const QList<QuorvaneDailyScoreRecord> &overriding);
    /// `existing` unchanged, plus one generation-1 or -2 record for each platform day of `current` it lacks: a
    /// generation-1 or -2 record of `current` when there is one, else a generation-3 one rescored by the
    /// generation-2 rules. Sorted stably by day key.
    [[nodiscard]] static QList<QuorvaneDailyScoreRecord> compatibilityRecords(
        const QList<QuorvaneDailyScoreRecord> &existing, const QList<QuorvaneDailyScoreRecord> &current);
    /// A generation-1 or -2 record unchanged; a generation-3 one lowered to generation 2 without its early stops and
    /// rescored; nothing when the calculator refuses the lowered input.
    [[nodiscard]] static std::optional<QuorvaneDailyScoreRecord> compatibilityRecord(
        const QuorvaneDailyScoreRecord &record);
};

} // namespace quorvane
