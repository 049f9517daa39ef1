/*
 * Keeps the browser choices and the last known surfaces behind setters that return early when
 * nothing differs, so a signal stands for a real change. Values are stored before the signal goes
 * out, which lets a listener read the new state back. Surfaces do not count as saved state:
 * setSurfaces leaves persistedStateChanged alone.
 */
#include "focus-runtime-browsers.h"

#include "foundation/main-thread.h"

namespace quorvane {

FocusRuntimeBrowsers::FocusRuntimeBrowsers(QObject *parent)
    : QObject(parent)
{
}

void FocusRuntimeBrowsers::setMonitoringEnabled(bool isEnabled)
{
    assertMainThread();
    if (isEnabled == m_isMonitoringEnabled)
        return;
    m_isMonitoringEnabled = isEnabled;
    Q_EMIT isMonitoringEnabledChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeBrowsers::setIncludedBrowserIds(QSet<QString> browserIds)
{
    assertMainThread();
    if (browserIds == m_includedBrowserIds)
        return;
    m_includedBrowserIds = std::move(browserIds);
    Q_EMIT includedBrowserIdsChanged();
    Q_EMIT persistedStateChanged();
    // Edits a copy, because setSurfaces compares with m_surfaces and would see no difference after
    // an edit in place. Listeners to the two signals above still find the old marks.
    QList<BrowserInstrumentSurface> surfaces = m_surfaces;
    for (BrowserInstrumentSurface &surface : surfaces)
        surface.isIncludedInBlocking = m_includedBrowserIds.contains(bundleIdentifier(surface.browser));
    setSurfaces(std::move(surfaces));
}

void FocusRuntimeBrowsers::setSurfaces(QList<BrowserInstrumentSurface> surfaces)
{
    assertMainThread();
    if (surfaces == m_surfaces)
        return;
    m_surfaces = std::move(surfaces);
    Q_EMIT browserSurfacesChanged();
}

QSet<QString> FocusRuntimeBrowsers::supportedIncludedBrowserIds(const QList<QString> &stored)
{
    QSet<QString> supported;
    for (const QString &identifier : stored) {
        if (supportedBrowserFromBundleIdentifier(identifier))
            supported.insert(identifier);
    }
    return supported;
}

} // namespace quorvane
