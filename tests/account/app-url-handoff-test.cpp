/*
 * Exercises AppUrlHandoff from both ends in one process: an instance listens on a socket path in a
 * temporary folder while forward() plays the second launch. Outcomes are read on the sending side
 * as a Delivery value or an error case, and on the listening side through the object's signals.
 * The listener gets a ManualScheduler, so its deadline passes only when a test advances the clock.
 * The last test leaves the fixture aside and tries directories of differing kind, mode and owner.
 */
#include "account-test-support.h"
#include "app-url/app-url-handoff.h"

#include "foundation/manual-scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Case = AppUrlHandoffError::Case;
using Delivery = AppUrlHandoff::Delivery;

// Returns the case of the error that forward() throws, or nothing when it returns normally. A
// normal return includes NobodyListening, so a test that expects Refused cannot pass merely
// because no instance answered.
std::optional<Case> forwardErrorOf(const QString &serverName, const QStringList &urls)
{
    try {
        static_cast<void>(awaitTask(AppUrlHandoff::forward(serverName, urls, {})));
    } catch (const AppUrlHandoffError &error) {
        return error.errorCase();
    }
    return std::nullopt;
}

/// A socket file bound and then abandoned, as a crashed instance leaves it.
void leaveStaleSocket(const QString &path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    // Binding creates the socket file, and closing the descriptor does not remove it. As listen()
    // was never called on it and the descriptor is gone, a later connection finds the file but no
    // one behind it.
    EXPECT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(descriptor);
}

class AppUrlHandoffTest : public ::testing::Test {
protected:
    QTemporaryDir m_directory;
    // Initialised from m_directory, so it has to stay declared after it.
    QString m_serverName = m_directory.filePath(u"app-url"_s);
    ManualScheduler m_scheduler {Date {7.0e8}};
};

TEST_F(AppUrlHandoffTest, handsUrlsToTheListeningInstanceInOrder)
{
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    QSignalSpy received(&handoff, &AppUrlHandoff::urlReceived);
    const QStringList urls {u"quorvane://auth/account?result=success&state=a%20b"_s, u"quorvane://challenge/ABC"_s};
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, urls, {})), Delivery::HandedOver);
    // The sender's confirmation alone does not prove that the signals were delivered, so the loop
    // runs until both have been counted.
    runEventLoopUntil([&] { return received.count() == 2; });
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(0).at(0).toString(), urls.at(0));
    EXPECT_EQ(received.at(1).at(0).toString(), urls.at(1));
    // An empty batch is also confirmed, yet it must not add to the URL count.
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, {}, {})), Delivery::HandedOver);
    EXPECT_EQ(received.count(), 2);
}

// The desktop's activation token of the other launch comes before what its batch asks, and is no URL of it.
TEST_F(AppUrlHandoffTest, theOtherLaunchsActivationTokenComesFirst)
{
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    QStringList order;
    QObject::connect(&handoff, &AppUrlHandoff::activationTokenReceived, &handoff,
        [&](const QString &token) { order.append(u"token "_s + token); });
    QObject::connect(&handoff, &AppUrlHandoff::urlReceived, &handoff, [&](const QString &url) { order.append(url); });
    // All three signals append to one list, which records their order relative to each other;
    // separate spies would give only the count for each signal.
    QObject::connect(&handoff, &AppUrlHandoff::reopenRequested, &handoff, [&] { order.append(u"reopen"_s); });
    const QString token = u"gnome-shell/Quorvane/2840-0-host_TIME1234567"_s;
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, {}, token, {})), Delivery::HandedOver);
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://challenge/ABC"_s}, token, {})),
        Delivery::HandedOver);
    // This overload passes no token, yet the listener still emits the signal with an empty one,
    // hence the bare "token " entry below.
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, {}, {})), Delivery::HandedOver);
    // Three launches with two signals each: a token, then either a reopen or a URL.
    runEventLoopUntil([&] { return order.size() == 6; });
    EXPECT_EQ(order,
        (QStringList {u"token "_s + token, u"reopen"_s, u"token "_s + token, u"quorvane://challenge/ABC"_s, u"token "_s,
            u"reopen"_s}));
}

