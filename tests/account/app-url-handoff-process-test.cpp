#include "account-test-support.h"
#include "defaults/user-defaults.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

constexpr int senderCount = 4;
constexpr int urlsPerSender = 8;

QStringList batchOf(int run, int sender)
{
    QStringList urls;
    for (int index = 0; index < urlsPerSender; ++index)
        urls.append(u"quorvane://challenge/R%1S%2U%3"_s.arg(run).arg(sender).arg(index));
    return urls;
}

// Launches hand their links over while the running instance is killed with -9 between taking a batch in and
// confirming it: a launch that exits 0 has had every one of its links kept, whichever URL the kill falls on.
TEST(AppUrlHandoffProcess, aLaunchThatHearsItsBatchWasTakenFindsEveryLinkKept)
{
    constexpr int runs = 10;
    for (int run = 0; run < runs; ++run) {
        // Spread over the first URL of a batch, its middle and its last, across the senders' batches.
        const int killAt = 1 + (run * 7) % (senderCount * urlsPerSender);
        SCOPED_TRACE(::testing::Message() << "run " << run << ", killed at url " << killAt);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString serverName = directory.filePath(u"app-url"_s);

        QProcess receiver;
        receiver.setProcessChannelMode(QProcess::SeparateChannels);
        receiver.setReadChannel(QProcess::StandardOutput);
        receiver.start(
            QStringLiteral(QUORVANE_TEST_APP_URL_RECEIVER), {serverName, directory.path(), QString::number(killAt)});
        ASSERT_TRUE(
            runEventLoopUntil([&] { return receiver.canReadLine() || receiver.state() == QProcess::NotRunning; }));
        ASSERT_EQ(receiver.readLine().trimmed(), "listening") << receiver.readAllStandardError().toStdString();

        std::array<std::unique_ptr<QProcess>, senderCount> senders;
        for (int sender = 0; sender < senderCount; ++sender) {
            senders[sender] = std::make_unique<QProcess>();
            senders[sender]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            senders[sender]->start(
                QStringLiteral(QUORVANE_TEST_APP_URL_SENDER), QStringList {serverName} + batchOf(run, sender));
        }
        ASSERT_TRUE(runEventLoopUntil([&] {
            return std::all_of(senders.begin(), senders.end(),
                [](const auto &sender) { return sender->state() == QProcess::NotRunning; });
        }));
        ASSERT_TRUE(runEventLoopUntil([&] { return receiver.state() == QProcess::NotRunning; }));
        ASSERT_EQ(receiver.exitStatus(), QProcess::CrashExit);

        const QStringList kept
            = UserDefaults(u"received"_s, directory.path()).stringArray(u"received"_s).value_or(QStringList {});
        int confirmed = 0;
        for (int sender = 0; sender < senderCount; ++sender) {
            SCOPED_TRACE(sender);
            ASSERT_EQ(senders[sender]->exitStatus(), QProcess::NormalExit);
            if (senders[sender]->exitCode() != 0)
                continue;
            ++confirmed;
            for (const QString &url : batchOf(run, sender))
                EXPECT_TRUE(kept.contains(url)) << url.toStdString();
        }
        // The batch the kill fell in was taken in and not confirmed.
        EXPECT_LT(confirmed, senderCount);
        EXPECT_EQ(kept.size(), confirmed * urlsPerSender + (killAt - 1) % urlsPerSender);
    }
}

} // namespace
} // namespace quorvane::testing
