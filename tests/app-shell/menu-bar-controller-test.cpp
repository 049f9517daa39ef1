/*
 * Drives a MenuBarController through its status item, menu, route requests and model signals, and
 * checks what reaches the tray surface and the popup. The fixture hands the controller a factory
 * for recording surfaces, all writing into one log the fixture keeps, so a test can read the
 * writes and call the stored click and menu handlers as a desktop would. Time comes from a manual
 * clock that moves only when a test advances it, while frames and window activation come from Qt
 * and need events processed. A click needs configure() first, since the surface has no activation
 * handler before it. Two plain tests leave the controller out and check the menu entries and the
 * floating window.
 */
#include "fake-status-model.h"

#include "app-shell/status-item/floating-status-item-window.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "popup/menu-bar-popup-interaction.h"
#include "settings/mac-app-updating.h"

#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/view-engine.h"

#include "foundation/manual-scheduler.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "qt-printers.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// Counts every write the controller makes to the status item.
class RecordingSurface final : public StatusItemSurface {
public:
    // Lives apart from the surface because the controller owns the surface and may drop it, while
    // the test still needs to read what was written. Surfaces made by successive controllers in
    // one test share this log, so its entries add up until a test clears them.
    struct Log {
        // Holds the calls in order, one short text each, so a test can check both the order and
        // that nothing was written twice. Highlight, menu and handler calls are kept out of it.
        QStringList writes;
        std::function<void()> activate;
        QList<StatusItemMenuEntry> menu;
        std::function<void(StatusItemCommand)> runMenuCommand;
        std::optional<QRectF> geometry;
        std::optional<QPointF> pointer;
        double opacity = -1;
        QString symbolicIconName;
        QString title;
        QString label;
        bool highlighted = false;
    };
    explicit RecordingSurface(Log &log)
        : m_log(log)
    {
    }
    void setActivationHandler(std::function<void()> handler) override { m_log.activate = std::move(handler); }
    void setMenu(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler) override
    {
        m_log.menu = entries;
        m_log.runMenuCommand = std::move(handler);
    }
    void setVisible(bool visible) override { m_log.writes.append(visible ? u"visible"_s : u"hidden"_s); }
    void setLogo(const QImage &logo, double opacity, const QString &symbolicIconName) override
    {
        m_log.symbolicIconName = symbolicIconName;
        m_log.writes.append(logo.isNull() ? u"logo none"_s : u"logo"_s);
        m_log.opacity = opacity;
    }
    void setAccessibilityLabel(const QString &label) override
    {
        m_log.writes.append(u"label"_s);
        m_log.label = label;
    }
    void setTitle(const QString &title) override
    {
        m_log.writes.append(u"title"_s);
        m_log.title = title;
    }
    void setLength(double length) override { m_log.writes.append(u"length %1"_s.arg(length)); }
    // Left out of the writes, so opening or closing the popup doesn't disturb the lists that tests
    // compare.
    void setHighlighted(bool highlighted) override { m_log.highlighted = highlighted; }
    std::optional<QRectF> screenGeometry() const override { return m_log.geometry; }
    std::optional<QPointF> activationPoint() const override { return m_log.pointer; }

private:
    Log &m_log;
};

class CountingUpdater final : public MacAppUpdating {
public:
    int dueChecks = 0;
    bool automaticallyChecksForUpdates() const override { return true; }
    bool isAvailable() const override { return true; }
    bool isEnrolledInBetaUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override { }
    bool enrollInBetaUpdates(const QString &) override { return false; }
    void leaveBetaUpdates() override { }
    void checkForUpdatesAtLaunch() override { }
    void checkForUpdatesIfDue() override { ++dueChecks; }
    void checkForUpdates(std::function<void()> completion) override { completion(); }
};

class MenuBarControllerTest : public ::testing::Test {
protected:
    MenuBarControllerTest()
    {
        model.clock = &clock;
        controller = std::make_unique<MenuBarController>(clock, clock, views, telemetry, LaunchFlags {}, QChar(u'S'),
            [this] { return std::make_unique<RecordingSurface>(surface); });
    }

    void configure() { controller->configure(&model, &updater, &coordinator); }

    void click()
    {
        // A fatal failure here leaves only this helper, not the calling test, but it keeps an
        // empty std::function from being called, which would throw.
        ASSERT_TRUE(surface.activate);
        surface.activate();
        QCoreApplication::processEvents();
    }

    MenuBarPopupController &popup() { return controller->popupController(); }