TEST_F(AppUrlHandoffTest, aLaunchWithoutUrlsAsksTheInstanceToShowItself)
{
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    QSignalSpy received(&handoff, &AppUrlHandoff::urlReceived);
    QSignalSpy reopened(&handoff, &AppUrlHandoff::reopenRequested);
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, {}, {})), Delivery::HandedOver);
    runEventLoopUntil([&] { return reopened.count() == 1; });
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_EQ(received.count(), 0);

    // A launch with a URL opens the URL; that is all it asks for.
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://challenge/ABC"_s}, {})), Delivery::HandedOver);
    runEventLoopUntil([&] { return received.count() == 1; });
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(AppUrlHandoffTest, onlyTheUserCanReachTheSocket)
{
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    // Every group and other bit; the mask leaves the owner's bits out of the comparison, so only
    // access by someone else fails the test.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(m_serverName).permissions() & others, QFile::Permissions {});
}

TEST_F(AppUrlHandoffTest, nobodyListensWhereTheSocketIsMissingOrLeftOver)
{
    // The three stages share one path: first no file at all, then a socket file without a
    // listener, and last an instance that has to replace that file before it can listen.
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://auth/account"_s}, {})), Delivery::NobodyListening);
    leaveStaleSocket(m_serverName);
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://auth/account"_s}, {})), Delivery::NobodyListening);

    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://auth/account"_s}, {})), Delivery::HandedOver);
}

TEST_F(AppUrlHandoffTest, replacesAFileLeftByAnInstanceThatIsGone)
{
    // An ordinary file rather than a socket, so listen() has to cope with a path that was never
    // bound.
    QFile leftOver(m_serverName);
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://auth/account"_s}, {})), Delivery::HandedOver);
}

TEST_F(AppUrlHandoffTest, neverTakesOverASocketThatAnInstanceAnswersOn)
{
    AppUrlHandoff running(m_serverName, m_scheduler);
    running.listen();
    QSignalSpy received(&running, &AppUrlHandoff::urlReceived);
    {
        // The scope ends the second instance before the checks below, which shows that neither its
        // failed listen() nor its destruction removes the socket file of the running one.
        AppUrlHandoff second(m_serverName, m_scheduler);
        try {
            second.listen();
            ADD_FAILURE() << "a second instance listened";
        } catch (const AppUrlHandoffError &error) {
            EXPECT_EQ(error.errorCase(), Case::InstanceRunning);
        }
        EXPECT_FALSE(second.isListening());
    }
    ASSERT_TRUE(QFileInfo::exists(m_serverName));
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://challenge/ABC"_s}, {})), Delivery::HandedOver);
    runEventLoopUntil([&] { return received.count() == 1; });
}

