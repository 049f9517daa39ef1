#include "fake-status-model.h"
#include "private-session-bus.h"

#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/status-item/menu-bar-status-item-look.h"
#include "app-shell/status-item/status-notifier-item.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "app-shell/windows/menu-bar-popup-controller.h"

#include "popup-chrome/view-engine.h"

#include "foundation/manual-scheduler.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "qt-printers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvane {

/// The desktop's status notifier watcher, as a tray's host offers it: it records who registers which item.
class FakeStatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered CONSTANT FINAL)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion CONSTANT FINAL)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems CONSTANT FINAL)
public:
    explicit FakeStatusNotifierWatcher(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
        m_connection.registerObject(u"/StatusNotifierWatcher"_s, this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals);
    }

    [[nodiscard]] bool start() { return m_connection.registerService(u"org.kde.StatusNotifierWatcher"_s); }
    void stop() { m_connection.unregisterService(u"org.kde.StatusNotifierWatcher"_s); }

    [[nodiscard]] bool isHostRegistered() const { return true; }
    [[nodiscard]] int protocolVersion() const { return 0; }
    [[nodiscard]] QStringList registeredItems() const { return registered; }

    /// Each registration's service name.
    QStringList registered;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) { registered.append(service); }

private:
    QDBusConnection m_connection;
};

/// Counts a bus signal's arrivals.
class SignalCounter final : public QObject {
    Q_OBJECT
public:
    int arrivals = 0;

public Q_SLOTS:
    void count() { ++arrivals; }
};

