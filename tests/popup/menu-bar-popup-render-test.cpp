#include "focus-runtime-fixture.h"
#include "popup-sample-account.h"
#include "view-render-harness.h"

#include "app-shell/launch/menu-bar-popup-pages.h"
#include "app-shell/status-item/focus-runtime-menu-bar-status.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/updates/disabled-mac-app-updater.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "home/menu-bar-daily-home-view-model.h"
#include "popup/menu-bar-live-state-view-model.h"
#include "popup/menu-bar-popup-view-model.h"
#include "popup/menu-bar-web-service-line-model.h"

#include "account/user-session-model.h"
#include "challenges/control-challenge-import.h"
#include "challenges/session-control-challenge-account.h"
#include "focus-runtime/runtime/focus-runtime-control-protection.h"
#include "web-api/hosts/quorvane-origin.h"

#include "popup-chrome/favicons/site-favicon-source.h"
#include "popup-chrome/menu-bar-hold-progress.h"
#include "popup-chrome/view-engine.h"

#include "qt-printers.h"
#include "reserved-loopback-port.h"
#include "runtime-seeding.h"
#include "web-api/service/local-web-service.h"

#include <QAccessible>
#include <QDir>
#include <QKeyEvent>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::PopupSampleAccount;

const QUuid sampleControlId = PopupSampleAccount::eveningNewsID;

/// The names of the QML files an engine loads while installed.
class LoadedQmlFiles final : public QQmlAbstractUrlInterceptor {
public:
    explicit LoadedQmlFiles(QQmlEngine &engine)
        : m_engine(engine)
    {
        m_engine.addUrlInterceptor(this);
    }
    ~LoadedQmlFiles() override { m_engine.removeUrlInterceptor(this); }

    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmlFile)
            files.insert(url.fileName());
        return url;
    }

    QSet<QString> files;

private:
    QQmlEngine &m_engine;
};

/// Whether `object`'s QML type is `typeName` or made from it.
bool isOfQmlType(const QObject *object, const char *typeName)
{
    const QByteArray prefix = QByteArray(typeName) + "_QMLTYPE_";
    for (const QMetaObject *type = object->metaObject(); type; type = type->superClass()) {
        if (QByteArray(type->className()).startsWith(prefix))
            return true;
    }
    return false;
}

/// The items under `root` (itself included) whose QML type is `typeName` or made from it.
int countItemsOfType(QQuickItem *root, const char *typeName)
{
    if (!root)
        return 0;
    int count = isOfQmlType(root, typeName) ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += countItemsOfType(child, typeName);
    return count;
}

/// The first item under `root` (itself included) whose QML type is `typeName` or made from it; none without one.
QQuickItem *findItemOfType(QQuickItem *root, const char *typeName)
{
    if (!root)
        return nullptr;
    if (isOfQmlType(root, typeName))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItemOfType(child, typeName))
            return found;
    }
    return nullptr;
}

/// An origin on this computer that nothing listens on.
QuorvaneOrigin refusingLoopbackOrigin()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return QuorvaneOrigin(u"http://127.0.0.1:%1"_s.arg(port));
}

/// Sites without an icon: every tile keeps its letter.
class NoSiteFavicons final : public SiteFaviconSource {
public:
    void requestFavicon(const QString &, std::function<void(QImage)> done) override { done({}); }
};

/// The objects owned under `root`, items let go and not yet deleted among them, whose QML type is `typeName` or made
/// from it.
int countObjectsOfType(QObject *root, const char *typeName)
{
    const QList<QObject *> objects = root->findChildren<QObject *>();
    return static_cast<int>(
        std::ranges::count_if(objects, [typeName](const QObject *object) { return isOfQmlType(object, typeName); }));
}

