/*
 * Backs the settings page by combining the runtime, session model, update client and stored
 * defaults into properties for QML. Most getters ask the owner on each read, and the constructor
 * maps the owners' signals to the page's own change signals. Four values are kept here instead:
 * the backup text, the analytics choice, the automatic-check switch and the running-check flag.
 * Their private setters emit on a real change, and appear() reloads the first three. User actions
 * go straight to the owner, except for pausing monitoring and turning a browser off, which leave
 * as request signals.
 */
#include "settings/menu-bar-settings-view-model.h"

#include "controls/settings-hardened-quitting-model.h"

#include "settings/account-settings-section-model.h"
#include "settings/settings-beta-updates-model.h"
#include "settings/settings-logging.h"

#include "account/user-session-model.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "ledger/backup/quorvane-cloud-documents-container.h"
#include "settings/mac-app-updating.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "web-api/hosts/quorvane-origin.h"

#include "defaults/user-defaults-error.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// The backup line: the store's last backup, unless the local data waits for recovery and nothing is backed up.
QString backupStatusText(const FocusRuntime &runtime, Date now)
{
    // Checked before the store is asked, so a last-backup line cannot hide that the local data is
    // waiting for recovery.
    if (!runtime.persistenceState().isReady())
        return u"Local data needs recovery before backup can continue."_s;
    return runtime.store().snapshotBackupStatus().statusText(now);
}

} // namespace

// The initializers depend on the member order in the header: m_openURL is settled before
// m_account, which receives a copy of it. The account card counts sign-ins as local when the API
// origin's host is a loopback host. The two beta callbacks lead back into this object, which also
// owns the beta model as its parent.
MenuBarSettingsViewModel::MenuBarSettingsViewModel(MenuBarSettingsOwners owners, QObject *parent)
    : QObject(parent)
    , m_model(&owners.model)
    , m_accountModel(&owners.accountModel)
    , m_quitCoordinator(&owners.quitCoordinator)
    , m_standardDefaults(owners.standardDefaults)
    , m_telemetry(owners.telemetry)
    , m_clock(owners.clock)
    , m_updater(owners.updater)
    , m_build(std::move(owners.build))
    , m_protectionAt(std::move(owners.protectionAt))
    , m_backupFolder(std::move(owners.backupFolder))
    , m_openURL(owners.openURL ? std::move(owners.openURL) : std::function<void(const QUrl &)>([](const QUrl &url) {
        QDesktopServices::openUrl(url);
    }))
    , m_hardenedQuitting(owners.hardenedQuitting)
    , m_account(new AccountSettingsSectionModel(owners.accountModel, owners.network, m_openURL, this,
          QuorvaneOrigin::isLoopbackHost(owners.accountModel.service().apiClient().apiOrigin().host())))
    , m_betaUpdates(new SettingsBetaUpdatesModel([this](const QString &word) { return enrollInBetaUpdates(word); },
          [this] { leaveBetaUpdates(); }, owners.interaction, this))
    , m_sharesAnalytics(QuorvaneAnalyticsSharing::isEnabled(owners.standardDefaults))
{
    FocusRuntime &model = owners.model;
    // The card's requests are passed on signal to signal, so the popup can connect to this page
    // model alone.
    connect(
        m_account, &AccountSettingsSectionModel::signOutRequested, this, &MenuBarSettingsViewModel::signOutRequested);
    connect(m_account, &AccountSettingsSectionModel::accountDeletionRequested, this,
        &MenuBarSettingsViewModel::accountDeletionRequested);
    connect(&model, &FocusRuntime::launchesAtLoginChanged, this, &MenuBarSettingsViewModel::generalChanged);
    connect(&model, &FocusRuntime::isMonitoringEnabledChanged, this, &MenuBarSettingsViewModel::generalChanged);
    // The same change feeds two signals because the paused switch listens to generalChanged, while
    // its protection, which depends on monitoring being on, listens to protectionChanged.
    connect(&model, &FocusRuntime::isMonitoringEnabledChanged, this, &MenuBarSettingsViewModel::protectionChanged);
    connect(&model, &FocusRuntime::controlsChanged, this, &MenuBarSettingsViewModel::protectionChanged);
    // Protection is worked out for a moment in time, so it can begin or end with no control being
    // edited; the clock tick makes QML ask again.
    connect(&model, &FocusRuntime::clockTickChanged, this, &MenuBarSettingsViewModel::protectionChanged);
    connect(&model, &FocusRuntime::browserSurfacesChanged, this, &MenuBarSettingsViewModel::browserRowsChanged);
    connect(&model, &FocusRuntime::includedBrowserIdsChanged, this, &MenuBarSettingsViewModel::browserRowsChanged);
    // A pending permission request is part of a browser's row, so its start and end must rebuild
    // the rows as well.
    connect(&model.browserEnforcement(), &FocusRuntimeBrowserEnforcement::permissionRequestChanged, this,
        &MenuBarSettingsViewModel::browserRowsChanged);
    connect(&owners.accountModel, &UserSessionModel::streakSyncStatusTextChanged, this,
        &MenuBarSettingsViewModel::backupChanged);
    // Set directly, without a signal, since nothing can be connected to this object yet; later
    // updates go through setBackupText().
    m_backupText = backupStatusText(model, now());
}

