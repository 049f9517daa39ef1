#include "acceptance-selectors.h"
#include "acceptance-window-driver.h"
#include "chromium-page.h"
#include "desktop-browser.h"
#include "desktop-link-opener.h"
#include "end-to-end-website.h"
#include "headless-chromium.h"
#include "own-running-applications.h"
#include "running-web-service.h"
#include "temporary-home.h"
#include "x-desktop.h"

#include "app-shell/launch/app-delegate.h"
#include "app-shell/launch/mac-app.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/termination-signal-notifier.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"

#include "account/user-session-model.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "login-item/xdg-autostart-login-item.h"

#include "app-url/app-url-handoff.h"
#include "foundation/system-clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

namespace onboardingItems = selectors::onboarding;
namespace popupItems = selectors::popup;
namespace composerItems = selectors::composer;

constexpr auto controlName = "Evening news";
/// The site the control limits; the browser finds it on the test's loopback server. The app enforces its controls in
/// every Chromium of its user, and tests of one user may run side by side: a name of this run's own keeps another
/// run's app away from this run's tabs.
QString siteDomain()
{
    return u"evening-news-%1.example"_s.arg(QCoreApplication::applicationPid());
}
/// Seconds of the one friction the control asks before a session: the page's wait.
constexpr int frictionWaitSeconds = 10;
/// Two ticks of the runtime's monitor, one second apart, and the browser's load of the tab in between.
constexpr qint64 blockLimitMilliseconds = 2000 + 1000;
/// Real time for a step that waits on nothing but the app, the browser and the servers.
constexpr int stepLimit = 20000;

/// Sets environment variables for the life of the object and puts the earlier values back.
class EnvironmentOverride {
public:
    ~EnvironmentOverride()
    {
        for (const auto &[name, previous] : m_previous) {
            if (previous)
                qputenv(name.constData(), *previous);
            else
                qunsetenv(name.constData());
        }
    }
    void set(const char *name, const QString &value)
    {
        if (!m_previous.contains(name))
            m_previous[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv(name, value.toUtf8());
    }
    void unset(const char *name)
    {
        if (!m_previous.contains(name))
            m_previous[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qunsetenv(name);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> m_previous;
};

/// A new user's first day with the app: the real application object graph in this process (as `quorvane` builds
/// it) over fresh XDG directories and the test keyring, its windows offscreen; the local web service; a site on
/// loopback; Debian's Chromium on an X desktop of the test's own, which the app sees as the user's browser.
class Acceptance : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HeadlessChromium::isInstalled() || !XDesktop::isInstalled()) {
            if (HeadlessChromium::isRequired())
                FAIL() << "Chromium, Xvfb or Openbox is missing, and CI must run this test: "
                       << "scripts/install-dependencies.sh --tests installs them.";
            GTEST_SKIP() << "Chromium, Xvfb or Openbox is not installed; scripts/install-dependencies.sh --tests "
                         << "installs them.";
        }
        // The app stores its session in the Secret Service: only ever the throwaway one of the test session.
        if (qgetenv("QUORVANE_TEST_KEYRING_SESSION") != "1")
            GTEST_SKIP() << "runs only inside scripts/with-test-keyring.sh, which gives it a keyring of its own";
        m_clock.start();

        m_environment.set("XDG_RUNTIME_DIR", m_runtimeDirectory.path());
        m_environment.set("XDG_CACHE_HOME", m_home.path() + u"/cache"_s);
        m_environment.set("XDG_STATE_HOME", m_home.path() + u"/state"_s);
        m_environment.set("QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE", u"0"_s);
        m_environment.set("QUORVANE_API_ORIGIN", m_web.origin());
        m_environment.set("QUORVANE_WEBSITE_ORIGIN", m_web.origin());
        m_environment.unset("QUORVANE_UNIT_TEST_HOST");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

        m_desktop = std::make_unique<XDesktop>();
        // The app reads the desktop's windows from the display it is given; its own windows stay offscreen.
        m_environment.set("DISPLAY", m_desktop->displayName());
        // The user once allowed the service's pages to open the app, as Chromium asks the first time.
        nlohmann::json preferences;
        preferences["protocol_handler"]["allowed_origin_protocol_pairs"][m_web.origin().toStdString()]["quorvane"]
            = true;
        m_chromium = std::make_unique<HeadlessChromium>(HeadlessChromium::Options {.startURL = QUrl(u"about:blank"_s),
            .programDirectories = {writeDesktopLinkOpener(m_programs, AppUrlHandoff::defaultServerName())},
            .preferences = preferences,
            .display = m_desktop->displayName(),
            .switches = {u"--host-resolver-rules=MAP %1 127.0.0.1"_s.arg(siteDomain())}});
        m_browser = std::make_unique<DesktopBrowser>([this](const QUrl &url) { return m_chromium->openTab(url); });
        logStep(u"web service on %1, site on %2, chromium on %3"_s.arg(
            m_web.origin(), siteURL().toString(), m_desktop->displayName()));
    }

