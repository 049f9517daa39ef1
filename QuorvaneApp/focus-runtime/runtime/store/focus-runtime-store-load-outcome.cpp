/*
 * Each named factory fixes which optionals are filled for its case, and all go through the one
 * private constructor.
 */
#include "focus-runtime-store-load-outcome.h"

namespace quorvane {

// Does not check the case against the optionals; the factories alone keep them consistent.
FocusRuntimeStoreLoadOutcome::FocusRuntimeStoreLoadOutcome(
    Case outcomeCase, std::optional<FocusRuntimeSnapshot> snapshot, std::optional<FocusRuntimeSnapshotSource> source)
    : m_case(outcomeCase)
    , m_snapshot(std::move(snapshot))
    , m_source(source)
{
}

FocusRuntimeStoreLoadOutcome FocusRuntimeStoreLoadOutcome::loaded(
    FocusRuntimeSnapshot snapshot, FocusRuntimeSnapshotSource source)
{
    return FocusRuntimeStoreLoadOutcome(Case::Loaded, std::move(snapshot), source);
}

// Also used when a legacy snapshot decodes but cannot be written under the current key.
FocusRuntimeStoreLoadOutcome FocusRuntimeStoreLoadOutcome::corrupt(FocusRuntimeSnapshotSource source)
{
    return FocusRuntimeStoreLoadOutcome(Case::Corrupt, std::nullopt, source);
}

FocusRuntimeStoreLoadOutcome FocusRuntimeStoreLoadOutcome::absent()
{
    return FocusRuntimeStoreLoadOutcome(Case::Absent, std::nullopt, std::nullopt);
}

} // namespace quorvane
