/*
 * Checks the backup files kept in a synced folder: where they lie, how they are written and read,
 * and what the user is told about them. A payload is wrapped in an envelope with schema version,
 * platform and date, and goes to a fixed path below the container's Documents folder. The store
 * must not overwrite a file it cannot read, nor rewrite one whose content is unchanged. Most tests
 * run in a fixture that points the container's environment variable at a temporary folder, then
 * compare the store's answers with the bytes on disk. The rest cover the choice of container, the
 * status texts and the archive type.
 */
#include "ledger/backup/quorvane-account-scoped-archive.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "ledger/backup/quorvane-backup-write-status.h"
#include "ledger/backup/quorvane-cloud-documents-container.h"
#include "ledger/runtime/quorvane-runtime-ledger.h"
#include "score-record-samples.h"

#include "qt-printers.h"
#include "temporary-home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <variant>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

using Store = QuorvaneBackupFileStore;
using StoreCase = QuorvaneBackupStoreError::Case;
using LocalReason = QuorvaneBackupStatus::LocalReason;

// Mode 0700: folders need the execute bit to be entered, files get 0600 below.
constexpr QFileDevice::Permissions ownerOnlyDirectory
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

/// The owner, group and other permission bits, leaving out the current user's, which repeat one of them.
QFileDevice::Permissions modeOf(const QString &path)
{
    constexpr QFileDevice::Permissions ownerGroupOther = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo(path).permissions() & ownerGroupOther;
}

// The quarter second shows that the fraction is dropped on writing: 800000000.25 goes in and
// 800000000 comes back.
const Date updatedAt {800000000.25};
/// Backup files carry whole seconds: other devices read them.
const Date writtenUpdatedAt {800000000.0};

/// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // The old value is read before the new one is set. The name is kept as a pointer, so it has to
    // outlive the object; literals and static constants do.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing, so the two are restored differently.
        if (m_previous.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_previous);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    QByteArray m_previous;
};

QuorvaneRuntimeLedger sampleLedger()
{
    // The entry for 2024-03-31 cannot be read as a score record and is kept as raw bytes. Its
    // weight is spelled 1.50 because parsing and writing it again would give 1.5, so the spelling
    // shows whether the original bytes survived.
    auto ledger = QuorvaneRuntimeLedger::fromJsonText(
        R"({"dayRecords":[{"dayKey":"2024-03-30","grantedSessionMinutes":5,"overLimitUnlockCount":0}],)"
        R"("pactDayRecords":[],"streak":{"currentStreak":2,"bestStreak":3},)"
        R"("dailyScoreRecordsV3":[{"dayKey":"2024-03-31","weight":1.50}],"ownerUserID":"user-1"})");
    // Setting the readable records must leave the unreadable entry in place; the round-trip test
    // looks for both.
    ledger.setDailyScoreRecords(
        {sampleRecord(QuorvaneDailyScoreFormulaVersion::MacOSV3, u"2024-03-30"_s, 733600000.0)});
    // Whole seconds only, since a backup drops fractions and the ledger would not compare equal
    // after reading.
    ledger.allowedSessionEvidence = {{.id = QUuid::fromString(u"22222222-0000-4000-8000-000000000001"_s),
        .controlID = QUuid::fromString(u"AAAAAAAA-0000-4000-8000-000000000001"_s),
        .startedAt = Date {733600100.0},
        .grantedDuration = 900,
        .endedEarlyAt = Date {733600200.0}}};
    return ledger;
}

