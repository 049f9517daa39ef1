/*
 * Opens one SQLite file per suite and turns typed reads and writes into operations on stored
 * cells. A constructor checks the suite name, prepares the directory and then opens the database,
 * and the value methods work through that one handle. Writes encode a value before the database
 * sees it; reads fetch a cell, decode it and, for the typed getters, compare its type with the one
 * asked for. Recovery is static because it deals with a suite that cannot be opened: it renames
 * files first and only then opens the suite again to note where the old data went.
 */
#include "user-defaults.h"

#include "defaults-database.h"
#include "defaults-logging.h"
#include "defaults-value-coding.h"
#include "foundation/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString fileSuffix = u".sqlite3"_s;

// Returns the name unchanged so that the check can sit inside an initializer or a path expression,
// before any file is touched.
QString validatedSuite(const QString &suite)
{
    const auto refuse = [&](const QString &reason) {
        return UserDefaultsError(UserDefaultsError::Case::InvalidSuiteName, suite, {}, reason);
    };
    // An empty name would otherwise give a file called just ".sqlite3".
    if (suite.isEmpty())
        throw refuse(u"the name is empty"_s);
    // The name becomes a file name inside the defaults directory and must not reach outside it.
    if (suite.contains(u'/') || suite.contains(u".."_s))
        throw refuse(u"the name holds \"/\" or \"..\""_s);
    // C file functions end a path at a zero character, so such a name could not be relied on to
    // reach the file it spells.
    if (suite.contains(QChar(u'\0')))
        throw refuse(u"the name holds a zero character"_s);
    return suite;
}

// Returns the absolute path of an existing directory. One that is already there keeps its
// permissions, and parents made on the way get the default ones; only the last level is created
// owner-only.
QString prepareDirectory(const QString &suite, const QString &directory)
{
    const auto failed = [&](const QString &reason) {
        return UserDefaultsError(UserDefaultsError::Case::StorageFailed, suite, {}, reason);
    };
    if (directory.isEmpty())
        throw failed(u"there is no data directory"_s);
    const QString path = QDir(directory).absolutePath();
    if (QFileInfo(path).isDir())
        return path;
    // Made owner-only as it is created, not tightened afterwards.
    const bool created = QDir().mkpath(QFileInfo(path).absolutePath())
        && QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // mkdir also reports failure when the directory exists, as when another process made it after
    // the check above, so only a directory that is still absent counts as an error.
    if (!created && !QFileInfo(path).isDir())
        throw failed(u"the defaults directory could not be created"_s);
    return path;
}

// T and `expected` must name the same alternative: the type tag is compared first, and std::get
// would throw its own exception if the two disagreed. A missing key passes through as no value,
// not as a wrong type.
template <class T>
std::optional<T> typedValue(
    std::optional<DefaultsValue> value, DefaultsValueType expected, const QString &suite, const QString &key)
{
    if (!value)
        return std::nullopt;
    if (value->type() != expected)
        throw UserDefaultsError(UserDefaultsError::Case::WrongType, suite, key,
            u"expected %1, found %2"_s.arg(rawValue(expected), rawValue(value->type())));
    return std::optional<T>(std::in_place, std::get<T>(value->storage()));
}

// Falls back to the error's code so that a log line or exception does not carry an empty reason.
QString decodingReason(const DecodingError &error)
{
    return error.detail().isEmpty() ? error.code() : error.detail();
}

} // namespace

QString UserDefaults::defaultDirectory()
{
    // The empty result is kept empty: appending to it would give "/quorvane/defaults" at the file
    // system root. prepareDirectory then refuses it with `StorageFailed`.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + u"/quorvane/defaults"_s;
}

UserDefaults UserDefaults::openStandard()
{
    return UserDefaults(standardSuiteName.toString());
}

