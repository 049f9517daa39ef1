#pragma once

#include "account/quorvane-account-session-snapshot.h"

#include <qcoro/qcorotask.h>

namespace quorvane {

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
};

} // namespace quorvane
