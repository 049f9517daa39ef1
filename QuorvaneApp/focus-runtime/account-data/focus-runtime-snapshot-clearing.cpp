/*
 * Lays an empty account record over the snapshot, then drops its owner.
 */
#include "focus-runtime-snapshot-clearing.h"

namespace quorvane {

FocusRuntimeSnapshot clearedOfAccountData(const FocusRuntimeSnapshot &snapshot)
{
    FocusRuntimeSnapshot cleared = FocusRuntimeAccountData::empty().snapshot(snapshot);
    cleared.ownerUserID.reset();
    return cleared;
}

} // namespace quorvane
