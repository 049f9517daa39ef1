#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include <QByteArray>

#include <mutex>
#include <string>
#include <vector>

namespace quorvane {

/// Encodes the snapshot and the account's share of it as compact JSON, byte for byte as their JSON coding writes
/// them, while re-encoding only the day records that changed since the previous call: the day records are most of a
/// long history, and between two saves all but a few stay as they were.
///
/// Records are matched by position, so that appending and changing records in place reuse everything else; a record
/// removed or inserted before the end re-encodes the ones after it once. Safe to use from several threads.
class FocusRuntimeSnapshotEncoder {
public:
    /// The text the user defaults keep under the snapshot key; dates as seconds since the reference date.
    [[nodiscard]] QByteArray snapshotText(const FocusRuntimeSnapshot &snapshot);
    /// The text of the account's stored copy; dates as seconds since the reference date.
    [[nodiscard]] QByteArray accountDataText(const FocusRuntimeAccountData &data);

private:
    struct EncodedRecord {
        DayRecord record;
        std::string text;
    };

    /// `document` holds an empty "dayRecords" list; it comes back with the records in it.
    [[nodiscard]] QByteArray withDayRecords(const std::string &document, const QList<DayRecord> &records);

    std::mutex m_lock;
    std::vector<EncodedRecord> m_records;
};

} // namespace quorvane