MenuBarSettingsViewModel::~MenuBarSettingsViewModel() = default;

Date MenuBarSettingsViewModel::now() const
{
    return m_clock.now();
}

QString MenuBarSettingsViewModel::streakText() const
{
    return m_accountModel ? m_accountModel->streakSyncStatusText() : QString();
}

QString MenuBarSettingsViewModel::backupAccessibleName() const
{
    // Joins both lines for a screen reader: backup text "A" and streak text "B" give "A. B", and
    // without a streak the backup text stands alone.
    const QString streak = streakText();
    return streak.isEmpty() ? m_backupText : m_backupText + u". "_s + streak;
}

// Defined here and not in the header because turning the QPointer into a plain pointer needs the
// complete class, which the header merely forward-declares.
SettingsHardenedQuittingModel *MenuBarSettingsViewModel::hardenedQuitting() const
{
    return m_hardenedQuitting;
}

std::optional<QString> MenuBarSettingsViewModel::backupFolderPath() const
{
    // The container is the fallback for a missing callback, not for a callback that returns no
    // folder; that answer is kept and shown as no folder.
    return m_backupFolder ? m_backupFolder() : QuorvaneCloudDocumentsContainer::directory(std::nullopt);
}

QString MenuBarSettingsViewModel::backupFolderText() const
{
    const std::optional<QString> folder = backupFolderPath();
    if (!folder)
        return u"No backup folder is available."_s;
    const QString home = QDir::homePath();
    QString shown = QDir::toNativeSeparators(*folder);
    // The slash in the test keeps a sibling folder from matching. With home "/Users/ada", the
    // folder "/Users/ada/Backups" loses its first 10 characters and shows as "~/Backups", while
    // "/Users/ada2/Backups" stays in full.
    if (shown == home || shown.startsWith(home + u'/'))
        shown = u"~"_s + shown.mid(home.size());
    return u"Folder: "_s + shown;
}

bool MenuBarSettingsViewModel::canOpenBackupFolder() const
{
    const std::optional<QString> folder = backupFolderPath();
    // A path can be known before its folder exists, so the disk is checked on each call; the
    // folder text may show a path that cannot be opened yet.
    return folder && QFileInfo(*folder).isDir();
}

QString MenuBarSettingsViewModel::backupFolderActionText() const
{
    return canOpenBackupFolder() ? u"Open"_s : QString();
}

bool MenuBarSettingsViewModel::launchesAtLogin() const
{
    return m_model && m_model->launchesAtLogin();
}

bool MenuBarSettingsViewModel::isMonitoringPaused() const
{
    // A runtime that is gone reads as not paused, and as not launching at login above.
    return m_model && !m_model->isMonitoringEnabled();
}

SettingsProtection MenuBarSettingsViewModel::protection() const
{
    return m_protectionAt ? m_protectionAt(now()) : SettingsProtection::none();
}

SettingsProtection MenuBarSettingsViewModel::pauseMonitoringProtection() const
{
    // Once monitoring is off there is nothing left to protect on this row.
    return m_model && m_model->isMonitoringEnabled() ? protection() : SettingsProtection::none();
}

QString MenuBarSettingsViewModel::analyticsTitle() const
{
    return QuorvaneAnalyticsSharing::title();
}

QString MenuBarSettingsViewModel::analyticsDetail() const
{
    return QuorvaneAnalyticsSharing::detail();
}

