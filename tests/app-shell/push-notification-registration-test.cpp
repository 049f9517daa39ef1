/*
 * Tests the path of push notifications from permission to opened page.
 * PushNotificationRegistration is first driven directly, with recorders in place of the token
 * registrar and the remote service: a granted permission asks the service to register, a device
 * token goes to the defaults and the registrar, and a notification's screen value decides what is
 * shown and opened. The last test puts such an object behind DesktopNotificationCenter as its
 * delegate and uses a fake server over D-Bus. Both ends live in this process, so its event loop
 * must run for answers to arrive.
 */
#include "account/push-token-defaults.h"
#include "app-shell/notifications/push-notification-registration.h"

#include "defaults/user-defaults.h"

#include "fake-notification-server.h"
#include "qt-printers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

/// Runs the event loop until `condition` holds or ten seconds have passed.
bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10'000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked once more, so that a condition met in the last turn before the deadline still counts.
    return condition();
}

// Keeps token and environment in one string, such as "00ab0fff10 production", so one comparison
// checks both.
class RecordingRegistrar final : public PushDeviceTokenRegistrar {
public:
    QStringList tokens;
    void registerPushDeviceToken(const QString &token, QuorvanePushNotificationEnvironment environment) override
    {
        tokens.append(token + u' ' + rawValue(environment));
    }
};

class RecordingRemoteService final : public RemoteNotificationService {
public:
    int registrations = 0;
    void registerForRemoteNotifications() override { ++registrations; }
};

// Each test gets a fresh fixture with defaults in a directory of its own. The registration is
// declared last because it is built from the members above it, and members are built in the order
// they are declared.
class PushNotificationRegistrationTest : public ::testing::Test {
protected:
    QTemporaryDir directory;
    UserDefaults defaults {u"standard"_s, directory.path()};
    RecordingRegistrar registrar;
    RecordingRemoteService remote;
    int socialOpenings = 0;
    QString printed;
    QTextStream output {&printed};
    PushNotificationRegistration registration {defaults, registrar, remote, [this] { ++socialOpenings; }, output};
};

TEST_F(PushNotificationRegistrationTest, deviceTokenIsStoredAndSentAsLowerCaseHex)
{
    EXPECT_EQ(PushNotificationRegistration::deviceTokenText(QByteArray()), QString());
    // Five bytes give ten digits: 00 and 0f keep their leading zeros.
    registration.didRegisterForRemoteNotifications(QByteArray::fromHex("00ab0fff10"));
    EXPECT_EQ(defaults.string(pushTokenDefaultsKey.toString()), u"00ab0fff10"_s);
    EXPECT_EQ(registrar.tokens, QStringList {u"00ab0fff10 production"_s});

    registration.didRegisterForRemoteNotifications(QByteArray::fromHex("01"));
    EXPECT_EQ(defaults.string(pushTokenDefaultsKey.toString()), u"01"_s);
    EXPECT_EQ(registrar.tokens.size(), 2);
}

TEST_F(PushNotificationRegistrationTest, failuresArePrintedAndChangeNothing)
{
    // Stores a token first, so that the failure has something it could wrongly erase.
    registration.didRegisterForRemoteNotifications(QByteArray::fromHex("aa"));
    registration.didFailToRegisterForRemoteNotifications(UnavailableRemoteNotificationService::failureDescription());
    EXPECT_EQ(
        printed, u"Push notification registration failed: Remote notifications are not available on this system.\n"_s);
    EXPECT_EQ(defaults.string(pushTokenDefaultsKey.toString()), u"aa"_s);

    printed.clear();
    // An error outweighs the granted flag: it is printed and nothing is registered. A plain
    // refusal below is silent, and of the three results just the grant without an error leads to a
    // registration.
    registration.handleAuthorizationResult(true, u"No service"_s);
    EXPECT_EQ(printed, u"Push notification authorization failed: No service\n"_s);
    EXPECT_EQ(remote.registrations, 0);

    printed.clear();
    registration.handleAuthorizationResult(false, std::nullopt);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(remote.registrations, 0);
    registration.handleAuthorizationResult(true, std::nullopt);
    EXPECT_EQ(remote.registrations, 1);
}