    void TearDown() override
    {
        if (HasFailure()) {
            // What the windows showed when the road ended.
            m_onboarding.grab(u"failure-onboarding"_s);
            m_popup.grab(u"failure-popup"_s);
            logStep(u"onboarding items: "_s + m_onboarding.describeVisibleItems());
            logStep(u"popup items: "_s + m_popup.describeVisibleItems());
        }
        stopApp();
        m_page.reset();
        m_browser.reset();
        m_chromium.reset();
        m_desktop.reset();
    }

    void logStep(const QString &what) const
    {
        std::printf("[acceptance] +%.2f s %s\n", static_cast<double>(m_clock.elapsed()) / 1000.0,
            what.toUtf8().constData());
        std::fflush(stdout);
    }

    /// Starts the app as `quorvane` does, and waits until its launch has run.
    void startApp()
    {
        // The sanitizers' shadow memory counts as resident: the watchdog keeps watching, with room for it.
        AppServices services = m_services.services();
        // The app acts on this test's browser only, never on another test's running beside it or on the browsers
        // of the person at the keyboard.
        services.runningApplicationsScope = [this](std::shared_ptr<const RunningApplications> machine) {
            auto own = std::make_shared<OwnRunningApplications>(std::move(machine));
            if (m_chromium)
                own->admit(m_chromium->processIdentifier());
            return own;
        };
        m_app = std::make_unique<MacApp>(
            QStringList {QCoreApplication::applicationFilePath(), u"--memory-limit-mb=4096"_s},
            currentProcessEnvironment(), std::move(services), m_terminationSignals);
        m_app->start();
        ASSERT_TRUE(runUntil([this] { return m_app->delegate() != nullptr; }, stepLimit)) << "the launch never ran";
    }

