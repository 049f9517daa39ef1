#pragma once

#include "settings/account-settings-section-model.h"
#include "settings/settings-beta-updates-model.h"
#include "settings/settings-browser-row.h"
#include "settings/settings-protection.h"

#include "web-api/hosts/quorvane-build-presentation.h"

#include "foundation/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace quorvane {

class FocusRuntime;
class MacAppQuitCoordinator;
class MacAppUpdating;
class PopupExternalInteractions;
class QuorvaneTelemetry;
class SettingsHardenedQuittingModel;
class UserDefaults;
class UserSessionModel;

/// What the settings page is built from. Every reference must outlive the page's view model.
struct MenuBarSettingsOwners {
    FocusRuntime &model;
    UserSessionModel &accountModel;
    MacAppQuitCoordinator &quitCoordinator;
    /// Holds the analytics choice.
    UserDefaults &standardDefaults;
    QuorvaneTelemetry &telemetry;
    const Clock &clock;
    /// None: the automatic-update switch shows on and does nothing, checks do nothing, no beta card.
    MacAppUpdating *updater = nullptr;
    PopupExternalInteractions *interaction = nullptr;
    /// Fetches the account picture; none shows the initials.
    QNetworkAccessManager *network = nullptr;
    QuorvaneBuildPresentation build {};
    /// What protects quitting at a moment; none when no control does. Absent: never protected.
    std::function<SettingsProtection(Date)> protectionAt {};
    /// The folder that holds the backup; absent: the cloud documents container.
    std::function<std::optional<QString>()> backupFolder {};
    /// Opens a web page or a folder; absent: the desktop's handler.
    std::function<void(const QUrl &)> openURL {};
    /// The hardened-quitting card's model, shown while a control protects quitting; none: the "App" card stays.
    SettingsHardenedQuittingModel *hardenedQuitting = nullptr;
};

/// The popup's settings page: the account and backup cards, the login item and monitoring switches, analytics
/// sharing, the browsers, updates, beta updates, quitting and the build line. Every switch shows a live value of the
/// runtime, the update client or a stored setting. Changes that weaken blocking (pausing monitoring, turning a
/// browser off) are only requested: the popup decides whether the control-protection flow runs first. Main thread
/// only.
class MenuBarSettingsViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_MOC_INCLUDE("controls/settings-hardened-quitting-model.h")
    Q_PROPERTY(quorvane::AccountSettingsSectionModel *account READ account CONSTANT FINAL)
    Q_PROPERTY(quorvane::SettingsBetaUpdatesModel *betaUpdates READ betaUpdates CONSTANT FINAL)
    Q_PROPERTY(QString backupText READ backupText NOTIFY backupChanged FINAL)
    /// Empty while the streak line is absent.
    Q_PROPERTY(QString streakText READ streakText NOTIFY backupChanged FINAL)
    Q_PROPERTY(bool hasStreakText READ hasStreakText NOTIFY backupChanged FINAL)
    Q_PROPERTY(QString backupAccessibleName READ backupAccessibleName NOTIFY backupChanged FINAL)
    /// "Folder: ~/…" or why there is none.
    Q_PROPERTY(QString backupFolderText READ backupFolderText NOTIFY backupChanged FINAL)
    Q_PROPERTY(bool canOpenBackupFolder READ canOpenBackupFolder NOTIFY backupChanged FINAL)
    /// "Open" while the folder exists, else empty.
    Q_PROPERTY(QString backupFolderActionText READ backupFolderActionText NOTIFY backupChanged FINAL)
    Q_PROPERTY(bool launchesAtLogin READ launchesAtLogin NOTIFY generalChanged FINAL)
    Q_PROPERTY(bool isMonitoringPaused READ isMonitoringPaused NOTIFY generalChanged FINAL)
    Q_PROPERTY(quorvane::SettingsProtection pauseMonitoringProtection READ pauseMonitoringProtection NOTIFY
            protectionChanged FINAL)
    /// What protects quitting now: the "Browsers" header and the sign-out row show it.
    Q_PROPERTY(quorvane::SettingsProtection protection READ protection NOTIFY protectionChanged FINAL)
    /// The hardened-quitting card replaces the "App" card.
    Q_PROPERTY(bool showsHardenedQuitting READ showsHardenedQuitting NOTIFY protectionChanged FINAL)
    Q_PROPERTY(bool sharesAnalytics READ sharesAnalytics NOTIFY sharesAnalyticsChanged FINAL)
    Q_PROPERTY(QString analyticsTitle READ analyticsTitle CONSTANT FINAL)
    Q_PROPERTY(QString analyticsDetail READ analyticsDetail CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::SettingsBrowserRow> browserRows READ browserRows NOTIFY browserRowsChanged FINAL)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates NOTIFY updatesChanged FINAL)
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY updatesChanged FINAL)
    Q_PROPERTY(QString checkForUpdatesTitle READ checkForUpdatesTitle NOTIFY updatesChanged FINAL)
    /// Empty while the spinner takes its place.
    Q_PROPERTY(QString checkForUpdatesSymbol READ checkForUpdatesSymbol NOTIFY updatesChanged FINAL)
    Q_PROPERTY(QString checkForUpdatesAccessibleName READ checkForUpdatesAccessibleName NOTIFY updatesChanged FINAL)
    Q_PROPERTY(bool showsBetaUpdates READ showsBetaUpdates CONSTANT FINAL)
    Q_PROPERTY(QString quitShortcutText READ quitShortcutText CONSTANT FINAL)
    Q_PROPERTY(QString buildText READ buildText CONSTANT FINAL)
    Q_PROPERTY(quorvane::SettingsHardenedQuittingModel *hardenedQuitting READ hardenedQuitting CONSTANT FINAL)
