#pragma once

#include "browser-monitoring/browsers/browser-instrument-surface.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace quorvane {

/// Whether the browsers are monitored, which of them blocking includes, and what the last look at each browser
/// found. Confined to the main thread.
class FocusRuntimeBrowsers final : public QObject {
    Q_OBJECT

public:
    explicit FocusRuntimeBrowsers(QObject *parent = nullptr);

    [[nodiscard]] bool isMonitoringEnabled() const { return m_isMonitoringEnabled; }
    /// Bundle identifiers of supported browsers.
    [[nodiscard]] const QSet<QString> &includedBrowserIds() const { return m_includedBrowserIds; }
    /// One surface per supported browser, each marked as included in blocking or not.
    [[nodiscard]] const QList<BrowserInstrumentSurface> &surfaces() const { return m_surfaces; }

    void setMonitoringEnabled(bool isEnabled);
    /// Also marks each surface as included or not.
    void setIncludedBrowserIds(QSet<QString> browserIds);
    void setSurfaces(QList<BrowserInstrumentSurface> surfaces);

    /// The stored identifiers that name a supported browser, without repeats.
    [[nodiscard]] static QSet<QString> supportedIncludedBrowserIds(const QList<QString> &stored);

Q_SIGNALS:
    void isMonitoringEnabledChanged();
    void includedBrowserIdsChanged();
    void browserSurfacesChanged();
    /// Follows every change that the saved snapshot holds.
    void persistedStateChanged();

private:
    bool m_isMonitoringEnabled = true;
    QSet<QString> m_includedBrowserIds;
    QList<BrowserInstrumentSurface> m_surfaces;
};

} // namespace quorvane
