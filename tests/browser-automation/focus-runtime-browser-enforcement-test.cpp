/*
 * Drives browser enforcement through a whole runtime: refreshing surfaces, asking for access,
 * restarting a browser with access, and blocking or restoring tabs. A test launches simulated
 * processes from a JSON model, calls the enforcement object, lets the event loop and the transport
 * come to rest, and then reads surfaces, tab addresses, launcher records or the last error. The
 * first runtime() call builds the runtime, so whatever its launch must find has to be in place
 * earlier. Virtual time moves only when a test advances it. Loading a new model into a running
 * process changes what it answers next.
 */
#include "browser-runtime-fixture.h"

#include "app-shell/notifications/browser-access-notifier.h"
#include "popup/menu-bar-browser-access-card-model.h"
#include "qt-printers.h"
#include "runtime-seeding.h"
#include "settings/settings-browser-row.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

// Shared by the tests that set controls. Passing the same id with other sites therefore stands for
// one control being edited, not for a second one being added.
const QUuid videoControlID = uuid(u"5A1E2F3B-0C4D-4E5F-8A6B-7C8D9E0F1A2B");

class FocusRuntimeBrowserEnforcementTest : public BrowserRuntimeFixture { };

TEST_F(FocusRuntimeBrowserEnforcementTest, onlyTheLastOfTwoRefreshesPublishes)
{
    SimulatedBrowserProcess *chrome
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://docs.example/"_s}}));
    ASSERT_TRUE(chrome);
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
    // Attached after the browser is included, so that anything this step publishes stays out of
    // the count.
    QSignalSpy published(&runtime(), &FocusRuntime::browserSurfacesChanged);
    runtime().browserEnforcement().refreshBrowserSurfaces();
    // The second call comes while the first refresh is still under way. The first one's result
    // must be dropped, which is why the count below is one and not two.
    runtime().browserEnforcement().refreshBrowserSurfaces();
    EXPECT_TRUE(runtime().browserEnforcement().isRefreshingBrowserSurfaces());
    settle();
    // settle() waits for the browsers to answer; this waits for the runtime to take the answers
    // in. Reading the surfaces after settle() alone could still show the old list.
    ASSERT_TRUE(runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
    EXPECT_EQ(published.count(), 1);
    // Surfaces come in browser order, so first() is Chrome here and in the tests below, and index
    // 3 is Brave.
    const BrowserInstrumentSurface chromeSurface = runtime().browserSurfaces().first();
    EXPECT_EQ(chromeSurface.status, BrowserAutomationStatus::Authorized);
    EXPECT_TRUE(chromeSurface.isIncludedInBlocking);
    ASSERT_EQ(chromeSurface.tabs.size(), 1);
    EXPECT_EQ(chromeSurface.tabs.first().url, QUrl(u"https://docs.example/"_s));

    // A refresh that finds the same surfaces publishes nothing.
    runtime().browserEnforcement().refreshBrowserSurfaces();
    settle();
    ASSERT_TRUE(runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
    EXPECT_EQ(published.count(), 1);

    // Frontmost marking without a frontmost browser keeps the running flags.
    runtime().browserEnforcement().markFrontmostBrowserSurface(u"com.brave.Browser"_s);
    // Brave was marked just before, so there is a mark to remove. No Brave process exists in this
    // test: its running flag comes from the marking alone and has to outlast the frontmost one.
    runtime().browserEnforcement().markFrontmostBrowserSurface(std::nullopt);
    EXPECT_FALSE(runtime().browserSurfaces().at(3).isFrontmost);
    EXPECT_TRUE(runtime().browserSurfaces().at(3).isRunning);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, permissionRequestLaunchesIncludesAndRefreshes)
{
    // The model given to a browser that the launcher starts. It has to be set before the request,
    // because Chrome is not running and the request starts it.
    m_world.launchModel = chromiumModel({{u"https://docs.example/"_s}});
    runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
    EXPECT_TRUE(runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome));
    // Requests are not queued. While Chrome's is active, one for Opera is turned down at once with
    // an error, and Chrome's carries on.
    runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::Opera, std::nullopt);
    EXPECT_EQ(runtime().lastErrorMessage(), u"Another browser permission check is already in progress."_s);

    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    settle();
    EXPECT_EQ(m_world.launcher().launched, QList {SupportedBrowser::GoogleChrome});
    // A browser started just to be asked is hidden, once. A restart of the user's own browser
    // hides nothing, as a later test checks.
    EXPECT_EQ(m_world.windows().hiddenProcesses().size(), 1);
    EXPECT_TRUE(runtime().includedBrowserIds().contains(u"com.google.Chrome"_s));
    // The successful request also clears the message that the rejected Opera request left behind.
    EXPECT_FALSE(runtime().lastErrorMessage());
    EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
    // Half a second after the grant a follow-up refresh begins. The scheduler is advanced directly
    // because advance() settles after every step and could finish that refresh before the next
    // line sees it.
    m_scheduler.advance(0.5);
    EXPECT_TRUE(runtime().browserEnforcement().isRefreshingBrowserSurfaces());
    settle();
}

