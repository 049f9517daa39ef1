#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>

namespace quorvane {

/// What the snapshot backup held when the store took its data from it, as after a damaged store was set aside: no
/// later backup may hold less of the user's data (controls, day records, daily scores) until the user removes some of
/// it. Evidence already scored goes from a snapshot as it always does, and is not counted. Used from the main thread
/// and the backup queue.
class FocusRuntimeBackupFloor {
public:
    /// From now on a backup must hold everything `adopted` holds.
    void raiseTo(const FocusRuntimeSnapshot &adopted);
    /// The user's own change of the controls: a control they removed may go from the backup.
    void acceptControls(const QList<Control> &controls);
    /// The user removed their data, as when they delete their account: any backup may be written.
    void lift();
    /// What `snapshot` lacks of what the backup must hold, for the log; none when it may be written.
    [[nodiscard]] std::optional<QString> shortfall(const FocusRuntimeSnapshot &snapshot) const;

private:
    struct Extent {
        QSet<QUuid> controlIDs;
        qsizetype dayRecords = 0;
        qsizetype dailyScoreRecords = 0;
    };

    mutable std::mutex m_lock;
    std::optional<Extent> m_floor;
};

} // namespace quorvane
