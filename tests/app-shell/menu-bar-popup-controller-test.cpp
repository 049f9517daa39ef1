/*
 * Checks the popup panel's controller in two layers. Static functions that place the panel and
 * judge clicks are run over tables of plain rectangles and points, with no window. The fixture
 * tests then show real panels drawn by the software renderer and feed them key and mouse events,
 * scripted display presses, focus changes and clock steps. A press outside reaches the controller
 * by two paths: as an event sent to a window of the application, or through the press monitor,
 * which carries no position and makes the controller ask for the pointer. A close is then read
 * back as visibility, route resets and the time until which the status item's toggle is held off.
 */
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "popup-chrome/view-engine.h"
#include "popup/menu-bar-popup-interaction.h"

#include "foundation/manual-scheduler.h"

#include "qt-printers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QSGSimpleRectNode>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// The panels of every test render without a GPU; the choice must be made before the first window exists.
class SoftwareSceneGraph final : public ::testing::Environment {
public:
    void SetUp() override { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};
// Registering during static initialisation puts SetUp ahead of the first test. GoogleTest takes
// ownership of the object, so nothing here deletes it, and the variable exists only for the side
// effect of its initialiser.
[[maybe_unused]] ::testing::Environment *const softwareSceneGraph
    = ::testing::AddGlobalTestEnvironment(new SoftwareSceneGraph);

// In each pair the whole screen comes first and the part free of desktop bars second. The main
// screen keeps 25 free at the top and 25 at the bottom, so its usable part runs from 25 to 875;
// the second reserves 40 at the bottom only.
const MenuBarScreenFrames mainScreen {QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 850)};
const MenuBarScreenFrames secondScreen {QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1040)};

TEST(MenuBarPopupController, panelFrameHangsUnderTheAnchorInsideTheVisibleFrame)
{
    // The screen is picked by the anchor's centre: the one at 1430 has its middle at 1442, which
    // lies on the second screen, so the panel's left side is held at 1440 + 10. An anchor off all
    // screens falls back to `main`, and with no screen at all there are no margins to keep.
    struct Case {
        const char *name;
        QRectF anchor;
        QList<MenuBarScreenFrames> screens;
        std::optional<MenuBarScreenFrames> main;
        QSizeF size;
        QRectF expected;
    };
    // Centred: the anchor's middle is 708 + 12 = 720, less half the width gives 720 - 223 = 497,
    // and the top is 8 under the lower of anchor bottom (22) and usable top (25), so 33. At the
    // right edge the left side is 1440 - 10 - 446 = 984. Too tall: 875 - 8 - 900 = -33, so the top
    // leaves the screen and the bottom margin stays. On the second screen nothing is reserved at
    // the top, which gives 22 + 8 = 30.
    const Case cases[] = {
        {"centred under the anchor", QRectF(708, 0, 24, 22), {mainScreen, secondScreen}, mainScreen, {446, 700},
            QRectF(497, 33, 446, 700)},
        {"right edge keeps 10 points", QRectF(1418, 0, 24, 22), {mainScreen}, mainScreen, {446, 700},
            QRectF(984, 33, 446, 700)},
        {"left edge keeps 10 points", QRectF(0, 0, 24, 22), {mainScreen}, mainScreen, {446, 700},
            QRectF(10, 33, 446, 700)},
        {"taller than the screen keeps its bottom margin", QRectF(708, 0, 24, 22), {mainScreen}, mainScreen, {446, 900},
            QRectF(497, -33, 446, 900)},
        {"anchor on the second screen, whose panel reserves no room", QRectF(2000, 0, 24, 22),
            {mainScreen, secondScreen}, mainScreen, {446, 700}, QRectF(1789, 30, 446, 700)},
        {"anchor straddling screens goes by its centre", QRectF(1430, 0, 24, 22), {mainScreen, secondScreen},
            mainScreen, {446, 700}, QRectF(1450, 30, 446, 700)},
        {"anchor on no screen uses the main one", QRectF(-500, -500, 24, 22), {mainScreen, secondScreen}, mainScreen,
            {446, 700}, QRectF(10, 33, 446, 700)},
        {"no screens at all", QRectF(708, 0, 24, 22), {}, std::nullopt, {446, 700}, QRectF(497, 30, 446, 700)},
        {"wider than the screen: the right margin wins", QRectF(100, 0, 24, 22),
            {{QRectF(0, 0, 400, 900), QRectF(0, 0, 400, 900)}}, std::nullopt, {446, 700}, QRectF(-56, 30, 446, 700)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarPopupController::panelFrame(c.anchor, c.screens, c.main, c.size), c.expected);
    }
}

