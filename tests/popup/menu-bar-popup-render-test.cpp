#include "focus-runtime-fixture.h"
#include "view-render-harness.h"

#include "app-shell/launch/menu-bar-popup-pages.h"
#include "app-shell/quit/mac-app-quit-coordinator.h"
#include "app-shell/status-item/focus-runtime-menu-bar-status.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/updates/disabled-mac-app-updater.h"
#include "popup/menu-bar-live-state-view-model.h"
#include "popup/menu-bar-popup-controller.h"
#include "popup/menu-bar-popup-view-model.h"

#include "account/user-session-model.h"
#include "challenges/control-challenge-import.h"
#include "challenges/session-control-challenge-account.h"
#include "controls/focus-runtime-control-protection.h"
#include "web-api/hosts/quorvane-origin.h"

#include "popup-chrome/menu-bar-hold-progress.h"
#include "popup-chrome/view-engine.h"

#include "qt-printers.h"
#include "runtime-seeding.h"

#include <QDir>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// A status item whose place the desktop does not tell: the popup opens at the screen's top-right corner.
class UnplacedStatusItem final : public StatusItemSurface {
public:
    void setActivationHandler(std::function<void()>) override { }
    void setMenu(const QList<StatusItemMenuEntry> &, std::function<void(StatusItemCommand)>) override { }
    void setVisible(bool) override { }
    void setLogo(const QImage &, double) override { }
    void setAccessibilityLabel(const QString &) override { }
    void setTitle(const QString &) override { }
    void setLength(double) override { }
    void setHighlighted(bool) override { }
    std::optional<QRectF> screenGeometry() const override { return std::nullopt; }
    std::optional<QPointF> activationPoint() const override { return std::nullopt; }
};

const QUuid sampleControlId {u"{0B6A4E53-5A34-4F0E-8C8E-5C1E8E1D2F01}"_s};

/// The app's popup as the app builds it: the status item's controller over a real runtime, the app's view engine,
/// the app's pages on their routes, the real panel shown offscreen. Drawn with the software renderer; every QML
/// warning fails the test.
class PopupRender : public testing_support::FocusRuntimeFixture, public ::testing::WithParamInterface<bool> {
protected:
    PopupRender()
        : m_harness(u"popup"_s, GetParam())
        , m_views(m_harness.theme(), m_harness.clock())
        , m_coordinator(nullptr, [] {})
    {
    }

    void SetUp() override
    {
        FocusRuntime &live = runtime();
        signIn(u"account-1"_s);
        Control control;
        control.id = sampleControlId;
        control.name = u"Evening news"_s;
        control.createdAt = now();
        control.schedule = QuorvaneControlSchedule::everyDay();
        control.sites = {WebsiteTarget::fromDomain(u"news.example"_s), WebsiteTarget::fromDomain(u"video.example"_s)};
        quorvane::testing::seedRuntime(live, [&](auto &state) { state.controls = {control}; });
        m_status = std::make_unique<FocusRuntimeMenuBarStatus>(live);
        m_controller = std::make_unique<MenuBarController>(m_scheduler, m_scheduler, m_views, QStringList {},
            std::nullopt, [] { return std::make_unique<UnplacedStatusItem>(); });
        m_account = UserSessionModel::previewInit(m_defaults);
        m_controller->setPopupOwners(MenuBarPopupOwners {.runtime = &live, .accountModel = m_account.get()});
        m_controller->configure(m_status.get(), &m_updater, &m_coordinator);
        ASSERT_TRUE(m_controller->popupViewModel());
        const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        m_protection = std::make_unique<FocusRuntimeControlProtection>(live,
            QuorvaneAccountService(
                QuorvaneAccountAPIClient(QUrl(u"https://api.quorvane.test"_s), nullptr, sessions, [] { return false; }),
                sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>()));
        m_challengeImport = std::make_unique<ControlChallengeImport>(
            m_defaults, std::make_shared<SessionControlChallengeAccount>(*m_account));
        m_pages = std::make_unique<MenuBarPopupPages>(*m_controller,
            MenuBarPopupPageOwners {.runtime = live,
                .accountModel = *m_account,
                .protection = *m_protection,
                .quitCoordinator = m_coordinator,
                .challengeImport = *m_challengeImport,
                .standardDefaults = m_defaults,
                .telemetry = m_telemetry,
                .clock = m_scheduler,
                .scheduler = m_scheduler,
                .views = m_views,
                .updater = &m_updater,
                .websiteOrigin = QuorvaneOrigin(u"https://quorvane.app"),
                .launchArguments = {},
                .allowsNetworkSync = false});
    }

