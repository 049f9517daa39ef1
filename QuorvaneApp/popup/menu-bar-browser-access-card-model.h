#pragma once

#include "browser-monitoring/browsers/supported-browser.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

class FocusRuntime;

/// The card at the top of the popup while an included browser is open without access: it names the browser, says
/// that its sites are not blocked, and offers the one-step restart with access that brings the browser back with
/// its profile and tabs.
class MenuBarBrowserAccessCardModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup's view model")
    Q_PROPERTY(bool isShown READ isShown NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool isActionEnabled READ isActionEnabled NOTIFY cardChanged FINAL)
    /// Whether the card offers its action: only for an instance of the user's desktop, which a restart brings back.
    Q_PROPERTY(bool showsAction READ showsAction NOTIFY cardChanged FINAL)
public:
    /// `runtime` may be null: the card then never shows.
    explicit MenuBarBrowserAccessCardModel(FocusRuntime *runtime, QObject *parent = nullptr);

    /// The browser the card is about: the first included one open without access.
    [[nodiscard]] std::optional<SupportedBrowser> browser() const;
    [[nodiscard]] bool isShown() const { return browser().has_value() || isRestarting(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] QString actionTitle() const;
    [[nodiscard]] bool isActionEnabled() const;
    [[nodiscard]] bool showsAction() const;

    /// The text of the card's action for a browser ("Restart Chromium with access").
    [[nodiscard]] static QString restartTitle(const QString &browserName);

    /// Restarts the card's browser with access; nothing while a restart or another access request runs.
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void cardChanged();

private:
    [[nodiscard]] bool isRestarting() const;
    [[nodiscard]] QString browserName() const;

    QPointer<FocusRuntime> m_runtime;
    /// The browser being restarted from here, so that the card stays while it restarts.
    std::optional<SupportedBrowser> m_restarting;
};

} // namespace quorvane