TEST_F(FocusRuntimeBrowserEnforcementTest, grantingAccessWritesTheBrowsersEntryAndTurningItOffDeletesIt)
{
    const QString system = m_world.entryFolders.filePath(u"system"_s);
    const QString written = m_world.entryFolders.filePath(u"user/chromium.desktop"_s);
    ASSERT_TRUE(QDir().mkpath(system));
    QFile entry(system + u"/chromium.desktop"_s);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nName=Chromium\nExec=/usr/bin/chromium %U\n");
    // QFile buffers what it writes, so the entry must be closed before the runtime looks for it on
    // disk.
    entry.close();
    // Gives nullopt when the file cannot be opened, which keeps a missing entry distinct from an
    // empty one. EXPECT_FALSE(read()) thus means that there is no entry.
    const auto read = [&written]() -> std::optional<QByteArray> {
        QFile file(written);
        return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
    };

    // Included by default and refreshed: no grant, no entry.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
    runtime().browserEnforcement().refreshBrowserSurfaces();
    ASSERT_TRUE(runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
    EXPECT_FALSE(read());

    m_world.launchModel = chromiumModel({{u"https://docs.example/"_s}});
    runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    ASSERT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
    // The user's copy differs from the system entry in two places: a line under the group header
    // names the file it was made from, and the debugging switch goes in before %U. The name is
    // carried over unchanged.
    EXPECT_EQ(read(),
        "[Desktop Entry]\nX-Quorvane-Access-Of=" + entry.fileName().toUtf8()
            + "\nName=Chromium\nExec=/usr/bin/chromium --remote-debugging-port=0 %U\n");

    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, false, m_scheduler.now());
    EXPECT_FALSE(read());
    // On again while it still grants access: that is a grant as well.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
    // No new permission request is needed: Chrome is still running with access, so including it
    // again is enough to bring the entry back.
    EXPECT_TRUE(read());
    settle();
}

