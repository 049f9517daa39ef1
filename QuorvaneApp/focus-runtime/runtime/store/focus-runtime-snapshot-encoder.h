#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include <QByteArray>

#include <mutex>
#include <string>
#include <vector>

namespace quorvane {

/// Encodes the snapshot and the account's share of it as the JSON their coding writes, byte for byte but for runs of
/// white space before the day record list and at the end, which keep the text's length through most changes so that
/// the defaults rewrite only the part that changed. Only the day records that changed since the previous call are
/// re-encoded: the day records are most of a long history, and between two saves all but a few stay as they were.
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

    /// The lengths a text was given last time, slack included: up to its day record list, and in all.
    struct TextLengths {
        qsizetype head = 0;
        qsizetype total = 0;
    };

    /// `document` holds an empty "dayRecords" list; it comes back with the records in it and the slack, keeping
    /// `lengths` where the content fits them, and `lengths` are updated. Called with nothing locked.
    [[nodiscard]] QByteArray withDayRecords(
        const std::string &document, const QList<DayRecord> &records, TextLengths &lengths);

    std::mutex m_lock;
    std::vector<EncodedRecord> m_records;
    TextLengths m_snapshotLengths;
    TextLengths m_accountDataLengths;
};

} // namespace quorvane
