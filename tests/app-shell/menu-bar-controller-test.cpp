#include "app-shell/quit/mac-app-quit-coordinator.h"
#include "app-shell/status-item/floating-status-item-window.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/updates/mac-app-updating.h"
#include "popup/menu-bar-popup-controller.h"
#include "popup/menu-bar-popup-interaction.h"

#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/view-engine.h"

#include "foundation/manual-scheduler.h"

#include "qt-printers.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// The live state as the status item reads it, with a record of what it was asked to do.
class FakeStatusModel final : public QObject, public MenuBarStatusModel {
    Q_OBJECT
public:
    QString title = u"Monitoring on"_s;
    bool monitoring = true;
    std::optional<Date> sessionEndsAt;
    bool presented = false;
    QStringList calls;
    const Clock *clock = nullptr;

    QString menuBarStatusTitle() const override { return title; }
    std::optional<QString> allowedSessionCountdownText(Date now) const override
    {
        if (!sessionEndsAt || !(now < *sessionEndsAt))
            return std::nullopt;
        const auto seconds = static_cast<qint64>(std::floor(sessionEndsAt->secondsSince(now)));
        return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
    }
    bool isMonitoringEnabled() const override { return monitoring; }
    std::optional<Date> activeSessionEndsAt() const override { return sessionEndsAt; }
    void expireActiveSessionIfNeeded() override { calls.append(u"expireSession"_s); }
    void expireStalePendingRequests() override { calls.append(u"expireRequests"_s); }
    void refreshUsageSnapshot() override { calls.append(u"refreshUsage"_s); }
    bool isMenuBarPopupPresented() const override { return presented; }
    void setMenuBarPopupPresented(bool value) override { presented = value; }
    void accountUsage(const std::optional<QUrl> &url, Date) override
    {
        calls.append(url ? u"accountUsage url"_s : u"accountUsage"_s);
    }
    void flushPendingUsagePersistence(Date) override { calls.append(u"flush"_s); }
    QList<QMetaObject::Connection> observeStatusChanges(QObject *context, std::function<void()> onChange) override
    {
        return {connect(this, &FakeStatusModel::statusChanged, context, onChange, Qt::QueuedConnection)};
    }

Q_SIGNALS:
    void statusChanged();
};

/// Counts every write the controller makes to the status item.
class RecordingSurface final : public StatusItemSurface {
public:
    struct Log {
        QStringList writes;
        std::function<void()> activate;
        std::optional<QRectF> geometry;
        double opacity = -1;
        QString title;
        QString label;
        bool highlighted = false;
    };
    explicit RecordingSurface(Log &log)
        : m_log(log)
    {
    }
    void setActivationHandler(std::function<void()> handler) override { m_log.activate = std::move(handler); }
    void setVisible(bool visible) override { m_log.writes.append(visible ? u"visible"_s : u"hidden"_s); }
    void setLogo(const QImage &logo, double opacity) override
    {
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
    void setHighlighted(bool highlighted) override { m_log.highlighted = highlighted; }
    std::optional<QRectF> screenGeometry() const override { return m_log.geometry; }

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
        controller = std::make_unique<MenuBarController>(clock, clock, views, QStringList {}, QChar(u'S'),
            [this] { return std::make_unique<RecordingSurface>(surface); });
    }

    void configure() { controller->configure(&model, &updater, &coordinator); }

    void click()
    {
        ASSERT_TRUE(surface.activate);
        surface.activate();
        QCoreApplication::processEvents();
    }

    MenuBarPopupController &popup() { return controller->popupController(); }

    ManualScheduler clock {Date {10'000.0}};
    ViewTheme theme {ViewAppearance {}};
    ViewClock viewClock {clock, clock};
    ViewEngine views {theme, viewClock};
    FakeStatusModel model;
    RecordingSurface::Log surface;
    CountingUpdater updater;
    MacAppQuitCoordinator coordinator {nullptr, [] {}};
    std::unique_ptr<MenuBarController> controller;
};

TEST_F(MenuBarControllerTest, writesEachValueOnlyWhenItChanges)
{
    configure();
    EXPECT_EQ(surface.writes, (QStringList {u"visible"_s, u"label"_s, u"logo"_s, u"length -2"_s}));
    EXPECT_EQ(surface.opacity, 1.0);
    EXPECT_EQ(surface.label, u"Monitoring on"_s);

    for (int i = 0; i < 10; ++i)
        configure();
    EXPECT_EQ(surface.writes.size(), 4);

    // A change of the browser set-up alone changes the label, not the logo.
    surface.writes.clear();
    model.title = u"Browser permission needed"_s;
    Q_EMIT model.statusChanged();
    EXPECT_TRUE(surface.writes.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.writes, QStringList {u"label"_s});

    surface.writes.clear();
    model.monitoring = false;
    model.title = u"Monitoring off"_s;
    Q_EMIT model.statusChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.writes, (QStringList {u"label"_s, u"logo"_s}));
    EXPECT_EQ(surface.opacity, 0.56);
}

TEST_F(MenuBarControllerTest, countdownFollowsTheSessionAndStopsAtItsEnd)
{
    configure();
    surface.writes.clear();
    model.sessionEndsAt = clock.now().addingSeconds(2.5);
    Q_EMIT model.statusChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.title, u"0:02"_s);
    EXPECT_TRUE(controller->hasScheduledCountdownUpdate());
    EXPECT_TRUE(surface.writes.contains(u"title"_s));