    // Declared before the controller because members are destroyed in reverse order: the
    // controller goes first, while the clock, view engine, model, surface log, updater and
    // coordinator it was given still exist. Keep the controller last when adding a member it uses.
    ManualScheduler clock {Date {10'000.0}};
    ViewTheme theme {ViewAppearance {}};
    ViewClock viewClock {clock, clock};
    ViewEngine views {theme, viewClock};
    QuorvaneTelemetry telemetry {[] { return false; }};
    FakeStatusModel model;
    RecordingSurface::Log surface;
    CountingUpdater updater;
    MacAppQuitCoordinator coordinator {nullptr, [] {}};
    std::unique_ptr<MenuBarController> controller;
};

TEST_F(MenuBarControllerTest, writesEachValueOnlyWhenItChanges)
{
    configure();
    // The order matters: the item gets its label and logo before it becomes visible, so it isn't
    // shown blank. With no countdown title the length written is -2.
    EXPECT_EQ(surface.writes, (QStringList {u"label"_s, u"logo"_s, u"visible"_s, u"length -2"_s}));
    EXPECT_EQ(surface.opacity, 1.0);
    EXPECT_EQ(surface.symbolicIconName, u"quorvane-symbolic"_s);
    EXPECT_EQ(surface.label, u"Monitoring on"_s);

    for (int i = 0; i < 10; ++i)
        configure();
    EXPECT_EQ(surface.writes.size(), 4);

    // A change of the browser set-up alone changes the label, not the logo.
    surface.writes.clear();
    model.title = u"Browser permission needed"_s;
    Q_EMIT model.statusChanged();
    // No write happens inside the signal itself: the refresh runs in a later turn of the event
    // loop, so a test must process events before it looks.
    EXPECT_TRUE(surface.writes.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.writes, QStringList {u"label"_s});

    surface.writes.clear();
    // Turning monitoring off alters both the label and the logo's look: the opacity falls from 1.0
    // to 0.56 and the paused icon name replaces the usual one. Visibility and length stay as they
    // were, so neither is written again.
    model.monitoring = false;
    model.title = u"Monitoring off"_s;
    Q_EMIT model.statusChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.writes, (QStringList {u"label"_s, u"logo"_s}));
    EXPECT_EQ(surface.opacity, 0.56);
    EXPECT_EQ(surface.symbolicIconName, u"quorvane-paused-symbolic"_s);
}

TEST_F(MenuBarControllerTest, itemShowsItsLookBeforeItIsConfiguredAndConfigureRepeatsNothing)
{
    controller->showStatusItem(model);
    EXPECT_EQ(surface.writes, (QStringList {u"label"_s, u"logo"_s, u"visible"_s}));
    EXPECT_EQ(surface.label, u"Monitoring on"_s);
    EXPECT_EQ(surface.opacity, 1.0);
    // Clicks wait for the wiring.
    EXPECT_FALSE(surface.activate);

    configure();
    // The log wasn't cleared, so this is the whole history: configure() added the length and
    // didn't repeat the three values already written.
    EXPECT_EQ(surface.writes, (QStringList {u"label"_s, u"logo"_s, u"visible"_s, u"length -2"_s}));
    click();
    EXPECT_TRUE(popup().isPanelVisible());
}

TEST_F(MenuBarControllerTest, popupSceneIsMadeByItsFirstShowing)
{
    // Both ways of opening get a controller of their own, since the engine and scene made by one
    // would hide whether the other makes them.
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "click" : "route request");
        controller = std::make_unique<MenuBarController>(clock, clock, views, telemetry, LaunchFlags {}, QChar(u'S'),
            [this] { return std::make_unique<RecordingSurface>(surface); });
        configure();
        // The popup's state exists from the start; its QML engine and scene wait until it first shows.
        EXPECT_NE(controller->popupViewModel(), nullptr);
        EXPECT_EQ(popup().hostingView(), nullptr);
        EXPECT_FALSE(views.hasEngine());

        if (byClick)
            click();
        else
            controller->openSocial();
        ASSERT_TRUE(popup().isPanelVisible());
        ASSERT_NE(popup().hostingView(), nullptr);
        EXPECT_EQ(popup().hostingView()->window(), popup().panel());
        EXPECT_TRUE(views.hasEngine());
        EXPECT_EQ(views.liveRootCount(), 1);

