#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "app-shell/windows/menu-bar-popup-controller.h"

#include "foundation/manual-scheduler.h"
#include "headless-compositor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// A failure guard only: each wait ends as soon as its condition holds.
constexpr int guardMilliseconds = 30000;

bool turnEventLoopUntil(const std::function<bool()> &isDone)
{
    const QDeadlineTimer guard(guardMilliseconds);
    while (!isDone()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

/// Runs one disabled test of this program in a child process with `environment`; its exit code, -1 after a crash.
int runChild(const QString &testName, const QProcessEnvironment &environment, QByteArray &output)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter="_s + testName});
    (void)turnEventLoopUntil([&] { return child.state() == QProcess::NotRunning; });
    output = child.readAll();
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        (void)child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// The popup on a real Wayland compositor, as a native Wayland client and through its Xwayland: it opens and the
// compositor shows it, nothing of it is see-through, and Escape closes it. The compositor here has no seat, so
// which window holds the keyboard cannot be seen on it; the offscreen tests cover that rule.
TEST(WaylandCompositor, popupOpensOpaqueAndClosesOnEscape)
{
    if (!testing::HeadlessCompositor::isInstalled())
        GTEST_SKIP() << "Weston or Xwayland is not installed (scripts/install-dependencies.sh --tests installs them)";
    std::optional<testing::HeadlessCompositor> compositor;
    try {
        compositor.emplace();
    } catch (const std::runtime_error &error) {
        GTEST_SKIP() << "the headless compositor cannot start here: " << error.what();
    }
    for (const char *const platform : {"wayland", "xcb"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment environment = compositor->clientEnvironment(QProcessEnvironment::systemEnvironment());
        environment.insert(u"QT_QPA_PLATFORM"_s, QString::fromLatin1(platform));
        environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
        QByteArray output;
        EXPECT_EQ(runChild(u"WaylandCompositorChild.DISABLED_popupPanel"_s, environment, output), 0)
            << output.toStdString() << "\ncompositor:\n"
            << compositor->log().toStdString();
    }
}

TEST(WaylandCompositorChild, DISABLED_popupPanel)
{
    ASSERT_EQ(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    ManualScheduler clock {Date {1000.0}};
    MacAppQuitCoordinator coordinator {nullptr, [] {}};
    // On a Wayland desktop presses in other clients' windows go unseen, so the panel takes the keyboard.
    MenuBarPopupController controller(clock, false,
        MenuBarPopupGlobalClicks {.monitor = nullptr, .pointerPosition = nullptr, .seesEveryOutsideClick = false},
        nullptr);
    controller.setAppQuitCoordinator(&coordinator);
    // The window background of the app's light theme, which the shell gives the panel.
    const QColor background(0xf5, 0xf5, 0xf7);
    controller.setPanelColor(background);
    auto *root = new QQuickItem;
    root->setImplicitWidth(300);
    root->setImplicitHeight(400);
    controller.setHostingView(root);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    controller.show(QRectF(available.right() - 100, available.top(), 24, 22));
    ASSERT_TRUE(controller.isPanelVisible());
    QQuickWindow *panel = controller.panel();
    ASSERT_TRUE(turnEventLoopUntil([panel] { return panel->isExposed(); })) << "the compositor never showed the panel";
    EXPECT_FALSE(panel->property("_q_showWithoutActivating").toBool());

    const QImage frame = panel->grabWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size() / frame.devicePixelRatio(), panel->size());
    for (const QPoint point : {QPoint(0, 0), QPoint(frame.width() - 1, 0), QPoint(0, frame.height() - 1),
             QPoint(frame.width() - 1, frame.height() - 1), QPoint(frame.width() / 2, frame.height() / 2)}) {
        SCOPED_TRACE(::testing::Message() << point.x() << ',' << point.y());
        EXPECT_EQ(frame.pixelColor(point).alpha(), 255);
        EXPECT_EQ(frame.pixelColor(point).rgb(), background.rgb());
    }

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &escape);
    EXPECT_FALSE(controller.isPanelVisible());
    EXPECT_TRUE(turnEventLoopUntil([panel] { return !panel->isExposed(); })) << "the panel stayed on screen";
}

} // namespace
} // namespace quorvane