TEST_F(FocusRuntimeBrowserEnforcementTest, browserOpenWithoutAccessIsOfferedARestartThatKeepsItsProfile)
{
    // The user's browser, started by hand with its own profile and without remote debugging.
    // Started through a launcher script, which named the desktop entry its windows belong to.
    const QStringList userArguments {u"--user-data-dir=/home/nora/.config/chromium-work"_s, u"--lang=de"_s};
    SimulatedBrowserProcess *open = m_world.launch({.executableName = u"google-chrome"_s,
        .arguments = userArguments,
        .environment = {u"CHROME_DESKTOP=chromium.desktop"_s, u"CHROME_WRAPPER=/usr/bin/chromium"_s},
        .model = [] {
            Json model = chromiumModel({{u"https://docs.example/"_s}});
            // Consent is "granted" in this model, yet events fail with -1744. That is what makes
            // the request end in a restart offer instead of a grant.
            model["fault"] = {{"kind", "errorNumber"}, {"number", -1744}};
            return model;
        }()});
    ASSERT_TRUE(open);
    const qint32 openProcess = open->processIdentifier();
    // Read while the process is alive, as its launch arguments are looked up by process id. The
    // copy is compared after the restart, when this process has gone.
    const std::optional<QStringList> openArguments
        = m_world.automation->applications().readLaunchArguments(openProcess);
    ASSERT_TRUE(openArguments);
    QSignalSpy offered(&runtime().browserEnforcement(), &FocusRuntimeBrowserEnforcement::restartOfferChanged);

    runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    // Nothing is started or quit without the user's agreement.
    EXPECT_TRUE(m_world.launcher().launched.isEmpty());
    EXPECT_TRUE(m_world.launcher().quitRequested.isEmpty());
    EXPECT_EQ(offered.count(), 1);
    EXPECT_EQ(runtime().browserEnforcement().restartOfferBrowser(), SupportedBrowser::GoogleChrome);
    EXPECT_EQ(runtime().browserEnforcement().restartOfferBrowserName(), u"Chrome"_s);
    EXPECT_EQ(runtime().lastErrorMessage(),
        u"Chrome is open without browser access, so it must restart once with access. Quorvane can restart it for "
        u"you; it reopens with your profile and windows."_s);

    // The process started next gets a model without the fault, which is how the simulation shows a
    // browser that came back with access.
    m_world.launchModel = chromiumModel({{u"https://docs.example/"_s}});
    runtime().browserEnforcement().restartBrowserWithAccess(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
    // The offer is withdrawn as soon as the restart is accepted, before any event has run, so it
    // cannot be taken up twice.
    EXPECT_FALSE(runtime().browserEnforcement().restartOfferBrowser());
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    settle();
    EXPECT_EQ(m_world.launcher().quitRequested, QList {openProcess});
    EXPECT_FALSE(open->isRunning());
    // Started again as it ran: the same program and every argument, read before it quit.
    EXPECT_EQ(m_world.launcher().relaunched, QList<QStringList> {*openArguments});
    // And with the environment it ran with, read before it quit, which names its desktop entry.
    ASSERT_EQ(m_world.launcher().relaunchedEnvironments.size(), 1);
    EXPECT_TRUE(m_world.launcher().relaunchedEnvironments.first().contains(u"CHROME_DESKTOP=chromium.desktop"_s));
    EXPECT_TRUE(m_world.launcher().relaunchedEnvironments.first().contains(u"CHROME_WRAPPER=/usr/bin/chromium"_s));
    // A restart goes through the launcher's relaunch, which keeps its own record. An entry here
    // would mean a fresh start without the user's arguments and profile.
    EXPECT_TRUE(m_world.launcher().launched.isEmpty());
    EXPECT_EQ(m_world.windows().hiddenProcesses().size(), 0);
    EXPECT_TRUE(runtime().includedBrowserIds().contains(u"com.google.Chrome"_s));
    EXPECT_FALSE(runtime().lastErrorMessage());
    EXPECT_FALSE(runtime().browserEnforcement().restartOfferBrowser());
    EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, onboardingComesForwardOnceMoreWhenTheRestoredWindowTakesTheKeyboard)
{
    // What happens between the restart and the moment the browser takes the keyboard. The first
    // two differ in how the runtime can learn of it; the other three must end the watch without
    // raising the window again.
    enum class Then { KeyboardOverDevTools, KeyboardOnTheWindowServer, WindowClosed, AnotherRequest, TooLate };
    constexpr struct {
        const char *name;
        Then then;
        int broughtForwardAgain;
    } cases[] = {
        {"wayland_browser_says_it_has_the_keyboard", Then::KeyboardOverDevTools, 1},
        {"x11_browser_frontmost", Then::KeyboardOnTheWindowServer, 1},
        {"onboarding_closed_first", Then::WindowClosed, 0},
        {"user_asked_for_another_browser", Then::AnotherRequest, 0},
        {"keyboard_taken_after_the_watch", Then::TooLate, 0},
    };
    const Json restored = chromiumModel({{u"https://docs.example/"_s}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's runtime goes first and gets a turn of the event loop to finish its work;
        // only then are the processes it was talking to destroyed.
        m_runtime.reset();
        QCoreApplication::processEvents();
        m_world.processes.clear();
        m_isOnboardingWindowShown = true;
        m_onboardingWindowBroughtForward = 0;
        // Just one case lets the window system see every window. In the others the frontmost
        // process stays unset, so the news can come only from the browser's own model.
        m_world.windows().setSeesEveryWindow(c.then == Then::KeyboardOnTheWindowServer);
        m_world.windows().setFrontmostProcessIdentifier(std::nullopt);
        Json withoutAccess = restored;
        withoutAccess["fault"] = {{"kind", "errorNumber"}, {"number", -1744}};
        ASSERT_TRUE(m_world.launch(SupportedBrowser::GoogleChrome, withoutAccess, {u"--lang=de"_s}));
        runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
        ASSERT_TRUE(runEventLoopUntil([this] {
            return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome);
        }));
        ASSERT_EQ(runtime().browserEnforcement().restartOfferBrowser(), SupportedBrowser::GoogleChrome);

        m_world.launchModel = restored;
        // Set back after the first request, so that the count covers the restart alone.
        m_onboardingWindowBroughtForward = 0;
        runtime().browserEnforcement().restartBrowserWithAccess(SupportedBrowser::GoogleChrome, u"macos_setup"_s);
        ASSERT_TRUE(runEventLoopUntil([this] {
            return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome);
        }));
        settle();
        ASSERT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
        // The relaunched process is the newest, hence the last in the list. The one launched by
        // hand earlier in this case has quit.
        SimulatedBrowserProcess &relaunched = *m_world.processes.back();
        // Once as the browser starts; its windows have not shown yet.
        EXPECT_EQ(m_onboardingWindowBroughtForward, 1);
        // Time alone must not raise the window: a second passes with no browser holding the
        // keyboard and the count stays at one.
        advance(1.0);
        EXPECT_EQ(m_onboardingWindowBroughtForward, 1);

        switch (c.then) {
        case Then::WindowClosed:
            m_isOnboardingWindowShown = false;
            break;
        case Then::AnotherRequest:
            // An Opera that is not installed lets the request end without starting a process, so
            // the relaunched Chrome stays the only browser that could take the keyboard.
            m_world.notInstalled.insert(bundleIdentifier(SupportedBrowser::Opera));
            runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::Opera, std::nullopt);
            ASSERT_TRUE(runEventLoopUntil(
                [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::Opera); }));
            break;
        case Then::TooLate:
            // Added to the second already spent, this puts the change of focus about six seconds
            // after the restart, when the watch is over.
            advance(5.0);
            break;
        case Then::KeyboardOverDevTools:
        case Then::KeyboardOnTheWindowServer:
            break;
        }
        // The restored window takes the keyboard, as the desktop hands it a new window.
        Json focused = restored;
        // Loaded in every case, also in those that expect no reaction; otherwise they would pass
        // merely because nothing had happened.
        focused["frontmost"] = true;
        relaunched.load(focused);
        if (c.then == Then::KeyboardOnTheWindowServer)
            m_world.windows().setFrontmostProcessIdentifier(relaunched.processIdentifier());
        advance(1.0);
        // The first raise plus the table's value: 1 + 1 = 2 where the watch was still on, 1 + 0 =
        // 1 where it had ended.
        EXPECT_EQ(m_onboardingWindowBroughtForward, 1 + c.broughtForwardAgain);

        // Once at most, however long the browser keeps the keyboard.
        advance(8.0);
        EXPECT_EQ(m_onboardingWindowBroughtForward, 1 + c.broughtForwardAgain);
    }
}