        // A close hands back what the popup let go, and keeps the popup itself warm for the next opening.
        const QPointer<QQuickItem> root = popup().hostingView();
        ASSERT_TRUE(popup().close(true));
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(popup().isPanelVisible());
        // Had the close destroyed the root item, the guarded pointer would have become null and
        // the live root count would have dropped from 1.
        EXPECT_EQ(popup().hostingView(), root.data());
        EXPECT_TRUE(views.hasEngine());
        EXPECT_EQ(views.liveRootCount(), 1);
        controller.reset();
        // Naming the type makes Qt carry out deleteLater deletions posted at this same loop level,
        // which a plain sendPostedEvents leaves pending. Without it the next pass could still find
        // this pass's engine alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

TEST_F(MenuBarControllerTest, countdownFollowsTheSessionAndStopsAtItsEnd)
{
    configure();
    surface.writes.clear();
    // The clock starts at 10,000, so the session ends at 10,002.5. The title shows whole seconds
    // rounded down: 2.5 left reads 0:02.
    model.sessionEndsAt = clock.now().addingSeconds(2.5);
    Q_EMIT model.statusChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.title, u"0:02"_s);
    EXPECT_TRUE(controller->hasScheduledCountdownUpdate());
    EXPECT_TRUE(surface.writes.contains(u"title"_s));

    // Leaves 1.98 seconds, just past the point where the shown second changes; the update for that
    // change must have run by now.
    clock.advance(0.52);
    EXPECT_EQ(surface.title, u"0:01"_s);
    clock.advance(1.0);
    EXPECT_EQ(surface.title, u"0:00"_s);
    // Passes the end by 0.02 seconds. The title is cleared, not left at 0:00, and the length
    // returns to its value without a countdown.
    clock.advance(1.0);
    EXPECT_EQ(surface.title, QString());
    EXPECT_FALSE(controller->hasScheduledCountdownUpdate());
    EXPECT_EQ(surface.writes.last(), u"length -2"_s);
    // No timer may outlive the session, or the controller would keep waking with nothing to show.
    EXPECT_EQ(clock.pendingCount(), 0u);
}

// The telemetry reports made from an opening's usage refresh are shown nowhere: they wait for the panel's first
// frame, and an opening of a panel already on screen sends them at once.
TEST_F(MenuBarControllerTest, anOpeningsUsageReportsWaitForThePanelsFirstFrame)
{
    configure();
    controller->showPopup();
    ASSERT_TRUE(popup().isPanelVisible());
    EXPECT_TRUE(model.calls.contains(u"refreshUsage"_s));
    EXPECT_FALSE(model.calls.contains(u"publishReports"_s));
    QSignalSpy frames(popup().panel(), &QQuickWindow::frameSwapped);
    // Frames come from Qt's rendering, not from the manual clock, so this waits in real time for
    // up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.calls.contains(u"publishReports"_s); }, 10'000));
    EXPECT_GE(frames.count(), 1);
    EXPECT_EQ(model.calls.count(u"publishReports"_s), 1);
    EXPECT_GT(model.calls.lastIndexOf(u"publishReports"_s), model.calls.lastIndexOf(u"refreshUsage"_s));

    model.calls.clear();
    // The panel is already on screen with its first frame drawn, so refresh and publish both
    // happen inside this call, with no events processed between.
    controller->openSettings();
    EXPECT_EQ(model.calls.count(u"refreshUsage"_s), 1);
    EXPECT_EQ(model.calls.count(u"publishReports"_s), 1);
}

TEST_F(MenuBarControllerTest, clicksOpenAndCloseThePopup)
{
    configure();
    click();
    ASSERT_TRUE(popup().isPanelVisible());
    EXPECT_TRUE(surface.highlighted);
    // The usage reports wait for the panel's first frame, which may or may not have come yet.
    QStringList opening = model.calls;
    opening.removeAll(u"publishReports"_s);
    EXPECT_EQ(opening,
        (QStringList {u"expireSession"_s, u"expireRequests"_s, u"refreshUsage"_s, u"accountUsage"_s, u"flush"_s}));
    EXPECT_TRUE(model.presented);
    EXPECT_EQ(updater.dueChecks, 1);

    // The same handler toggles, so this click closes. Closing also sets a short hold-off for the
    // next toggle; the manual clock stands still, so the next click falls inside it.
    click();
    EXPECT_FALSE(popup().isPanelVisible());
    EXPECT_FALSE(surface.highlighted);
    EXPECT_FALSE(model.presented);

    // A click right after a close is the same click that closed it: it leaves the popup closed once.
    click();
    EXPECT_FALSE(popup().isPanelVisible());
    // The swallowed click uses up the hold-off, so the click after it opens the popup though no
    // time has passed.
    EXPECT_EQ(popup().suppressStatusItemToggleUntil(), Date::distantPast());
    click();
    EXPECT_TRUE(popup().isPanelVisible());
    // Only the two clicks that opened the popup asked for an update check, not the one that closed
    // it or the one that was swallowed.
    EXPECT_EQ(updater.dueChecks, 2);
}