    void TearDown() override
    {
        // The software renderer frees the textures of destroyed images at the end of its next frame: draw one
        // without the view before the panel and its view go.
        MenuBarPopupController &popupController = m_controller->popupController();
        popupController.close(true);
        if (auto *panel = popupController.panel()) {
            delete popupController.hostingView();
            panel->grabWindow();
        }
        m_pages.reset();
        m_controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MenuBarPopupViewModel &popup() { return *m_controller->popupViewModel(); }
    QQuickWindow &panel() { return *m_controller->popupController().panel(); }

    void open(MenuBarPopupRoute route, int direction)
    {
        m_controller->openPopup(std::move(route), direction);
        ASSERT_TRUE(m_controller->popupController().isPanelVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
        settle();
    }

    void settle()
    {
        m_harness.finishAnimations();
        QCoreApplication::processEvents();
    }

    /// Searches the visual tree, which also holds the items that repeaters make.
    QQuickItem *find(const QString &objectName) const
    {
        return ViewRenderHarness::findItem(m_controller->popupController().hostingView(), objectName);
    }

    QImage grab(const QString &view, const QString &state)
    {
        const QImage image = panel().grabWindow();
        const QString directory = ViewRenderHarness::screensDirectory(u"popup"_s);
        QDir().mkpath(directory);
        const QString path = directory + u'/' + view + u'-' + state + u'-' + m_harness.scheme() + u".png"_s;
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return image;
    }

    ViewRenderHarness m_harness;
    ViewEngine m_views;
    MacAppQuitCoordinator m_coordinator;
    MacAppUpdating &m_updater = DisabledMacAppUpdater::shared();
    std::unique_ptr<FocusRuntimeMenuBarStatus> m_status;
    std::unique_ptr<MenuBarController> m_controller;
    std::unique_ptr<UserSessionModel> m_account;
    std::unique_ptr<FocusRuntimeControlProtection> m_protection;
    std::unique_ptr<ControlChallengeImport> m_challengeImport;
    std::unique_ptr<MenuBarPopupPages> m_pages;
};

TEST_P(PopupRender, everyRouteUnderItsHeader)
{
    struct Case {
        const char *state;
        MenuBarPopupRoute route;
        QString title;
        bool showsHeader;
    };
    const Case cases[] = {
        {"home", MenuBarPopupRoute::home(), {}, true},
        {"controls-list", MenuBarPopupRoute::controlsList(), u"Controls"_s, true},
        {"control-details", MenuBarPopupRoute::controlDetails(sampleControlId), u"Evening news"_s, true},
        {"social", MenuBarPopupRoute::social(), u"Social"_s, true},
        {"settings", MenuBarPopupRoute::settings(), u"Settings"_s, true},
        {"create-control", MenuBarPopupRoute::createControl(), u"Controls"_s, true},
        {"edit-control", MenuBarPopupRoute::editControl(sampleControlId), u"Controls"_s, true},
        {"add-control-targets", MenuBarPopupRoute::addControlTargets(sampleControlId), u"Controls"_s, true},
        {"daily-recap", MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak), u"Daily recap"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        open(c.route, 1);
        EXPECT_EQ(popup().route(), c.route);
        auto *header = find(u"header"_s);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->isVisible(), c.showsHeader);
        EXPECT_EQ(popup().header()->title(), c.title);
        EXPECT_DOUBLE_EQ(header->y(), 16);
        EXPECT_DOUBLE_EQ(header->height(), 40);
        EXPECT_DOUBLE_EQ(header->width(), 446 - 32);
        const QImage image = grab(u"menu-bar-popup"_s, QString::fromLatin1(c.state));
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(446, 700));
        m_controller->popupController().close(true);
    }
}