TEST_F(FocusRuntimeBrowserEnforcementTest, browserStartedAgainWithoutAccessIsReportedOnceAndRestartedInOneStep)
{
    SimulatedBrowserProcess *granted
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://docs.example/"_s}}));
    ASSERT_TRUE(granted);
    authorize(SupportedBrowser::GoogleChrome);
    ASSERT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
    MenuBarBrowserAccessCardModel card(&runtime());
    QList<DesktopNotification> posted;
    // The notifier posts through this function, so a notification ends up in a list that can be
    // counted and answered.
    BrowserAccessNotifier notifier(
        runtime(), [&posted](const DesktopNotification &notification) { posted.append(notification); }, {});
    // Set-up is on screen: its browser page tells it and offers the restart itself.
    notifier.setHeld(true);
    EXPECT_FALSE(card.isShown());

    // The next day: the user starts it by hand, with their own profile and without remote debugging.
    granted->quit();
    // The old process has to be gone before the next launch, or two Chromes would run side by side
    // and the surface could still describe the first.
    ASSERT_TRUE(runEventLoopUntil([granted] { return !granted->isRunning(); }));
    const QStringList userArguments {u"--user-data-dir=/home/nora/.config/chromium-work"_s};
    SimulatedBrowserProcess *byHand = m_world.launch(
        SupportedBrowser::GoogleChrome,
        [] {
            // "undetermined" makes the probe itself report missing consent. With "granted" and the
            // same fault the probe would say Authorized and only the tab reads would fail, which
            // is the situation of the next test.
            Json model = chromiumModel({{u"https://docs.example/"_s, u"https://news.example/"_s}}, "undetermined");
            model["fault"] = {{"kind", "errorNumber"}, {"number", -1744}};
            return model;
        }(),
        userArguments);
    ASSERT_TRUE(byHand);
    const std::optional<QStringList> byHandArguments
        = m_world.automation->applications().readLaunchArguments(byHand->processIdentifier());
    ASSERT_TRUE(byHandArguments);

    // The new process is asked at once: the old one's "authorized" does not carry over, and it is said once.
    for (int second = 0; second < 4; ++second) {
        // Each round is one monitor tick with Chrome in front. The status is checked in every
        // round, as a single round of a stale "authorized" would already be wrong.
        tick(u"com.google.Chrome"_s);
        ASSERT_TRUE(
            runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
        settle();
        EXPECT_NE(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized) << second;
    }
    EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::NeedsConsent);
    EXPECT_EQ(runtime().browserEnforcement().browsersRunningWithoutAccess(), QList {SupportedBrowser::GoogleChrome});
    ASSERT_TRUE(card.isShown());
    EXPECT_EQ(card.title(), u"Chrome isn\u2019t monitored"_s);
    EXPECT_EQ(card.actionTitle(), u"Restart Chrome with access"_s);
    EXPECT_TRUE(card.isActionEnabled());
    EXPECT_TRUE(card.showsAction());
    // The menu bar names the browser and the remedy, where a browser with failing reads gets the
    // general "Browser setup needed".
    EXPECT_EQ(runtime().menuBarStatusTitle(), u"Chrome isn\u2019t monitored: restart it with access"_s);
    EXPECT_EQ(runtime().menuBarStatusSymbolName(m_scheduler.now()), u"exclamationmark.shield.fill"_s);
    EXPECT_TRUE(posted.isEmpty()) << "said while set-up was open";
    // Set-up closed without the restart: told now, and once.
    notifier.setHeld(false);
    // Lifting the hold is followed by a tick before the list is read. The four earlier ticks left
    // nothing queued beyond this one message.
    tick(u"com.google.Chrome"_s);
    settle();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().title, u"Chrome isn\u2019t monitored"_s);
    ASSERT_EQ(posted.first().actions.size(), 1);
    EXPECT_EQ(posted.first().actions.first().label, u"Restart Chrome with access"_s);

    // The notification's button: the same program and profile come back, with access.
    m_world.launchModel = chromiumModel({{u"https://docs.example/"_s, u"https://news.example/"_s}});
    // The answer goes back with the notification's own userInfo, as a click on its button would
    // send it.
    notifier.respond(posted.first().userInfo, QString(BrowserAccessNotifier::restartAction));
    ASSERT_TRUE(runEventLoopUntil(
        [this] { return !runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::GoogleChrome); }));
    settle();
    // Only the process started by hand is listed: the first one was quit by the user, not through
    // the launcher.
    EXPECT_EQ(m_world.launcher().quitRequested, QList {byHand->processIdentifier()});
    EXPECT_EQ(m_world.launcher().relaunched, QList<QStringList> {*byHandArguments});
    EXPECT_TRUE(m_world.launcher().launched.isEmpty());
    EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
    EXPECT_FALSE(card.isShown());
    // One more tick with access restored must neither post again nor lose the status.
    tick(u"com.google.Chrome"_s);
    EXPECT_EQ(posted.size(), 1);
    EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, repeatedFrontTabFailuresBecomeTheBrowsersStatus)
{
    // The probe finds it authorised, yet every read of its tabs fails.
    ASSERT_TRUE(m_world.launch(SupportedBrowser::GoogleChrome, [] {
        Json model = chromiumModel({{u"https://docs.example/"_s}});
        model["fault"] = {{"kind", "errorNumber"}, {"number", -1744}};
        return model;
    }()));
    authorize(SupportedBrowser::GoogleChrome);
    ASSERT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);
    // Two failed reads are tolerated and leave the status alone; the third in a row, right after
    // the loop, turns it to Failed.
    for (int second = 1; second <= 2; ++second) {
        tick(u"com.google.Chrome"_s);
        EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized) << second;
    }
    tick(u"com.google.Chrome"_s);
    const BrowserInstrumentSurface surface = runtime().browserSurfaces().first();
    EXPECT_EQ(surface.status, BrowserAutomationStatus::Failed);
    ASSERT_TRUE(runtime().lastErrorMessage());
    // Surface, last error and settings row must carry the same sentence, so that the user does not
    // read different reasons in different places.
    EXPECT_EQ(surface.message, *runtime().lastErrorMessage());
    const QList<SettingsBrowserRow> rows = SettingsBrowserRow::make(
        runtime().browserSurfaces(), runtime().includedBrowserIds(), [](SupportedBrowser) { return false; });
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().detail, surface.message);
    EXPECT_EQ(runtime().menuBarStatusTitle(), u"Browser setup needed"_s);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, permissionRequestWithoutAnswerTimesOut)
{
    SimulatedBrowserProcess *edge = m_world.launch(SupportedBrowser::MicrosoftEdge, [] {
        Json model = chromiumModel({{u"https://docs.example/"_s}});
        model["fault"] = {{"kind", "hang"}};
        return model;
    }());
    ASSERT_TRUE(edge);
    runtime().browserEnforcement().requestBrowserPermission(SupportedBrowser::MicrosoftEdge, std::nullopt);
    // Ensures that the request is waiting on Edge before the clock jumps, so that the timeout is
    // already running.
    ASSERT_TRUE(runEventLoopUntil([&] { return edge->receivedEvents().size() == 1; }));
    // Advanced directly, because a browser that hangs never answers and settling would fail the
    // test. The timeout ends the request within this call, with no further turn of the event loop.
    m_scheduler.advance(60.0);
    EXPECT_FALSE(runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::MicrosoftEdge));
    EXPECT_EQ(runtime().lastErrorMessage(),
        u"The Edge automation prompt is taking longer than expected. If the browser showed a question, respond "
        u"there, then press Refresh."_s);
    // Running out of time is not a grant, so the browser is not added to the included ones.
    EXPECT_FALSE(runtime().includedBrowserIds().contains(u"com.microsoft.edgemac"_s));
}