// Monitoring pauses while the user works in the popup, and only then: a popup left open without the keyboard (the
// user clicked into another window where no press is seen) leaves the tick watching their tabs.
TEST_F(MenuBarControllerTest, thePopupCountsAsPresentedOnlyWhileItHasTheKeyboard)
{
    LaunchFlags keepsOpen;
    // Without this the popup could close when it loses the keyboard, and the state under test,
    // open but unfocused, couldn't be reached.
    keepsOpen.keepsPopupOpenForDebug = true;
    controller = std::make_unique<MenuBarController>(clock, clock, views, telemetry, keepsOpen, std::nullopt,
        [this] { return std::make_unique<RecordingSurface>(surface); });
    configure();
    click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup().isPanelVisible());
    ASSERT_TRUE(popup().takesKeyboardWhenShown());
    EXPECT_TRUE(popup().panel()->isActive());
    EXPECT_TRUE(model.presented);

    // A plain second window takes the keyboard as another program's would. No mouse press is sent,
    // so only the change of focus can have an effect.
    QWindow browser;
    browser.setGeometry(0, 0, 200, 200);
    browser.show();
    browser.requestActivate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup().isPanelVisible());
    EXPECT_FALSE(popup().panel()->isActive());
    EXPECT_FALSE(model.presented);

    popup().panel()->requestActivate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.presented);
    // Ends the controller while `browser` still exists. Left to the fixture, it would go only
    // after this local window had been destroyed.
    controller.reset();
}

TEST_F(MenuBarControllerTest, aToastPreviewLaunchCyclesSampleToastsWhileThePopupShows)
{
    const QStringList preview {u"quorvane"_s, u"--preview-menu-bar-signed-in"_s, u"--preview-menu-bar-toasts"_s};
    for (const bool isPreview : {false, true}) {
        SCOPED_TRACE(isPreview);
        controller = std::make_unique<MenuBarController>(clock, clock, views, telemetry,
            LaunchFlags::read(isPreview ? preview : QStringList {u"quorvane"_s, u"--preview-menu-bar-signed-in"_s}),
            QChar(u'S'), [this] { return std::make_unique<RecordingSurface>(surface); });
        configure();
        // The reference belongs to this pass's controller and mustn't be kept over to the next
        // pass, which replaces it.
        const MenuBarStatusBannerPresenter &toasts = controller->statusBanner();
        const auto shown = [&toasts] { return toasts.statusBanner() ? toasts.statusBanner()->message : QString(); };
        EXPECT_EQ(shown(), QString()) << "nothing before the popup shows";
        click();
        ASSERT_TRUE(popup().isPanelVisible());
        EXPECT_EQ(shown(), isPreview ? u"Control updated."_s : QString());
        clock.advance(4.6);
        EXPECT_EQ(shown(), isPreview ? u"Timed goal restarted."_s : QString());
        click();
        ASSERT_FALSE(popup().isPanelVisible());
        // More than four times the step above, so a cycle still running would have had time to
        // move on.
        clock.advance(20.0);
        EXPECT_EQ(shown(), QString()) << "the cycle stops with the popup";
    }
}

TEST_F(MenuBarControllerTest, visibleOnboardingTakesTheClick)
{
    configure();
    int forwarded = 0;
    // Returning true means onboarding took the click: the controller then neither opens the popup
    // nor asks for an update check.
    controller->setOnboardingForwarder([&] {
        ++forwarded;
        return true;
    });
    click();
    EXPECT_EQ(forwarded, 1);
    EXPECT_FALSE(popup().isPanelVisible());
    EXPECT_EQ(updater.dueChecks, 0);
}