    void stopApp()
    {
        if (!m_app)
            return;
        m_app->shutDown();
        m_app.reset();
        // What the app handed to deleteLater goes now, as it would in the event loop `quorvane` leaves at quit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppDelegate &app() { return *m_app->delegate(); }
    FocusRuntime &runtime() { return app().model(); }

    [[nodiscard]] QQuickWindow *onboardingWindow()
    {
        MacOnboardingWindowController *controller = m_app && m_app->delegate()
            ? m_app->delegate()->onboardingWindowController()
            : nullptr;
        return controller ? controller->window() : nullptr;
    }
    [[nodiscard]] QQuickWindow *popupPanel()
    {
        return m_app && m_app->delegate() ? app().menuBarController().popupController().panel() : nullptr;
    }

    [[nodiscard]] QUrl siteURL() const
    {
        return QUrl(u"http://%1:%2/watch"_s.arg(siteDomain()).arg(m_website.siteURL().port()));
    }
    [[nodiscard]] QStringList tabURLs() const { return m_chromium->tabURLs().value_or(QStringList {}); }
    [[nodiscard]] bool showsSite() const { return tabURLs().contains(siteURL().toString()); }
    [[nodiscard]] std::optional<QuorvaneInterruptionPayload> blockedPage()
    {
        for (const QString &url : tabURLs()) {
            if (auto payload = BlockedPageURLs::decodePayload(runtime().blockedPageURLSources(), QUrl(url)))
                return payload;
        }
        return std::nullopt;
    }
    /// Today's record of the only control.
    [[nodiscard]] std::optional<DayRecord> todaysRecord()
    {
        const QString today = QuorvaneDayKey::string(SystemClock().now(), runtime().calendar());
        for (const DayRecord &record : runtime().activity().dayRecords) {
            if (record.dayKey == today)
                return record;
        }
        return std::nullopt;
    }

    /// Until the popup's transitions have ended, so that a picture or a click finds its items where they stay.
    void settle() { EXPECT_TRUE(m_popup.waitUntilStill()) << "the popup never stood still"; }

    /// Presses the composer's primary button and waits for the step it leads to to settle.
    void nextComposerStep(const QString &screen)
    {
        const QString title = m_popup.textOf(composerItems::stepTitle);
        ASSERT_TRUE(m_popup.click(composerItems::primary)) << m_popup.failure().toStdString();
        ASSERT_TRUE(runUntil([&] { return m_popup.textOf(composerItems::stepTitle) != title; }, 3000))
            << "the composer stayed on " << title.toStdString() << ": " << m_popup.describeVisibleItems().toStdString();
        settle();
        m_popup.grab(screen);
        logStep(screen + u": "_s + m_popup.describeVisibleItems());
    }

    /// Ctrl+Q in the popup, then the confirmation's quit button; the app ends and is released.
    void quitThroughTheApp(const QString &screen)
    {
        m_popup.key(Qt::Key_Q, Qt::ControlModifier);
        QQuickItem *confirmQuit = nullptr;
        ASSERT_TRUE(runUntil([&] {
            return (confirmQuit = m_popup.findInside(popupItems::quitTray, popupItems::confirmQuit)) != nullptr;
        }, stepLimit)) << m_popup.describeVisibleItems().toStdString();
        settle();
        m_popup.grab(screen);
        ASSERT_TRUE(m_popup.click(confirmQuit)) << m_popup.describeVisibleItems().toStdString();
        ASSERT_TRUE(runUntil([this] { return app().hasTerminated(); }, stepLimit))
            << m_popup.describeVisibleItems().toStdString();
        stopApp();
    }

    void screenshot(const QString &name)
    {
        m_page->saveScreenshot(QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/acceptance/"_s + name + u".png"_s);
    }

    QElapsedTimer m_clock;
    TemporaryHome m_home;
    QTemporaryDir m_runtimeDirectory;
    QTemporaryDir m_programs;
    EnvironmentOverride m_environment;
    RunningWebService m_web {SystemClock().now()};
    EndToEndWebsite m_website;
    std::unique_ptr<XDesktop> m_desktop;
    std::unique_ptr<HeadlessChromium> m_chromium;
    std::unique_ptr<DesktopBrowser> m_browser;
    std::unique_ptr<ChromiumPage> m_page;
    /// Before the app: they outlive every launch of the test, as `main`'s do.
    TerminationSignalNotifier m_terminationSignals;
    ProcessServices m_services;
    std::unique_ptr<MacApp> m_app;
    AcceptanceWindowDriver m_onboarding {[this] { return onboardingWindow(); }};
    AcceptanceWindowDriver m_popup {[this] { return popupPanel(); }};
};

TEST_F(Acceptance, aNewUserSignsInSetsUpAControlIsBlockedInChromiumUnlocksAndKeepsTheDay)
{
    // A fresh start: signed out, so the onboarding window opens on its welcome page.
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(m_onboarding.waitForItem(onboardingItems::welcomePage, stepLimit)) << "no onboarding window";
    // The pages fade in after the window's intro.
    ASSERT_TRUE(runUntil([this] {
        QQuickItem *flow = m_onboarding.find(onboardingItems::setupFlow);
        return flow && flow->opacity() == 1.0 && m_onboarding.find(onboardingItems::signInButton);
    }, stepLimit)) << m_onboarding.describeVisibleItems().toStdString();
    m_onboarding.grab(u"01-onboarding-welcome"_s);
    // The launch's first window shows the application's icon, which the launch sets once the status item shows.
    const QIcon onboardingIcon = app().onboardingWindowController()->window()->icon();
    EXPECT_FALSE(onboardingIcon.isNull());
    EXPECT_EQ(onboardingIcon.cacheKey(), QGuiApplication::windowIcon().cacheKey());
    logStep(u"fresh start: the onboarding window shows the welcome page"_s);

    // Sign in: the app opens the service's sign-in page in the browser, the user fills it in, the page hands the
    // callback to the desktop, whose second launch of the app passes it to this one.
    ASSERT_TRUE(m_onboarding.click(onboardingItems::signInButton)) << m_onboarding.failure().toStdString();
    ASSERT_TRUE(runUntil([this] { return !m_browser->openedTargets().isEmpty(); }, stepLimit))
        << "the app never opened the sign-in page";
    m_onboarding.grab(u"02-onboarding-waiting-for-sign-in"_s);
    m_page = std::make_unique<ChromiumPage>(m_chromium->port(), m_browser->openedTargets().constFirst());
    m_page->setViewport(800, 600);
    ASSERT_TRUE(m_page->waitFor(u"document.querySelector('%1')"_s.arg(selectors::signInPage::google)));
    screenshot(u"03-sign-in-providers"_s);
    m_page->click(selectors::signInPage::google);
    // Wait for the Google form itself: the Apple form it replaces has the same fields, and what is typed into them
    // while the next page loads is lost.
    ASSERT_TRUE(m_page->waitFor(u"document.querySelector('%1')"_s.arg(selectors::signInPage::googleForm)));
    // A click that reaches the new page before it can take input is lost, and what is typed after it goes nowhere:
    // each field is clicked until it holds the focus, and holds the text typed into it.
    m_page->fillIn(selectors::signInPage::name, u"Kiri Tamsen"_s);
    m_page->fillIn(selectors::signInPage::email, u"kiri@example.com"_s);
    screenshot(u"04-sign-in-form"_s);
    m_page->click(selectors::signInPage::submit);
    ASSERT_TRUE(runUntil([this] { return app().accountModel().isSignedIn(); }, stepLimit))
        << "the callback never signed the app in";
    screenshot(u"05-sign-in-done"_s);
    logStep(u"signed in through the service's page; the callback came through a second launch"_s);

    // Onboarding: the real Chromium is the browser, and its access is on.
    // Signed in from the welcome page, the flow goes on by itself to the browsers.
    ASSERT_TRUE(m_onboarding.waitForItem(onboardingItems::browserAccessPage, stepLimit))
        << m_onboarding.describeVisibleItems().toStdString();
    const auto chromeRowDetail = [this] {
        QQuickItem *detail = m_onboarding.findInside(onboardingItems::browserRow(0), onboardingItems::rowDetail);
        return detail ? detail->property("text").toString() : QString();
    };
    ASSERT_TRUE(runUntil([&] { return !chromeRowDetail().isEmpty() && chromeRowDetail() != u"Checking"_s; }, stepLimit));
    if (chromeRowDetail() != u"On"_s) {
        ASSERT_TRUE(m_onboarding.click(onboardingItems::browserSwitch(0))) << m_onboarding.failure().toStdString();
    }
    ASSERT_TRUE(runUntil([&] { return chromeRowDetail() == u"On"_s; }, stepLimit)) << chromeRowDetail().toStdString();
    m_onboarding.grab(u"07-onboarding-browser-access"_s);
    ASSERT_TRUE(m_onboarding.click(onboardingItems::continueButton)) << m_onboarding.failure().toStdString();
    ASSERT_TRUE(m_onboarding.waitForItem(onboardingItems::finishPage, stepLimit));
    ASSERT_TRUE(m_onboarding.click(onboardingItems::startAtLoginSwitch)) << m_onboarding.failure().toStdString();
    ASSERT_TRUE(runUntil([] { return QFile::exists(XdgAutostartLoginItem::entryPath()); }, stepLimit));
    m_onboarding.grab(u"08-onboarding-finish"_s);
    ASSERT_TRUE(m_onboarding.click(onboardingItems::continueButton)) << m_onboarding.failure().toStdString();
    ASSERT_TRUE(runUntil([this] { return !app().isOnboardingWindowVisible(); }, stepLimit));
    logStep(u"onboarding finished: Chromium's access on, the autostart entry written"_s);

    // The popup, and in it the composer, driven by the mouse and the keyboard only. The end of onboarding opens
    // it; with no control yet, on the composer.
    ASSERT_TRUE(runUntil([this] { return popupPanel() && popupPanel()->isVisible(); }, stepLimit));
    ASSERT_TRUE(m_popup.waitForItem(composerItems::siteField, stepLimit)) << m_popup.describeVisibleItems().toStdString();
    settle();
    m_popup.grab(u"09-popup-first-open"_s);
    ASSERT_TRUE(m_popup.click(composerItems::siteField)) << m_popup.failure().toStdString();
    m_popup.type(siteDomain());
    ASSERT_TRUE(m_popup.click(composerItems::addSite)) << m_popup.failure().toStdString();
    settle();
    m_popup.grab(u"10-composer-scope"_s);
    ASSERT_NO_FATAL_FAILURE(nextComposerStep(u"11-composer-access"_s));
    // Sessions of one minute, the shortest the stepper offers.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(m_popup.click(m_popup.findInside(composerItems::sessionLimit, composerItems::stepperDecrement)))
            << m_popup.describeVisibleItems().toStdString();
    m_popup.grab(u"12-composer-access-one-minute"_s);
    ASSERT_NO_FATAL_FAILURE(nextComposerStep(u"13-composer-friction"_s));
    // Only the short wait stays on: the page's wait is the way to a session.
    for (const int option : composerItems::frictionsTurnedOff)
        ASSERT_TRUE(m_popup.click(composerItems::frictionRow(option))) << m_popup.failure().toStdString();
    m_popup.grab(u"14-composer-friction-wait-only"_s);
    ASSERT_NO_FATAL_FAILURE(nextComposerStep(u"15-composer-unlock"_s));
    ASSERT_TRUE(m_popup.click(composerItems::timedUnlock)) << m_popup.describeVisibleItems().toStdString();
    settle();
    m_popup.grab(u"16-composer-unlock-timed"_s);
    // Leaving the partner's code brings a reminder of what a partner is for; the user keeps the wait.
    if (m_popup.waitForItem(composerItems::keepWithoutPartner, 1500)) {
        m_popup.grab(u"16-composer-unlock-reminder"_s);
        ASSERT_TRUE(m_popup.click(composerItems::keepWithoutPartner)) << m_popup.failure().toStdString();
        settle();
    }
    ASSERT_NO_FATAL_FAILURE(nextComposerStep(u"17-composer-review"_s));
    ASSERT_TRUE(m_popup.click(composerItems::nameField)) << m_popup.describeVisibleItems().toStdString();
    m_popup.type(QString::fromUtf8(controlName));
    ASSERT_TRUE(m_popup.drag(composerItems::signaturePad,
        {{0.15, 0.6}, {0.25, 0.3}, {0.35, 0.7}, {0.45, 0.35}, {0.55, 0.65}, {0.7, 0.4}, {0.85, 0.55}}))
        << m_popup.describeVisibleItems().toStdString();
    // The pad's prompt fades out under the first stroke.
    settle();
    m_popup.grab(u"18-composer-review-signed"_s);
    ASSERT_TRUE(m_popup.click(composerItems::primary)) << m_popup.failure().toStdString();
    ASSERT_TRUE(runUntil([this] { return m_popup.textOf(popupItems::toastMessage) == u"Control saved."_s; }, stepLimit))
        << m_popup.describeVisibleItems().toStdString();
    m_popup.grab(u"19-popup-control-saved"_s);
    ASSERT_EQ(runtime().controls().size(), 1);
    const Control control = runtime().controls().constFirst();
    EXPECT_EQ(control.name, QString::fromUtf8(controlName));
    ASSERT_EQ(control.sites.size(), 1);
    EXPECT_EQ(control.sites.constFirst().domain, siteDomain());
    EXPECT_TRUE(control.signature.has_value());
    // The page's wait alone stands before a session: another friction drawn at random would ask something else.
    ASSERT_TRUE(control.openingRule.allowance());
    EXPECT_EQ(control.openingRule.allowance()->effectiveFrictionConfigurations().size(), 1);
    logStep(u"the composer saved the control"_s);
    // The user leaves the popup for the browser; while it is open the app is what the user looks at. Escape backs
    // out of the offer to share the control, then out of the list, then closes the popup.
    settle();
    m_popup.grab(u"19-popup-controls-after-save"_s);
    for (int press = 0; press < 4 && popupPanel()->isVisible(); ++press) {
        m_popup.key(Qt::Key_Escape);
        if (popupPanel()->isVisible())
            settle();
    }
    ASSERT_TRUE(runUntil([this] { return !popupPanel()->isVisible() && !runtime().isMenuBarPopupPresented(); }, stepLimit))
        << m_popup.describeVisibleItems().toStdString();

    // Chromium: the site, blocked within two of the runtime's one-second ticks after the tab opened on it.
    QElapsedTimer sinceOpened;
    qint64 blockedAfter = -1;
    const QMetaObject::Connection watching = QObject::connect(&runtime(), &FocusRuntime::pendingUnlockRequested,
        [&] { blockedAfter = blockedAfter < 0 ? sinceOpened.elapsed() : blockedAfter; });
    sinceOpened.start();
    const QString siteTarget = m_chromium->openTab(siteURL());
    ASSERT_TRUE(runUntil([&] { return blockedAfter >= 0; }, stepLimit)) << tabURLs().join(u' ').toStdString();
    QObject::disconnect(watching);
    EXPECT_LE(blockedAfter, blockLimitMilliseconds);
    std::optional<QuorvaneInterruptionPayload> blocked;
    ASSERT_TRUE(runUntil([&] { return (blocked = blockedPage()).has_value(); }, stepLimit))
        << tabURLs().join(u' ').toStdString();
    EXPECT_EQ(blocked->returnURL, siteURL());
    m_page = std::make_unique<ChromiumPage>(m_chromium->port(), siteTarget);
    m_page->setViewport(800, 700);
    ASSERT_TRUE(m_page->waitFor(u"document.querySelector('%1')"_s.arg(selectors::blockedPage::continueAfterWait)));
    screenshot(u"20-blocked-page-wait"_s);
    logStep(u"the site was blocked %1 ms after its tab opened"_s.arg(blockedAfter));

    // The page's wait, then its start button: the session starts and the tab goes back to the site.
    const std::string loadedAt = m_page->evaluate(u"String(performance.timeOrigin)"_s).dump();
    if (!m_page->waitFor(u"!document.querySelector('%1').disabled"_s.arg(selectors::blockedPage::continueAfterWait),
            (frictionWaitSeconds + 10) * 1000)) {
        // Tells a page loaded again (its wait starting over) from one whose timers did not run.
        screenshot(u"failure-blocked-page-wait"_s);
        FAIL() << "the wait never ended; loaded at " << loadedAt << ", now "
               << m_page->evaluate(u"[String(performance.timeOrigin), document.visibilityState, "
                                   u"(document.querySelector('.countdown') || {}).textContent]"_s).dump()
               << " in " << tabURLs().join(u' ').toStdString();
    }
    m_page->click(selectors::blockedPage::continueAfterWait);
    ASSERT_TRUE(m_page->waitFor(u"document.querySelector('%1')"_s.arg(selectors::blockedPage::startSession)));
    screenshot(u"21-blocked-page-start"_s);
    m_page->click(selectors::blockedPage::startSession);
    ASSERT_TRUE(runUntil([this] { return runtime().activeSession().has_value(); }, stepLimit));
    ASSERT_TRUE(runUntil([this] { return showsSite(); }, stepLimit)) << tabURLs().join(u' ').toStdString();
    const FocusAllowedSession session = *runtime().activeSession();
    logStep(u"the page's wait started a session; the tab is back on the site"_s);

    // The session runs out and the next pass blocks the tab again.
    const int sessionMilliseconds = int(session.endsAt.secondsSince(SystemClock().now()) * 1000);
    ASSERT_TRUE(runUntil([this] { return !runtime().activeSession() && blockedPage().has_value(); },
        sessionMilliseconds + stepLimit))
        << tabURLs().join(u' ').toStdString();
    EXPECT_FALSE(showsSite());
    EXPECT_TRUE(m_page->waitFor(u"document.querySelector('%1')"_s.arg(selectors::blockedPage::continueAfterWait)));
    EXPECT_FALSE(runtime().lastErrorMessage()) << runtime().lastErrorMessage().value_or(QString()).toStdString();
    screenshot(u"22-blocked-again"_s);
    const std::optional<QuorvaneInterruptionPayload> blockedAgain = blockedPage();
    ASSERT_TRUE(blockedAgain);
    const QString allowanceLine = blockedAgain->allowanceStatusText.value_or(QString());
    logStep(u"the session ended after %1 s; the tab is blocked again"_s.arg(
        session.endsAt.secondsSince(session.startedAt)));

    // The popup's home: the day's tracked seconds and a live score; the list of controls shows the control.
    const std::optional<DayRecord> day = todaysRecord();
    ASSERT_TRUE(day);
    EXPECT_GT(day->trackedSeconds, 0);
    EXPECT_EQ(day->grantedSessionCount, 1);
    app().menuBarController().showPopup();
    ASSERT_TRUE(runUntil([this] { return popupPanel()->isVisible(); }, stepLimit));
    ASSERT_TRUE(m_popup.waitForItem(popupItems::home, stepLimit)) << m_popup.describeVisibleItems().toStdString();
    ASSERT_TRUE(m_popup.waitForItem(popupItems::usageTotal, stepLimit)) << m_popup.describeVisibleItems().toStdString();
    settle();
    m_popup.grab(u"23-popup-home-day"_s);
    logStep(u"home: usage "_s + m_popup.textOf(popupItems::usageTotal) + u", score "_s
        + m_popup.textOf(popupItems::scoreValue) + u"; "_s + m_popup.describeVisibleItems());
    EXPECT_FALSE(m_popup.textOf(popupItems::scoreValue).isEmpty());
    // The blocked page and home tell the same seconds in the same minutes.
    EXPECT_TRUE(allowanceLine.contains(u" for "_s + m_popup.textOf(popupItems::usageTotal) + u" today"_s))
        << allowanceLine.toStdString() << " / " << m_popup.textOf(popupItems::usageTotal).toStdString() << " of "
        << day->trackedSeconds << " s";
    ASSERT_TRUE(m_popup.click(popupItems::openControls)) << m_popup.describeVisibleItems().toStdString();
    ASSERT_TRUE(m_popup.waitForItem(popupItems::controlRow(QString::fromUtf8(controlName)), stepLimit))
        << m_popup.describeVisibleItems().toStdString();
    const auto controlState = [this] {
        QQuickItem *pill = m_popup.findInside(popupItems::controlRow(QString::fromUtf8(controlName)),
            popupItems::statusPill);
        return pill ? pill->property("statusText").toString() : QString();
    };
    EXPECT_EQ(controlState(), u"Active"_s) << m_popup.describeVisibleItems().toStdString();
    settle();
    m_popup.grab(u"24-popup-controls"_s);
    logStep(u"controls: the control's row shows "_s + controlState());

    // Quit with the app's key command, confirmed in the popup; the runtime is saved on the way out.
    ASSERT_NO_FATAL_FAILURE(quitThroughTheApp(u"25-popup-quit-confirmation"_s));
    logStep(u"quit through the app's command"_s);

    // A second start restores the control and the day, signed in, without onboarding.
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(runUntil([this] { return app().accountModel().isSignedIn() && !runtime().controls().isEmpty(); },
        stepLimit));
    EXPECT_FALSE(app().isOnboardingWindowVisible());
    ASSERT_EQ(runtime().controls().size(), 1);
    EXPECT_EQ(runtime().controls().constFirst().id, control.id);
    const std::optional<DayRecord> restoredDay = todaysRecord();
    ASSERT_TRUE(restoredDay);
    EXPECT_EQ(restoredDay->trackedSeconds, day->trackedSeconds);
    EXPECT_EQ(restoredDay->grantedSessionCount, day->grantedSessionCount);
    app().menuBarController().showPopup();
    ASSERT_TRUE(runUntil([this] { return popupPanel() && popupPanel()->isVisible(); }, stepLimit));
    ASSERT_TRUE(m_popup.waitForItem(popupItems::usageTotal, stepLimit)) << m_popup.describeVisibleItems().toStdString();
    settle();
    m_popup.grab(u"26-popup-home-after-restart"_s);
    // The second run ends as the first did: the app ends through its own quit, which releases its windows.
    ASSERT_NO_FATAL_FAILURE(quitThroughTheApp(u"27-popup-quit-after-restart"_s));
    // The whole road's time is reported, not judged here: it depends on the machine's load.
    logStep(u"the second start restored the control and the day"_s);
}

} // namespace

} // namespace quorvane::testing