/// The app's popup as the app builds it: the status item's controller over a real runtime that holds a year of the
/// account's activity, the app's view engine, the app's pages on their routes (social with its sample dashboard),
/// the real panel shown offscreen. Drawn with the software renderer; every QML warning fails the test.
class PopupRender : public testing_support::FocusRuntimeFixture, public ::testing::WithParamInterface<bool> {
protected:
    PopupRender()
        : m_harness(u"popup"_s, GetParam())
        , m_views(m_harness.theme(), m_harness.clock())
        , m_coordinator(nullptr, [] {})
        // The launch's local web service, whose program was never built here: it says so once it is checked.
        , m_webService(LocalWebServiceSetup {.port = m_webServicePort.port(),
                           .executables = {m_webServiceFolder.filePath(u"missing/quorvane-web"_s)},
                           .logFile = m_webServiceFolder.filePath(u"quorvane-web.log"_s)},
              m_scheduler)
    {
    }

    void SetUp() override
    {
        // Late afternoon, so that today has usage of its own.
        m_scheduler.advance(8 * 3600.0);
        m_store = makeStore();
        const FocusRuntimeAccountData account = PopupSampleAccount::make(now(), testing_support::calendar);
        m_store->mergeAndSaveAccountData(account, u"account-1"_s);
        if (const std::optional<FocusAllowedSession> session = sessionLeftRunning())
            testing::storeSnapshot(*m_store,
                testing::withRunningSession(account.snapshot(FocusRuntimeSnapshot::empty()), *session), u"account-1"_s);
        FocusRuntime &live = runtime();
        signIn(u"account-1"_s);
        m_status = std::make_unique<FocusRuntimeMenuBarStatus>(live);
        m_controller = std::make_unique<MenuBarController>(m_scheduler, m_scheduler, m_views, m_telemetry,
            LaunchFlags {}, std::nullopt, [] { return std::make_unique<UnplacedStatusItem>(); });
        // The account's requests (a partner code's renewal) stay on this computer, refused at once, as the app's
        // own service on this computer would be while it is down.
        m_account = UserSessionModel::previewInit(
            m_defaults, UserSessionModelDependencies {.previewAPIOrigin = refusingLoopbackOrigin()});
        m_controller->setPopupOwners(
            MenuBarPopupOwners {.runtime = &live, .accountModel = m_account.get(), .localWebService = &m_webService});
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
                .launchArguments = {u"--preview-menu-bar-social"_s},
                .allowsNetworkSync = false});
        // The sample sites have no icons anywhere: their tiles keep their letters, without a name lookup that would
        // make the pictures wait on this computer's network.
        m_views.setSiteFavicons(&m_noFavicons);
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

    /// The allowed session the account's last run left running, which the launch carries over; none by default.
    [[nodiscard]] virtual std::optional<FocusAllowedSession> sessionLeftRunning() const { return std::nullopt; }

    MenuBarPopupViewModel &popup() { return *m_controller->popupViewModel(); }
    QQuickWindow &panel() { return *m_controller->popupController().panel(); }

    void open(MenuBarPopupRoute route, PopupNavigationDirection direction)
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

    /// Grabs the page from its top down to its end, one panel at a time less the header: `<state>-1`, `<state>-2`...
    void grabScrolled(const QString &view, const QString &state)
    {
        auto *scroller = find(u"Menu bar popup content"_s);
        ASSERT_TRUE(scroller);
        const double end = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        int part = 1;
        for (double y = 0;; y += scroller->height() - 120) {
            scroller->setProperty("contentY", std::min(y, end));
            settle();
            grab(view, state + u'-' + QString::number(part++));
            if (y >= end)
                break;
        }
        scroller->setProperty("contentY", 0);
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
    NoSiteFavicons m_noFavicons;
    MacAppQuitCoordinator m_coordinator;
    testing::ReservedLoopbackPort m_webServicePort;
    QTemporaryDir m_webServiceFolder;
    LocalWebService m_webService;
    DisabledMacAppUpdater m_updater;
    std::unique_ptr<FocusRuntimeMenuBarStatus> m_status;
    std::unique_ptr<MenuBarController> m_controller;
    std::unique_ptr<UserSessionModel> m_account;
    std::unique_ptr<FocusRuntimeControlProtection> m_protection;
    std::unique_ptr<ControlChallengeImport> m_challengeImport;
    std::unique_ptr<MenuBarPopupPages> m_pages;
};

