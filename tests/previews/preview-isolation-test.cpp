#include "defaults/user-defaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace preview_isolation_test {

/// A failure guard only: every wait ends as soon as its condition holds. A sanitizer launch needs 10 to 25 seconds of
/// processor time; on this shared machine, at a load of 35 to 55, it showed its preview after 65 to 165 seconds, and
/// once after more than 300.
constexpr int launchDeadlineMilliseconds = 600'000;
/// Launches running at a time: the machine is shared, and a sanitizer launch holds up to 900 megabytes.
constexpr std::size_t concurrentLaunches = 4;

/// Every launch line of the preview list: the argument, then its companions.
QList<QStringList> previewLaunches()
{
    QFile file(QStringLiteral(QUORVANE_SOURCE_DIRECTORY) + u"/scripts/preview-arguments.txt"_s);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QStringList> launches;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty() && !text.startsWith(u'#'))
            launches.append(text.split(u' ', Qt::SkipEmptyParts));
    }
    return launches;
}

/// Path (relative to `root`, prefixed with `label`) to the SHA-256 of its bytes, for every file below `root`.
void hashTree(const QString &label, const QString &root, QMap<QString, QByteArray> &hashes)
{
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        hashes.insert(label + QDir(root).relativeFilePath(path),
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
}

/// Every path whose hash differs between `before` and `after`, marked as added, removed or changed; empty when the
/// two are equal. A failure then names the folder a launch wrote to.
QStringList changedPaths(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList changes;
    for (auto entry = before.constBegin(); entry != before.constEnd(); ++entry) {
        if (!after.contains(entry.key()))
            changes.append(u"removed "_s + entry.key());
        else if (after.value(entry.key()) != entry.value())
            changes.append(u"changed "_s + entry.key());
    }
    for (auto entry = after.constBegin(); entry != after.constEnd(); ++entry) {
        if (!before.contains(entry.key()))
            changes.append(u"added "_s + entry.key());
    }
    return changes;
}

/// The user's own data as a real launch would find it: the standard defaults with the onboarding flag and the
/// analytics choice set, a backup in the default container and one in a synced folder named by the environment.
class UserHome {
public:
    UserHome()
    {
        for (const QString &folder : {u"home"_s, u"data"_s, u"config"_s, u"cache"_s, u"state"_s, u"runtime"_s, u"tmp"_s,
                 u"synced-backups/Documents/Quorvane/macos"_s, u"data/quorvane/cloud-documents/Documents/Quorvane/macos"_s})
            EXPECT_TRUE(QDir().mkpath(path(folder)));
        QFile::setPermissions(path(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            UserDefaults standard(u"standard"_s, path(u"data/quorvane/defaults"_s));
            standard.set(u"mac-onboarding.completed-setup.v1"_s, DefaultsValue::boolean(true));
            standard.set(u"quorvane.analytics-diagnostics.enabled"_s, DefaultsValue::boolean(false));
            EXPECT_TRUE(standard.synchronize());
        }
        for (const QString &backup : {u"synced-backups/Documents/Quorvane/macos/runtime-snapshot.json"_s,
                 u"data/quorvane/cloud-documents/Documents/Quorvane/macos/runtime-snapshot.json"_s}) {
            QFile file(path(backup));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(R"({"schemaVersion":1,"platform":"macos","payload":{}})");
        }
    }

    [[nodiscard]] QString path(const QString &folder = {}) const
    {
        return folder.isEmpty() ? m_directory.path() : m_directory.path() + u'/' + folder;
    }

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QUORVANE_UNIT_TEST_HOST"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"QT_LOGGING_RULES"_s, u"quorvane.*=true"_s);
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        environment.insert(u"XDG_STATE_HOME"_s, path(u"state"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, path(u"runtime"_s));
        environment.insert(u"TMPDIR"_s, path(u"tmp"_s));
        environment.insert(u"QUORVANE_CLOUD_DOCUMENTS_DIR"_s, path(u"synced-backups"_s));
        // Qt Quick keeps a few textures of the popup until the process ends; the app's leak checks are its own
        // tests' business, these ones judge only what a preview leaves on disk.
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        // The sanitizers double what a process holds: at the production limit the memory watchdog would quit a
        // preview before it has shown itself. It still runs, at a limit fit for this build.
        environment.insert(u"QUORVANE_MEMORY_LIMIT_MB"_s, u"4096"_s);
        return environment;
    }

    /// Everything a launch could have touched: the home but its scratch folders, and the keyring's files.
    [[nodiscard]] QMap<QString, QByteArray> hashes() const
    {
        QMap<QString, QByteArray> hashes;
        for (const QString &folder : {u"home"_s, u"data"_s, u"config"_s, u"cache"_s, u"state"_s, u"synced-backups"_s})
            hashTree(folder + u':', path(folder), hashes);
        const QString keyring = qEnvironmentVariable("QUORVANE_TEST_KEYRING_DIR");
        if (!keyring.isEmpty())
            hashTree(u"keyring:"_s, keyring, hashes);
        return hashes;
    }

private:
    QTemporaryDir m_directory;
};

/// One run of the real application with a preview argument, ended the way a desktop session ends it once the
/// preview has shown itself, or once its guard has run out.
class PreviewLaunch {
public:
    PreviewLaunch(const QStringList &arguments, const QProcessEnvironment &environment)
        : m_arguments(arguments)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] {
            m_output += m_process.readAll();
            if (!m_shownAfter && m_output.contains("preview_shown"))
                m_shownAfter = m_clock.elapsed();
        });
        m_clock.start();
        m_process.start(QStringLiteral(QUORVANE_TEST_APP), arguments);
    }

    /// Sends the end signal once the preview has shown itself or its guard has run out; true once the process ended.
    bool advance()
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        if (!m_isEnding && (m_shownAfter || m_clock.hasExpired(launchDeadlineMilliseconds))) {
            m_isEnding = true;
            m_endingClock.start();
            // Only a running launch: `kill` with pid 0 would signal this test's whole process group.
            if (const qint64 pid = m_process.processId(); pid > 0)
                ::kill(static_cast<pid_t>(pid), SIGTERM);
        } else if (m_isEnding && !m_hasBeenKilled && m_endingClock.hasExpired(launchDeadlineMilliseconds)) {
            m_hasBeenKilled = true;
            m_process.kill();
        }
        return false;
    }

    [[nodiscard]] std::optional<qint64> shownAfterMilliseconds() const { return m_shownAfter; }
    [[nodiscard]] qint64 endedAfterMilliseconds() const { return m_endingClock.isValid() ? m_endingClock.elapsed() : 0; }
    [[nodiscard]] bool hasBeenKilled() const { return m_hasBeenKilled; }
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    [[nodiscard]] QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    [[nodiscard]] std::string describe() const
    {
        return (m_arguments.join(u' ') + u"\n"_s + QString::fromUtf8(m_output)).toStdString();
    }