QuorvaneAccountScopedArchive sampleArchive()
{
    QuorvaneAccountScopedArchive archive;
    archive.values.insert(u"user-1"_s, QByteArray("{\"a\":1}"));
    // The length is passed because the first byte is zero: taken as a C string, the value would be
    // empty. The nine bytes are 00, FF, a space and "binary".
    archive.values.insert(u"user-2"_s, QByteArray("\x00\xff binary", 9));
    return archive;
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates the parent folders, then writes into the file in place: an existing file is truncated
// but remains the same file, unlike one swapped in by rename.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT returns without a value, so this helper has to be void; it leaves only the
    // helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds an envelope by hand, so that tests can state versions and platforms the store would not
// write itself. The date is inserted as raw JSON: callers supply the quotes, can pass a bare
// number, or pass a null pointer to leave the key out. The one value, "e30=", is base64 for "{}".
std::string envelopeText(
    std::int64_t schemaVersion, const char *platform, const char *updatedAtText = "\"2026-05-09T06:13:20Z\"")
{
    std::string text = R"({"payload":{"values":{"user-1":"e30="}},"platform":")" + std::string(platform)
        + R"(","schemaVersion":)" + std::to_string(schemaVersion);
    if (updatedAtText)
        text += R"(,"updatedAt":)" + std::string(updatedAtText);
    return text + "}";
}

/// What reading a file gives: a store error's case or a decoding error.
using ReadFailure = std::variant<StoreCase, DecodingError::Case>;

// Turns a thrown error into a value that can be compared, and gives std::nullopt when nothing was
// thrown. Tests use it for writes as well as reads. Exceptions of other types pass through and
// fail the test.
std::optional<ReadFailure> readFailure(const std::function<void()> &read)
{
    try {
        read();
    } catch (const QuorvaneBackupStoreError &error) {
        return error.errorCase();
    } catch (const DecodingError &error) {
        return error.errorCase();
    }
    return std::nullopt;
}

// The member order matters: the folder has to exist before the variable can name it. Destruction
// runs backwards, so the variable is restored before the folder is deleted.
class BackupFileStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] QString root() const { return m_container.path() + u"/Documents"_s; }
    [[nodiscard]] QString pathOf(const QuorvaneBackupFile &file) const { return root() + u'/' + file.relativePath(); }

    QTemporaryDir m_container;
    ScopedEnvironment m_environment {QuorvaneCloudDocumentsContainer::environmentVariable, m_container.path().toUtf8()};
    // The store looks the container up on each use rather than here, so a test can change the
    // variable later and this same store follows it.
    Store m_store = Store::cloudDocuments();
};

} // namespace