TEST_P(PopupRender, longLivedPagesAreMadeOnTheirFirstShowAndKept)
{
    struct Case {
        const char *state;
        MenuBarPopupRoute route;
        const char *viewModelType;
        /// An item only the page's own view draws.
        QString pageItem;
    };
    const Case cases[] = {
        {"home", MenuBarPopupRoute::home(), "quorvane::MenuBarDailyHomeViewModel", u"menuBarDailyHomeView"_s},
        {"controls-list", MenuBarPopupRoute::controlsList(), "quorvane::MenuBarControlsListViewModel",
            u"controlCards"_s},
        {"social", MenuBarPopupRoute::social(), "quorvane::MenuBarSocialViewModel", u"socialStatusCard"_s},
        {"settings", MenuBarPopupRoute::settings(), "quorvane::MenuBarSettingsViewModel", u"menuBarSettingsView"_s},
    };
    const auto made = [this](const char *type) {
        QList<QObject *> found;
        for (QObject *object : m_pages->findChildren<QObject *>()) {
            if (object->inherits(type))
                found.append(object);
        }
        return found;
    };
    // Placed on their routes, but nothing has drawn the popup yet: the launch has made none of them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(made(c.viewModelType).isEmpty());
    }
    QHash<QString, QObject *> first;
    for (int visit = 0; visit < 2; ++visit) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.state) + (visit == 0 ? " first visit" : " later visit"));
            open(c.route, PopupNavigationDirection::Forward);
            const QList<QObject *> viewModels = made(c.viewModelType);
            ASSERT_EQ(viewModels.size(), 1);
            if (visit == 0)
                first.insert(QString::fromLatin1(c.state), viewModels.front());
            EXPECT_EQ(viewModels.front(), first.value(QString::fromLatin1(c.state)));
            EXPECT_EQ(popup().page(), MenuBarPopupPage(c.route.kind(), viewModels.front()));
            EXPECT_TRUE(find(c.pageItem)) << "the page's view did not draw";
            // The pages not yet visited are still unmade.
            for (const Case &later : cases) {
                if (visit == 0 && &later > &c) {
                    EXPECT_TRUE(made(later.viewModelType).isEmpty()) << later.state;
                }
            }
        }
    }
}

TEST_P(PopupRender, everyRouteUnderItsHeader)
{
    struct Case {
        const char *state;
        MenuBarPopupRoute route;
        QString title;
        bool showsHeader;
        /// What a screen reader hears for a scrolling page.
        QString pageName;
    };
    const Case cases[] = {
        {"home", MenuBarPopupRoute::home(), {}, true, u"Home"_s},
        {"controls-list", MenuBarPopupRoute::controlsList(), u"Controls"_s, true, u"Controls"_s},
        {"control-details", MenuBarPopupRoute::controlDetails(sampleControlId), u"Evening news"_s, true, {}},
        {"social", MenuBarPopupRoute::social(), u"Social"_s, true, {}},
        {"settings", MenuBarPopupRoute::settings(), u"Settings"_s, true, {}},
        {"create-control", MenuBarPopupRoute::createControl(), u"Controls"_s, true, {}},
        {"edit-control", MenuBarPopupRoute::editControl(sampleControlId), u"Controls"_s, true, {}},
        {"add-control-targets", MenuBarPopupRoute::addControlTargets(sampleControlId), u"Controls"_s, true,
            u"Add websites"_s},
        {"daily-recap", MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak), u"Daily recap"_s, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        open(c.route, PopupNavigationDirection::Forward);
        EXPECT_EQ(popup().route(), c.route);
        auto *header = find(u"header"_s);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->isVisible(), c.showsHeader);
        EXPECT_EQ(popup().header()->title(), c.title);
        EXPECT_DOUBLE_EQ(header->mapToScene(QPointF()).y(), 16);
        EXPECT_DOUBLE_EQ(header->height(), 40);
        // The sticky header keeps 20 points free under the header.
        EXPECT_DOUBLE_EQ(find(u"stickyHeader"_s)->height(), 16 + 40 + 20);
        EXPECT_DOUBLE_EQ(header->width(), 446 - 32);
        const QImage image = grab(u"menu-bar-popup"_s, QString::fromLatin1(c.state));
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(446, 700));
        // A page taller than the panel is also shown scrolled, down to its end.
        if (popup().usesScrollingContainer()) {
            // A screen reader names the page as the user knows it; the identifier is for tools only.
            QAccessibleInterface *page = QAccessible::queryAccessibleInterface(find(u"Menu bar popup content"_s));
            ASSERT_TRUE(page);
            EXPECT_EQ(page->text(QAccessible::Name), c.pageName);
            grabScrolled(u"menu-bar-popup"_s, QString::fromLatin1(c.state));
        }
        m_controller->popupController().close(true);
    }
}

