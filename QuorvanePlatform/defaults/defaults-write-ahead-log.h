#pragma once

#include <QString>

#include <optional>

namespace quorvane::detail {

/// Looks through a database's write-ahead log for damage that SQLite would pass over in silence. SQLite takes a log
/// only up to its first frame whose checksum fails and drops everything after it, committed transactions included;
/// a log whose header fails is dropped whole. The database then reads as sound, only older. Damage is told from what
/// a crash leaves (a frame cut short at the end, frames of an earlier round of the log behind the current ones, the
/// one transaction being written) by what follows the first bad frame: later transactions of the same round of the
/// log, which only a damaged frame can separate from the frames before it. Damage to the last transaction alone looks
/// like a crash while it was written and is not reported. Returns why the log is damaged; none for a sound, missing
/// or empty log.
/// The caller keeps every writer out meanwhile, so no frame is being written while it is read.
[[nodiscard]] std::optional<QString> writeAheadLogDamage(const QString &logPath);

} // namespace quorvane::detail