TEST_F(BackupFileStoreTest, writeThenReadRestoresWhatWasSavedOwnerOnly)
{
    const auto &snapshotFile = QuorvaneBackupFile::macosFocusRuntimeSnapshot();
    const auto ledger = sampleLedger();
    m_store.write(ledger, snapshotFile, updatedAt);

    const auto envelope = m_store.read<QuorvaneRuntimeLedger>(snapshotFile);
    EXPECT_EQ(envelope.schemaVersion, 1);
    EXPECT_EQ(envelope.platform, QuorvaneBackupPlatform::Macos);
    EXPECT_EQ(envelope.updatedAt, writtenUpdatedAt);
    EXPECT_EQ(envelope.payload, ledger);
    // The unreadable entry comes back with its original spelling, 1.50 included.
    EXPECT_EQ(
        envelope.payload.unreadableDailyScoreRecords, QList<QByteArray> {R"({"dayKey":"2024-03-31","weight":1.50})"});
    // The status is read from the file as well, so it carries the whole-second date and not the
    // one passed to write.
    EXPECT_EQ(m_store.status<QuorvaneRuntimeLedger>(snapshotFile),
        (QuorvaneBackupStatus {.location = QuorvaneBackupStatus::Location::iCloud(), .updatedAt = writtenUpdatedAt}));

    // The container's folders are created on the way, each owner-only, and nothing is left beside the file.
    for (const QString &directory : {root(), root() + u"/Quorvane"_s, root() + u"/Quorvane/macos"_s}) {
        SCOPED_TRACE(directory.toStdString());
        EXPECT_TRUE(QFileInfo(directory).isDir());
        EXPECT_EQ(modeOf(directory), ownerOnlyDirectory);
    }
    EXPECT_EQ(modeOf(pathOf(snapshotFile)), ownerOnlyFile);
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would show
    // up.
    EXPECT_EQ(QDir(root() + u"/Quorvane/macos"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {u"focus-runtime-snapshot.json"_s});

    // Pretty-printed with sorted keys, so that equal envelopes give equal files.
    const QByteArray text = contents(pathOf(snapshotFile));
    EXPECT_TRUE(text.startsWith("{\n  \"payload\": {\n    \"allowedSessionEvidence\": ["))
        << text.left(80).toStdString();
    EXPECT_LT(text.indexOf("\"platform\": \"macos\""), text.indexOf("\"schemaVersion\": 1"));
    EXPECT_LT(text.indexOf("\"schemaVersion\": 1"), text.indexOf("\"updatedAt\": \"2026-05-09T06:13:20Z\""));
    // Dates inside the payload use the same text form as the envelope's own: 733600200 is this
    // moment.
    EXPECT_TRUE(text.contains("\"endedEarlyAt\": \"2024-03-31T17:50:00Z\""));
    // Writing the same ledger again must give the same bytes.
    m_store.write(ledger, snapshotFile, updatedAt);
    EXPECT_EQ(contents(pathOf(snapshotFile)), text);
}

TEST_F(BackupFileStoreTest, archivesReadBackByteForByteAndWholeSecondFilesStillRead)
{
    const auto &activities = QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser();
    m_store.write(sampleArchive(), activities, Date {800000000.0});
    const QByteArray text = contents(pathOf(activities));
    EXPECT_TRUE(text.contains("\"updatedAt\": \"2026-05-09T06:13:20Z\"")) << text.toStdString();
    EXPECT_EQ(m_store.read<QuorvaneAccountScopedArchive>(activities).payload, sampleArchive());

    // A file from a writer that knows only whole seconds, keys in its own order.
    const auto &data = QuorvaneBackupFile::macosFocusRuntimeDataByUser();
    // The store has not written this file before, so reading must not depend on anything it
    // remembers.
    writeRaw(pathOf(data), QByteArray::fromStdString(envelopeText(1, "macos")));
    const auto envelope = m_store.read<QuorvaneAccountScopedArchive>(data);
    EXPECT_EQ(envelope.updatedAt, Date {800000000.0});
    EXPECT_EQ(envelope.payload.values, (QMap<QString, QByteArray> {{u"user-1"_s, "{}"}}));
}

// A file this store wrote is not read again before its next write, so what another writer does to it meanwhile must
// still be noticed: a file put in its place, or the same file written over.
TEST_F(BackupFileStoreTest, ownFileChangedSinceItsWriteIsReadAgainAndKept)
{
    const auto &file = QuorvaneBackupFile::macosFocusRuntimeDataByUser();
    const struct {
        const char *name;
        bool isReplaced;
        QByteArray text;
    } cases[] = {
        {"replaced, same size", true, {}},
        {"written over", false, "{\"payload\": {"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Two writes in a row: the second relies on what the store remembers of the first, which
        // is the state the outside change has to break through.
        m_store.write(sampleArchive(), file, updatedAt);
        m_store.write(sampleArchive(), file, updatedAt);
        // The replacement has the same length as the original, so comparing sizes alone would not
        // notice it.
        const QByteArray damaged = c.isReplaced ? QByteArray(contents(pathOf(file)).size(), 'x') : c.text;
        if (c.isReplaced) {
            writeRaw(pathOf(file) + u".other"_s, damaged);
            // The rename puts a different file under the same name in one step, while the other
            // case keeps the file and changes its content.
            ASSERT_EQ(std::rename(QFile::encodeName(pathOf(file) + u".other"_s).constData(),
                          QFile::encodeName(pathOf(file)).constData()),
                0);
        } else {
            writeRaw(pathOf(file), damaged);
        }
        // The store sees that the file is no longer the one it wrote, reads it, fails and refuses
        // to overwrite it.
        EXPECT_EQ(readFailure([&] { m_store.write(sampleArchive(), file, updatedAt); }),
            ReadFailure {StoreCase::UnreadableFileKept});
        EXPECT_EQ(contents(pathOf(file)), damaged);
        // Without this, the next case's first write would meet the damaged file and be refused.
        QFile::remove(pathOf(file));
    }
}

TEST_F(BackupFileStoreTest, unreadableFilesAreReportedAndLeftInPlace)
{
    const auto &file = QuorvaneBackupFile::macosFocusRuntimeDataByUser();
    const QuorvaneBackupStatus unreadable {
        .location = QuorvaneBackupStatus::Location::local(LocalReason::UnreadableSnapshot), .updatedAt = std::nullopt};
    // The schema version is judged before the platform: version 2 for ios counts as an unsupported
    // version, while version 1 for ios is a mismatch. A newer layout cannot be expected to follow
    // today's rules, so its version has to be reported first. A platform name that is unknown, a
    // missing date or a date given as a number fails while decoding instead.
    const struct {
        const char *name;
        std::string text;
        ReadFailure failure;
    } cases[] = {
        {"newer schema", envelopeText(2, "macos"), StoreCase::UnsupportedSchemaVersion},
        {"newer schema of the other platform", envelopeText(2, "ios"), StoreCase::UnsupportedSchemaVersion},
        {"other platform", envelopeText(1, "ios"), StoreCase::PlatformMismatch},
        {"unknown platform", envelopeText(1, "android"), DecodingError::Case::InvalidValue},
        {"no date", envelopeText(1, "macos", nullptr), DecodingError::Case::MissingKey},
        {"date in seconds", envelopeText(1, "macos", "800000000"), DecodingError::Case::WrongType},
        {"not JSON", "{\"payload\": {", DecodingError::Case::Malformed},
        {"empty", "", DecodingError::Case::Malformed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stored = QByteArray::fromStdString(c.text);
        writeRaw(pathOf(file), stored);

        // The same file is tried three ways: read throws the precise reason, status folds every
        // reason into one local state without throwing, and write refuses. The bytes must be
        // untouched after all three.
        EXPECT_EQ(readFailure([&] { (void)m_store.read<QuorvaneAccountScopedArchive>(file); }), c.failure);
        EXPECT_EQ(m_store.status<QuorvaneAccountScopedArchive>(file), unreadable);
        EXPECT_EQ(readFailure([&] { m_store.write(sampleArchive(), file, updatedAt); }),
            ReadFailure {StoreCase::UnreadableFileKept});
        EXPECT_EQ(contents(pathOf(file)), stored);
    }

    // Beyond the case, the error carries the version that was found.
    writeRaw(pathOf(file), QByteArray::fromStdString(envelopeText(2, "ios")));
    try {
        (void)m_store.read<QuorvaneAccountScopedArchive>(file);
    } catch (const QuorvaneBackupStoreError &error) {
        EXPECT_EQ(error, QuorvaneBackupStoreError::unsupportedSchemaVersion(2));
    }
    // The mismatch names the expected platform first, then the one found in the file.
    writeRaw(pathOf(file), QByteArray::fromStdString(envelopeText(1, "ios")));
    try {
        (void)m_store.read<QuorvaneAccountScopedArchive>(file);
    } catch (const QuorvaneBackupStoreError &error) {
        EXPECT_EQ(error,
            QuorvaneBackupStoreError::platformMismatch(QuorvaneBackupPlatform::Macos, QuorvaneBackupPlatform::Ios));
    }

    // A folder where the file should be cannot be read either.
    QFile::remove(pathOf(file));
    // The path exists here but holds no file, so the status must be unreadable rather than no
    // backup yet.
    QDir().mkpath(pathOf(file));
    EXPECT_EQ(m_store.status<QuorvaneAccountScopedArchive>(file), unreadable);
    EXPECT_TRUE(QFileInfo(pathOf(file)).isDir());
}

TEST_F(BackupFileStoreTest, missingFileAndMissingContainerAreToldApart)
{
    const auto &file = QuorvaneBackupFile::macosFocusRuntimeSnapshot();
    // The payload type plays no part here, because there is no file to decode.
    EXPECT_EQ(readFailure([&] { (void)m_store.read<QuorvaneAccountScopedArchive>(file); }),
        ReadFailure {StoreCase::NoSuchFile});
    EXPECT_EQ(m_store.status<QuorvaneAccountScopedArchive>(file), QuorvaneBackupStatus::noICloudSnapshot());

    // A chosen container that is not there (an unmounted synced folder) is no container; nothing is created.
    const QString missing = m_container.path() + u"/unmounted"_s;
    // Hides the fixture's value until the end of the test; the store created earlier must already
    // see the new one.
    const ScopedEnvironment unmounted(QuorvaneCloudDocumentsContainer::environmentVariable, missing.toUtf8());
    EXPECT_EQ(readFailure([&] { (void)m_store.read<QuorvaneAccountScopedArchive>(file); }),
        ReadFailure {StoreCase::Unavailable});
    EXPECT_EQ(
        readFailure([&] { m_store.write(sampleArchive(), file, updatedAt); }), ReadFailure {StoreCase::Unavailable});
    EXPECT_EQ(m_store.status<QuorvaneAccountScopedArchive>(file), QuorvaneBackupStatus::iCloudUnavailable());
    // Creating the folder would put backups on the local disk under a mount point, where the
    // synced folder would later cover them.
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A store can also be given its own lookup function; one that finds no root behaves like a
    // missing container.
    const Store withoutRoot([] { return std::optional<QString>(); });
    EXPECT_EQ(withoutRoot.status<QuorvaneAccountScopedArchive>(file), QuorvaneBackupStatus::iCloudUnavailable());
}

TEST_F(BackupFileStoreTest, aWriteThatChangesNothingButTheDateLeavesTheFileAlone)
{
    const auto &file = QuorvaneBackupFile::macosFocusRuntimeDataByUser();
    m_store.write(sampleArchive(), file, Date {800000000.0});
    const QByteArray first = contents(pathOf(file));
    // Five minutes later with the same content: the file keeps its bytes and its first date, so a
    // synced folder has nothing new to send.
    m_store.write(sampleArchive(), file, Date {800000300.0});
    EXPECT_EQ(contents(pathOf(file)), first);
    // Another copy of the store knows the write as well.
    Store copy = m_store;
    // Copies share or carry along what was written, so this write is skipped too.
    copy.write(sampleArchive(), file, Date {800000600.0});
    EXPECT_EQ(contents(pathOf(file)), first);

    // New content is written with its date, in the format other devices read.
    QuorvaneAccountScopedArchive changed = sampleArchive();
    changed.values.insert(u"user-3"_s, QByteArray("{}"));
    m_store.write(changed, file, Date {800000900.0});
    const auto envelope = m_store.read<QuorvaneAccountScopedArchive>(file);
    EXPECT_EQ(envelope.payload.values, changed.values);
    // The date moves only together with the content; the two skipped writes left no trace.
    EXPECT_EQ(envelope.updatedAt, Date {800000900.0});

    // A file some other writer put there, even with the same content, is replaced by the next write.
    const QByteArray written = contents(pathOf(file));
    // The bytes are identical, so only the file's identity tells the store that this is not the
    // one it wrote.
    writeRaw(pathOf(file) + u".other"_s, written);
    ASSERT_EQ(std::rename(QFile::encodeName(pathOf(file) + u".other"_s).constData(),
                  QFile::encodeName(pathOf(file)).constData()),
        0);
    // The content is unchanged, so the new date is the proof that this write was not skipped.
    m_store.write(changed, file, Date {800001200.0});
    EXPECT_EQ(m_store.read<QuorvaneAccountScopedArchive>(file).updatedAt, Date {800001200.0});
}

TEST_F(BackupFileStoreTest, failedWriteLeavesWhatIsThere)
{
    // A plain file where the phone's folder belongs: that folder cannot be made, and the file stays.
    const auto &ios = QuorvaneBackupFile::iosRuntimeLedger();
    // Creating the folder fails because its name is already taken by a file, which must not be
    // removed to make room.
    writeRaw(root() + u"/Quorvane/ios"_s, "not a folder");
    EXPECT_EQ(readFailure([&] { m_store.write(sampleArchive(), ios, updatedAt); }),
        ReadFailure {StoreCase::DirectoryNotCreated});
    EXPECT_EQ(contents(root() + u"/Quorvane/ios"_s), "not a folder");

    // A folder the process may not write to: the earlier backup stays whole. Permission checks do not bind root.
    if (geteuid() == 0)
        return;
    const auto &snapshot = QuorvaneBackupFile::macosFocusRuntimeSnapshot();
    m_store.write(sampleArchive(), snapshot, Date {100});
    const QByteArray before = contents(pathOf(snapshot));
    const QString folder = root() + u"/Quorvane/macos"_s;
    // Without write permission no new file can be created in the folder; read and execute stay, so
    // the existing backup can still be opened.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QuorvaneAccountScopedArchive changed = sampleArchive();
    changed.values.insert(u"user-3"_s, QByteArray("{}"));
    EXPECT_EQ(
        readFailure([&] { m_store.write(changed, snapshot, Date {200}); }), ReadFailure {StoreCase::FileNotWritten});
    // The permissions go back before the fixture ends, since QTemporaryDir could not delete the
    // file inside a folder it may not write to.
    QFile::setPermissions(folder, ownerOnlyDirectory);
    EXPECT_EQ(contents(pathOf(snapshot)), before);
}

TEST(QuorvaneCloudDocumentsContainer, environmentThenSettingThenTheDataDirectory)
{
    // Declared first, so the data directory already points into the temporary home when the
    // defaults are looked up.
    const quorvane::testing::TemporaryHome home;
    // Neutralises a value inherited from the environment the tests run in; an empty variable
    // counts as no choice.
    const ScopedEnvironment unset(QuorvaneCloudDocumentsContainer::environmentVariable, QByteArray());
    EXPECT_EQ(
        QuorvaneCloudDocumentsContainer::directory(std::nullopt), home.dataPath() + u"/quorvane/cloud-documents"_s);
    EXPECT_EQ(QuorvaneCloudDocumentsContainer::documentsDirectory(std::nullopt),
        home.dataPath() + u"/quorvane/cloud-documents/Documents"_s);
    EXPECT_EQ(QuorvaneCloudDocumentsContainer::directory(u""_s), home.dataPath() + u"/quorvane/cloud-documents"_s);

    const QTemporaryDir setting;
    const QTemporaryDir environment;
    EXPECT_EQ(QuorvaneCloudDocumentsContainer::directory(setting.path()), setting.path());
    // A chosen folder has to be absolute and already there. Otherwise the answer is no container
    // at all, not the default, so backups do not quietly land somewhere the user did not choose.
    EXPECT_EQ(QuorvaneCloudDocumentsContainer::directory(u"relative/folder"_s), std::nullopt);
    EXPECT_EQ(QuorvaneCloudDocumentsContainer::directory(setting.path() + u"/missing"_s), std::nullopt);
    // The variable wins over a valid setting.
    const ScopedEnvironment chosen(QuorvaneCloudDocumentsContainer::environmentVariable, environment.path().toUtf8());
    EXPECT_EQ(QuorvaneCloudDocumentsContainer::directory(setting.path()), environment.path());

    // The default container is made on the first write.
    const ScopedEnvironment cleared(QuorvaneCloudDocumentsContainer::environmentVariable, QByteArray());
    // Unlike a chosen folder, the default one may be missing beforehand: the write creates the
    // whole path down to the file.
    const Store store = Store::cloudDocuments();
    store.write(sampleArchive(), QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser(), updatedAt);
    EXPECT_TRUE(QFileInfo::exists(home.dataPath()
        + u"/quorvane/cloud-documents/Documents/Quorvane/macos/focus-runtime-activities-by-user.json"_s));
}

TEST(QuorvaneBackupFile, fixedFilesAndTheirPlatforms)
{
    // The paths are relative to the Documents folder, with one subfolder for each platform. They
    // are spelled out here because a renamed path would leave existing backups unfound.
    const struct {
        const QuorvaneBackupFile &file;
        QuorvaneBackupPlatform platform;
        const char16_t *path;
    } cases[] = {
        {QuorvaneBackupFile::iosAppSnapshot(), QuorvaneBackupPlatform::Ios, u"Quorvane/ios/app-snapshot.json"},
        {QuorvaneBackupFile::iosRuntimeLedger(), QuorvaneBackupPlatform::Ios, u"Quorvane/ios/runtime-ledger.json"},
        {QuorvaneBackupFile::iosRuntimeLedgersByUser(), QuorvaneBackupPlatform::Ios,
            u"Quorvane/ios/runtime-ledgers-by-user.json"},
        {QuorvaneBackupFile::iosRuntimeDataByUser(), QuorvaneBackupPlatform::Ios,
            u"Quorvane/ios/runtime-data-by-user.json"},
        {QuorvaneBackupFile::iosAppDataByUser(), QuorvaneBackupPlatform::Ios, u"Quorvane/ios/app-data-by-user.json"},
        {QuorvaneBackupFile::macosFocusRuntimeSnapshot(), QuorvaneBackupPlatform::Macos,
            u"Quorvane/macos/focus-runtime-snapshot.json"},
        {QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser(), QuorvaneBackupPlatform::Macos,
            u"Quorvane/macos/focus-runtime-activities-by-user.json"},
        {QuorvaneBackupFile::macosFocusRuntimeDataByUser(), QuorvaneBackupPlatform::Macos,
            u"Quorvane/macos/focus-runtime-data-by-user.json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        EXPECT_EQ(c.file.platform(), c.platform);
        EXPECT_EQ(c.file.relativePath(), QString::fromUtf16(c.path));
    }
    EXPECT_NE(QuorvaneBackupFile::iosRuntimeLedger(), QuorvaneBackupFile::macosFocusRuntimeSnapshot());
}

TEST(QuorvaneBackupStatus, statusLineForEveryPlace)
{
    const Date synced {800000000.0};
    // Builds the saved state with or without a date; without one the text has no age.
    const auto inCloud = [&](std::optional<Date> date) {
        return QuorvaneBackupStatus {.location = QuorvaneBackupStatus::Location::iCloud(), .updatedAt = date};
    };
    // The age is the number of seconds between the backup and the moment of display. It is cut
    // down to the largest whole unit: 59.9 gives 59s and 3599 gives 59m, not 1h. The smallest age
    // shown is 1s, which also covers a backup dated 30 s in the future, as happens when two
    // devices' clocks differ.
    const struct {
        QuorvaneBackupStatus status;
        double age;
        QString text;
    } cases[] = {
        {QuorvaneBackupStatus::noICloudSnapshot(), 0, u"Backup stored locally"_s},
        {QuorvaneBackupStatus::iCloudUnavailable(), 0, u"Backup waiting for the backup folder"_s},
        {{.location = QuorvaneBackupStatus::Location::local(LocalReason::UnreadableSnapshot), .updatedAt = {}}, 0,
            u"The backup in the backup folder couldn\u2019t be read."_s},
        {inCloud(std::nullopt), 0, u"Backup saved to the backup folder"_s},
        {inCloud(synced), 59, u"Backup saved to the backup folder 59s ago"_s},
        {inCloud(synced), 59.9, u"Backup saved to the backup folder 59s ago"_s},
        {inCloud(synced), 60, u"Backup saved to the backup folder 1m ago"_s},
        {inCloud(synced), 3599, u"Backup saved to the backup folder 59m ago"_s},
        {inCloud(synced), 7200, u"Backup saved to the backup folder 2h ago"_s},
        {inCloud(synced), 86400, u"Backup saved to the backup folder 1d ago"_s},
        {inCloud(synced), 0.2, u"Backup saved to the backup folder 1s ago"_s},
        {inCloud(synced), -30, u"Backup saved to the backup folder 1s ago"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.status.statusText(synced.addingSeconds(c.age)), c.text);
    }
}

TEST(QuorvaneBackupWriteStatus, transitionsKeepTheLastSuccess)
{
    const QuorvaneBackupWriteStatus never;
    EXPECT_EQ(never.state, QuorvaneBackupWriteState::NotAttempted);

    // The fields are state, last attempt, last success and error text; a success sets both moments
    // to 100.
    const auto synced = QuorvaneBackupWriteStatus::synced(Date {100});
    EXPECT_EQ(synced, (QuorvaneBackupWriteStatus {QuorvaneBackupWriteState::Synced, Date {100}, Date {100}, {}}));
    // The attempt moves to 200 while the last success stays at 100, so it remains known how old
    // the usable backup is.
    const auto failed = synced.markingFailed(Date {200}, u"The backup couldn\u2019t be saved."_s);
    EXPECT_EQ(failed,
        (QuorvaneBackupWriteStatus {
            QuorvaneBackupWriteState::Failed, Date {200}, Date {100}, u"The backup couldn\u2019t be saved."_s}));
    // A retry clears the error text and again keeps the success at 100.
    const auto retrying = failed.markingPendingRetry(Date {300});
    EXPECT_EQ(
        retrying, (QuorvaneBackupWriteStatus {QuorvaneBackupWriteState::PendingRetry, Date {300}, Date {100}, {}}));

    const Json json = failed;
    EXPECT_EQ(dumpJson(json),
        R"({"state":"failed","lastAttemptAt":200.0,"lastSuccessfulAt":100.0,"lastError":"The backup couldn’t be saved."})");
    EXPECT_EQ(json.get<QuorvaneBackupWriteStatus>(), failed);
    // Absent fields are left out rather than written as null.
    EXPECT_EQ(dumpJson(Json(never)), R"({"state":"notAttempted"})");
    EXPECT_EQ(QuorvaneBackupWriteStatus::fromJson(failed.toJson(DateEncoding::Iso8601), DateEncoding::Iso8601), failed);
    // An unknown state is refused instead of being read as some default.
    EXPECT_THROW((void)parseJson(R"({"state":"done"})").get<QuorvaneBackupWriteStatus>(), DecodingError);
}

TEST(QuorvaneAccountScopedArchive, comparesBlobsByteForByte)
{
    const auto archive = sampleArchive();
    auto changed = archive;
    // Byte 3 is the "b", behind the leading zero byte, so a comparison that stops at the first
    // zero would miss the change.
    changed.values[u"user-2"_s][3] = 'X';
    EXPECT_EQ(archive, sampleArchive());
    EXPECT_NE(archive, changed);

    const Json json = archive;
    // Each blob is base64 text in JSON, which lets bytes such as 00 and FF through unharmed.
    EXPECT_EQ(dumpJson(json), R"({"values":{"user-1":"eyJhIjoxfQ==","user-2":"AP8gYmluYXJ5"}})");
    EXPECT_EQ(json.get<QuorvaneAccountScopedArchive>(), archive);
    EXPECT_EQ(parseJson(R"({"values":{}})").get<QuorvaneAccountScopedArchive>(), QuorvaneAccountScopedArchive {});
    // An archive with no accounts is valid, but the object itself is required: a missing key,
    // null, an array or a value that is not text is refused, so a damaged file is not taken for an
    // empty archive.
    for (const char *invalid : {R"({})", R"({"values":null})", R"({"values":[]})", R"({"values":{"a":7}})"}) {
        SCOPED_TRACE(invalid);
        EXPECT_THROW((void)parseJson(invalid).get<QuorvaneAccountScopedArchive>(), DecodingError);
    }
}
