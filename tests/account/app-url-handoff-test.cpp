#include "account-test-support.h"
#include "app-url/app-url-handoff.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

class AppUrlHandoffTest : public ::testing::Test {
protected:
    QTemporaryDir m_directory;
    QString m_serverName = m_directory.filePath(u"app-url"_s);
};

TEST_F(AppUrlHandoffTest, handsUrlsToTheListeningInstanceInOrder)
{
    AppUrlHandoff handoff(m_serverName);
    ASSERT_TRUE(handoff.listen());
    QSignalSpy received(&handoff, &AppUrlHandoff::urlReceived);
    const QStringList urls {u"quorvane://auth/account?result=success&state=a%20b"_s, u"quorvane://challenge/ABC"_s};
    EXPECT_TRUE(awaitTask(AppUrlHandoff::forward(m_serverName, urls, {})));
    runEventLoopUntil([&] { return received.count() == 2; });
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(0).at(0).toString(), urls.at(0));
    EXPECT_EQ(received.at(1).at(0).toString(), urls.at(1));
}

TEST_F(AppUrlHandoffTest, aLaunchWithoutUrlsAsksTheInstanceToShowItself)
{
    AppUrlHandoff handoff(m_serverName);
    ASSERT_TRUE(handoff.listen());
    QSignalSpy received(&handoff, &AppUrlHandoff::urlReceived);
    QSignalSpy reopened(&handoff, &AppUrlHandoff::reopenRequested);
    EXPECT_TRUE(awaitTask(AppUrlHandoff::forward(m_serverName, {}, {})));
    runEventLoopUntil([&] { return reopened.count() == 1; });
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_EQ(received.count(), 0);

    // A launch with a URL opens the URL; that is all it asks for.
    EXPECT_TRUE(awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://challenge/ABC"_s}, {})));
    runEventLoopUntil([&] { return received.count() == 1; });
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(AppUrlHandoffTest, onlyTheUserCanReachTheSocket)
{
    AppUrlHandoff handoff(m_serverName);
    ASSERT_TRUE(handoff.listen());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(m_serverName).permissions() & others, QFile::Permissions {});
}

TEST_F(AppUrlHandoffTest, withoutARunningInstanceNothingIsHandedOver)
{
    EXPECT_FALSE(awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://auth/account"_s}, {})));
}

TEST_F(AppUrlHandoffTest, replacesASocketLeftByAnInstanceThatIsGone)
{
    QFile leftOver(m_serverName);
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    AppUrlHandoff handoff(m_serverName);
    EXPECT_TRUE(handoff.listen());
    EXPECT_TRUE(awaitTask(AppUrlHandoff::forward(m_serverName, {u"quorvane://auth/account"_s}, {})));
}

TEST_F(AppUrlHandoffTest, aMessageTooLongIsRefused)
{
    AppUrlHandoff handoff(m_serverName);
    ASSERT_TRUE(handoff.listen());
    QSignalSpy received(&handoff, &AppUrlHandoff::urlReceived);
    EXPECT_FALSE(awaitTask(AppUrlHandoff::forward(m_serverName, {QString(70'000, u'a')}, {})));
    EXPECT_EQ(received.count(), 0);
}

} // namespace
} // namespace quorvane::testing