// Linux desktops put their panel, and the tray in it, on any edge of the screen; the popup opens beside it.
TEST(MenuBarPopupController, panelOpensBesideTheTrayOnEveryEdge)
{
    const QRectF screen(0, 0, 1920, 1080);
    const auto withPanel = [&screen](QRectF visibleFrame) { return MenuBarScreenFrames {screen, visibleFrame}; };
    struct Case {
        const char *name;
        MenuBarScreenFrames frames;
        // A known icon position is used first, then the click point. With neither, the cases
        // expect a right-hand corner: the bottom one when the bar is at the bottom, the top one
        // when it is at the top or reserves nothing.
        std::optional<QRectF> icon;
        std::optional<QPointF> pointer;
        QSizeF size;
        MenuBarPanelEdge edge;
        QRectF expected;
    };
    // The bar's edge decides which way the panel opens. Bottom: the usable area ends at 1048, so
    // the top is 1048 - 8 - 700 = 340. Left: 48 + 8 = 56 across and, centred on the icon's middle,
    // 512 - 350 = 162 down. Right with a low icon: 912 - 350 = 562 would run off the screen, so
    // the top is held at 1080 - 8 - 700 = 372. Where nothing is reserved the anchor itself is the
    // limit: 1056 - 8 - 700 = 348.
    const Case cases[] = {
        {"panel at the top", withPanel({0, 28, 1920, 1052}), QRectF(1800, 4, 20, 20), std::nullopt, {446, 700},
            MenuBarPanelEdge::Top, QRectF(1464, 36, 446, 700)},
        {"panel at the bottom", withPanel({0, 0, 1920, 1048}), QRectF(1800, 1054, 20, 20), std::nullopt, {446, 700},
            MenuBarPanelEdge::Bottom, QRectF(1464, 340, 446, 700)},
        {"panel on the left", withPanel({48, 0, 1872, 1080}), QRectF(12, 500, 24, 24), std::nullopt, {446, 700},
            MenuBarPanelEdge::Left, QRectF(56, 162, 446, 700)},
        {"panel on the right, icon low", withPanel({0, 0, 1872, 1080}), QRectF(1884, 900, 24, 24), std::nullopt,
            {446, 700}, MenuBarPanelEdge::Right, QRectF(1418, 372, 446, 700)},
        {"panel reserving no room: the nearest edge", withPanel(screen), QRectF(1890, 1056, 24, 24), std::nullopt,
            {446, 700}, MenuBarPanelEdge::Bottom, QRectF(1464, 348, 446, 700)},
        {"panel reserving no room, icon in the top-right corner", withPanel(screen), QRectF(1900, 2, 20, 20),
            std::nullopt, {446, 700}, MenuBarPanelEdge::Top, QRectF(1464, 31, 446, 700)},
        {"panel reserving no room on the left", withPanel(screen), QRectF(2, 500, 20, 20), std::nullopt, {446, 700},
            MenuBarPanelEdge::Left, QRectF(32, 160, 446, 700)},
        {"no icon geometry: where the pointer clicked", withPanel({0, 0, 1920, 1048}), std::nullopt,
            QPointF(1810, 1064), {446, 700}, MenuBarPanelEdge::Bottom, QRectF(1464, 340, 446, 700)},
        {"neither: the top-right corner", withPanel({0, 28, 1920, 1052}), std::nullopt, std::nullopt, {446, 700},
            MenuBarPanelEdge::Top, QRectF(1464, 36, 446, 700)},
        // Plasma's panel, and its tray, sit at the bottom: a tray that tells nothing still opens the popup there.
        {"neither, panel at the bottom: the bottom-right corner", withPanel({0, 0, 1920, 1036}), std::nullopt,
            std::nullopt, {446, 700}, MenuBarPanelEdge::Bottom, QRectF(1464, 328, 446, 700)},
        {"neither, no panel: the top-right corner", withPanel(screen), std::nullopt, std::nullopt, {446, 700},
            MenuBarPanelEdge::Top, QRectF(1464, 8, 446, 700)},
        {"taller than the screen at the bottom: keeps its top margin", withPanel({0, 0, 1920, 1048}),
            QRectF(1800, 1054, 20, 20), std::nullopt, {446, 1200}, MenuBarPanelEdge::Bottom,
            QRectF(1464, 8, 446, 1200)},
        {"wider than the screen on the right: keeps its left margin", withPanel({0, 0, 1872, 1080}),
            QRectF(1884, 900, 24, 24), std::nullopt, {2000, 700}, MenuBarPanelEdge::Right, QRectF(10, 372, 2000, 700)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QRectF> anchor = MenuBarPopupController::statusItemAnchorFrame(c.icon, c.pointer, c.frames);
        ASSERT_TRUE(anchor);
        EXPECT_EQ(MenuBarPopupController::panelEdge(*anchor, c.frames), c.edge);
        const QRectF frame = MenuBarPopupController::panelFrame(*anchor, {c.frames}, c.frames, c.size);
        EXPECT_EQ(frame, c.expected);
        // A panel that fits stays inside the available area and never covers the icon, whatever edge it is on.
        if (c.size == QSizeF(446, 700)) {
            EXPECT_TRUE(c.frames.visibleFrame.contains(frame));
            EXPECT_FALSE(frame.intersects(*anchor));
        }
    }
    // A small icon is widened to 24 by 22 about its own centre: (1208, 10) stays the middle, so
    // the origin becomes 1208 - 12 = 1196 and 10 - 11 = -1.
    EXPECT_EQ(MenuBarPopupController::statusIconAnchorFrame(QRectF(1200, 2, 16, 16)), QRectF(1196, -1, 24, 22));
    EXPECT_EQ(MenuBarPopupController::statusItemAnchorFrame(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
}

// The panel at (1000, 40), 446 by 700, under a status item at (1200, 8); its content's corners are rounded by 28.
const QRectF shownPanel(1000, 40, 446, 700);
const QRectF statusItem(1200, 8, 24, 22);

TEST(MenuBarPopupController, clicksCloseThePanelOutsideItsContentAndOnTheStatusItem)
{
    using Answer = MenuBarPopupClickAnswer;
    // `local` is the answer for a click delivered to a window of this application, `global` the
    // answer for a press known only by its place on the display. Hence a click in another window
    // over the panel closes by the first rule and not by the second.
    struct Case {
        const char *name;
        QPointF point;
        bool isInPanel;
        std::optional<QRectF> panel;
        double cornerRadius;
        Answer local;
        Answer global;
    };
    // The corner's circle has its centre 28 in from both sides, at (1028, 68). The point (1003,
    // 43) is about 35 away, beyond the radius, so it lies in the clear part; (1010, 50) is about
    // 25 away and on the content. The right edge is outside: the panel spans 1000 up to but not
    // including 1446. The item's reach is 8, so x = 1192 still counts and 1191 doesn't.
    const Case cases[] = {
        {"on the content", {1200, 300}, true, shownPanel, 28, Answer::KeepOpen, Answer::KeepOpen},
        {"on the content's top-left edge", {1000, 100}, true, shownPanel, 28, Answer::KeepOpen, Answer::KeepOpen},
        {"in the clear top-left corner", {1003, 43}, true, shownPanel, 28, Answer::Close, Answer::KeepOpen},
        {"in the clear bottom-right corner", {1444, 738}, true, shownPanel, 28, Answer::Close, Answer::KeepOpen},
        {"a corner the desktop fills", {1003, 43}, true, shownPanel, 0, Answer::KeepOpen, Answer::KeepOpen},
        {"just inside the corner's curve", {1010, 50}, true, shownPanel, 28, Answer::KeepOpen, Answer::KeepOpen},
        {"another window of the app", {500, 300}, false, shownPanel, 28, Answer::Close, Answer::Close},
        {"another window over the panel", {1200, 300}, false, shownPanel, 28, Answer::Close, Answer::KeepOpen},
        {"right of the panel", {1446, 300}, false, shownPanel, 28, Answer::Close, Answer::Close},
        {"on the status item", {1212, 19}, false, shownPanel, 28, Answer::CloseForStatusItem,
            Answer::CloseForStatusItem},
        {"8 points beside the status item", {1192, 19}, false, shownPanel, 28, Answer::CloseForStatusItem,
            Answer::CloseForStatusItem},
        {"9 points beside the status item", {1191, 19}, false, shownPanel, 28, Answer::Close, Answer::Close},
        {"7 points under the status item", {1212, 37}, false, shownPanel, 28, Answer::CloseForStatusItem,
            Answer::CloseForStatusItem},
        {"no panel on screen", {1212, 19}, false, std::nullopt, 28, Answer::Close, Answer::KeepOpen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            MenuBarPopupController::shouldCloseForLocalClick(c.point, c.isInPanel, c.panel, c.cornerRadius, statusItem),
            c.local);
        // Gets neither the window nor the corner radius, so a press in a clear corner counts as on
        // the panel. With no panel on screen it asks for no close, even on the status item.
        EXPECT_EQ(MenuBarPopupController::shouldCloseForGlobalClick(c.point, c.panel, statusItem), c.global);
    }
    // Without an anchor only the panel counts.
    EXPECT_EQ(MenuBarPopupController::shouldCloseForGlobalClick({1212, 19}, shownPanel, std::nullopt),
        MenuBarPopupClickAnswer::Close);
}

/// Sent directly: the test helpers for keys expect a widgets application.
void pressEscape(QWindow &window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

/// Presses on the display as the test makes them.
class ScriptedPressMonitor final : public PointerPressMonitor {
public:
    void start(std::function<void()> onPress) override { m_onPress = std::move(onPress); }
    void stop() override { m_onPress = nullptr; }

    [[nodiscard]] bool isRunning() const { return static_cast<bool>(m_onPress); }
    void press() const
    {
        // A copy: the handler may stop the monitor while it runs.
        if (const std::function<void()> onPress = m_onPress)
            onPress();
    }

private:
    std::function<void()> m_onPress;
};

/// Content that counts how often the scene graph asks it for its node.
class PaintCountingItem final : public QQuickItem {
public:
    explicit PaintCountingItem(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setFlag(ItemHasContents);
    }

    int paints = 0;

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override
    {
        ++paints;
        // The scene graph owns the node and passes it back on the next call, so a new one is made
        // only the first time or after the old one was dropped.
        return node ? node : new QSGSimpleRectNode(boundingRect(), Qt::darkCyan);
    }
};

/// Content whose drawing says when the scene graph lets it go.
class NodeCountingItem final : public QQuickItem {
public:
    // The counter belongs to the test and must outlive the nodes, which write to it as they are
    // destroyed.
    explicit NodeCountingItem(QQuickItem *parent, int &liveNodes)
        : QQuickItem(parent)
        , m_liveNodes(liveNodes)
    {
        setFlag(ItemHasContents);
    }

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override
    {
        if (node)
            return node;
        // Counts itself in its constructor and out in its destructor, so the number shows when the
        // scene graph really frees the node, which may be later than the item's own end.
        class Node final : public QSGSimpleRectNode {
        public:
            Node(const QRectF &rect, int &liveNodes)
                : QSGSimpleRectNode(rect, Qt::darkCyan)
                , m_liveNodes(liveNodes)
            {
                ++m_liveNodes;
            }
            ~Node() override { --m_liveNodes; }

        private:
            int &m_liveNodes;
        };
        return new Node(boundingRect(), m_liveNodes);
    }

private:
    int &m_liveNodes;
};

// Content taken out of a window the software renderer drew while hidden gives its scene back at once, not at the
// window's next frame, which a window closed for good never draws.
TEST(WindowContent, deletedFromAHiddenWindowLetsItsSceneGo)
{
    QQuickWindow window;
    window.resize(120, 80);
    int liveNodes = 0;
    // The window's root item is its parent, and deleteWindowContent later destroys it, so the
    // pointer mustn't be used after that call.
    auto *content = new NodeCountingItem(window.contentItem(), liveNodes);
    content->setSize(QSizeF(120, 80));
    ASSERT_FALSE(window.isExposed());
    (void)window.grabWindow();
    // Grabbing drew the window though it was never shown, which leaves one live node to be given
    // back.
    ASSERT_EQ(liveNodes, 1);
    deleteWindowContent(window, content);
    EXPECT_EQ(liveNodes, 0);
}

void pressMouse(QWindow &window, QPointF global)
{
    // A mouse event needs both positions. With a window at (0, 300), a press at (10, 310) on the
    // screen is (10, 10) inside it.
    const QPointF local = global - QPointF(window.position());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

class PopupPanelTest : public ::testing::Test {
protected:
    void makeController(bool keepsPopupOpenForDebug = false, bool seesEveryOutsideClick = true)
    {
        auto monitor = std::make_unique<ScriptedPressMonitor>();
        // Taken before the move, because the controller owns the monitor from then on. The raw
        // pointer is valid only as long as that controller lives.
        presses = monitor.get();
        controller = std::make_unique<MenuBarPopupController>(clock, keepsPopupOpenForDebug,
            MenuBarPopupGlobalClicks {.monitor = std::move(monitor),
                .pointerPosition = [this] { return pointer; },
                .seesEveryOutsideClick = seesEveryOutsideClick},
            nullptr);
        controller->setAppQuitCoordinator(&coordinator);
        controller->setOnVisibilityChange([this] { ++visibilityChanges; });
        controller->interaction().setResetRoute([this] { ++routeResets; });
        // The root's width of 300 is below the panel's least width, so tests see 446 by 500. Its
        // height passes through unchanged.
        auto *root = new QQuickItem;
        root->setImplicitWidth(300);
        root->setImplicitHeight(500);
        controller->setHostingView(root);
    }

    QRectF anchor() const
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        return QRectF(available.right() - 100, available.top(), 24, 22);
    }

    // Clock and coordinator stand before the controller so that they are destroyed after it, as it
    // was given both.
    ManualScheduler clock {Date {1000.0}};
    MacAppQuitCoordinator coordinator {nullptr, [] {}};
    std::unique_ptr<MenuBarPopupController> controller;
    ScriptedPressMonitor *presses = nullptr;
    QPointF pointer;
    int visibilityChanges = 0;
    int routeResets = 0;
};

TEST_F(PopupPanelTest, showNeedsARootWithASize)
{
    MenuBarPopupController empty(clock, {});
    empty.show(QRectF(0, 0, 24, 22));
    EXPECT_EQ(empty.panel(), nullptr);

    makeController();
    // A height of zero is treated like missing content, by show and by prepare alike, and no
    // visibility change is reported.
    controller->hostingView()->setImplicitHeight(0);
    controller->show(anchor());
    controller->prepare(anchor());
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_EQ(visibilityChanges, 0);
}

// A panel made ready ahead of its show waits hidden, in place, with its window and its content's scene made: the
// show puts that very scene on screen and makes nothing again.
TEST_F(PopupPanelTest, aPreparedPanelWaitsHiddenWithItsSceneMade)
{
    makeController();
    auto *content = new PaintCountingItem(controller->hostingView());
    content->setSize(QSizeF(120, 80));
    controller->prepare(anchor());
    MenuBarPopupPanel *panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(controller->isPanelVisible());
    EXPECT_NE(panel->handle(), nullptr) << "the window system's window is made at the show";
    EXPECT_EQ(content->window(), panel);
    EXPECT_EQ(controller->contentSize(), QSizeF(446, 500));
    const QRectF expected = MenuBarPopupController::panelFrame(anchor(), MenuBarPopupController::currentScreens(),
        MenuBarPopupController::currentMainScreen(), QSizeF(446, 500));
    EXPECT_EQ(QRectF(panel->geometry()), expected);
    EXPECT_EQ(content->paints, 1) << "the content's scene is made at the show";
    EXPECT_EQ(visibilityChanges, 0);
    // The anchor is recorded by a show, not by a preparation.
    EXPECT_EQ(controller->currentAnchorFrame(), std::nullopt);

    // Preparing again draws only what changed since.
    controller->prepare(anchor());
    EXPECT_EQ(content->paints, 1);
    content->update();
    controller->prepare(anchor());
    EXPECT_EQ(content->paints, 2);

    controller->show(anchor());
    EXPECT_EQ(controller->panel(), panel);
    ASSERT_TRUE(controller->isPanelVisible());
    EXPECT_EQ(visibilityChanges, 1);
    QSignalSpy frames(panel, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(frames.wait(10'000));
    // The first frame on screen came from the scene already made, so the content wasn't asked for
    // its node again.
    EXPECT_EQ(content->paints, 2);

    // A shown panel stays where it is.
    const QRectF elsewhere = anchor().translated(-400, 0);
    controller->prepare(elsewhere);
    EXPECT_EQ(QRectF(panel->geometry()), expected);
}

TEST_F(PopupPanelTest, showPlacesThePanelAndCloseResetsThePopup)
{
    makeController();
    controller->show(anchor());
    ASSERT_TRUE(controller->isPanelVisible());
    EXPECT_EQ(controller->contentSize(), QSizeF(446, 500));
    EXPECT_EQ(controller->hostingView()->window(), controller->panel());
    const QRectF expected = MenuBarPopupController::panelFrame(anchor(), MenuBarPopupController::currentScreens(),
        MenuBarPopupController::currentMainScreen(), QSizeF(446, 500));
    EXPECT_EQ(QRectF(controller->panel()->geometry()), expected);
    EXPECT_EQ(visibilityChanges, 1);

    // Plays a popup that refuses to close. An unforced close must respect that and leave
    // everything as it was: panel, pending confirmation and hold-off.
    controller->interaction().setRequestClose([] { return false; });
    coordinator.beginConfirmation(clock.now());
    controller->interaction().beginExternalInteraction();
    EXPECT_FALSE(controller->close(false));
    EXPECT_TRUE(controller->isPanelVisible());
    EXPECT_TRUE(coordinator.hasPendingConfirmation());
    EXPECT_EQ(controller->suppressStatusItemToggleUntil(), Date::distantPast());

    // Force overrides the refusal. The close also drops the pending confirmation, ends the
    // external interaction and holds off the status item's toggle until 1000.25, a quarter second
    // past the clock's 1000.
    EXPECT_TRUE(controller->close(true));
    EXPECT_FALSE(controller->isPanelVisible());
    EXPECT_FALSE(coordinator.hasPendingConfirmation());
    EXPECT_EQ(controller->suppressStatusItemToggleUntil(), clock.now().addingSeconds(0.25));
    EXPECT_EQ(controller->interaction().externalInteractionCount(), 0);
    EXPECT_EQ(controller->currentAnchorFrame(), std::nullopt);
    EXPECT_EQ(routeResets, 1);
    EXPECT_EQ(visibilityChanges, 2);

    // Closing a hidden panel still resets the popup, but reports no change of visibility.
    coordinator.beginConfirmation(clock.now());
    controller->interaction().beginExternalInteraction();
    // The refusing callback is still set, yet this unforced close succeeds: with no panel on
    // screen a refusal doesn't count. Resets go from 1 to 2 while visibility changes stay at 2.
    EXPECT_TRUE(controller->close(false));
    EXPECT_FALSE(coordinator.hasPendingConfirmation());
    EXPECT_EQ(controller->interaction().externalInteractionCount(), 0);
    EXPECT_EQ(routeResets, 2);
    EXPECT_EQ(visibilityChanges, 2);
}

TEST_F(PopupPanelTest, escapeGoesToThePopupFirst)
{
    makeController();
    bool popupHandles = true;
    int escapes = 0;
    controller->interaction().setHandleEscape([&] {
        ++escapes;
        return popupHandles;
    });
    controller->show(anchor());

    // While an external interaction is open, Escape neither reaches the popup's handler nor closes
    // the panel, so the count stays 0.
    controller->interaction().beginExternalInteraction();
    pressEscape(*controller->panel());
    EXPECT_EQ(escapes, 0);
    EXPECT_TRUE(controller->isPanelVisible());
    controller->interaction().endExternalInteraction();

    // The popup answers that it handled the key, so the panel stays; when it answers false, below,
    // the controller closes it.
    pressEscape(*controller->panel());
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(controller->isPanelVisible());

    popupHandles = false;
    pressEscape(*controller->panel());
    EXPECT_EQ(escapes, 2);
    EXPECT_FALSE(controller->isPanelVisible());

    // Escape in an open menu (the tray icon's) closes the menu and leaves the popup alone.
    controller->show(anchor());
    QRasterWindow menu;
    menu.setFlags(Qt::Popup);
    pressEscape(menu);
    EXPECT_EQ(escapes, 2);
    EXPECT_TRUE(controller->isPanelVisible());

    // Escape in any other window of the application reaches the popup, and none while the panel is hidden.
    QRasterWindow onboarding;
    // The handler still answers false, so this press closes the panel. The window was never shown,
    // so the controller must be watching the whole application and not just its own panel.
    pressEscape(onboarding);
    EXPECT_EQ(escapes, 3);
    EXPECT_FALSE(controller->isPanelVisible());
    pressEscape(onboarding);
    EXPECT_EQ(escapes, 3);
}

// The panel is shown without taking the keyboard; clicks and the application's deactivation close it, seen from
// the whole application and from the display, unless something holds it open.
TEST_F(PopupPanelTest, outsideClicksAndDeactivationCloseUnlessHeldOpen)
{
    enum class Trigger { ClickInAnotherWindow, ClickInAClearCorner, PressElsewhere, Deactivation };
    struct Case {
        const char *name;
        Trigger trigger;
        bool keepsPopupOpenForDebug;
        int externalInteractions;
        bool staysOpen;
    };
    const Case cases[] = {
        {"click in another window", Trigger::ClickInAnotherWindow, false, 0, false},
        {"click in the panel's clear corner", Trigger::ClickInAClearCorner, false, 0, false},
        {"press in another application", Trigger::PressElsewhere, false, 0, false},
        {"application deactivated", Trigger::Deactivation, false, 0, false},
        {"click in another window, outside interface shown", Trigger::ClickInAnotherWindow, false, 1, true},
        {"press elsewhere, outside interface shown", Trigger::PressElsewhere, false, 1, true},
        {"deactivated, outside interface shown", Trigger::Deactivation, false, 1, true},
        {"click in another window, kept open", Trigger::ClickInAnotherWindow, true, 0, true},
        {"press elsewhere, kept open", Trigger::PressElsewhere, true, 0, true},
        {"deactivated, kept open", Trigger::Deactivation, true, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeController(c.keepsPopupOpenForDebug);
        controller->show(anchor());
        ASSERT_TRUE(controller->isPanelVisible());
        EXPECT_TRUE(presses->isRunning());
        // Interactions are counted: while the count is above zero, outside clicks and deactivation
        // leave the panel alone.
        for (int i = 0; i < c.externalInteractions; ++i)
            controller->interaction().beginExternalInteraction();
        const QRectF frame(controller->panel()->geometry());

        // A click on the content never closes.
        pressMouse(*controller->panel(), frame.center());
        // The monitor reports that a press happened, not where, so the pointer must be moved
        // before press().
        pointer = frame.center();
        presses->press();
        ASSERT_TRUE(controller->isPanelVisible());

        QRasterWindow elsewhere;
        elsewhere.setGeometry(0, 300, 50, 50);
        switch (c.trigger) {
        case Trigger::ClickInAnotherWindow:
            pressMouse(elsewhere, QPointF(10, 310));
            break;
        case Trigger::ClickInAClearCorner:
            pressMouse(*controller->panel(), frame.topLeft() + QPointF(2, 2));
            break;
        case Trigger::PressElsewhere:
            pointer = QPointF(10, 310);
            presses->press();
            break;
        case Trigger::Deactivation:
            // Emitted by hand, so the test doesn't depend on the platform changing the state; the
            // events processed after it let a queued reaction run.
            Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
            QCoreApplication::processEvents();
            break;
        }
        EXPECT_EQ(controller->isPanelVisible(), c.staysOpen);
        // A close that the popup itself made stops the monitors, and no toggle is held off.
        EXPECT_EQ(presses->isRunning(), c.staysOpen);
        // Both sides agree in every case: a panel that stayed open has no hold-off, and one that
        // closed has moved it on from the distant past.
        EXPECT_EQ(controller->suppressStatusItemToggleUntil() == Date::distantPast(), c.staysOpen);
        controller.reset();
    }
}

// The status item may be a window of this application or another's: a press on it, or within 8 points of it,
// closes the panel and holds off the toggle that the same click starts.
TEST_F(PopupPanelTest, aClickOnTheStatusItemClosesAndHoldsOffItsToggle)
{
    for (const bool isOwnWindow : {true, false}) {
        SCOPED_TRACE(isOwnWindow ? "icon of this application" : "icon of the tray's process");
        makeController();
        controller->show(anchor());
        ASSERT_TRUE(controller->isPanelVisible());
        // 6 to the left of the item but within its reach of 8, so the press counts as one on the
        // item.
        const QPointF onItem = anchor().topLeft() - QPointF(6, 0);
        QRasterWindow trayIcon;
        trayIcon.setGeometry(anchor().toRect().adjusted(-10, 0, 10, 0));
        if (isOwnWindow) {
            pressMouse(trayIcon, onItem);
        } else {
            // Another process's icon gets no event here; the press is known only from the monitor
            // and the pointer's place.
            pointer = onItem;
            presses->press();
        }
        EXPECT_FALSE(controller->isPanelVisible());
        // The hold-off outlasts the moment of the close, so the toggle arriving with the same
        // click doesn't open the popup again.
        EXPECT_EQ(controller->suppressStatusItemToggleUntil(), clock.now().addingSeconds(0.25));
        controller.reset();
    }
}

// Where every outside press is seen (an X11 desktop), the panel leaves the keyboard where the user types. Where
// presses in other clients' windows go unseen (Wayland), it takes the keyboard as it opens, and losing it to another
// window closes it, as a press there would.
TEST_F(PopupPanelTest, takesTheKeyboardWhereOutsidePressesGoUnseen)
{
    for (const bool seesEveryClick : {true, false}) {
        SCOPED_TRACE(seesEveryClick ? "every press seen" : "presses elsewhere unseen");
        makeController(false, seesEveryClick);
        controller->show(anchor());
        QCoreApplication::processEvents();
        ASSERT_TRUE(controller->isPanelVisible());
        // This is the dynamic property Qt reads when it shows a window, to decide whether to leave
        // the focus where it is.
        EXPECT_EQ(controller->panel()->property("_q_showWithoutActivating").toBool(), seesEveryClick);
        // The offscreen platform hands every window it shows the keyboard.
        EXPECT_TRUE(controller->isPanelInUse());

        QWindow browser;
        browser.setGeometry(0, 0, 200, 200);
        browser.show();
        browser.requestActivate();
        // Two rounds, so that work queued while the first handles the focus change is run as well.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Losing the keyboard closes the panel only where outside presses can't be seen; otherwise
        // it stays open but no longer counts as in use.
        EXPECT_EQ(controller->isPanelVisible(), seesEveryClick);
        EXPECT_FALSE(controller->isPanelInUse());
        controller.reset();
    }
}

TEST_F(PopupPanelTest, workWaitsForTheFirstFrameOfItsShowing)
{
    makeController();
    int ran = 0;
    const auto work = [&ran] { ++ran; };
    // No panel on screen: nothing to wait for.
    controller->runAfterFirstFrame(work);
    EXPECT_EQ(ran, 1);

    controller->show(anchor());
    controller->runAfterFirstFrame(work);
    controller->runAfterFirstFrame(work);
    // Both calls are held: they queue up and don't replace each other, which the count of 3 below
    // confirms.
    EXPECT_EQ(ran, 1);
    QSignalSpy frames(controller->panel(), &QQuickWindow::frameSwapped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran == 3; }, 10'000));
    EXPECT_GE(frames.count(), 1);
    // Once the frame is drawn, later work no longer waits for one.
    ASSERT_TRUE(controller->close(true));

    // A panel that hides before its first frame drops what waited for it.
    controller->show(anchor());
    // Never gets its frame: the close below drops it, and the next showing starts with nothing
    // waiting.
    controller->runAfterFirstFrame(work);
    ASSERT_TRUE(controller->close(true));
    controller->show(anchor());
    controller->runAfterFirstFrame(work);
    // The dropped work would run beside the new one, in the same turn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran != 3; }, 10'000));
    // Work left over from the closed showing would have made this 5.
    EXPECT_EQ(ran, 4);
}

TEST_F(PopupPanelTest, contentSizeKeepsTheLeastWidth)
{
    makeController();
    // The width is raised to at least 446, while the height is taken as given; a width of 500,
    // below, is already enough and stays.
    controller->updateContentSize(300, 420);
    EXPECT_EQ(controller->contentSize(), QSizeF(446, 420));
    controller->updateContentSize(500, 640);
    EXPECT_EQ(controller->contentSize(), QSizeF(500, 640));
    EXPECT_EQ(controller->hostingView()->size(), QSizeF(500, 640));
}

} // namespace
} // namespace quorvane