TEST_P(PopupRender, webServiceLineAboveTheHeaderOnlyWhileTheServiceIsDown)
{
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::Forward);
    auto *line = find(u"webServiceLine"_s);
    auto *header = find(u"header"_s);
    ASSERT_TRUE(line && header);
    EXPECT_FALSE(line->isVisible());
    EXPECT_DOUBLE_EQ(line->height(), 0);
    const QImage up = panel().grabWindow();

    m_webService.check();
    ASSERT_EQ(m_webService.problem(), LocalWebService::Problem::MissingExecutable);
    settle();
    EXPECT_TRUE(line->isVisible());
    EXPECT_DOUBLE_EQ(line->mapToScene(QPointF()).y(), 0);
    EXPECT_DOUBLE_EQ(line->width(), 446);
    auto *text = find(u"webServiceLineText"_s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), m_webService.problemText());
    QAccessibleInterface *announced = QAccessible::queryAccessibleInterface(text);
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->role(), QAccessible::AlertMessage);
    EXPECT_EQ(announced->text(QAccessible::Name), m_webService.problemText());
    // The sentence wraps inside the line's side margins, and everything under it moves down by the line.
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    EXPECT_LE(text->property("contentWidth").toDouble(), 446 - 2 * MenuBarWebServiceLineModel::horizontalPadding());
    EXPECT_DOUBLE_EQ(line->height(),
        text->property("implicitHeight").toDouble() + 2 * MenuBarWebServiceLineModel::verticalPadding());
    EXPECT_DOUBLE_EQ(header->mapToScene(QPointF()).y(), line->height() + 16);
    const QImage down = grab(u"menu-bar-popup-web-service"_s, u"missing-program"_s);
    const double ratio = down.devicePixelRatio();
    const QPoint inLine = (QPointF(4, 4) * ratio).toPoint();
    EXPECT_NE(down.pixel(inLine), up.pixel(inLine)) << "the line is tinted apart from the popup's background";
    m_controller->popupController().close(true);
}