TEST_P(PopupRender, headerLayouts)
{
    open(MenuBarPopupRoute::home(), -1);
    auto *navigation = find(u"navigationGroup"_s);
    auto *metrics = find(u"metricsGroup"_s);
    ASSERT_TRUE(navigation && metrics);
    EXPECT_TRUE(navigation->isVisible());
    EXPECT_DOUBLE_EQ(navigation->width(), 112);
    auto *controls = find(u"popup.navigation.controls"_s);
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->property("tooltip").toString(), u"Controls"_s);
    grab(u"menu-bar-popup-header"_s, u"home"_s);

    // Another page: back button, centred title and the page's own action.
    popup().openControls();
    settle();
    auto *back = find(u"popup.navigation.back"_s);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(navigation->isVisible());
    auto *newControl = find(u"newControlButton"_s);
    ASSERT_TRUE(newControl);
    EXPECT_TRUE(newControl->isVisible());
    grab(u"menu-bar-popup-header"_s, u"page"_s);
}

TEST_P(PopupRender, liveStateCardWithARunningSession)
{
    FocusAllowedSession session;
    session.id = QUuid::createUuid();
    session.startedAt = now();
    session.endsAt = now().addingSeconds(125);
    session.allowedDomains = {u"video.example"_s};
    session.sourceDomain = u"video.example"_s;
    quorvane::testing::seedRuntime(runtime(), [&](auto &state) { state.activeSession = session; });
    open(MenuBarPopupRoute::home(), -1);
    auto *card = find(u"liveStateCard"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(popup().liveState()->isTicking());
    auto *value = find(u"liveStateValue"_s);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->property("text").toString(), u"02:05"_s);
    grab(u"menu-bar-live-state-card"_s, u"running"_s);

    // Leaving home stops the card's clock.
    popup().openSettings();
    settle();
    EXPECT_FALSE(popup().liveState()->isTicking());
}

TEST_P(PopupRender, accountDeletionTrayMidHold)
{
    open(MenuBarPopupRoute::settings(), 1);
    popup().openAccountDeletion();
    settle();
    auto *hold = find(u"deleteAccountHold"_s);
    ASSERT_TRUE(hold);
    auto *progress = hold->property("progress").value<MenuBarHoldProgress *>();
    ASSERT_TRUE(progress);
    const QSizeF size(hold->width(), hold->height());
    const QPointF middle(size.width() / 2, size.height() / 2);
    progress->pressChanged(middle, size);
    progress->pressEnded();
    progress->pressChanged(middle, size);
    m_harness.advance(5.0);
    EXPECT_TRUE(progress->isPressing());
    EXPECT_FALSE(popup().accountDeletionTray()->isDeleting());
    grab(u"menu-bar-account-deletion-tray"_s, u"mid-hold"_s);
    progress->pressEnded();
    settle();
}

TEST_P(PopupRender, escapeClosesThePanelFromHomeAndGoesBackElsewhere)
{
    open(MenuBarPopupRoute::settings(), 1);
    const auto pressEscape = [this] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &release);
    };
    pressEscape();
    EXPECT_TRUE(m_controller->popupController().isPanelVisible());
    EXPECT_EQ(popup().route(), MenuBarPopupRoute::home());
    pressEscape();
    EXPECT_FALSE(m_controller->popupController().isPanelVisible());
}

INSTANTIATE_TEST_SUITE_P(Schemes, PopupRender, ::testing::Values(false, true),
    [](const auto &info) { return info.param ? std::string("dark") : std::string("light"); });

} // namespace
} // namespace quorvane
