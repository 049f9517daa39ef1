#pragma once

#include "browser-monitoring/browsers/browser-instrument-surface.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

/// One browser's switch on the settings page's "Browsers" card.
struct SettingsBrowserRow {
    Q_GADGET
    QML_VALUE_TYPE(settingsBrowserRow)
    /// The browser's bundle identifier: what the page's browser actions take.
    Q_PROPERTY(QString browserId MEMBER browserId CONSTANT FINAL)
    /// "Chrome", "Edge"…
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(bool isOn MEMBER isOn CONSTANT FINAL)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled CONSTANT FINAL)
    /// Turning the switch on asks for automation access instead of including the browser.
    Q_PROPERTY(bool needsAccess MEMBER needsAccess CONSTANT FINAL)
    Q_PROPERTY(bool showsDivider MEMBER showsDivider CONSTANT FINAL)
    /// Why the browser is not monitored, under its title; empty when nothing stands in the way.
    Q_PROPERTY(QString detail MEMBER detail CONSTANT FINAL)
    Q_PROPERTY(bool showsDetail READ showsDetail CONSTANT FINAL)
    /// Turning the switch on restarts the open browser with access.
    Q_PROPERTY(bool restartsBrowser MEMBER restartsBrowser CONSTANT FINAL)
public:
    QString browserId;
    QString title;
    bool isOn = false;
    bool isEnabled = false;
    bool needsAccess = false;
    bool showsDivider = false;
    QString detail;
    bool restartsBrowser = false;

    [[nodiscard]] bool showsDetail() const { return !detail.isEmpty(); }

    /// One row per surface of a browser that can run here, in the surfaces' order, a line under every row but the
    /// last. `browserName` names the browsers, by their short names without it. `isRestartable` tells whether an
    /// instance of the user's desktop runs, which a restart with access could bring back as it was.
    [[nodiscard]] static QList<SettingsBrowserRow> make(const QList<BrowserInstrumentSurface> &surfaces,
        const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isRequestingPermission,
        const std::function<QString(SupportedBrowser)> &browserName = {},
        const std::function<bool(SupportedBrowser)> &isRestartable = {});
    friend bool operator==(const SettingsBrowserRow &, const SettingsBrowserRow &) = default;
};

} // namespace quorvane