public:
    explicit MenuBarSettingsViewModel(MenuBarSettingsOwners owners, QObject *parent = nullptr);
    ~MenuBarSettingsViewModel() override;

    [[nodiscard]] AccountSettingsSectionModel *account() const { return m_account; }
    [[nodiscard]] SettingsBetaUpdatesModel *betaUpdates() const { return m_betaUpdates; }
    [[nodiscard]] const QString &backupText() const { return m_backupText; }
    [[nodiscard]] QString streakText() const;
    [[nodiscard]] bool hasStreakText() const { return !streakText().isEmpty(); }
    [[nodiscard]] QString backupAccessibleName() const;
    [[nodiscard]] QString backupFolderText() const;
    [[nodiscard]] bool canOpenBackupFolder() const;
    [[nodiscard]] QString backupFolderActionText() const;
    [[nodiscard]] bool launchesAtLogin() const;
    [[nodiscard]] bool isMonitoringPaused() const;
    [[nodiscard]] SettingsProtection pauseMonitoringProtection() const;
    [[nodiscard]] SettingsProtection protection() const;
    [[nodiscard]] bool showsHardenedQuitting() const { return protection().isPresent; }
    [[nodiscard]] bool sharesAnalytics() const { return m_sharesAnalytics; }
    [[nodiscard]] QString analyticsTitle() const;
    [[nodiscard]] QString analyticsDetail() const;
    [[nodiscard]] QList<SettingsBrowserRow> browserRows() const;
    [[nodiscard]] bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    [[nodiscard]] bool isCheckingForUpdates() const { return m_isCheckingForUpdates; }
    [[nodiscard]] QString checkForUpdatesTitle() const;
    [[nodiscard]] QString checkForUpdatesAccessibleName() const;
    [[nodiscard]] QString checkForUpdatesSymbol() const;
    [[nodiscard]] bool showsBetaUpdates() const;
    [[nodiscard]] QString quitShortcutText() const;
    [[nodiscard]] QString buildText() const { return m_build.displayText(); }
    [[nodiscard]] SettingsHardenedQuittingModel *hardenedQuitting() const;

    /// The page came on screen: reads the update client's switches, the stored analytics choice, the backup lines
    /// and the protection again.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void setLaunchesAtLogin(bool isEnabled);
    /// Pausing is only requested; resuming starts monitoring at once.
    Q_INVOKABLE void setMonitoringPaused(bool isPaused);
    Q_INVOKABLE void setSharesAnalytics(bool isEnabled);
    /// Turning a browser on includes it, or asks for automation access first; turning it off is only requested.
    Q_INVOKABLE void setBrowserOn(const QString &browserId, bool isOn);
    Q_INVOKABLE void setAutomaticallyChecksForUpdates(bool isEnabled);
    /// Nothing while a check runs or without an update client.
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void beginQuitConfirmation();
    Q_INVOKABLE void openBackupFolder();

Q_SIGNALS:
    void backupChanged();
    void generalChanged();
    void protectionChanged();
    void sharesAnalyticsChanged();
    void browserRowsChanged();
    void updatesChanged();
    /// The account card's requests, for the popup.
    void signOutRequested();
    void accountDeletionRequested();
    /// The popup stops monitoring, at once or after the control-protection flow.
    void pauseMonitoringRequested();
    /// The popup turns blocking off in that browser, at once or after the control-protection flow.
    void browserDisableRequested(const QString &browserId);

private:
    [[nodiscard]] Date now() const;
    [[nodiscard]] std::optional<QString> backupFolderPath() const;
    bool enrollInBetaUpdates(const QString &accessWord);
    void leaveBetaUpdates();
    void setBackupText(QString text);
    void setSharesAnalyticsValue(bool sharesAnalytics);
    void setAutomaticallyChecksForUpdatesValue(bool isEnabled);
    void setCheckingForUpdates(bool isChecking);

    QPointer<FocusRuntime> m_model;
    QPointer<UserSessionModel> m_accountModel;
    QPointer<MacAppQuitCoordinator> m_quitCoordinator;
    UserDefaults &m_standardDefaults;
    QuorvaneTelemetry &m_telemetry;
    const Clock &m_clock;
    MacAppUpdating *m_updater;
    QuorvaneBuildPresentation m_build;
    std::function<SettingsProtection(Date)> m_protectionAt;
    std::function<std::optional<QString>()> m_backupFolder;
    std::function<void(const QUrl &)> m_openURL;
    QPointer<SettingsHardenedQuittingModel> m_hardenedQuitting;
    AccountSettingsSectionModel *m_account;
    SettingsBetaUpdatesModel *m_betaUpdates;
    QString m_backupText;
    bool m_sharesAnalytics;
    bool m_automaticallyChecksForUpdates = true;
    bool m_isCheckingForUpdates = false;
};

} // namespace quorvane
