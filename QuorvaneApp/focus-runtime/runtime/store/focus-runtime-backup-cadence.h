#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "foundation/date.h"

#include <cstdint>
#include <optional>

namespace quorvane {

/// What a save changed of what the backup files hold.
enum class FocusRuntimeBackupChange {
    /// Nothing a backup holds: the running session or the pending requests at most.
    None,
    /// Only the seconds counted into the records of the latest day.
    Usage,
    /// Anything else: controls, settings, the owner, scores, streak, events, a finished or an earlier day.
    Lasting,
};

/// Compares the copy a backup was last handed with the next one. Records of days before the latest are compared one
/// by one: they share their storage with the previous copy unless they changed, so this stays cheap at a long
/// history.
[[nodiscard]] FocusRuntimeBackupChange backupChangeBetween(
    const FocusRuntimeSnapshot &previous, const FocusRuntimeSnapshot &next);

/// When one backup file follows the saved data. Each backup rewrites the whole file, which grows with the history and
/// may sit in a synced folder: a lasting change is written at once, while the seconds of usage wait after the file's
/// last write for a time that grows with the file, so that the bytes written for usage stay within a budget per hour
/// whatever the history's length. A waiting change is written with the first save after its time, or at once when the
/// caller flushes (quitting, signing out, switching accounts). Pure rules on the times given; the caller serialises
/// its calls.
class FocusRuntimeBackupCadence {
public:
    /// The shortest wait of usage changes, for a small file.
    static constexpr TimeInterval shortestUsageSpacing = 5 * 60;
    /// Bytes of a file that usage changes may have written per hour, in the compact measure the caller gives.
    static constexpr std::int64_t usageBytesPerHour = 2 * 1024 * 1024;

    /// How long usage changes wait after a write of a file of `bytes`.
    [[nodiscard]] static TimeInterval usageSpacing(std::int64_t bytes);

    /// A save brought `change` at `now`: true when the file is to be written now; otherwise a usage change waits,
    /// or nothing changed. A waiting change whose time has come is written with this save, whatever it brought.
    [[nodiscard]] bool shouldWriteOnSave(FocusRuntimeBackupChange change, Date now);
    /// Takes the waiting change for a write now (quitting, signing out, switching accounts); false when none waits.
    [[nodiscard]] bool takeWaiting();
    [[nodiscard]] bool isWaiting() const { return m_isWaiting; }
    /// When the waiting change falls due; none when nothing waits.
    [[nodiscard]] std::optional<Date> waitingDue() const;

    /// The file was handed to be written at `at`, with content measuring `bytes`.
    void noteWritten(Date at, std::int64_t bytes);

private:
    std::optional<Date> m_lastWrite;
    std::int64_t m_bytes = 0;
    bool m_isWaiting = false;
};

} // namespace quorvane
