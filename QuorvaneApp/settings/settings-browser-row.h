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
public:
    QString browserId;
    QString title;
    bool isOn = false;
    bool isEnabled = false;
    bool needsAccess = false;
    bool showsDivider = false;

    /// One row per surface of a browser that can run here, in the surfaces' order, a line under every row but the
    /// last. `browserName` names the browsers, by their short names without it.
    [[nodiscard]] static QList<SettingsBrowserRow> make(const QList<BrowserInstrumentSurface> &surfaces,
        const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isRequestingPermission,
        const std::function<QString(SupportedBrowser)> &browserName = {});
    friend bool operator==(const SettingsBrowserRow &, const SettingsBrowserRow &) = default;
};

} // namespace quorvane
