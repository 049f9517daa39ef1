#pragma once

#include "onboarding/mac-onboarding-browser-rows-model.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

class Clock;
class FocusRuntime;

/// The browser access page: a switch per supported browser, the refresh button, the runtime's last error and the
/// way on, open once some browser is installed, authorised and included. Every switch shows what the runtime
/// publishes; flipping one asks the runtime and changes nothing here. Main thread only.
class MacOnboardingBrowserAccessModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
    Q_PROPERTY(quorvane::MacOnboardingBrowserRowsModel *rows READ rows CONSTANT FINAL)
    /// Empty while there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    /// "Restart Chromium with access" while the browser runs without access and may be restarted; else empty.
    Q_PROPERTY(QString restartTitle READ restartTitle NOTIFY restartTitleChanged FINAL)
    Q_PROPERTY(bool isRefreshEnabled READ isRefreshEnabled NOTIFY isRefreshEnabledChanged FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY canContinueChanged FINAL)
    /// The privacy statement under the page's title: its two lines, and the whole sentence.
    Q_PROPERTY(QString privacyLead READ privacyLead CONSTANT FINAL)
    Q_PROPERTY(QString privacyEmphasis READ privacyEmphasis CONSTANT FINAL)
    Q_PROPERTY(QString privacyDetail READ privacyDetail CONSTANT FINAL)
    /// What granting access changes on this computer, so that someone on a shared machine can decide.
    Q_PROPERTY(QString accessNotice READ accessNotice CONSTANT FINAL)
    /// The notice gives its place to the restart offer, which the user met only after reading it.
    Q_PROPERTY(bool showsAccessNotice READ showsAccessNotice NOTIFY restartTitleChanged FINAL)
public:
    /// `clock` dates the exclusions that hardened controls may refuse.
    MacOnboardingBrowserAccessModel(FocusRuntime &model, const Clock &clock, std::function<void()> onBack,
        std::function<void()> onContinue, QObject *parent = nullptr);

    [[nodiscard]] MacOnboardingBrowserRowsModel *rows() const { return m_rows; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QString restartTitle() const;
    [[nodiscard]] static QString accessNotice();
    [[nodiscard]] bool showsAccessNotice() const { return restartTitle().isEmpty(); }
    [[nodiscard]] bool isRefreshEnabled() const;
    [[nodiscard]] bool canContinue() const;
    [[nodiscard]] QString privacyLead() const;
    [[nodiscard]] QString privacyEmphasis() const;
    [[nodiscard]] QString privacyDetail() const;

    /// The switch of row `row` was flipped to `turnOn`.
    Q_INVOKABLE void setBrowserOn(int row, bool turnOn);
    /// The user agreed to restart the browser that runs without access.
    Q_INVOKABLE void restartBrowser();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void back();
    /// "Continue"; nothing while no browser is ready.
    Q_INVOKABLE void proceed();

Q_SIGNALS:
    void errorTextChanged();
    void restartTitleChanged();
    void isRefreshEnabledChanged();
    void canContinueChanged();
    /// The browser the user agreed to restart is back, with or without access; the window comes back to the front
    /// over it.
    void browserRestarted();

private:
    void updateRows();
    void permissionRequestChanged();
    /// Restarts the browser with access, as the offer's button and a switch turned on over an open browser do.
    void startRestart(SupportedBrowser browser);

    QPointer<FocusRuntime> m_model;
    const Clock &m_clock;
    std::function<void()> m_onBack;
    std::function<void()> m_onContinue;
    MacOnboardingBrowserRowsModel *m_rows;
    /// The browser being restarted at the user's word, until its permission request ends.
    std::optional<SupportedBrowser> m_restartingBrowser;
};

} // namespace quorvane