TEST_F(FocusRuntimeBrowserEnforcementTest, hardenedQuittingKeepsABrowserIncluded)
{
    // Brave is included before the guard exists, so there is something for the refusal to keep.
    // From then on the guard answers true for any date.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Brave, true, m_scheduler.now());
    runtime().browserEnforcement().setHardenedQuittingGuard([](Date) { return true; });
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Brave, false, m_scheduler.now());
    EXPECT_TRUE(runtime().includedBrowserIds().contains(u"com.brave.Browser"_s));
    EXPECT_EQ(runtime().lastErrorMessage(),
        u"Harden quitting requires authorization before turning off browser blocking or pausing monitoring."_s);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, storedDataNeedingRecoveryKeepsTheBrowsersAndSaysWhy)
{
    // The unreadable snapshot has to be stored before the runtime is made, since that is when it
    // is found to need recovery.
    m_defaults.set(FocusRuntimeStore::snapshotKey.toString(), DefaultsValue::data("not a snapshot"));
    // Made directly, because runtime() would also activate the account data and expect that to
    // succeed.
    m_runtime = makeRuntime();
    ASSERT_FALSE(m_runtime->persistenceState().isReady());
    const QSet<QString> before = m_runtime->includedBrowserIds();
    for (const bool include : {true, false}) {
        SCOPED_TRACE(include);
        // Cleared in each round, so that the message left by the first attempt cannot satisfy the
        // check for the second.
        m_runtime->setLastErrorMessage(std::nullopt);
        m_runtime->browserEnforcement().setBrowserIncluded(SupportedBrowser::Brave, include, m_scheduler.now());
        EXPECT_EQ(m_runtime->includedBrowserIds(), before);
        EXPECT_EQ(m_runtime->lastErrorMessage(), u"Saved controls couldn’t be read."_s);
    }
}