TEST(StatusItemMenu, offersTheApplicationsOwnCommands)
{
    const struct {
        StatusItemCommand command;
        const char16_t *title;
        const char *shortcut;
        bool startsSection;
    } expected[] = {
        {StatusItemCommand::OpenPopup, u"Open Quorvane", "", false},
        {StatusItemCommand::Settings, u"Settings…", "Ctrl+,", false},
        {StatusItemCommand::Quit, u"Quit Quorvane…", "Ctrl+Q", true},
    };
    const QList<StatusItemMenuEntry> entries = StatusItemMenu::entries();
    // Stops here on a different count, since the loop indexes the table by the entry's position
    // and could run past its end.
    ASSERT_EQ(entries.size(), std::ssize(expected));
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const auto &entry = entries.at(index);
        const auto &e = expected[index];
        SCOPED_TRACE(QString::fromUtf16(e.title).toStdString());
        EXPECT_EQ(entry.command, e.command);
        EXPECT_EQ(entry.title, QString::fromUtf16(e.title));
        EXPECT_EQ(entry.shortcut.toString(QKeySequence::PortableText), QString::fromLatin1(e.shortcut));
        EXPECT_EQ(entry.startsSection, e.startsSection);
    }
}

TEST_F(MenuBarControllerTest, menuCommandsReachTheApplicationsCommands)
{
    int settingsShown = 0;
    int quitRequests = 0;
    controller->setMenuCommands([&] { ++settingsShown; }, [&] { ++quitRequests; });
    configure();
    ASSERT_EQ(surface.menu, StatusItemMenu::entries());
    ASSERT_TRUE(surface.runMenuCommand);

    // Opening never closes: the item's menu is no toggle.
    for (int pass = 0; pass < 2; ++pass) {
        surface.runMenuCommand(StatusItemCommand::OpenPopup);
        EXPECT_TRUE(popup().isPanelVisible());
        EXPECT_TRUE(surface.highlighted);
    }
    // The second OpenPopup found the popup already open and so didn't count as an opening.
    EXPECT_EQ(updater.dueChecks, 1);
    surface.runMenuCommand(StatusItemCommand::Settings);
    surface.runMenuCommand(StatusItemCommand::Quit);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(quitRequests, 1);

    int forwarded = 0;
    controller->setOnboardingForwarder([&] { return ++forwarded > 0; });
    surface.runMenuCommand(StatusItemCommand::OpenPopup);
    EXPECT_EQ(forwarded, 1);
    EXPECT_FALSE(popup().isPanelVisible());
}

TEST_F(MenuBarControllerTest, popupHangsFromWhereTheTrayIconIsOrWasClicked)
{
    configure();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    surface.pointer = QPointF(available.left() + 300, available.bottom() - 5);
    controller->showPopup();
    ASSERT_TRUE(popup().isPanelVisible());
    EXPECT_EQ(popup().currentAnchorFrame(), MenuBarPopupController::pointerAnchorFrame(*surface.pointer));
    popup().close(true);

    // The pointer is still set, so this also shows that a known icon position wins over the click
    // point.
    surface.geometry = QRectF(available.left() + 40, available.top() + 2, 22, 22);
    controller->showPopup();
    EXPECT_EQ(popup().currentAnchorFrame(), MenuBarPopupController::statusIconAnchorFrame(*surface.geometry));
}

TEST_F(MenuBarControllerTest, routeRequestsCarryTheirPageAndOpenThePopup)
{
    configure();
    struct Case {
        const char *name;
        std::function<void()> open;
        MenuBarPopupRoute route;
        PopupNavigationDirection direction;
    };
    const Case cases[] = {
        {"home", [&] { controller->openHome(); }, MenuBarPopupRoute::home(), PopupNavigationDirection::Back},
        {"create", [&] { controller->openCreateControl(); }, MenuBarPopupRoute::createControl(),
            PopupNavigationDirection::Forward},
        {"social", [&] { controller->openSocial(); }, MenuBarPopupRoute::social(), PopupNavigationDirection::Forward},
        {"controls", [&] { controller->openControlsList(); }, MenuBarPopupRoute::controlsList(),
            PopupNavigationDirection::Forward},
        {"settings", [&] { controller->openSettings(); }, MenuBarPopupRoute::settings(),
            PopupNavigationDirection::Forward},
    };
    std::optional<QUuid> previousId;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a hidden popup, so the request below is a real opening and counts one update
        // check.
        popup().close(true);
        const int checksBefore = updater.dueChecks;
        c.open();
        const auto &request = popup().interaction().routeRequest();
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->route, c.route);
        EXPECT_EQ(request->direction, c.direction);
        // A fresh id sets two requests apart even when they name the same page. In the first pass
        // there is no earlier id, so the null one is compared.
        EXPECT_NE(request->id, previousId.value_or(QUuid()));
        previousId = request->id;
        EXPECT_TRUE(popup().isPanelVisible());
        EXPECT_EQ(updater.dueChecks, checksBefore + 1);
    }

    // Made while the popup is still open from the last case. The failure travels with a request
    // for the home page, so route and message arrive together.
    controller->openChallengeImportFailure(u"This challenge is no longer available."_s, false);
    const auto &failure = popup().interaction().routeRequest();
    EXPECT_EQ(failure->route, MenuBarPopupRoute::home());
    EXPECT_EQ(failure->challengeImportFailure,
        (MacControlChallengeImportFailure {u"This challenge is no longer available."_s, false}));
}