QList<SettingsBrowserRow> MenuBarSettingsViewModel::browserRows() const
{
    if (!m_model)
        return {};
    FocusRuntimeBrowserEnforcement &enforcement = m_model->browserEnforcement();
    // The callbacks refer to the runtime's enforcement object without owning it, so they must not
    // be used after the runtime is gone.
    return SettingsBrowserRow::make(
        m_model->browserSurfaces(), m_model->includedBrowserIds(),
        [&enforcement](SupportedBrowser browser) { return enforcement.isPermissionRequestActive(browser); },
        [&enforcement](SupportedBrowser browser) { return enforcement.browserName(browser); },
        [&enforcement](SupportedBrowser browser) { return enforcement.canRestartWithAccess(browser); });
}

QString MenuBarSettingsViewModel::checkForUpdatesTitle() const
{
    return m_isCheckingForUpdates ? u"Checking for updates…"_s : u"Check for updates…"_s;
}

QString MenuBarSettingsViewModel::checkForUpdatesAccessibleName() const
{
    return m_isCheckingForUpdates ? u"Checking for updates"_s : u"Check for updates"_s;
}

QString MenuBarSettingsViewModel::checkForUpdatesSymbol() const
{
    return m_isCheckingForUpdates ? QString() : u"arrow.triangle.2.circlepath"_s;
}

bool MenuBarSettingsViewModel::showsBetaUpdates() const
{
    // The property is CONSTANT, so QML is not told of a later change: the client has to settle its
    // availability before the page is built.
    return m_updater && m_updater->isAvailable();
}

QString MenuBarSettingsViewModel::quitShortcutText() const
{
    return u"Ctrl+Q"_s;
}

void MenuBarSettingsViewModel::appear()
{
    assertMainThread();
    // Uses the private value setters, which update the page without writing the value just read
    // back to the client or the defaults. Without a client the switch shows on.
    setAutomaticallyChecksForUpdatesValue(m_updater ? m_updater->automaticallyChecksForUpdates() : true);
    m_betaUpdates->setEnrolled(m_updater && m_updater->isEnrolledInBetaUpdates());
    setSharesAnalyticsValue(QuorvaneAnalyticsSharing::isEnabled(m_standardDefaults));
    if (m_model)
        setBackupText(backupStatusText(*m_model, now()));
    // Sent even when the backup text is unchanged, because the folder may have appeared or
    // vanished on disk and no signal connected here reports that.
    Q_EMIT backupChanged();
    Q_EMIT protectionChanged();
}

void MenuBarSettingsViewModel::setLaunchesAtLogin(bool isEnabled)
{
    assertMainThread();
    // No copy is kept: the switch moves when the runtime reports launchesAtLoginChanged.
    if (m_model)
        m_model->setLaunchesAtLogin(isEnabled);
}

void MenuBarSettingsViewModel::setMonitoringPaused(bool isPaused)
{
    assertMainThread();
    if (!m_model || isPaused == isMonitoringPaused())
        return;
    if (isPaused) {
        // The paused value does not change here. It follows the runtime, so a request that the
        // popup turns down leaves monitoring on.
        Q_EMIT pauseMonitoringRequested();
        return;
    }
    m_model->browserEnforcement().startMonitoring();
}

void MenuBarSettingsViewModel::setSharesAnalytics(bool isEnabled)
{
    assertMainThread();
    if (isEnabled == m_sharesAnalytics)
        return;
    // Updated before the store is written, so the switch shows the user's choice even when the
    // write below throws.
    setSharesAnalyticsValue(isEnabled);
    try {
        QuorvaneAnalyticsSharing::setEnabled(isEnabled, m_standardDefaults, m_telemetry);
    } catch (const UserDefaultsError &error) {
        // The choice still holds for this run.
        logWarning(lcSettings(), "analytics_choice_not_stored", {{"code", error.code()}});
    }
    // Both reports go out again for the signed-in user, even when nothing changed since the last send.
    if (isEnabled && m_model)
        m_model->usage().republishTelemetryReports(now());
}