TEST_F(AppUrlHandoffTest, aBatchItCannotTakeIsRefusedWhole)
{
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    QSignalSpy received(&handoff, &AppUrlHandoff::urlReceived);
    QStringList thirtyThree;
    // One more than the limit, so the list is refused as a whole while its first 32 entries form
    // the largest batch accepted further down.
    for (int index = 0; index < AppUrlHandoff::maximumURLsPerBatch + 1; ++index)
        thirtyThree.append(u"quorvane://challenge/%1"_s.arg(index));
    const struct {
        const char *name;
        QStringList urls;
    } cases[] = {
        {"33 URLs", thirtyThree},
        {"a URL of 70,000 bytes", {u"quorvane://"_s + QString(70'000, u'a')}},
        {"a good URL before one too long", {u"quorvane://challenge/ABC"_s, QString(70'000, u'a')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forwardErrorOf(m_serverName, c.urls), Case::Refused);
    }
    // A batch of the most it takes still goes through, and nothing of the refused ones ever arrived.
    EXPECT_EQ(awaitTask(AppUrlHandoff::forward(m_serverName, thirtyThree.first(32), {})), Delivery::HandedOver);
    runEventLoopUntil([&] { return received.count() == 32; });
    EXPECT_EQ(received.count(), 32);
    // Had the good URL of the last refused case leaked through, it would have arrived ahead of
    // this batch and stood first.
    EXPECT_EQ(received.first().at(0).toString(), u"quorvane://challenge/0"_s);
}

TEST_F(AppUrlHandoffTest, idlePeersAreDroppedAtTheirDeadlineAndBeyondTheCap)
{
    AppUrlHandoff handoff(m_serverName, m_scheduler);
    handoff.listen();
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Three connections above the cap, none of which sends anything, so exactly three must be
    // closed to make room.
    for (int index = 0; index < AppUrlHandoff::maximumOpenConnections + 3; ++index) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(m_serverName);
    }
    const auto closedCount = [&] {
        return std::count_if(idle.begin(), idle.end(),
            [](const auto &socket) { return socket->state() == QLocalSocket::UnconnectedState; });
    };
    runEventLoopUntil([&] { return closedCount() == 3; });
    EXPECT_EQ(handoff.openConnectionCount(), AppUrlHandoff::maximumOpenConnections);
    // The newest stay; the oldest made room.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(idle[static_cast<std::size_t>(index)]->state(), QLocalSocket::UnconnectedState);

    // Moves the manual clock by the full deadline, so the remaining idle connections expire
    // without any real waiting.
    m_scheduler.advance(AppUrlHandoff::connectionDeadline);
    runEventLoopUntil([&] { return closedCount() == static_cast<long>(idle.size()); });
    EXPECT_EQ(handoff.openConnectionCount(), 0);
    // With every idle peer gone, the listener must still accept and confirm a new batch.
    EXPECT_EQ(
        awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://challenge/ABC"_s}, {})), Delivery::HandedOver);
}

TEST(AppUrlHandoffDirectory, theSocketLivesOnlyInADirectoryOfTheUsersOwn)
{
    QTemporaryDir root;
    // The mode is set after creation because the process's umask limits the mode a new directory
    // gets, but not an explicit change.
    const auto make = [&](const QString &name, QFile::Permissions permissions) {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, permissions);
        return path;
    };
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString privateDirectory = make(u"private"_s, ownerOnly);
    QFile::link(privateDirectory, root.filePath(u"link"_s));
    QFile plain(root.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    const QString foreign = make(u"foreign"_s, ownerOnly);
    // Giving a directory away normally takes root's privileges. Where the call fails, the
    // directory still belongs to the user, and its case below then expects it to be accepted.
    const bool canGiveAway = ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;

    const struct {
        const char *name;
        QString directory;
        bool isPrivate;
    } cases[] = {
        {"private", privateDirectory, true},
        {"none", QString(), false},
        {"relative", u"runtime"_s, false},
        {"missing", root.filePath(u"missing"_s), false},
        {"a plain file", plain.fileName(), false},
        {"a link to a private directory", root.filePath(u"link"_s), false},
        {"readable by the group", make(u"group"_s, ownerOnly | QFile::ReadGroup | QFile::ExeGroup), false},
        {"enterable by others", make(u"others"_s, ownerOnly | QFile::ExeOther), false},
        {"shared like /tmp", make(u"shared"_s, ownerOnly | QFile::WriteOther | QFile::ReadOther | QFile::ExeOther),
            false},
        {"owned by another user", foreign, !canGiveAway},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Case> error;
        try {
            AppUrlHandoff::checkPrivateDirectory(c.directory);
        } catch (const AppUrlHandoffError &thrown) {
            error = thrown.errorCase();
        }
        // An empty optional means that the check did not throw, so accepted and refused
        // directories are compared in one line.
        EXPECT_EQ(error, c.isPrivate ? std::nullopt : std::optional(Case::NoPrivateDirectory));
        if (c.isPrivate)
            continue;
        // Each refused directory is also tried through the public calls: listen() and forward()
        // have to reject a socket path inside it, so neither end can skip the directory check.
        const QString serverName = QDir(c.directory).filePath(u"quorvane-app-url"_s);
        ManualScheduler scheduler {Date {7.0e8}};
        AppUrlHandoff handoff(serverName, scheduler);
        EXPECT_THROW(handoff.listen(), AppUrlHandoffError);
        EXPECT_EQ(forwardErrorOf(serverName, {u"quorvane://auth/account"_s}), Case::NoPrivateDirectory);
    }
}

} // namespace
} // namespace quorvane::testing