namespace {

/// Runs the event loop until `isDone`: the bus's answers arrive as events.
template <typename Predicate> void runUntil(Predicate isDone)
{
    while (!isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

class StatusNotifierItemTest : public ::testing::Test {
protected:
    StatusNotifierItemTest()
        : host(QDBusConnection::connectToBus(bus.address(), u"status-notifier-host"_s))
        , watcher(host)
    {
    }

    ~StatusNotifierItemTest() override
    {
        controller.reset();
        QDBusConnection::disconnectFromBus(u"status-notifier-host"_s);
    }

    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(host.isConnected());
        ASSERT_TRUE(watcher.start());
    }

    /// A controller whose item is a status notifier item on the test's bus, wired to the model.
    void makeController()
    {
        model.clock = &clock;
        controller
            = std::make_unique<MenuBarController>(clock, clock, views, telemetry, LaunchFlags {}, std::nullopt, [this] {
                  auto made = std::make_unique<StatusNotifierItem>(bus.address());
                  item = made.get();
                  return made;
              });
        controller->configure(&model, nullptr, &coordinator);
        runUntil([this] { return watcher.registered.contains(item->serviceName()); });
    }

    /// Calls the item as the tray's host does and waits for the answer.
    QDBusMessage callItem(
        const QString &path, const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(item->serviceName(), path, interface, method);
        call.setArguments(arguments);
        QDBusPendingCallWatcher pending(host.asyncCall(call));
        bool isAnswered = false;
        QObject::connect(&pending, &QDBusPendingCallWatcher::finished, [&] { isAnswered = true; });
        runUntil([&] { return isAnswered; });
        return pending.reply();
    }

    QVariant itemProperty(const QString &name)
    {
        const QDBusMessage reply = callItem(QString::fromUtf16(StatusNotifierItem::itemPath),
            u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {u"org.kde.StatusNotifierItem"_s, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().isEmpty() ? QVariant()
                                           : reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    PrivateSessionBus bus;
    QDBusConnection host;
    FakeStatusNotifierWatcher watcher;
    ManualScheduler clock {Date {10'000.0}};
    ViewTheme theme {ViewAppearance {}};
    ViewClock viewClock {clock, clock};
    ViewEngine views {theme, viewClock};
    QuorvaneTelemetry telemetry {[] { return false; }};
    FakeStatusModel model;
    MacAppQuitCoordinator coordinator {nullptr, [] {}};
    std::unique_ptr<MenuBarController> controller;
    StatusNotifierItem *item = nullptr;
};

// The tray says where it was clicked; the popup hangs from there, under the panel that holds the icon, as it would
// from the icon itself. A host that knows no place sends (0, 0): the popup then opens in the fallback place.
TEST_F(StatusNotifierItemTest, activateOverTheBusOpensThePopupWhereTheTrayWasClicked)
{
    makeController();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint click(available.center().x(), available.top() + 4);
    const QDBusMessage reply = callItem(QString::fromUtf16(StatusNotifierItem::itemPath),
        u"org.kde.StatusNotifierItem"_s, u"Activate"_s, {click.x(), click.y()});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    MenuBarPopupController &popup = controller->popupController();
    runUntil([&] { return popup.isPanelVisible(); });
    EXPECT_EQ(popup.currentAnchorFrame(), MenuBarPopupController::pointerAnchorFrame(QPointF(click)));
    const QRect frame = popup.panel()->geometry();
    EXPECT_LE(std::abs(frame.center().x() - click.x()), 1) << frame.x() << "," << frame.width();
    EXPECT_GT(frame.top(), click.y());

    // A second activation closes it, as a second click on the icon does.
    clock.advance(1.0);
    callItem(QString::fromUtf16(StatusNotifierItem::itemPath), u"org.kde.StatusNotifierItem"_s, u"Activate"_s,
        {click.x(), click.y()});
    runUntil([&] { return !popup.isPanelVisible(); });

    clock.advance(1.0);
    callItem(QString::fromUtf16(StatusNotifierItem::itemPath), u"org.kde.StatusNotifierItem"_s, u"Activate"_s, {0, 0});
    runUntil([&] { return popup.isPanelVisible(); });
    EXPECT_EQ(popup.currentAnchorFrame(),
        MenuBarPopupController::fallbackAnchorFrame(MenuBarPopupController::currentMainScreen()));
}

TEST_F(StatusNotifierItemTest, servesTheItemsMenuOverDbusmenuAndRunsTheChosenEntry)
{
    makeController();
    QList<StatusItemCommand> chosen;
    controller->setMenuCommands(
        [&] { chosen.append(StatusItemCommand::Settings); }, [&] { chosen.append(StatusItemCommand::Quit); });
    EXPECT_EQ(
        itemProperty(u"Menu"_s).value<QDBusObjectPath>().path(), QString::fromUtf16(StatusNotifierItem::menuPath));

    const QDBusMessage reply = callItem(QString::fromUtf16(StatusNotifierItem::menuPath), u"com.canonical.dbusmenu"_s,
        u"GetLayout"_s, {0, -1, QStringList {}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 2);
    const auto layout = qdbus_cast<DBusMenuLayoutItem>(reply.arguments().at(1));
    EXPECT_EQ(layout.id, 0);
    EXPECT_EQ(layout.properties.value(u"children-display"_s).toString(), u"submenu"_s);

    const struct {
        const char *label;
        const char *type;
        QList<QStringList> shortcut;
    } expected[] = {
        {"Open Quorvane", "", {}},
        {"Settings…", "", {{u"Control"_s, u","_s}}},
        {"", "separator", {}},
        {"Quit Quorvane…", "", {{u"Control"_s, u"Q"_s}}},
    };
    ASSERT_EQ(layout.children.size(), qsizetype(std::size(expected)));
    for (qsizetype index = 0; index < layout.children.size(); ++index) {
        const DBusMenuLayoutItem &entry = layout.children.at(index);
        SCOPED_TRACE(expected[index].label);
        EXPECT_EQ(entry.id, index + 1);
        EXPECT_EQ(entry.properties.value(u"label"_s).toString(), QString::fromUtf8(expected[index].label));
        EXPECT_EQ(entry.properties.value(u"type"_s).toString(), QString::fromUtf8(expected[index].type));
        EXPECT_EQ(qdbus_cast<QList<QStringList>>(entry.properties.value(u"shortcut"_s)), expected[index].shortcut);
    }

    // The tray sends "clicked" with the entry's id; the command runs once the call is answered.
    for (const int id : {2, 4}) {
        callItem(QString::fromUtf16(StatusNotifierItem::menuPath), u"com.canonical.dbusmenu"_s, u"Event"_s,
            {id, u"clicked"_s, QVariant::fromValue(QDBusVariant(0)), 0u});
    }
    runUntil([&] { return chosen.size() == 2; });
    EXPECT_EQ(chosen, (QList<StatusItemCommand> {StatusItemCommand::Settings, StatusItemCommand::Quit}));
}

// By name the tray draws the icon in its panel's colour; the name follows the monitoring state, and the pixels go
// with it for a tray that finds no icon by that name. Only a name installed for the session is sent.
TEST_F(StatusNotifierItemTest, iconNameAndPixelsFollowTheMonitoringState)
{
    QTemporaryDir data;
    const QByteArray formerDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    struct RestoreDataHome {
        QByteArray value;
        ~RestoreDataHome() { qputenv("XDG_DATA_HOME", value); }
    } restore {formerDataHome};
    ASSERT_TRUE(QDir().mkpath(data.filePath(u"icons/hicolor/symbolic/apps"_s)));
    for (const bool isMonitoringEnabled : {true, false}) {
        QFile icon(data.filePath(u"icons/hicolor/symbolic/apps/"_s
            + MenuBarStatusItemLook::symbolicIconName(isMonitoringEnabled) + u".svg"_s));
        ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    }

    makeController();
    EXPECT_EQ(itemProperty(u"Status"_s).toString(), u"Active"_s);
    EXPECT_EQ(itemProperty(u"IconName"_s).toString(), u"quorvane-symbolic"_s);
    const auto pixmaps = qdbus_cast<StatusNotifierPixmaps>(itemProperty(u"IconPixmap"_s));
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_GT(pixmaps.constFirst().width, 0);
    EXPECT_EQ(
        pixmaps.constFirst().pixels.size(), qsizetype(pixmaps.constFirst().width) * pixmaps.constFirst().height * 4);
    EXPECT_EQ(qdbus_cast<StatusNotifierToolTip>(itemProperty(u"ToolTip"_s)).title, u"Monitoring on"_s);

    SignalCounter newIcons;
    ASSERT_TRUE(host.connect(item->serviceName(), QString::fromUtf16(StatusNotifierItem::itemPath),
        u"org.kde.StatusNotifierItem"_s, u"NewIcon"_s, &newIcons, SLOT(count())));

    model.monitoring = false;
    model.title = u"Monitoring off"_s;
    Q_EMIT model.statusChanged();
    runUntil([&] { return newIcons.arrivals > 0; });
    EXPECT_EQ(itemProperty(u"IconName"_s).toString(), u"quorvane-paused-symbolic"_s);
    EXPECT_EQ(qdbus_cast<StatusNotifierToolTip>(itemProperty(u"ToolTip"_s)).title, u"Monitoring off"_s);

    // Without the installed icon the tray gets the pixels alone.
    QDir(data.filePath(u"icons"_s)).removeRecursively();
    model.monitoring = true;
    Q_EMIT model.statusChanged();
    runUntil([&] { return itemProperty(u"IconName"_s).toString().isEmpty(); });
    EXPECT_EQ(qdbus_cast<StatusNotifierPixmaps>(itemProperty(u"IconPixmap"_s)).size(), 1);
}

// The watcher keeps no items across its own restart (the panel or the extension started again): the item registers
// again as soon as a watcher is back, and leaves the bus with its name when it goes.
TEST_F(StatusNotifierItemTest, registersAgainWhenTheWatcherComesBack)
{
    makeController();
    const QString name = item->serviceName();
    EXPECT_EQ(watcher.registered, QStringList {name});
    watcher.stop();
    watcher.registered.clear();
    ASSERT_TRUE(watcher.start());
    runUntil([&] { return !watcher.registered.isEmpty(); });
    EXPECT_EQ(watcher.registered, QStringList {name});

    controller->remakeStatusItem();
    runUntil([&] { return watcher.registered.size() == 2; });
    EXPECT_NE(watcher.registered.last(), name);
    runUntil([&] { return !host.interface()->isServiceRegistered(name).value(); });
}

} // namespace
} // namespace quorvane

#include "status-notifier-item-test.moc"
