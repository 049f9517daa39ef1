/*
 * Exercises `UserDefaults` against temporary directories, reading values back through the object
 * that wrote them, through a second object and across processes. One table of edge-case values
 * feeds the parameterized round trip, the type-mismatch test and the cross-process test, so a new
 * row is covered by the round trips automatically. The remaining tests cover refused values, key
 * order, suite names and file permissions. Each test makes its own directory or home and depends
 * on no other, except the disabled child test, which runs in a process started by the last test
 * and takes its directory from the environment.
 */
#include "defaults/user-defaults.h"

#include "defaults-test-support.h"
#include "qt-printers.h"
#include "temporary-home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvane;
using namespace quorvane::testing;
using namespace Qt::StringLiterals;

namespace {

using Case = UserDefaultsError::Case;

// `name` becomes part of the GoogleTest name, so it must be unique and use only letters, digits
// and underscores. `key` must be unique too, because the cross-process test writes every row into
// one suite and compares the key count.
struct RoundTripCase {
    const char *name;
    QString key;
    DefaultsValue value;
};

// The fixed seed makes every call return the same bytes. The cross-process test needs this, since
// parent and child each build their own copy and the parent compares against its own.
QByteArray largeData()
{
    // Skipping initialization is fine because the fill covers the whole buffer: 8,388,608 bytes /
    // 4 = 2,097,152 words, with no remainder.
    QByteArray bytes(8 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(20240331);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

std::vector<RoundTripCase> roundTripCases()
{
    // Every `DefaultsValueType` needs at least one row, because the type-mismatch test takes its
    // sample from here. Strings with an embedded zero use `_s`, and binary data passes an explicit
    // length, since a length found by scanning for a terminator would cut them short. The date
    // 7.0e8 + 0.000123 carries 0.123 ms, which rounding to milliseconds would lose, and
    // 18446744073709551615 exceeds the signed 64-bit range.
    return {
        {"empty_string", u"string.empty"_s, DefaultsValue::string(u""_s)},
        {"unicode_string", u"string.ключ.🔑"_s, DefaultsValue::string(u"Grüße, 世界 🌍 e\u0301"_s)},
        {"string_with_bom_and_zero", u"string.zero"_s, DefaultsValue::string(u"\uFEFFa\0b"_s)},
        {"bool_true", u"bool.true"_s, DefaultsValue::boolean(true)},
        {"bool_false", u"bool.false"_s, DefaultsValue::boolean(false)},
        {"integer_min", u"integer.min"_s, DefaultsValue::integer(std::numeric_limits<std::int64_t>::min())},
        {"integer_max", u"integer.max"_s, DefaultsValue::integer(std::numeric_limits<std::int64_t>::max())},
        {"real_tenth", u"real.tenth"_s, DefaultsValue::real(0.1)},
        {"real_negative_zero", u"real.negative-zero"_s, DefaultsValue::real(-0.0)},
        {"real_infinity", u"real.infinity"_s, DefaultsValue::real(-std::numeric_limits<double>::infinity())},
        {"real_subnormal", u"real.subnormal"_s, DefaultsValue::real(std::numeric_limits<double>::denorm_min())},
        {"date_sub_millisecond", u"date.fraction"_s, DefaultsValue::date(Date {7.0e8 + 0.000123})},
        {"date_before_reference", u"date.before"_s, DefaultsValue::date(Date {-1.5})},
        {"date_distant_future", u"date.future"_s, DefaultsValue::date(Date::distantFuture())},
        {"data_empty", u"data.empty"_s, DefaultsValue::data(QByteArray())},
        {"data_binary", u"data.binary"_s, DefaultsValue::data(QByteArray("\0\xff\x01", 3))},
        {"data_large", u"data.large"_s, DefaultsValue::data(largeData())},
        {"string_array_empty", u"array.empty"_s, DefaultsValue::stringArray({})},
        {"string_array", u"array.mixed"_s,
            DefaultsValue::stringArray({u""_s, u"a,b"_s, u"\"quoted\"\n"_s, u"\uFEFFbom"_s, u"🌍"_s})},
        {"dictionary_empty", u"dictionary.empty"_s, DefaultsValue::dictionary(Json::object())},
        {"dictionary_nested", u"dictionary.nested"_s,
            DefaultsValue::dictionary(Json::parse(R"({"z":1,"a":[true,null,1.5,-0.0,"é"],"m":{"k":"v"},)"
                                                  R"("big":18446744073709551615,"low":-9223372036854775808})"))},
    };
}

class UserDefaultsRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(UserDefaultsRoundTrip, readsBackBitForBitBeforeAndAfterReopening)
{
    const QTemporaryDir directory;
    // The reference stays valid for the whole test because GoogleTest owns the parameter.
    const RoundTripCase &testCase = GetParam();
    {
        UserDefaults defaults(u"round-trip"_s, directory.path());
        defaults.set(testCase.key, testCase.value);
        EXPECT_TRUE(isIdentical(defaults.value(testCase.key), testCase.value));
        EXPECT_TRUE(isIdentical(readTyped(defaults, testCase.key, testCase.value.type()), testCase.value));
        EXPECT_TRUE(defaults.contains(testCase.key));
    }
    // The writer has been destroyed by the end of the scope above, so this object can only get the
    // value from what was stored in the directory.
    const UserDefaults reopened(u"round-trip"_s, directory.path());
    EXPECT_TRUE(isIdentical(reopened.value(testCase.key), testCase.value));
    // Comparing the full list also shows that the store adds no keys of its own.
    EXPECT_EQ(reopened.keys(), QStringList {testCase.key});
}

// The generator replaces GoogleTest's numeric suffixes with row names, so a failure identifies its
// case.
INSTANTIATE_TEST_SUITE_P(Values, UserDefaultsRoundTrip, ::testing::ValuesIn(roundTripCases()),
    [](const auto &info) { return std::string(info.param.name); });

// Tries every pairing of stored and requested type. Only the matching accessor may return the
// value; an integer read as a real, for example, must throw `WrongType` instead of converting or
// looking absent.
TEST(UserDefaults, typedReadsNeitherConvertNorHideOtherTypes)
{
    const QTemporaryDir directory;
    UserDefaults defaults(u"types"_s, directory.path());
    const std::vector<RoundTripCase> cases = roundTripCases();
    for (const DefaultsValueType stored : allCases<DefaultsValueType>()) {
        const auto sample = std::find_if(
            cases.begin(), cases.end(), [&](const RoundTripCase &c) { return c.value.type() == stored; });
        // A fatal assertion, because `sample` is dereferenced next. A new enumerator without a
        // table row stops here.
        ASSERT_NE(sample, cases.end());
        // The same key is reused in each round, so this also replaces a value with one of another
        // type.
        defaults.set(u"sample"_s, sample->value);
        for (const DefaultsValueType asked : allCases<DefaultsValueType>()) {
            SCOPED_TRACE(rawValue(stored).toStdString() + " read as " + rawValue(asked).toStdString());
            if (asked == stored)
                EXPECT_TRUE(isIdentical(readTyped(defaults, u"sample"_s, asked), sample->value));
            else
                EXPECT_EQ(
                    errorCaseOf([&] { static_cast<void>(readTyped(defaults, u"sample"_s, asked)); }), Case::WrongType);
        }
    }

    // An absent key gives no value for every accessor, which keeps it distinct from the
    // `WrongType` error above.
    for (const DefaultsValueType asked : allCases<DefaultsValueType>()) {
        SCOPED_TRACE(rawValue(asked).toStdString());
        EXPECT_EQ(readTyped(defaults, u"missing"_s, asked), std::nullopt);
    }
    EXPECT_FALSE(defaults.contains(u"missing"_s));
    EXPECT_EQ(defaults.value(u"missing"_s), std::nullopt);
}

TEST(UserDefaults, refusesValuesThatWouldNotReadBackAndKeepsTheEarlierOne)
{
    // JSON has no notation for NaN or infinity, so neither number could survive being written as
    // JSON text.
    Json notANumber = Json::object();
    notANumber["x"] = std::numeric_limits<double>::quiet_NaN();
    Json infinite = Json::object();
    infinite["x"] = std::numeric_limits<double>::infinity();
    Json invalidUtf8 = Json::object();
    // The byte 0xff never occurs in valid UTF-8.
    invalidUtf8["x"] = std::string("\xff");
    // 0xD800 is the first half of a surrogate pair. Without its second half it is no character and
    // has no valid UTF-8 form.
    const QString loneSurrogate(QChar(0xD800));
    const struct {
        const char *name;
        DefaultsValue value;
    } cases[] = {
        {"nan_real", DefaultsValue::real(std::numeric_limits<double>::quiet_NaN())},
        {"nan_date", DefaultsValue::date(Date {std::numeric_limits<double>::quiet_NaN()})},
        {"lone_surrogate", DefaultsValue::string(loneSurrogate)},
        {"lone_surrogate_in_array", DefaultsValue::stringArray({u"a"_s, loneSurrogate})},
        {"dictionary_not_object", DefaultsValue::dictionary(Json::array({1, 2}))},
        {"dictionary_with_nan", DefaultsValue::dictionary(notANumber)},
        {"dictionary_with_infinity", DefaultsValue::dictionary(infinite)},
        {"dictionary_with_invalid_utf8", DefaultsValue::dictionary(invalidUtf8)},
    };
    const QTemporaryDir directory;
    UserDefaults defaults(u"refusals"_s, directory.path());
    const DefaultsValue earlier = DefaultsValue::string(u"earlier"_s);
    // Stored before the loop so that each refusal has something to preserve.
    defaults.set(u"key"_s, earlier);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorCaseOf([&] { defaults.set(u"key"_s, c.value); }), Case::InvalidValue);
        // Checked after each refusal, so a `set` that removes or overwrites the old value before
        // throwing is caught at the responsible case.
        EXPECT_TRUE(isIdentical(defaults.value(u"key"_s), earlier));
    }
}

TEST(UserDefaults, enumeratesKeysInCodePointOrderAndRemovesThem)
{
    const QTemporaryDir directory;
    UserDefaults defaults(u"keys"_s, directory.path());
    // U+FFFD sorts after the emoji in UTF-16 but before it by code point.
    for (const QString &key : {u"🌍"_s, u"b"_s, u"\uFFFD"_s, u"é"_s, u"Z"_s, u"a"_s, u""_s})
        defaults.set(key, DefaultsValue::integer(1));
    // The keys go in unsorted, so the order must come from `keys()`. The emoji is U+1F30D, above
    // U+FFFD, but its first UTF-16 unit is 0xD83C, below 0xFFFD; plain `QString` sorting would
    // swap the last two. The empty string counts as an ordinary key.
    EXPECT_EQ(defaults.keys(), (QStringList {u""_s, u"Z"_s, u"a"_s, u"b"_s, u"é"_s, u"\uFFFD"_s, u"🌍"_s}));

    defaults.remove(u"b"_s);
    // Removing an absent key must neither throw nor disturb the others.
    defaults.remove(u"never-stored"_s);
    EXPECT_FALSE(defaults.contains(u"b"_s));
    EXPECT_EQ(defaults.integer(u"b"_s), std::nullopt);
    EXPECT_EQ(defaults.keys(), (QStringList {u""_s, u"Z"_s, u"a"_s, u"é"_s, u"\uFFFD"_s, u"🌍"_s}));

    defaults.set(u"a"_s, DefaultsValue::string(u"replaced"_s));
    EXPECT_EQ(defaults.string(u"a"_s), u"replaced"_s);
    // Opens the suite a second time while the first object is still alive. Seven keys minus the
    // removed one leaves six; replacing `a` adds none.
    EXPECT_EQ(UserDefaults(u"keys"_s, directory.path()).keys().size(), 6);
}

TEST(UserDefaults, suiteNamesCannotLeaveTheDirectory)
{
    const QTemporaryDir parent;
    // This subdirectory does not exist yet, which lets the test see whether a refused name creates
    // anything.
    const QString directory = parent.path() + u"/defaults"_s;
    for (const QString &suite : {u""_s, u".."_s, u"../outside"_s, u"a/b"_s, u"/etc/passwd"_s, u"a..b"_s, u"a\0b"_s}) {
        SCOPED_TRACE(suite.toStdString());
        EXPECT_EQ(errorCaseOf([&] { static_cast<void>(UserDefaults(suite, directory)); }), Case::InvalidSuiteName);
    }
    // Must run before the valid suite is opened below. An empty parent shows that names are
    // rejected before the directory or a file is created, and that `../outside` left nothing
    // beside it.
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {});

