/*
 * Looks up launch arguments in a map keyed by process id and asks the running applications only on
 * a miss. A failed read leaves the map as it was.
 */
#include "browser-process-eligibility-cache.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"

namespace quorvane {

BrowserProcessEligibilityCache::BrowserProcessEligibilityCache(const RunningApplications &applications)
    : m_applications(applications)
{
}

std::optional<QStringList> BrowserProcessEligibilityCache::launchArguments(const RunningApplication &application)
{
    const std::lock_guard lock(m_lock);
    const auto cached = m_entries.find(application.processIdentifier);
    // Suppose pid 4211 exits and a new process gets the same id: the launch times differ, so the
    // old arguments are passed over and read afresh.
    if (cached != m_entries.end() && cached->second.launchedAt == application.launchTime)
        return cached->second.arguments;

    auto arguments = m_applications.readLaunchArguments(application.processIdentifier);
    if (!arguments) {
        logWarning(lcBrowserMonitoring(), "browser arguments unavailable", {{"pid", application.processIdentifier}});
        return std::nullopt;
    }
    // Only live browser processes stay: every insertion first forgets the processes that have gone.
    std::erase_if(m_entries, [this](const auto &entry) {
        const auto current = m_applications.application(entry.first);
        return !current || current->launchTime != entry.second.launchedAt;
    });
    // Assignment through the index also replaces an entry for the same id, so a process id has at
    // most one entry.
    m_entries[application.processIdentifier] = Entry {application.launchTime, *arguments};
    logDebug(lcBrowserMonitoring(), "browser process classified", {{"pid", application.processIdentifier}});
    return arguments;
}

} // namespace quorvane