    clock.advance(0.52);
    EXPECT_EQ(surface.title, u"0:01"_s);
    clock.advance(1.0);
    EXPECT_EQ(surface.title, u"0:00"_s);
    clock.advance(1.0);
    EXPECT_EQ(surface.title, QString());
    EXPECT_FALSE(controller->hasScheduledCountdownUpdate());
    EXPECT_EQ(surface.writes.last(), u"length -2"_s);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(MenuBarControllerTest, clicksOpenAndCloseThePopup)
{
    configure();
    click();
    ASSERT_TRUE(popup().isPanelVisible());
    EXPECT_TRUE(surface.highlighted);
    EXPECT_EQ(model.calls,
        (QStringList {u"expireSession"_s, u"expireRequests"_s, u"refreshUsage"_s, u"accountUsage"_s, u"flush"_s}));
    EXPECT_TRUE(model.presented);
    EXPECT_EQ(updater.dueChecks, 1);

    click();
    EXPECT_FALSE(popup().isPanelVisible());
    EXPECT_FALSE(surface.highlighted);
    EXPECT_FALSE(model.presented);

    // A click right after a close is the same click that closed it: it leaves the popup closed once.
    click();
    EXPECT_FALSE(popup().isPanelVisible());
    EXPECT_EQ(popup().suppressStatusItemToggleUntil(), Date::distantPast());
    click();
    EXPECT_TRUE(popup().isPanelVisible());
    EXPECT_EQ(updater.dueChecks, 2);
}

TEST_F(MenuBarControllerTest, aToastPreviewLaunchCyclesSampleToastsWhileThePopupShows)
{
    const QStringList preview {u"quorvane"_s, u"--preview-menu-bar-signed-in"_s, u"--preview-menu-bar-toasts"_s};
    for (const bool isPreview : {false, true}) {
        SCOPED_TRACE(isPreview);
        controller = std::make_unique<MenuBarController>(clock, clock, views,
            isPreview ? preview : QStringList {u"quorvane"_s, u"--preview-menu-bar-signed-in"_s}, QChar(u'S'),
            [this] { return std::make_unique<RecordingSurface>(surface); });
        configure();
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
        clock.advance(20.0);
        EXPECT_EQ(shown(), QString()) << "the cycle stops with the popup";
    }
}

TEST_F(MenuBarControllerTest, visibleOnboardingTakesTheClick)
{
    configure();
    int forwarded = 0;
    controller->setOnboardingForwarder([&] {
        ++forwarded;
        return true;
    });
    click();
    EXPECT_EQ(forwarded, 1);
    EXPECT_FALSE(popup().isPanelVisible());
    EXPECT_EQ(updater.dueChecks, 0);
}

TEST_F(MenuBarControllerTest, routeRequestsCarryTheirPageAndOpenThePopup)
{
    configure();
    struct Case {
        const char *name;
        std::function<void()> open;
        MenuBarPopupRoute route;
        int direction;
    };
    const Case cases[] = {
        {"home", [&] { controller->openHome(); }, MenuBarPopupRoute::home(), -1},
        {"create", [&] { controller->openCreateControl(); }, MenuBarPopupRoute::createControl(), 1},
        {"social", [&] { controller->openSocial(); }, MenuBarPopupRoute::social(), 1},
        {"controls", [&] { controller->openControlsList(); }, MenuBarPopupRoute::controlsList(), 1},
        {"settings", [&] { controller->openSettings(); }, MenuBarPopupRoute::settings(), 1},
    };
    std::optional<QUuid> previousId;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        popup().close(true);
        const int checksBefore = updater.dueChecks;
        c.open();
        const auto &request = popup().interaction().routeRequest();
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->route, c.route);
        EXPECT_EQ(request->direction, c.direction);
        EXPECT_NE(request->id, previousId.value_or(QUuid()));
        previousId = request->id;
        EXPECT_TRUE(popup().isPanelVisible());
        EXPECT_EQ(updater.dueChecks, checksBefore + 1);
    }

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
    controller->updateStatusItem();
    controller->updateCountdownTitle(clock.now());
    controller->scheduleCountdownUpdate();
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
    EXPECT_EQ(window.QWindow::title(), window.accessibleName());
    EXPECT_TRUE(window.screenGeometry().has_value());

    // Sent directly: the test helpers for mouse clicks expect a widgets application.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace quorvane

#include "menu-bar-controller-test.moc"