private:
    QStringList m_arguments;
    QProcess m_process;
    QByteArray m_output;
    QElapsedTimer m_clock;
    QElapsedTimer m_endingClock;
    std::optional<qint64> m_shownAfter;
    bool m_isEnding = false;
    bool m_hasBeenKilled = false;
};

TEST(PreviewIsolation, everyPreviewLeavesTheUsersDataAsItWas)
{
    const UserHome home;
    const QMap<QString, QByteArray> before = home.hashes();
    ASSERT_GE(before.size(), 3);
    if (qEnvironmentVariable("QUORVANE_REQUIRE_TEST_KEYRING") == u"1"_s) {
        EXPECT_TRUE(std::any_of(before.keyBegin(), before.keyEnd(),
            [](const QString &key) { return key.startsWith(u"keyring:"_s); }));
    }

    const QList<QStringList> launches = previewLaunches();
    ASSERT_GE(launches.size(), 40);
    // A pool rather than batches: a launch that shows early makes room for the next at once.
    std::vector<std::unique_ptr<PreviewLaunch>> running;
    qsizetype next = 0;
    qint64 slowestShowing = 0;
    qint64 slowestEnding = 0;
    while (next < launches.size() || !running.empty()) {
        while (next < launches.size() && running.size() < concurrentLaunches)
            running.push_back(std::make_unique<PreviewLaunch>(launches.at(next++), home.environment()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        for (auto launch = running.begin(); launch != running.end();) {
            if (!(*launch)->advance()) {
                ++launch;
                continue;
            }
            const PreviewLaunch &ended = **launch;
            EXPECT_TRUE(ended.shownAfterMilliseconds()) << ended.describe();
            EXPECT_FALSE(ended.hasBeenKilled()) << ended.describe();
            EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit) << ended.describe();
            EXPECT_EQ(ended.exitCode(), 0) << ended.describe();
            slowestShowing = std::max(slowestShowing, ended.shownAfterMilliseconds().value_or(0));
            slowestEnding = std::max(slowestEnding, ended.endedAfterMilliseconds());
            launch = running.erase(launch);
        }
    }
    RecordProperty("slowestShowingMilliseconds", static_cast<int>(slowestShowing));
    RecordProperty("slowestEndingMilliseconds", static_cast<int>(slowestEnding));

    EXPECT_EQ(changedPaths(before, home.hashes()), QStringList {});
    // Each preview's own folder went with it.
    EXPECT_EQ(QDir(home.path(u"tmp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {});
}

TEST(PreviewIsolation, aScenarioLaunchStopsBeforeWritingAnything)
{
    // The installed program itself: it stops before it looks for browsers.
    const UserHome home;
    const QMap<QString, QByteArray> before = home.hashes();
    const struct {
        QStringList arguments;
        QByteArray message;
    } cases[] = {
        {{u"--e2e-scenario=strict-blocked"_s}, "Fatal error: Production Quorvane builds reject E2E mode"},
        {{u"--preview-menu-bar-home"_s, u"--e2e-scenario=nope"_s},
            R"(Fatal error: Quorvane received an invalid E2E scenario: unknownValue("nope"))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QProcess process;
        process.setProcessEnvironment(home.environment());
        process.start(QStringLiteral(QUORVANE_SHIPPED_APP), c.arguments);
        ASSERT_TRUE(process.waitForFinished(launchDeadlineMilliseconds));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(process.exitCode(), 0);
        const QByteArray errors = process.readAllStandardError();
        EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
        EXPECT_FALSE(errors.contains("launch_finished")) << errors.toStdString();
    }
    EXPECT_EQ(changedPaths(before, home.hashes()), QStringList {});
    EXPECT_EQ(QDir(home.path(u"tmp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {});
}

} // namespace preview_isolation_test
} // namespace quorvane::testing