TEST_F(FocusRuntimeBrowserEnforcementTest, enforcementLeavesForeignAndFittingPagesAndRefreshesUnknownBrowsers)
{
    setControls({control(videoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    SimulatedBrowserProcess *chrome = m_world.launch(
        SupportedBrowser::GoogleChrome, chromiumModel({{u"https://video.example/a"_s, u"https://docs.example/"_s}}));
    ASSERT_TRUE(chrome);
    // Included but never checked: the pass lists no tab and starts a refresh instead.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    EXPECT_TRUE(runtime().browserEnforcement().isRefreshingBrowserSurfaces());
    settle();
    ASSERT_TRUE(runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
    // The refresh only learns that the browser may be read. It blocks nothing itself, so the tab
    // keeps its address until the next pass.
    EXPECT_EQ(tabURLs(*chrome).at(0), u"https://video.example/a"_s);

    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    const QString blockedPage = tabURLs(*chrome).at(0);
    // Decodes only for a blocked page, so a value here shows that the tab was sent there. The
    // payload also records which browser it came from.
    const auto payload = payloadOf(blockedPage);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->browserBundleIdentifier, u"com.google.Chrome"_s);
    EXPECT_EQ(runtime().pendingUnlockRequests().size(), 1);

    // A second pass leaves the page whose request still fits.
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    // The address must be the very same. Blocking the page anew would replace it and add a second
    // unlock request for one tab.
    EXPECT_EQ(tabURLs(*chrome).at(0), blockedPage);
    EXPECT_EQ(runtime().pendingUnlockRequests().size(), 1);

    // The control goes: the page returns to its site, and its request waits for its expiry.
    setControls({});
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    // The tab gets its full original address back, path included, not just the site.
    EXPECT_EQ(tabURLs(*chrome).at(0), u"https://video.example/a"_s);
    EXPECT_EQ(runtime().pendingUnlockRequests().size(), 1);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, enforcementFollowsTabsThatChangeSitesAndControlsThatChangeSites)
{
    SimulatedBrowserProcess *chrome
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://docs.example/"_s}}));
    ASSERT_TRUE(chrome);
    authorize(SupportedBrowser::GoogleChrome);
    // Every pass finds the tabs anew, some at addresses an earlier pass has judged under other controls.
    const struct {
        const char *name;
        QString controlledSite;
        QStringList tabs;
        // Runs parallel to tabs: in the second pass {true, false, true} blocks both video.example
        // and its subdomain m.video.example and leaves news.example. In the fourth,
        // news.example.org stays open because the control's site is not its parent domain.
        QList<bool> isBlocked;
    } passes[] = {
        {"no tab on the site", u"video.example"_s, {u"https://docs.example/"_s, u"https://news.example/"_s},
            {false, false}},
        {"a tab moves onto the site", u"video.example"_s,
            {u"https://video.example/a"_s, u"https://news.example/"_s, u"https://m.video.example/b"_s},
            {true, false, true}},
        {"the control names another site", u"news.example"_s,
            {u"https://video.example/a"_s, u"https://news.example/"_s, u"https://m.video.example/b"_s},
            {false, true, false}},
        {"a look-alike host and a moved tab", u"news.example"_s,
            {u"https://news.example.org/"_s, u"https://docs.example/"_s, u"https://news.example/today"_s},
            {false, false, true}},
        {"back to the first site", u"video.example"_s,
            {u"https://video.example/a"_s, u"https://news.example/"_s, u"https://docs.example/"_s},
            {true, false, false}},
    };
    for (const auto &pass : passes) {
        SCOPED_TRACE(pass.name);
        setControls({control(videoControlID, {pass.controlledSite}, someTime(60, 1, 5), m_scheduler.now())});
        // Replaces all tabs, blocked pages of the pass before included, so each pass is judged on
        // the listed addresses and not on what an earlier one left.
        chrome->load(chromiumModel({pass.tabs}));
        resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
        const QStringList urls = tabURLs(*chrome);
        ASSERT_EQ(urls.size(), pass.tabs.size());
        for (qsizetype index = 0; index < urls.size(); ++index) {
            SCOPED_TRACE(pass.tabs.at(index).toStdString());
            EXPECT_EQ(payloadOf(urls.at(index)).has_value(), pass.isBlocked.at(index));
            // Not being a blocked page is not enough: a tab that is left alone must keep its exact
            // address.
            if (!pass.isBlocked.at(index)) {
                EXPECT_EQ(urls.at(index), pass.tabs.at(index));
            }
        }
    }
}

TEST_F(FocusRuntimeBrowserEnforcementTest, tabsLeftAloneAreJudgedAgainOnceTheControlsChange)
{
    SimulatedBrowserProcess *chrome = m_world.launch(
        SupportedBrowser::GoogleChrome, chromiumModel({{u"https://news.example/"_s, u"https://docs.example/"_s}}));
    ASSERT_TRUE(chrome);
    authorize(SupportedBrowser::GoogleChrome);
    setControls({control(videoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    // Two passes over the same tabs, so that the browser's tabs are known to need nothing.
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    EXPECT_EQ(tabURLs(*chrome), (QStringList {u"https://news.example/"_s, u"https://docs.example/"_s}));

    // The tabs stay as they are; only the control now names one of their sites.
    setControls({control(videoControlID, {u"news.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    // What the two earlier passes concluded about these tabs must not be reused. news.example was
    // fine under the old control and is blocked now, although neither the tab nor the browser has
    // changed.
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    const QStringList urls = tabURLs(*chrome);
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(payloadOf(urls.at(0)).has_value());
    EXPECT_EQ(urls.at(1), u"https://docs.example/"_s);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, everyBrowserIsEnforcedInOnePassWhileAnotherFails)
{
    setControls({control(videoControlID, {u"video.example"_s}, someTime(60, 1, 5), m_scheduler.now())});
    // Chrome has two windows of one tab, Edge one window of two. tabURLs lists window by window,
    // so index 0 is Chrome's video tab and index 1 is Edge's.
    SimulatedBrowserProcess *chrome = m_world.launch(
        SupportedBrowser::GoogleChrome, chromiumModel({{u"https://video.example/a"_s}, {u"https://docs.example/"_s}}));
    SimulatedBrowserProcess *edge = m_world.launch(
        SupportedBrowser::MicrosoftEdge, chromiumModel({{u"https://docs.example/"_s, u"https://video.example/b"_s}}));
    ASSERT_TRUE(chrome && edge);
    authorize(SupportedBrowser::GoogleChrome);
    authorize(SupportedBrowser::MicrosoftEdge);

    // Chrome fails every event: Edge's tab is still blocked by the same pass, and only Chrome's failure shows.
    Json failing = chrome->state();
    failing["fault"] = {{"kind", "errorNumber"}, {"number", -1708}};
    chrome->load(failing);
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    EXPECT_TRUE(payloadOf(tabURLs(*edge).at(1)));
    EXPECT_EQ(tabURLs(*edge).at(0), u"https://docs.example/"_s);
    EXPECT_EQ(tabURLs(*chrome).at(0), u"https://video.example/a"_s);
    EXPECT_EQ(runtime().lastErrorMessage(),
        u"Browser access couldn\u2019t be confirmed. Check browser access in Settings and try again."_s);

    // Chrome answers again: the next pass blocks its tab, leaves Edge's blocked page and clears the failure.
    failing["fault"] = {{"kind", "none"}};
    chrome->load(failing);
    const QString edgeBlockedPage = tabURLs(*edge).at(1);
    resultOf(runtime().browserEnforcement().enforceIncludedBrowsers());
    EXPECT_TRUE(payloadOf(tabURLs(*chrome).at(0)));
    EXPECT_EQ(tabURLs(*chrome).at(1), u"https://docs.example/"_s);
    EXPECT_EQ(tabURLs(*edge).at(1), edgeBlockedPage);
    EXPECT_FALSE(runtime().lastErrorMessage());
    // One request per blocked tab: Edge's from the first pass, Chrome's from the second. A third
    // would mean that Edge's page had been blocked again.
    EXPECT_EQ(runtime().pendingUnlockRequests().size(), 2);
}

TEST_F(FocusRuntimeBrowserEnforcementTest, handOffGivesUpAfterFourAttempts)
{
    SimulatedBrowserProcess *chrome
        = m_world.launch(SupportedBrowser::GoogleChrome, chromiumModel({{u"https://docs.example/"_s}}));
    ASSERT_TRUE(chrome);
    FocusAllowedSessionRequest request;
    request.id = QUuid::createUuid();
    request.browserBundleIdentifier = u"com.google.Chrome"_s;
    request.returnURL = QUrl(u"https://video.example/clip"_s);
    // Chrome has only a docs.example tab, so the search for the requested page fails at every
    // attempt.
    auto handoff = runtime().browserEnforcement().performBrowserHandoff(
        SupportedBrowser::GoogleChrome, request, request.returnURL);
    // The first attempt runs at once and one more follows each pause, which makes four. The pauses
    // double: 0.15, 0.3, then 0.6 seconds. Settling first lets the current attempt end, so that
    // its pause is running when the clock moves.
    for (const TimeInterval pause : {0.15, 0.3, 0.6}) {
        settle();
        EXPECT_FALSE(handoff.isReady());
        m_scheduler.advance(pause);
    }
    const auto error = automationErrorOf(std::move(handoff));
    ASSERT_TRUE(error);
    // The error carries the address that was looked for, not that of the tab that was there.
    EXPECT_EQ(*error, BrowserAutomationError::tabNotFound(request.returnURL));
    EXPECT_EQ(runtime().browserEnforcement().handoffCandidatesDescription({}, request), u"none"_s);
    const BrowserTabRow other {
        .address = {.window = 1, .tab = 2, .processIdentifier = 7, .windowID = u"3"_s, .tabID = u"9"_s},
        .url = QUrl(u"https://docs.example/"_s)};
    // Made from process 7 and tab id 9; the window and tab positions and the window id 3 do not
    // appear. Of the address only the scheme is given, and the request id is "missing" because a
    // plain page carries none.
    EXPECT_EQ(runtime().browserEnforcement().handoffCandidateDescription(other, request),
        u"7:tab:9:scheme=https,requestID=missing"_s);
}

} // namespace

} // namespace quorvane::testing
