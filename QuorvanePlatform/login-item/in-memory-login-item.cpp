/*
 * Changes only the stored status; throwing does not clear the stored failure, so later changes
 * fail too.
 */
#include "in-memory-login-item.h"

namespace quorvane {

void InMemoryLoginItem::registerItem()
{
    if (m_failure)
        throw *m_failure;
    m_status = LoginItemStatus::Enabled;
}

void InMemoryLoginItem::unregisterItem()
{
    if (m_failure)
        throw *m_failure;
    m_status = LoginItemStatus::NotRegistered;
}

} // namespace quorvane
