#pragma once

#include "web-api/session/quorvane-account-session-snapshot.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

class UserDefaults;

/// The one stored account session. Implementations serialise their own access, so any number of operations may run
/// at once. An operation always runs to its end: a store write is never left half done by a cancelled caller.
class QuorvaneAccountSessionStore {
public:
    virtual ~QuorvaneAccountSessionStore() = default;

    /// The stored snapshot; the empty snapshot when nothing is stored.
    [[nodiscard]] virtual QCoro::Task<QuorvaneAccountSessionSnapshot> load() = 0;
    [[nodiscard]] virtual QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) = 0;
    /// Stores `replacement` only while the stored snapshot equals `expected`; true when it stored. This default is
    /// a load and a save, not atomic: a store that can do better overrides it.
    [[nodiscard]] virtual QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected);
    /// Afterwards `load` gives the empty snapshot.
    [[nodiscard]] virtual QCoro::Task<> clear() = 0;

    /// Decides at launch whether the stored session belongs to this installation of the app, from the version and
    /// fingerprint markers kept in `defaults` (which must outlive the operation), and gives the snapshot its
    /// installation id. True when a session left by an earlier installation was cleared. The markers outlive the
    /// session; they are written only after the store has been brought in line, so a failed load or save leaves
    /// them for the next launch to try again. An update the updater announced under `expectedUpdateVersionKey`
    /// keeps the session although the fingerprint changed. Defaults that started afresh after their damaged file
    /// was set aside (they hold `UserDefaults::recoveredFromDamagedFileKey`) lost the markers, not the
    /// installation: the markers are written anew, the session stays, and the note is removed.
    [[nodiscard]] virtual QCoro::Task<bool> reconcileInstallation(std::reference_wrapper<UserDefaults> defaults,
        QString versionKey, QString fingerprintKey, std::optional<QString> expectedUpdateVersionKey, QString version,
        QString fingerprint);
};

} // namespace quorvane
