#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace quorvane {

/// The arguments held in the bytes of /proc/<pid>/cmdline: each ends in a NUL, two NULs in a row give an empty
/// argument. None for no bytes (a kernel thread or a process that has exited), for bytes that do not end in a NUL
/// and for an argument that is not UTF-8.
///
/// Chromium-based browsers overwrite the command line of every process they start with one title string, the
/// program's path and the arguments joined by spaces; such a title (one absolute path followed by " --" options) is
/// split back at its spaces so that options like "--type=" stay visible.
[[nodiscard]] std::optional<QStringList> parseProcessArguments(const QByteArray &bytes);

struct ProcessStatus {
    /// The kernel's one-letter state ("R", "S", "Z"…).
    char state = '?';
    /// The process that started it, 0 for the first one.
    qint32 parentProcessIdentifier = 0;
    /// Clock ticks after boot at which the process started.
    quint64 startTime = 0;
};

/// The state, parent and start time in the bytes of /proc/<pid>/stat, whose second field, the name in parentheses, may
/// hold spaces and parentheses itself.
[[nodiscard]] std::optional<ProcessStatus> parseProcessStatus(const QByteArray &bytes);

/// The real user id on the "Uid:" line of /proc/<pid>/status; none when the line is missing or unreadable.
[[nodiscard]] std::optional<quint32> parseProcessRealUserID(const QByteArray &bytes);

/// Whether the arguments mark a subprocess of a Chromium-based browser: one of them begins with "--type=".
[[nodiscard]] bool isBrowserSubprocess(const QStringList &arguments);

/// The process ids in the bytes of /proc/<pid>/task/<tid>/children, separated by spaces; unreadable entries skipped.
[[nodiscard]] QList<qint32> parseChildProcessIdentifiers(const QByteArray &bytes);

/// Whether the bytes of /proc/<pid>/environ name a display ("DISPLAY" or "WAYLAND_DISPLAY" set and not empty).
[[nodiscard]] bool environmentNamesDisplay(const QByteArray &bytes);

} // namespace quorvane
