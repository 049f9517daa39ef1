/*
 * Builds the four upload states through named factories over one private constructor, so that a
 * message can be given only to the failed state and two states are equal when both kind and
 * message match.
 */
#include "account-xp-projection-sync-state.h"

namespace quorvane {

AccountXPProjectionSyncState::AccountXPProjectionSyncState(Kind kind, QString message)
    : m_kind(kind)
    , m_message(std::move(message))
{
}

AccountXPProjectionSyncState AccountXPProjectionSyncState::failed(QString message)
{
    return {Kind::Failed, std::move(message)};
}

AccountXPProjectionSyncState AccountXPProjectionSyncState::idle()
{
    return {Kind::Idle, {}};
}

AccountXPProjectionSyncState AccountXPProjectionSyncState::syncing()
{
    return {Kind::Syncing, {}};
}

AccountXPProjectionSyncState AccountXPProjectionSyncState::synced()
{
    return {Kind::Synced, {}};
}

} // namespace quorvane