void MenuBarSettingsViewModel::setBrowserOn(const QString &browserId, bool isOn)
{
    assertMainThread();
    if (!m_model)
        return;
    // The rows are kept in a local list because the iterator found below points into it.
    const QList<SettingsBrowserRow> rows = browserRows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
        [&browserId](const SettingsBrowserRow &entry) { return entry.browserId == browserId; });
    const std::optional<SupportedBrowser> browser = supportedBrowserFromBundleIdentifier(browserId);
    // The end test has to come first, since the later tests read through the iterator. A disabled
    // row or a press that matches the current state does nothing.
    if (row == rows.cend() || !browser || !row->isEnabled || row->isOn == isOn)
        return;
    if (!isOn) {
        Q_EMIT browserDisableRequested(browserId);
        return;
    }
    // The order decides for a row with both flags: a restart with access wins over a plain
    // permission request. The browser is included directly when neither flag is set.
    if (row->restartsBrowser)
        m_model->browserEnforcement().restartBrowserWithAccess(*browser, std::nullopt);
    else if (row->needsAccess)
        m_model->browserEnforcement().requestBrowserPermission(*browser, std::nullopt);
    else
        m_model->browserEnforcement().setBrowserIncluded(*browser, true, now());
}

void MenuBarSettingsViewModel::setAutomaticallyChecksForUpdates(bool isEnabled)
{
    assertMainThread();
    // The page's copy changes first and emits if it differs; the client is told in either case.
    setAutomaticallyChecksForUpdatesValue(isEnabled);
    if (m_updater)
        m_updater->setAutomaticallyChecksForUpdates(isEnabled);
}

void MenuBarSettingsViewModel::checkForUpdates()
{
    assertMainThread();
    if (!m_updater || m_isCheckingForUpdates)
        return;
    // Raised before the call so that a completion which runs at once still finds the flag set and
    // clears it. In the other order the page would stay on "Checking for updates…".
    setCheckingForUpdates(true);
    // The check can outlast the page, so the callback holds a QPointer and does nothing once this
    // object is destroyed.
    m_updater->checkForUpdates([self = QPointer(this)] {
        if (self)
            self->setCheckingForUpdates(false);
    });
}

void MenuBarSettingsViewModel::beginQuitConfirmation()
{
    assertMainThread();
    if (m_quitCoordinator)
        m_quitCoordinator->beginConfirmation(now());
}

void MenuBarSettingsViewModel::openBackupFolder()
{
    assertMainThread();
    // Looked up again at the press, since the folder may have gone since the button was drawn; the
    // same path is then both tested and opened.
    const std::optional<QString> folder = backupFolderPath();
    if (!folder || !QFileInfo(*folder).isDir())
        return;
    m_openURL(QUrl::fromLocalFile(*folder));
}

bool MenuBarSettingsViewModel::enrollInBetaUpdates(const QString &accessWord)
{
    if (!m_updater)
        return false;
    const bool isAccepted = m_updater->enrollInBetaUpdates(accessWord);
    // Read back from the client and not taken from isAccepted, so a rejected word does not show an
    // already enrolled user as having left.
    m_betaUpdates->setEnrolled(m_updater->isEnrolledInBetaUpdates());
    return isAccepted;
}

void MenuBarSettingsViewModel::leaveBetaUpdates()
{
    if (m_updater)
        m_updater->leaveBetaUpdates();
}

void MenuBarSettingsViewModel::setBackupText(QString text)
{
    // Equal text emits nothing, which spares QML from reading the backup properties again; several
    // of them go to the disk.
    if (text == m_backupText)
        return;
    m_backupText = std::move(text);
    Q_EMIT backupChanged();
}

void MenuBarSettingsViewModel::setSharesAnalyticsValue(bool sharesAnalytics)
{
    if (sharesAnalytics == m_sharesAnalytics)
        return;
    m_sharesAnalytics = sharesAnalytics;
    Q_EMIT sharesAnalyticsChanged();
}

void MenuBarSettingsViewModel::setAutomaticallyChecksForUpdatesValue(bool isEnabled)
{
    if (isEnabled == m_automaticallyChecksForUpdates)
        return;
    m_automaticallyChecksForUpdates = isEnabled;
    Q_EMIT updatesChanged();
}

void MenuBarSettingsViewModel::setCheckingForUpdates(bool isChecking)
{
    if (isChecking == m_isCheckingForUpdates)
        return;
    // One signal covers the title, symbol and accessible name, which are all derived from this
    // flag, so they change together.
    m_isCheckingForUpdates = isChecking;
    Q_EMIT updatesChanged();
}

} // namespace quorvane