TEST_F(MenuBarControllerTest, settingsOnAnOpenPopupOnlyChangesThePage)
{
    configure();
    surface.geometry = QRectF(700, 0, 22, 22);
    controller->openHome();
    ASSERT_TRUE(popup().isPanelVisible());
    const auto anchor = popup().currentAnchorFrame();

    // The icon jumps 600 to the left while the popup is open. Settings must leave the popup where
    // it is; the social page, below, hangs it anew.
    surface.geometry = QRectF(100, 0, 22, 22);
    controller->openSettings();
    EXPECT_EQ(popup().interaction().routeRequest()->route, MenuBarPopupRoute::settings());
    EXPECT_EQ(popup().currentAnchorFrame(), anchor);

    controller->openSocial();
    EXPECT_NE(popup().currentAnchorFrame(), anchor);
}

TEST_F(MenuBarControllerTest, releasedModelIsLeftAlone)
{
    auto owned = std::make_unique<FakeStatusModel>();
    controller->configure(owned.get(), &updater, &coordinator);
    owned.reset();
    surface.writes.clear();
    // Called with the model gone: these must return without writing to the item.
    controller->updateStatusItem();
    controller->updateCountdownTitle(clock.now());
    controller->scheduleCountdownUpdate();
    // The click still opens the popup and asks for the update check, since neither needs the
    // model. The highlight it sets isn't part of the writes.
    click();
    EXPECT_TRUE(surface.writes.isEmpty());
    EXPECT_TRUE(popup().isPanelVisible());
    EXPECT_EQ(updater.dueChecks, 1);
}

TEST(FloatingStatusItemWindow, showsTheCountdownAtTheTopRightEdge)
{
    FloatingStatusItemWindow window;
    int clicks = 0;
    window.setActivationHandler([&] { ++clicks; });
    window.setAccessibilityLabel(u"Session live for 01:05 more, until 14:05."_s);
    window.setTitle(u"1:04"_s);
    window.setLength(MenuBarStatusItemLook::statusItemLength(u"1:04"_s));
    window.setVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.geometry().right(), available.right());
    EXPECT_EQ(window.geometry().top(), available.top());
    EXPECT_EQ(window.width(), static_cast<int>(MenuBarStatusItemLook::statusItemLength(u"1:04"_s)));
    EXPECT_EQ(window.accessibleName(), u"1:04, Session live for 01:05 more, until 14:05."_s);
    // The qualified call reads the title QWindow itself holds, which carries the full name and not
    // only the countdown.
    EXPECT_EQ(window.QWindow::title(), window.accessibleName());
    EXPECT_TRUE(window.screenGeometry().has_value());

    const auto press = [&window](Qt::MouseButton button) {
        QMouseEvent event(
            QEvent::MouseButtonPress, QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    press(Qt::LeftButton);
    press(Qt::MiddleButton);
    // Only the left press activated the item; the middle one was ignored.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.activationPoint(), window.mapToGlobal(QPointF(5, 5)));

    // A right click shows the item's menu; choosing an entry runs its command.
    QList<StatusItemCommand> chosen;
    window.setMenu(StatusItemMenu::entries(), [&](StatusItemCommand command) { chosen.append(command); });
    press(Qt::RightButton);
    ASSERT_TRUE(window.menu());
    EXPECT_TRUE(window.menu()->isVisible());
    QStringList titles;
    for (QAction *action : window.menu()->actions()) {
        // The quit entry starts a section, so the menu holds a separator that has no command to
        // run.
        if (action->isSeparator())
            continue;
        titles.append(action->text());
        action->trigger();
    }
    EXPECT_EQ(titles, (QStringList {u"Open Quorvane"_s, u"Settings…"_s, u"Quit Quorvane…"_s}));
    EXPECT_EQ(chosen,
        (QList<StatusItemCommand> {
            StatusItemCommand::OpenPopup, StatusItemCommand::Settings, StatusItemCommand::Quit}));
    EXPECT_EQ(clicks, 1);
    window.menu()->hide();
}

} // namespace
} // namespace quorvane