TEST_P(PopupRender, scrolledPagesFadeOutUnderTheHeader)
{
    // Under the software renderer too: what scrolls up under the header is gone above it and fades in below.
    const struct {
        const char *state;
        MenuBarPopupRoute route;
        const char *scroller;
    } cases[] = {
        {"home", MenuBarPopupRoute::home(), "Menu bar popup content"},
        {"settings", MenuBarPopupRoute::settings(), "menuBarSettingsView"},
        {"control-details", MenuBarPopupRoute::controlDetails(sampleControlId), "detailsScroller"},
        {"social", MenuBarPopupRoute::social(), "socialScroller"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        open(c.route, PopupNavigationDirection::Forward);
        auto *scroller = find(QString::fromLatin1(c.scroller));
        ASSERT_TRUE(scroller);
        const QImage rest = panel().grabWindow();
        scroller->setProperty("contentY", 240);
        settle();
        ASSERT_GT(scroller->property("contentY").toDouble(), 100) << "the page is long enough to scroll";
        const QImage scrolled = grab(u"menu-bar-popup-scrolled"_s, QString::fromLatin1(c.state));
        const double ratio = scrolled.devicePixelRatio();
        for (const double x : {60.0, 150.0, 290.0, 380.0}) {
            for (const double y : {4.0, 10.0}) {
                const QPoint at = (QPointF(x, y) * ratio).toPoint();
                EXPECT_EQ(scrolled.pixel(at), rest.pixel(at)) << "content shows above the header at " << x << "," << y;
            }
        }
        // Anywhere below the band: which rows a page shows where depends on the desktop's font, so a few fixed
        // points could all fall on one card's plain fill before and after the scroll.
        int changedBelow = 0;
        const double bottom = scrolled.height() / ratio - 20;
        for (double y = 120; y < bottom; y += 12) {
            for (double x = 24; x < 420; x += 12) {
                const QPoint below = (QPointF(x, y) * ratio).toPoint();
                changedBelow += scrolled.pixel(below) != rest.pixel(below) ? 1 : 0;
            }
        }
        // Level with the header, between its controls and under them, nothing of the page shows either.
        for (const double x : {60.0, 135.0, 220.0, 305.0, 380.0}) {
            for (const double y : {48.0, 52.0, 55.0}) {
                const QPoint at = (QPointF(x, y) * ratio).toPoint();
                EXPECT_EQ(scrolled.pixel(at), rest.pixel(at)) << "content shows in the header at " << x << "," << y;
            }
        }
        EXPECT_GT(changedBelow, 0) << "the page did scroll below the band";
        scroller->setProperty("contentY", 0);
        m_controller->popupController().close(true);
    }
}

TEST_P(PopupRender, homeForEachKindOfDay)
{
    using Availability = MenuBarDailyHomeScoreAvailability;
    struct Case {
        const char *state;
        int dayOffset;
        Availability availability;
    };
    const Case cases[] = {
        {"day-live", 0, Availability::Live},
        {"day-finalized", PopupSampleAccount::finalizedDayOffset, Availability::Finalized},
        {"day-pending", PopupSampleAccount::pendingDayOffset, Availability::Pending},
        {"day-ineligible", PopupSampleAccount::ineligibleDayOffset, Availability::Ineligible},
    };
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    auto *home = popup().page().home();
    ASSERT_TRUE(home);
    // The opening scored no day again and left the pending one pending.
    EXPECT_FALSE(runtime().dailyScoreRecords().isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        home->returnToCurrent();
        for (int step = 0; step < -c.dayOffset; ++step)
            home->moveBackward();
        settle();
        EXPECT_EQ(home->daySnapshot().score.availability, c.availability);
        for (const QString &card : {u"dailyHomeScoreHero"_s, u"dailyHomeActivity"_s, u"dailyHomeTrendCard"_s,
                 u"dailyHomeUsageCard"_s, u"dailyHomeImpactCard"_s, u"dailyHomeMissionCard"_s}) {
            SCOPED_TRACE(card.toStdString());
            auto *item = find(card);
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->isVisible());
            // Every card spans the page, inside the popup's side margins.
            EXPECT_DOUBLE_EQ(item->mapToScene(QPointF()).x(), 16);
            EXPECT_DOUBLE_EQ(item->width(), 446 - 32);
        }
        grabScrolled(u"menu-bar-popup-home"_s, QString::fromLatin1(c.state));
    }

    home->returnToCurrent();
    popup().selectHomePeriod(u"month"_s);
    settle();
    ASSERT_TRUE(find(u"dailyHomeMonthCalendar"_s));
    EXPECT_TRUE(find(u"dailyHomeMonthCalendar"_s)->isVisible());
    grabScrolled(u"menu-bar-popup-home"_s, u"month"_s);
}