    // Single dots, hyphens and uppercase letters are accepted, whereas `a..b` above is refused for
    // its double dot.
    const QString preview = u"quorvane.preview."_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const UserDefaults previewDefaults(preview, directory);
    EXPECT_EQ(previewDefaults.filePath(), directory + u'/' + preview + u".sqlite3"_s);
    // Nothing has been set, so construction alone must create both the directory and the file.
    EXPECT_TRUE(QFileInfo::exists(previewDefaults.filePath()));
}

TEST(UserDefaults, standardSuiteLivesOwnerOnlyUnderTheDataDirectory)
{
    // Has to exist before `openStandard`, because the expected path lies below its data directory.
    const TemporaryHome home;
    UserDefaults defaults = UserDefaults::openStandard();
    defaults.set(u"quorvane.macos.push-token.v1"_s, DefaultsValue::string(u"token"_s));
    EXPECT_TRUE(defaults.synchronize());

    const QString directory = home.dataPath() + u"/quorvane/defaults"_s;
    EXPECT_EQ(defaults.filePath(), directory + u"/standard.sqlite3"_s);
    constexpr auto ownerAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr auto ownerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt's `User` flags describe the access of the current user and would duplicate the owner
    // bits. Masking them leaves owner, group and other, so equality with an owner-only set also
    // rules out group and other access.
    const auto permissions = [](const QString &path) {
        return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    EXPECT_EQ(permissions(directory), ownerAll);
    EXPECT_EQ(permissions(defaults.filePath()), ownerReadWrite);
    // SQLite keeps recent writes in the `-wal` file, so it needs the same restriction as the
    // database. `defaults` must still be open here, as SQLite normally deletes that file when the
    // last connection closes.
    EXPECT_EQ(permissions(defaults.filePath() + u"-wal"_s), ownerReadWrite);
}

// Shared by the parent, which sets the variable, and the child, which reads it.
constexpr char childDirectoryVariable[] = "QUORVANE_DEFAULTS_CHILD_DIRECTORY";

// Run only as a child of the test below, which sets the directory.
TEST(DISABLED_UserDefaultsChild, writesEveryRoundTripCase)
{
    const QString directory = qEnvironmentVariable(childDirectoryVariable);
    // Ends the test before any store is opened if someone runs it without the parent.
    ASSERT_FALSE(directory.isEmpty());
    UserDefaults defaults(u"shared"_s, directory);
    for (const RoundTripCase &c : roundTripCases())
        defaults.set(c.key, c.value);
    // A failure here makes the child exit with a nonzero code, which the parent checks.
    ASSERT_TRUE(defaults.synchronize());
}

TEST(UserDefaults, valuesWrittenByAnotherProcessReadBackIdentical)
{
    const QTemporaryDir directory;
    // Opened before the child writes anything, so the later reads through it show that a live
    // object sees another process's changes.
    const UserDefaults openedBefore(u"shared"_s, directory.path());

    QProcess child;
    // `setProcessEnvironment` replaces the whole environment, so the variable is added to a copy
    // of the current one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childDirectoryVariable), directory.path());
    child.setProcessEnvironment(environment);
    // Merging the channels lets the exit code check below print errors along with normal output.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test executable. The filter limits it to the child test, and the other flag
    // is needed because GoogleTest skips `DISABLED_` suites by default.
    child.start(QCoreApplication::applicationFilePath(),
        {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=DISABLED_UserDefaultsChild.*"_s});
    // Allows two minutes instead of Qt's default 30 seconds. It also returns false when the child
    // could not be started.
    ASSERT_TRUE(child.waitForFinished(120'000));
    // Checked first because the exit code is meaningful only after a normal exit.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    const UserDefaults openedAfter(u"shared"_s, directory.path());
    QStringList expectedKeys;
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isIdentical(openedBefore.value(c.key), c.value));
        EXPECT_TRUE(isIdentical(openedAfter.value(c.key), c.value));
        expectedKeys.append(c.key);
    }
    // Only the counts are compared, since `keys()` sorts by code point and the table does not.
    // Every key was already read above, so equal counts rule out extra ones.
    EXPECT_EQ(openedAfter.keys().size(), expectedKeys.size());
}

} // namespace
