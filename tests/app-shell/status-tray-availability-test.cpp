#include "private-session-bus.h"

#include "app-shell/status-item/status-tray-availability.h"

#include "qt-printers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {

/// A desktop's status notifier watcher with a host registered, answering from a thread of its own: the first
/// question may be waited for on the main thread, which handles no events meanwhile.
class ThreadedStatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered CONSTANT FINAL)
public:
    [[nodiscard]] bool isHostRegistered() const { return true; }
};

namespace {

const QString trayWatcherName = u"org.kde.StatusNotifierWatcher"_s;

template <typename Predicate> void handleEventsUntil(Predicate isDone)
{
    while (!isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

class StatusTrayAvailabilityTest : public ::testing::Test {
protected:
    StatusTrayAvailabilityTest()
        : desktop(QDBusConnection::connectToBus(bus.address(), u"tray-availability-desktop"_s))
        , app(QDBusConnection::connectToBus(bus.address(), u"tray-availability-app"_s))
    {
        watcherThread.start();
        watcher.moveToThread(&watcherThread);
    }

    ~StatusTrayAvailabilityTest() override
    {
        desktop.unregisterService(trayWatcherName);
        desktop.unregisterObject(u"/StatusNotifierWatcher"_s);
        watcherThread.quit();
        watcherThread.wait();
        QDBusConnection::disconnectFromBus(u"tray-availability-app"_s);
        QDBusConnection::disconnectFromBus(u"tray-availability-desktop"_s);
    }

    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(desktop.isConnected());
        ASSERT_TRUE(app.isConnected());
    }

    void startWatcher()
    {
        ASSERT_TRUE(
            desktop.registerObject(u"/StatusNotifierWatcher"_s, &watcher, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(desktop.registerService(trayWatcherName));
    }

    /// Once this answers, every earlier answer to the app has arrived (the bus keeps their order) and been handled.
    void letEarlierAnswersIn()
    {
        static_cast<void>(app.interface()->isServiceRegistered(trayWatcherName));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    PrivateSessionBus bus;
    QDBusConnection desktop;
    QDBusConnection app;
    QThread watcherThread;
    ThreadedStatusNotifierWatcher watcher;
};

// The launch asks the bus as it starts and goes on; the status item, made later, takes the first answer whether it
// has come by then or is still on its way, and that start is no change.
TEST_F(StatusTrayAvailabilityTest, startsWithTheFirstAnswerWhetherItCameBeforeTheItemAskedOrAfter)
{
    const struct {
        const char *name;
        bool hasWatcher;
        bool isAnswerIn;
        StatusTrayKind kind;
    } cases[] = {
        {"host registered, asked at once", true, false, StatusTrayKind::StatusNotifierHost},
        {"host registered, answer already in", true, true, StatusTrayKind::StatusNotifierHost},
        {"no watcher, asked at once", false, false, StatusTrayKind::None},
        {"no watcher, answer already in", false, true, StatusTrayKind::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hasWatcher)
            startWatcher();
        {
            StatusTrayAvailability availability(app);
            QSignalSpy changed(&availability, &StatusTrayAvailability::availabilityChanged);
            if (c.isAnswerIn)
                letEarlierAnswersIn();
            EXPECT_EQ(availability.kind(), c.kind);
            EXPECT_EQ(availability.isAvailable(), c.kind != StatusTrayKind::None);
            letEarlierAnswersIn();
            EXPECT_EQ(availability.kind(), c.kind);
            EXPECT_EQ(changed.count(), 0);
        }
        desktop.unregisterService(trayWatcherName);
        desktop.unregisterObject(u"/StatusNotifierWatcher"_s);
    }
}

TEST_F(StatusTrayAvailabilityTest, aWatcherThatComesLaterChangesTheKindOnce)
{
    StatusTrayAvailability availability(app);
    QSignalSpy changed(&availability, &StatusTrayAvailability::availabilityChanged);
    ASSERT_EQ(availability.kind(), StatusTrayKind::None);

    startWatcher();
    handleEventsUntil([&] { return changed.count() > 0; });
    letEarlierAnswersIn();
    EXPECT_EQ(availability.kind(), StatusTrayKind::StatusNotifierHost);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace quorvane

#include "status-tray-availability-test.moc"
