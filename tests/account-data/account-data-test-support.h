/*
 * Gives tests a throwaway defaults suite and short builders for day records, streak days, streak
 * tracking, daily scores and journey events. Each builder fills a record from its arguments and
 * keeps no state, so calls can come in any order. Fields that a builder takes no argument for are
 * fixed, derived from another argument or left at their defaults.
 */
#pragma once

#include "../focus-runtime/focus-runtime-test-support.h"

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "defaults/user-defaults.h"

#include <QTemporaryDir>

namespace quorvane::testing_support {

/// A defaults suite of its own in a temporary folder, removed with the object.
class TemporaryDefaults {
public:
    TemporaryDefaults()
        : m_defaults(QStringLiteral("account-data-tests"), m_directory.path())
    {
    }

    [[nodiscard]] UserDefaults &defaults() { return m_defaults; }

private:
    // Must stay declared before m_defaults: members are built in this order and destroyed in
    // reverse, so the folder exists before its path is used and outlives the suite.
    QTemporaryDir m_directory;
    UserDefaults m_defaults;
};

inline DayRecord dayRecord(const QUuid &controlID, const QString &dayKey, qint64 trackedSeconds,
    QMap<QString, qint64> sites = {}, QMap<qint64, qint64> hours = {})
{
    return DayRecord {.controlID = controlID,
        .dayKey = dayKey,
        .trackedSeconds = trackedSeconds,
        .siteTrackedSeconds = std::move(sites),
        .hourlyTrackedSeconds = std::move(hours)};
}

inline QuorvaneRuntimeDayRecord streakDay(const QString &dayKey, qint64 grantedMinutes = 0, qint64 overLimitUnlocks = 0,
    std::optional<QuorvaneRuntimeDayMissReason> missed = std::nullopt)
{
    return QuorvaneRuntimeDayRecord {.dayKey = dayKey,
        .grantedSessionMinutes = grantedMinutes,
        .overLimitUnlockCount = overLimitUnlocks,
        .missedReason = missed,
        .neutralReason = std::nullopt};
}

inline FocusStreakTracking tracking(qint64 version, std::optional<QString> lastFinalized = std::nullopt)
{
    FocusStreakTracking made {.version = version, .baseline = {}};
    made.baseline.lastFinalizedDayKey = std::move(lastFinalized);
    return made;
}

/// A record of the score of `dayKey` under `version`; `label` lands in the time zone so that records of one key can
/// be told apart.
inline QuorvaneDailyScoreRecord scoreRecord(
    QuorvaneDailyScoreFormulaVersion version, const QString &dayKey, Date sourceUpdatedAt, const QString &label = {})
{
    QuorvaneDailyScoreRecord record;
    record.dayKey = dayKey;
    record.timeZoneIdentifier = label;
    // The week key simply repeats the day key, so records of two days never share a week here.
    record.weekKey = dayKey;
    record.input.formulaVersion = version;
    record.sourceUpdatedAt = sourceUpdatedAt;
    record.finalizedAt = sourceUpdatedAt;
    return record;
}

inline QuorvaneJourneyEvent journeyEvent(const QUuid &id, const QUuid &journeyID, QuorvaneJourneyStage stage, Date at)
{
    // The control takes the journey's ID and the path is fixed, so a test about either must set
    // them on the result.
    return QuorvaneJourneyEvent {.id = id,
        .journeyID = journeyID,
        .controlID = journeyID,
        .path = QuorvaneJourneyPath::Friction,
        .stage = stage,
        .occurredAt = at};
}

} // namespace quorvane::testing_support