TEST_P(PopupRender, headerLayouts)
{
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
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

/// The popup after a launch that carried over a session of the evening news control with 2:05 left.
class PopupRenderWithASessionLeftRunning : public PopupRender {
protected:
    [[nodiscard]] std::optional<FocusAllowedSession> sessionLeftRunning() const override
    {
        FocusAllowedSession session;
        session.id = QUuid::createUuid();
        session.controlIDs = {sampleControlId};
        session.startedAt = now();
        session.endsAt = now().addingSeconds(125);
        session.allowedDomains = {u"video.example"_s};
        session.sourceDomain = u"video.example"_s;
        return session;
    }
};

TEST_P(PopupRenderWithASessionLeftRunning, liveStateCardWithARunningSession)
{
    ASSERT_TRUE(runtime().activeSession());
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    auto *card = find(u"liveStateCard"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_GT(card->width(), 0.0);
    EXPECT_GT(card->height(), 0.0);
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

/// The popup over browsers that the browser checks find: none installed at the launch.
class PopupRenderOverCheckedBrowsers : public PopupRender {
protected:
    void SetUp() override
    {
        answerBrowserChecks(browsersFound(false));
        PopupRender::SetUp();
    }

    /// Every browser not installed but, where `isChromeOpen`, Chrome, open without browser access.
    [[nodiscard]] static QList<BrowserInstrumentSurface> browsersFound(bool isChromeOpen)
    {
        QList<BrowserInstrumentSurface> surfaces;
        for (const SupportedBrowser browser : allCases<SupportedBrowser>())
            surfaces.append({.browser = browser,
                .status = BrowserAutomationStatus::BrowserNotInstalled,
                .message = shortName(browser) + u" is not installed."_s});
        if (isChromeOpen)
            surfaces.first() = {.browser = SupportedBrowser::GoogleChrome,
                .status = BrowserAutomationStatus::NeedsConsent,
                .isInstalled = true,
                .isRunning = true};
        return surfaces;
    }
};

// Home's cards over its page are made when they first show, not with every opening, and stand whole, at the page's
// width, before the frame that first shows them.
TEST_P(PopupRenderOverCheckedBrowsers, browserAccessCardOverHomeWhileABrowserRunsWithoutAccess)
{
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    QQuickItem *root = m_controller->popupController().hostingView();
    EXPECT_EQ(find(u"browserAccessCard"_s), nullptr);
    EXPECT_EQ(countItemsOfType(root, "MenuBarLiveStateView"), 0) << "no session runs";

    // Chrome included, then opened without access, as the next check finds it.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, now());
    answerBrowserChecks(browsersFound(true));
    runtime().browserEnforcement().refreshBrowserSurfaces();
    auto *card = find(u"browserAccessCard"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_DOUBLE_EQ(card->width(), find(u"Menu bar popup content"_s)->width() - 2 * 16);
    EXPECT_GT(card->height(), 0.0);
    EXPECT_GT(find(u"browserAccessTitle"_s)->height(), 0.0);
    settle();
    EXPECT_EQ(find(u"browserAccessCard"_s), card);
    EXPECT_TRUE(card->isVisible());
    auto *title = find(u"browserAccessTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), u"Chrome isn\u2019t monitored"_s);
    auto *action = find(u"browserAccessRestart"_s);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->property("text").toString(), u"Restart Chrome with access"_s);
    // No instance of the desktop runs here for a restart to bring back: the card says how to mend it by hand.
    EXPECT_FALSE(action->isVisible());
    EXPECT_TRUE(find(u"browserAccessMessage"_s)->property("text").toString().endsWith(u"again from your menu."_s));
    const QRectF cardArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_LT(cardArea.top(), find(u"liveStateView"_s)->mapToScene(QPointF(0, 0)).y() + 1);
    grab(u"menu-bar-browser-access-card"_s, u"chrome-without-access"_s);
}

TEST_P(PopupRender, accountDeletionTrayMidHold)
{
    open(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    popup().openAccountDeletion();
    settle();
    auto *hold = find(u"account.delete.confirm"_s);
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
    open(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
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

// Home is what every opening starts on; every other page's views load when the user first goes there, are made once
// for each visit, and hand their requests to the popup as before.
TEST_P(PopupRender, pagesAreLoadedOnFirstUse)
{
    const LoadedQmlFiles loaded(m_views.engine());
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
    ASSERT_TRUE(loaded.files.contains(u"MenuBarDailyHomeView.qml"_s));
    struct Page {
        MenuBarPopupRoute route;
        const char *type;
    };
    const Page pages[] = {
        {MenuBarPopupRoute::controlsList(), "MenuBarControlsListView"},
        {MenuBarPopupRoute::controlDetails(sampleControlId), "MenuBarControlDetailsView"},
        {MenuBarPopupRoute::social(), "MenuBarSocialView"},
        {MenuBarPopupRoute::createControl(), "MenuBarControlComposerView"},
        {MenuBarPopupRoute::addControlTargets(sampleControlId), "MenuBarControlQuickAddView"},
        {MenuBarPopupRoute::settings(), "MenuBarSettingsView"},
        {MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak), "MenuBarDailyRecapFlow"},
    };
    for (const Page &page : pages)
        EXPECT_FALSE(loaded.files.contains(QString::fromLatin1(page.type) + u".qml"_s)) << page.type;
    QQuickItem *root = m_controller->popupController().hostingView();
    for (const Page &page : pages) {
        SCOPED_TRACE(page.type);
        for (int visit = 0; visit < 2; ++visit) {
            open(page.route, PopupNavigationDirection::Forward);
            EXPECT_TRUE(loaded.files.contains(QString::fromLatin1(page.type) + u".qml"_s));
            EXPECT_EQ(countItemsOfType(root, page.type), 1);
            EXPECT_EQ(countItemsOfType(root, "MenuBarDailyHomeView"), 0);
            m_controller->popupController().close(true);
        }
    }

    // The requests of a page loaded late still reach the popup, the composer's dirty state among them.
    open(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Forward);
    ASSERT_TRUE(find(u"pageLoader"_s));
    QQuickItem *list = qvariant_cast<QQuickItem *>(find(u"pageLoader"_s)->property("item"));
    ASSERT_TRUE(list);
    QMetaObject::invokeMethod(list, "create");
    settle();
    EXPECT_EQ(popup().route(), MenuBarPopupRoute::createControl());
    QQuickItem *composer = qvariant_cast<QQuickItem *>(find(u"pageLoader"_s)->property("item"));
    ASSERT_TRUE(composer);
    QMetaObject::invokeMethod(composer, "dirtyChange", Q_ARG(bool, true));
    EXPECT_TRUE(popup().isComposerDirty());
    QMetaObject::invokeMethod(composer, "discard");
    settle();
    EXPECT_FALSE(popup().isComposerDirty());
    EXPECT_NE(popup().route(), MenuBarPopupRoute::createControl());
}

// A tray's views are loaded when a tray of their kind first shows, not with the popup; a tray loaded late still
// hands its close to the popup.
TEST_P(PopupRender, challengeTraysAreLoadedOnFirstUse)
{
    const LoadedQmlFiles loaded(m_views.engine());
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
    for (const char *file : {"MenuBarControlChallengeTray.qml", "MenuBarControlChallengeImportErrorTray.qml"})
        EXPECT_FALSE(loaded.files.contains(QString::fromLatin1(file))) << file;
    m_controller->popupController().close(true);

    QQuickItem *root = m_controller->popupController().hostingView();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        m_controller->openChallengeImportFailure(u"This challenge link has expired."_s, false);
        settle();
        ASSERT_NE(popup().challengeImportErrorTray(), nullptr);
        EXPECT_TRUE(loaded.files.contains(u"MenuBarControlChallengeImportErrorTray.qml"_s));
        QQuickItem *tray = findItemOfType(root, "MenuBarControlChallengeImportErrorTray");
        ASSERT_NE(tray, nullptr);
        EXPECT_TRUE(tray->isVisible());
        QMetaObject::invokeMethod(tray, "closeRequested");
        settle();
        EXPECT_EQ(popup().challengeImportErrorTray(), nullptr);
        EXPECT_EQ(countItemsOfType(root, "MenuBarControlChallengeImportErrorTray"), 0);
        m_controller->popupController().close(true);
    }
    EXPECT_FALSE(loaded.files.contains(u"MenuBarControlChallengeTray.qml"_s));
}

// The panel shows only with its page: an opening on a page makes the popup's root on that page (home is never made
// first to be replaced), and a page made before the panel shows stands whole, in place and laid out, for the panel's
// first frame. A page made ahead of an opening is the one the opening shows.
TEST_P(PopupRender, anOpeningShowsItsPageWholeFromTheFirstFrame)
{
    // With motion, as a page that slid in would show it: the page's transition must not start.
    m_harness.theme().setAppearance(ViewAppearance {.isDark = GetParam(), .reducesMotion = false});
    const struct {
        const char *name;
        MenuBarPopupRoute route;
        const char *type;
        bool isMadeAhead;
    } cases[] = {
        {"composerFirst", MenuBarPopupRoute::createControl(), "MenuBarControlComposerView", false},
        {"settingsWhileHidden", MenuBarPopupRoute::settings(), "MenuBarSettingsView", false},
        {"composerMadeAhead", MenuBarPopupRoute::createControl(), "MenuBarControlComposerView", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *madeAhead = nullptr;
        if (c.isMadeAhead) {
            // The panel of the openings before, hidden.
            QQuickWindow *hiddenPanel = m_controller->popupController().panel();
            ASSERT_TRUE(hiddenPanel);
            const QSignalSpy drawn(hiddenPanel, &QQuickWindow::afterSynchronizing);
            m_controller->preparePopup(c.route, PopupNavigationDirection::Forward);
            ASSERT_FALSE(m_controller->popupController().isPanelVisible());
            ASSERT_TRUE(find(u"pageLoader"_s));
            madeAhead = qvariant_cast<QQuickItem *>(find(u"pageLoader"_s)->property("item"));
            ASSERT_TRUE(madeAhead);
            EXPECT_EQ(madeAhead->window(), hiddenPanel);
            EXPECT_GE(drawn.count(), 1) << "the page made ahead waits undrawn";
        }
        // What the first frame will draw, before the event loop draws it.
        m_controller->openPopup(c.route, PopupNavigationDirection::Forward);
        ASSERT_TRUE(m_controller->popupController().isPanelVisible());
        QQuickItem *loader = find(u"pageLoader"_s);
        ASSERT_TRUE(loader);
        auto *page = qvariant_cast<QQuickItem *>(loader->property("item"));
        ASSERT_TRUE(page);
        EXPECT_EQ(countItemsOfType(m_controller->popupController().hostingView(), c.type), 1);
        EXPECT_EQ(loader->opacity(), 1.0);
        EXPECT_EQ(loader->x(), 0.0);
        for (const char *transition : {"pageSlide", "pageFade"}) {
            auto *animation = loader->findChild<QObject *>(QString::fromLatin1(transition));
            ASSERT_TRUE(animation) << transition;
            EXPECT_FALSE(animation->property("running").toBool()) << transition << " would start the page unseen";
        }
        EXPECT_GT(page->width(), 0.0);
        EXPECT_GT(page->height(), 0.0);
        if (madeAhead) {
            EXPECT_EQ(page, madeAhead) << "the opening made its page again";
        }
        // A close goes back home, so only the first opening can show that home was never made.
        if (&c == &cases[0]) {
            EXPECT_EQ(countObjectsOfType(m_controller->popupController().hostingView(), "MenuBarDailyHomeView"), 0);
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
        m_controller->popupController().close(true);
        settle();
    }
}

// A later opening shows the day's new figures in the bars it made the first time.
TEST_P(PopupRender, aLaterOpeningKeepsTheHomeActivityBars)
{
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
    QList<QQuickItem *> bars;
    for (int hour = 0; hour < 24; ++hour)
        bars.append(find(u"dailyHomeActivityHour-"_s + QString::number(hour)));
    ASSERT_FALSE(bars.contains(nullptr));
    const QList<MenuBarDailyHomeActivityBar> before = popup().page().home()->activityBars();
    m_controller->popupController().close(true);
    m_scheduler.advance(20 * 60.0);
    open(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
    const QList<MenuBarDailyHomeActivityBar> after = popup().page().home()->activityBars();
    ASSERT_NE(after, before);
    for (int hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(find(u"dailyHomeActivityHour-"_s + QString::number(hour)), bars.at(hour));
        EXPECT_EQ(bars.at(hour)->property("bar").value<MenuBarDailyHomeActivityBar>(), after.at(hour));
    }
}

const auto schemeName = [](const ::testing::TestParamInfo<bool> &info) {
    return info.param ? std::string("dark") : std::string("light");
};
INSTANTIATE_TEST_SUITE_P(Schemes, PopupRender, ::testing::Values(false, true), schemeName);
INSTANTIATE_TEST_SUITE_P(Schemes, PopupRenderWithASessionLeftRunning, ::testing::Values(false, true), schemeName);
INSTANTIATE_TEST_SUITE_P(Schemes, PopupRenderOverCheckedBrowsers, ::testing::Values(false, true), schemeName);

} // namespace
} // namespace quorvane
