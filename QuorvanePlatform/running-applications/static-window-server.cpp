/*
 * Holds a window server's answers as plain fields: the setters store a value and the matching
 * getters hand back a copy of it, so a caller can go on using the result after the lock is gone.
 * One mutex guards all the fields, which lets one thread set answers while another reads them.
 * Requests to activate or hide a process are also recorded, in the order they came.
 */
#include "static-window-server.h"

#include <algorithm>

namespace quorvane {

void StaticWindowServer::setFrontmostProcessIdentifier(std::optional<qint32> processIdentifier)
{
    const std::lock_guard lock(m_mutex);
    m_frontmost = processIdentifier;
}

void StaticWindowServer::setOnScreenWindows(std::optional<QList<WindowListEntry>> windows)
{
    const std::lock_guard lock(m_mutex);
    m_windows = std::move(windows);
}

void StaticWindowServer::setClientWindowOwners(QList<qint32> processIdentifiers)
{
    // Sorting comes first because std::unique drops only neighbouring repeats: {7, 3, 7} becomes
    // {3, 7, 7} and then {3, 7}. The parameter is this call's own copy, so this needs no lock.
    std::sort(processIdentifiers.begin(), processIdentifiers.end());
    processIdentifiers.erase(
        std::unique(processIdentifiers.begin(), processIdentifiers.end()), processIdentifiers.end());
    const std::lock_guard lock(m_mutex);
    m_clientWindowOwners = std::move(processIdentifiers);
}

QList<qint32> StaticWindowServer::clientWindowOwners() const
{
    const std::lock_guard lock(m_mutex);
    return m_clientWindowOwners;
}

std::optional<qint32> StaticWindowServer::frontmostProcessIdentifier() const
{
    const std::lock_guard lock(m_mutex);
    return m_frontmost;
}

std::optional<QList<WindowListEntry>> StaticWindowServer::onScreenWindows() const
{
    const std::lock_guard lock(m_mutex);
    return m_windows;
}

void StaticWindowServer::activateApplication(qint32 processIdentifier)
{
    const std::lock_guard lock(m_mutex);
    // The id is taken without looking for a window it owns, and a repeated request is recorded
    // again.
    m_frontmost = processIdentifier;
    m_activated.append(processIdentifier);
}

void StaticWindowServer::hideApplication(qint32 processIdentifier)
{
    const std::lock_guard lock(m_mutex);
    m_hidden.append(processIdentifier);
}

QList<qint32> StaticWindowServer::activatedProcesses() const
{
    const std::lock_guard lock(m_mutex);
    return m_activated;
}

QList<qint32> StaticWindowServer::hiddenProcesses() const
{
    const std::lock_guard lock(m_mutex);
    return m_hidden;
}

void StaticWindowServer::setSeesEveryWindow(bool seesEveryWindow)
{
    const std::lock_guard lock(m_mutex);
    m_seesEveryWindow = seesEveryWindow;
}

bool StaticWindowServer::seesEveryWindow() const
{
    const std::lock_guard lock(m_mutex);
    return m_seesEveryWindow;
}

} // namespace quorvane