UserDefaults::DamagedFileSetAside UserDefaults::setAsideDamagedFile(
    const QString &suite, const QString &directory, Date now)
{
    const QString folder = QDir(directory).absolutePath();
    // The name is validated here, before the first rename; the later uses of `suite` in paths rely
    // on it.
    const QString damaged = folder + u'/' + validatedSuite(suite) + fileSuffix;
    // The stamp counts whole seconds, so two recoveries in one second would share a name. The loop
    // below then tries "-2", "-3" and so on. It looks for the "-wal" name as well, because an
    // earlier recovery may have kept a log with no main file beside it.
    const QString stamp = now.toDateTime().toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    QString kept;
    for (int attempt = 1; kept.isEmpty() || QFileInfo::exists(kept) || QFileInfo::exists(kept + u"-wal"_s); ++attempt)
        kept = folder + u'/' + suite + u".damaged-"_s + stamp + (attempt > 1 ? u"-%1"_s.arg(attempt) : QString())
            + fileSuffix;

    // The log goes first and comes back when the file cannot follow: a fresh file must never meet the old log,
    // which SQLite would replay into it.
    const auto failed = [&](const QString &reason) {
        return UserDefaultsError(UserDefaultsError::Case::StorageFailed, suite, {}, reason);
    };
    // Suffixes already renamed, so that a later failure can undo exactly those. They are appended
    // to the new name too, which keeps the log paired with its file in the way SQLite expects.
    QStringList moved;
    for (const QString &companion : {u"-wal"_s, u"-shm"_s}) {
        if (!QFileInfo::exists(damaged + companion))
            continue;
        if (!QFile::rename(damaged + companion, kept + companion)) {
            for (const QString &back : std::as_const(moved))
                QFile::rename(kept + back, damaged + back);
            throw failed(u"the damaged file's log could not be moved aside"_s);
        }
        moved.append(companion);
    }
    // Opens the suite anew under its usual name, so it must run only after the damaged part has
    // been moved away. A failure here is logged and does not undo the recovery.
    const auto noteRecovery = [&](const QString &keptPath) {
        try {
            UserDefaults(suite, directory).set(recoveredFromDamagedFileKey.toString(), DefaultsValue::string(keptPath));
        } catch (const UserDefaultsError &error) {
            // What was damaged is aside and kept either way; the suite's first write will report what is wrong.
            logWarning(lcDefaults(), "defaults_recovery_not_noted", {{"suite", suite}, {"code", error.code()}});
        }
    };

    // A damaged log beside a sound file costs only what the log alone held: the file, as it was when the log was
    // last folded into it, keeps every other row.
    if (moved.contains(u"-wal"_s)) {
        bool isFileSound = false;
        try {
            // Opening is itself the soundness test; the temporary object closes the database again
            // at once.
            static_cast<void>(UserDefaults(suite, directory));
            isFileSound = true;
        } catch (const UserDefaultsError &error) {
            if (error.errorCase() != UserDefaultsError::Case::CorruptDatabase)
                throw;
        }
        if (isFileSound) {
            logCritical(lcDefaults(), "defaults_log_set_aside",
                {{"suite", suite}, {"file", QFileInfo(kept + u"-wal"_s).fileName()}});
            noteRecovery(kept + u"-wal"_s);
            return {.keptPath = kept + u"-wal"_s, .hasKeptFile = true};
        }
    }

    if (!QFile::rename(damaged, kept)) {
        for (const QString &back : std::as_const(moved))
            QFile::rename(kept + back, damaged + back);
        throw failed(u"the damaged file could not be moved aside"_s);
    }
    logCritical(lcDefaults(), "defaults_database_set_aside", {{"suite", suite}, {"file", QFileInfo(kept).fileName()}});
    // The old name is free by now, so this open creates the fresh file and the note becomes its
    // first entry.
    noteRecovery(kept);
    return {.keptPath = kept, .hasKeptFile = false};
}

UserDefaults::UserDefaults(const QString &suite)
    : UserDefaults(suite, defaultDirectory())
{
}

// The members are initialized in their declared order, and each step needs the one before: a valid
// name, then an existing directory, then the database. Suite "standard" in "/tmp/d" opens
// "/tmp/d/standard.sqlite3".
UserDefaults::UserDefaults(const QString &suite, const QString &directory)
    : m_suite(validatedSuite(suite))
    , m_filePath(prepareDirectory(m_suite, directory) + u'/' + m_suite + fileSuffix)
    , m_database(std::make_unique<detail::DefaultsDatabase>(m_suite, m_filePath))
{
}