TEST_F(PushNotificationRegistrationTest, onlySocialNotificationsShowInFrontAndOpenTheSocialPage)
{
    struct Case {
        const char *name;
        QVariantMap userInfo;
        bool social;
    };
    // The match is exact in case and in type: a QByteArray holding the same letters could be
    // converted to the string "social" but does not count.
    const Case cases[] = {
        {"social", {{u"screen"_s, u"social"_s}}, true},
        {"other case", {{u"screen"_s, u"Social"_s}}, false},
        {"other screen", {{u"screen"_s, u"home"_s}}, false},
        {"not a string", {{u"screen"_s, QVariant(QByteArray("social"))}}, false},
        {"no screen", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        socialOpenings = 0;
        const auto options = registration.willPresentNotification(c.userInfo);
        EXPECT_EQ(options,
            c.social ? (NotificationPresentationOption::Banner | NotificationPresentationOption::Sound)
                     : NotificationPresentationOptions {});
        int completions = 0;
        // The completion must run exactly once and before the call returns, even when no page
        // opens.
        registration.didReceiveNotificationResponse(c.userInfo, [&] { ++completions; });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(socialOpenings, c.social ? 1 : 0);
    }
}

TEST(UnavailableRemoteNotificationService, failsOnALaterTurn)
{
    QStringList failures;
    UnavailableRemoteNotificationService service([&](const QString &description) { failures.append(description); });
    // The callback must not run inside the call; the failure arrives when the event loop next
    // turns.
    service.registerForRemoteNotifications();
    EXPECT_TRUE(failures.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, QStringList {UnavailableRemoteNotificationService::failureDescription()});
}

TEST(DesktopNotificationCenter, talksToTheNotificationServiceOnTheSessionBus)
{
    QDBusConnection client = QDBusConnection::sessionBus();
    if (!client.isConnected()) {
        // With the variable set a missing bus is a failure, so a broken test command cannot pass
        // as a skipped test.
        if (qEnvironmentVariableIsSet("QUORVANE_REQUIRE_TEST_KEYRING"))
            FAIL() << "the private session bus of the test command is missing";
        GTEST_SKIP() << "no session bus";
    }
    if (client.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s))
        GTEST_SKIP() << "a real notification server owns the name on this bus";

    // A second connection with its own name, so that the calls between client and server travel
    // over the bus.
    QDBusConnection serverConnection
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"quorvane-fake-notifications"_s);
    // Declared before the server, so it is destroyed after it and the connection is closed last.
    struct Disconnect {
        ~Disconnect() { QDBusConnection::disconnectFromBus(u"quorvane-fake-notifications"_s); }
    } disconnectAfterwards;
    FakeNotificationServer server(serverConnection);
    ASSERT_TRUE(server.start());

    QTemporaryDir directory;
    UserDefaults defaults {u"standard"_s, directory.path()};
    RecordingRegistrar registrar;
    RecordingRemoteService remote;
    int socialOpenings = 0;
    QString printed;
    QTextStream output(&printed);
    PushNotificationRegistration registration(
        defaults, registrar, remote, [&] { ++socialOpenings; }, output);

    DesktopNotificationCenter center(client);
    center.setDelegate(&registration);
    bool isActive = false;
    // The callback reads the local each time, so setting isActive below switches the app between
    // front and background.
    center.setApplicationIsActive([&] { return isActive; });

    std::optional<std::pair<bool, std::optional<QString>>> answer;
    center.requestAuthorization([&](bool granted, std::optional<QString> error) { answer = {granted, error}; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->first);
    EXPECT_EQ(answer->second, std::nullopt);
    registration.handleAuthorizationResult(answer->first, answer->second);
    EXPECT_EQ(remote.registrations, 1);

    QSignalSpy shown(&center, &DesktopNotificationCenter::notificationShown);
    isActive = true;
    // In front, the home notice is held back; the exact list of summaries below would show it.
    center.post({u"Home news"_s, u"Not now"_s, {{u"screen"_s, u"home"_s}}});
    center.post({u"Maya cheered you on"_s, u"Open social"_s, {{u"screen"_s, u"social"_s}}});
    ASSERT_TRUE(shown.wait(10'000));
    EXPECT_EQ(server.summaries, QStringList {u"Maya cheered you on"_s});
    EXPECT_EQ(server.lastHints.value(u"desktop-entry"_s), u"quorvane"_s);
    const uint socialId = shown.at(0).at(0).toUInt();

    isActive = false;
    center.post({u"Home news"_s, u"In the background"_s, {{u"screen"_s, u"home"_s}}});
    ASSERT_TRUE(shown.wait(10'000));
    EXPECT_EQ(server.summaries.size(), 2);

    // Someone else's notification id, then ours.
    server.invokeAction(7, u"default"_s);
    server.invokeAction(socialId, u"default"_s);
    ASSERT_TRUE(waitUntil([&] { return socialOpenings == 1; }));

    // Without a server the request reports an error.
    serverConnection.unregisterService(u"org.freedesktop.Notifications"_s);
    // Clears the first answer, or the wait would end at once on the old value.
    answer.reset();
    center.requestAuthorization([&](bool granted, std::optional<QString> error) { answer = {granted, error}; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->first);
    EXPECT_TRUE(answer->second.has_value());
}

} // namespace
} // namespace quorvane
