#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

class FocusRuntime;
class QuorvaneTelemetry;
class UserDefaults;

/// The line under the finish page's cards: why "Continue" cannot be pressed yet, or that the login item failed.
struct MacOnboardingFinishMessage {
    /// Empty when nothing holds the user back.
    QString text;
    bool isError = false;

    /// A failed login-item change comes first; then a missing browser; then the login item switched off.
    [[nodiscard]] static MacOnboardingFinishMessage make(
        bool browserIsReady, bool launchesAtLogin, const std::optional<QString> &loginItemError);
    friend bool operator==(const MacOnboardingFinishMessage &, const MacOnboardingFinishMessage &) = default;
};

/// The finish page: the login item and analytics sharing switches of its cards, and "Continue", which needs a
/// ready browser and the login item on. A failed login-item change is shown here, with the service's reason,
/// instead of leaving "Continue" dead without a word. Main thread only.
class MacOnboardingFinishModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
    Q_PROPERTY(bool launchesAtLogin READ launchesAtLogin NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool sharesAnalytics READ sharesAnalytics NOTIFY sharesAnalyticsChanged FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString messageText READ messageText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isMessageError READ isMessageError NOTIFY stateChanged FINAL)
    /// The analytics card's title, the same as the settings page's.
    Q_PROPERTY(QString analyticsTitle READ analyticsTitle CONSTANT FINAL)
public:
    /// `standardDefaults` holds the analytics choice; `telemetry` is the hub the choice switches on or off.
    MacOnboardingFinishModel(FocusRuntime &model, UserDefaults &standardDefaults, QuorvaneTelemetry &telemetry,
        std::function<void()> onBack, std::function<void()> onComplete, QObject *parent = nullptr);

    [[nodiscard]] bool launchesAtLogin() const;
    [[nodiscard]] bool sharesAnalytics() const { return m_sharesAnalytics; }
    [[nodiscard]] bool browserIsReady() const;
    [[nodiscard]] bool canContinue() const { return browserIsReady() && launchesAtLogin(); }
    [[nodiscard]] QString messageText() const { return message().text; }
    [[nodiscard]] bool isMessageError() const { return message().isError; }
    [[nodiscard]] QString analyticsTitle() const;

    /// Registers or removes the login item; the switch then shows what the login item service reports.
    Q_INVOKABLE void setLaunchesAtLogin(bool isEnabled);
    /// Stores the choice and switches the telemetry client on or off.
    Q_INVOKABLE void setSharesAnalytics(bool isEnabled);
    /// The page came on screen: the stored choice may have changed meanwhile.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void back();
    /// "Continue"; nothing while it is not allowed.
    Q_INVOKABLE void complete();

Q_SIGNALS:
    void stateChanged();
    void sharesAnalyticsChanged();

private:
    [[nodiscard]] MacOnboardingFinishMessage message() const;
    void setLoginItemError(std::optional<QString> error);
    void setSharesAnalyticsValue(bool sharesAnalytics);

    QPointer<FocusRuntime> m_model;
    UserDefaults &m_defaults;
    QuorvaneTelemetry &m_telemetry;
    std::function<void()> m_onBack;
    std::function<void()> m_onComplete;
    bool m_sharesAnalytics;
    std::optional<QString> m_loginItemError;
};

} // namespace quorvane