// Defined here because the header only declares DefaultsDatabase, and unique_ptr needs the
// complete type to delete it. A moved-from object holds no database, so its value methods must not
// be called.
UserDefaults::~UserDefaults() = default;
UserDefaults::UserDefaults(UserDefaults &&) noexcept = default;
UserDefaults &UserDefaults::operator=(UserDefaults &&) noexcept = default;

void UserDefaults::set(const QString &key, const DefaultsValue &value)
{
    // Encoding runs first, so a value that it refuses by throwing never reaches the database.
    m_database->write(key, detail::encodeDefaultsValue(value, m_suite, key));
}

void UserDefaults::remove(const QString &key)
{
    m_database->remove(key);
}

std::optional<DefaultsValue> UserDefaults::value(const QString &key) const
{
    const std::optional<detail::StoredDefaultsCell> cell = m_database->read(key);
    if (!cell)
        return std::nullopt;
    try {
        return detail::decodeDefaultsCell(*cell);
    } catch (const DecodingError &error) {
        logCritical(lcDefaults(), "defaults_value_corrupt",
            {{"suite", m_suite}, {"key", key}, {"reason", decodingReason(error)}});
        throw UserDefaultsError(UserDefaultsError::Case::CorruptValue, m_suite, key, decodingReason(error));
    }
}

// Like the other typed getters, this decodes through value(), so a damaged cell throws
// `CorruptValue` before its type is compared. Nothing is converted: real() on a stored integer 1
// throws `WrongType`.
std::optional<QString> UserDefaults::string(const QString &key) const
{
    return typedValue<QString>(value(key), DefaultsValueType::String, m_suite, key);
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    return typedValue<bool>(value(key), DefaultsValueType::Boolean, m_suite, key);
}

std::optional<std::int64_t> UserDefaults::integer(const QString &key) const
{
    return typedValue<std::int64_t>(value(key), DefaultsValueType::Integer, m_suite, key);
}

std::optional<double> UserDefaults::real(const QString &key) const
{
    return typedValue<double>(value(key), DefaultsValueType::Real, m_suite, key);
}

std::optional<Date> UserDefaults::date(const QString &key) const
{
    return typedValue<Date>(value(key), DefaultsValueType::Date, m_suite, key);
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    return typedValue<QByteArray>(value(key), DefaultsValueType::Data, m_suite, key);
}

std::optional<QStringList> UserDefaults::stringArray(const QString &key) const
{
    return typedValue<QStringList>(value(key), DefaultsValueType::StringArray, m_suite, key);
}

std::optional<Json> UserDefaults::dictionary(const QString &key) const
{
    return typedValue<Json>(value(key), DefaultsValueType::Dictionary, m_suite, key);
}

bool UserDefaults::contains(const QString &key) const
{
    // Nothing is decoded here, so a key can be present while value() throws for it and keys()
    // leaves it out.
    return m_database->contains(key);
}

QStringList UserDefaults::keys() const
{
    QStringList keys;
    for (const detail::DefaultsDatabase::Row &row : m_database->rows()) {
        // Stays empty for a key that is not stored as text or whose bytes are not valid UTF-8.
        const std::optional<QString> key = row.isTextKey ? detail::decodeUtf8(row.key) : std::nullopt;
        // Only the key's bytes can be logged for a key that is not text.
        const QString loggedKey = key ? *key : QString::fromLatin1(row.key.toPercentEncoding());
        const auto skip = [&](const QString &reason) {
            logWarning(
                lcDefaults(), "defaults_value_skipped", {{"suite", m_suite}, {"key", loggedKey}, {"reason", reason}});
        };
        if (!key) {
            skip(u"the key is not UTF-8 text"_s);
            continue;
        }
        try {
            // Decoded only to see whether it throws; the value is dropped. Each call therefore
            // costs a full decode of every row with a readable key.
            static_cast<void>(detail::decodeDefaultsCell(row.cell));
        } catch (const DecodingError &error) {
            skip(decodingReason(error));
            continue;
        }
        keys.append(*key);
    }
    return keys;
}

bool UserDefaults::synchronize()
{
    return m_database->checkpoint();
}

} // namespace quorvane
