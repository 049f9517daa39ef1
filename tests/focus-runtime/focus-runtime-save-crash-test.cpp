#include "focus-runtime/runtime/store/focus-runtime-store.h"

#include "account/archives/quorvane-account-scoped-store.h"
#include "ledger/backup/quorvane-account-scoped-archive.h"
#include "ledger/backup/quorvane-backup-file-store.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

constexpr int crashRuns = 16;

/// The number of the latest save the child reported as returned; 0 before the first. Saves written by the writer
/// report from its thread, so the lines need not come in order; a line cut off by the kill is no report.
qint64 lastReturnedSave(const QByteArray &output)
{
    qint64 last = 0;
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        bool isNumber = false;
        const qint64 number = lines.at(index).toLongLong(&isNumber);
        if (isNumber)
            last = std::max(last, number);
    }
    return last;
}

// A save that returned is on disk, whatever moment the process dies at: the child saves without pause, in bursts
// handed to the writer and saves that wait, and is killed with SIGKILL at a random moment after a random number of
// saves returned. Every store it leaves must open,
// load without a fault and hold at least the last save that returned, in the snapshot and in the account's copy;
// a backup file must be absent or readable.
TEST(FocusRuntimeSaveCrash, killedSaveStreamLosesNoReturnedSave)
{
    const QString child = QCoreApplication::applicationDirPath() + u"/focus-runtime-save-stream"_s;
    ASSERT_TRUE(QFileInfo::exists(child)) << child.toStdString();
    const auto seed = std::random_device {}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> savesBeforeKill(1, 12);
    // A save takes a few milliseconds here; the kill lands anywhere in the ones that follow.
    std::uniform_int_distribution<int> microsecondsBeforeKill(0, 20000);

    for (int run = 0; run < crashRuns; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        const QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess stream;
        stream.setProcessChannelMode(QProcess::SeparateChannels);
        stream.start(child, {home.path()});
        ASSERT_TRUE(stream.waitForStarted());
        const int killAfter = savesBeforeKill(random);
        QByteArray output;
        while (lastReturnedSave(output) < killAfter && stream.state() == QProcess::Running) {
            if (stream.waitForReadyRead(10000))
                output += stream.readAllStandardOutput();
        }
        ASSERT_EQ(stream.state(), QProcess::Running) << stream.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(microsecondsBeforeKill(random)));
        stream.kill();
        ASSERT_TRUE(stream.waitForFinished());
        output += stream.readAllStandardOutput();
        const qint64 returned = lastReturnedSave(output);

        UserDefaults defaults(u"save-stream"_s, home.filePath(u"defaults"_s));
        const ManualScheduler clock(Date {7.6e8});
        FocusRuntimeStore store(defaults, QuorvaneBackupFileStore::withRoot(home.filePath(u"cloud"_s)), clock);
        const FocusRuntimeStoreLoadOutcome loaded = store.load();
        ASSERT_TRUE(loaded.snapshot());
        EXPECT_EQ(loaded.source(), FocusRuntimeSnapshotSource::CurrentLocal);
        ASSERT_FALSE(loaded.snapshot()->dayActivity.dayRecords.isEmpty());
        EXPECT_GE(loaded.snapshot()->dayActivity.dayRecords.last().trackedSeconds, returned);

        const std::optional<FocusRuntimeAccountData> account
            = store.layout().accountDataStore().load<FocusRuntimeAccountData>(u"user-a"_s);
        ASSERT_TRUE(account);
        EXPECT_GE(account->dayActivity.dayRecords.last().trackedSeconds, returned);

        // A backup file that is there gives its date only when it reads as a whole envelope.
        const QuorvaneBackupFileStore backups = QuorvaneBackupFileStore::withRoot(home.filePath(u"cloud"_s));
        const auto exists = [&](const QuorvaneBackupFile &file) {
            return QFileInfo::exists(home.filePath(u"cloud/"_s + file.relativePath()));
        };
        if (exists(QuorvaneBackupFile::macosFocusRuntimeSnapshot())) {
            EXPECT_TRUE(
                backups.status<FocusRuntimeSnapshot>(QuorvaneBackupFile::macosFocusRuntimeSnapshot()).updatedAt);
        }
        if (exists(QuorvaneBackupFile::macosFocusRuntimeDataByUser())) {
            EXPECT_TRUE(backups.status<QuorvaneAccountScopedArchive>(QuorvaneBackupFile::macosFocusRuntimeDataByUser())
                            .updatedAt);
        }
    }
}

} // namespace
} // namespace quorvane
