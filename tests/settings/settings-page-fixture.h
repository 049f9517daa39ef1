#pragma once

#include "browser-runtime-fixture.h"

#include "settings/menu-bar-settings-view-model.h"

#include "account/user-session-model.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "popup-chrome/popup-external-interactions.h"
#include "settings/mac-app-updating.h"

#include "login-item/xdg-autostart-login-item.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvane::testing {

/// An update client that records what it is asked and finishes checks when the test says so.
class RecordingUpdater final : public MacAppUpdating {
public:
    [[nodiscard]] bool automaticallyChecksForUpdates() const override { return automatic; }
    [[nodiscard]] bool isAvailable() const override { return available; }
    [[nodiscard]] bool isEnrolledInBetaUpdates() const override { return enrolled; }
    void setAutomaticallyChecksForUpdates(bool enabled) override
    {
        automatic = enabled;
        calls.append(enabled ? QStringLiteral("automatic on") : QStringLiteral("automatic off"));
    }
    bool enrollInBetaUpdates(const QString &word) override
    {
        calls.append(QStringLiteral("enroll ") + word);
        if (word.trimmed() != QStringLiteral("open-sesame"))
            return false;
        enrolled = true;
        return true;
    }
    void leaveBetaUpdates() override
    {
        calls.append(QStringLiteral("leave"));
        enrolled = false;
    }
    void checkForUpdatesAtLaunch() override { }
    void checkForUpdatesIfDue() override { }
    void checkForUpdates(std::function<void()> completion) override
    {
        calls.append(QStringLiteral("check"));
        if (completesAtOnce)
            completion();
        else
            pending.append(std::move(completion));
    }
    void finishCycle()
    {
        const auto completions = std::exchange(pending, {});
        for (const auto &completion : completions)
            completion();
    }

    bool automatic = true;
    bool available = true;
    bool enrolled = false;
    bool completesAtOnce = false;
    QStringList calls;
    QList<std::function<void()>> pending;
};

/// A signed-in runtime over simulated browsers and a temporary home, a signed-in preview session, a quit coordinator
/// over the runtime, and the settings page's view model over them.
class SettingsPageFixture : public BrowserRuntimeFixture {
protected:
    SettingsPageFixture()
        : m_standard(QStringLiteral("settings-standard"), m_home.dataPath() + QStringLiteral("/standard"))
    {
        m_loginItemService = std::make_shared<XdgAutostartLoginItem>(QCoreApplication::applicationFilePath());
        QDir().mkpath(m_home.path() + QStringLiteral("/cloud"));
    }

    ~SettingsPageFixture() override
    {
        m_page.reset();
        m_quit.reset();
        m_account.reset();
    }

    UserSessionModel &account()
    {
        if (!m_account)
            m_account = UserSessionModel::previewInit(m_standard);
        return *m_account;
    }

    MacAppQuitCoordinator &quitCoordinator()
    {
        if (!m_quit)
            m_quit = std::make_unique<MacAppQuitCoordinator>(nullptr, [this] { ++m_terminations; });
        return *m_quit;
    }

    /// Made once, over the updater given (none: no client).
    MenuBarSettingsViewModel &page(MacAppUpdating *updater = nullptr)
    {
        if (!m_page) {
            m_page = std::make_unique<MenuBarSettingsViewModel>(MenuBarSettingsOwners {.model = runtime(),
                .accountModel = account(),
                .quitCoordinator = quitCoordinator(),
                .standardDefaults = m_standard,
                .telemetry = m_telemetry,
                .clock = m_scheduler,
                .updater = updater,
                .interaction = &m_interaction,
                .network = nullptr,
                .build = QuorvaneBuildPresentation {.version = QStringLiteral("1.4.2"), .build = QStringLiteral("317")},
                .protectionAt = [this](Date) { return m_protection; },
                .backupFolder = [this] { return std::optional<QString>(m_home.path() + QStringLiteral("/cloud")); },
                .openURL = [this](const QUrl &url) { m_opened.append(url); }});
        }
        return *m_page;
    }

    /// The sample browsers as a refresh of the browsers finds them: Chrome open and included, answering from
    /// `chromeConsent`; Brave open and granting access but left out of blocking; Edge and Opera installed and
    /// closed; Safari not installed. The page's tests ask the simulated browsers for access, so no answers may stand
    /// in for them.
    void setSampleSurfaces(const char *chromeConsent = "granted")
    {
        m_world.notInstalled.insert(bundleIdentifier(SupportedBrowser::Safari));
        ASSERT_TRUE(m_world.launch(
            SupportedBrowser::GoogleChrome, chromiumModel({{QStringLiteral("https://docs.example/")}}, chromeConsent)));
        ASSERT_TRUE(
            m_world.launch(SupportedBrowser::Brave, chromiumModel({{QStringLiteral("https://docs.example/")}})));
        FocusRuntimeBrowserEnforcement &browsers = runtime().browserEnforcement();
        // Brave is looked at only while blocking includes it; turning it off again keeps what the look found.
        browsers.setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
        browsers.setBrowserIncluded(SupportedBrowser::Brave, true, m_scheduler.now());
        browsers.refreshBrowserSurfaces();
        settle();
        ASSERT_TRUE(runEventLoopUntil([&browsers] { return !browsers.isRefreshingBrowserSurfaces(); }));
        browsers.setBrowserIncluded(SupportedBrowser::Brave, false, m_scheduler.now());
    }

    UserDefaults m_standard;
    std::unique_ptr<UserSessionModel> m_account;
    std::unique_ptr<MacAppQuitCoordinator> m_quit;
    PopupExternalInteractions m_interaction;
    SettingsProtection m_protection;
    QList<QUrl> m_opened;
    int m_terminations = 0;
    std::unique_ptr<MenuBarSettingsViewModel> m_page;
};

} // namespace quorvane::testing
