#pragma once

#include "focus-runtime/runtime/store/focus-runtime-persistence-state.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include <optional>

namespace quorvane {

/// What reading the stored runtime snapshot found: a snapshot and where it came from, stored data that failed to
/// decode (and was left as it is), or nothing at all.
class FocusRuntimeStoreLoadOutcome {
public:
    enum class Case { Loaded, Corrupt, Absent };

    [[nodiscard]] static FocusRuntimeStoreLoadOutcome loaded(
        FocusRuntimeSnapshot snapshot, FocusRuntimeSnapshotSource source);
    [[nodiscard]] static FocusRuntimeStoreLoadOutcome corrupt(FocusRuntimeSnapshotSource source);
    [[nodiscard]] static FocusRuntimeStoreLoadOutcome absent();

    [[nodiscard]] Case outcomeCase() const { return m_case; }
    /// Present exactly when loaded.
    [[nodiscard]] const std::optional<FocusRuntimeSnapshot> &snapshot() const { return m_snapshot; }
    /// Present unless absent.
    [[nodiscard]] std::optional<FocusRuntimeSnapshotSource> source() const { return m_source; }

    friend bool operator==(const FocusRuntimeStoreLoadOutcome &, const FocusRuntimeStoreLoadOutcome &) = default;

private:
    FocusRuntimeStoreLoadOutcome(Case outcomeCase, std::optional<FocusRuntimeSnapshot> snapshot,
        std::optional<FocusRuntimeSnapshotSource> source);

    Case m_case;
    std::optional<FocusRuntimeSnapshot> m_snapshot;
    std::optional<FocusRuntimeSnapshotSource> m_source;
};

} // namespace quorvane
