/*
 * Checks how per-account archives are stored in defaults, each under its own key derived from the
 * account identifier, next to an older combined layout that is still read. The tests drive the
 * store and then look at the raw defaults, or plant raw values and see how the store reads,
 * refuses or clears them. The later tests cover the list of hashed identifiers of deleted
 * accounts, which filters archive maps. Both stores work on the same temporary defaults, but under
 * different keys.
 */
#include "account-test-support.h"
#include "account/archives/quorvane-account-deletion-tombstone-store.h"
#include "account/archives/quorvane-account-scoped-store.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

struct Archive {
    QString name;
    int count = 0;

    friend bool operator==(const Archive &, const Archive &) = default;
};

void to_json(Json &json, const Archive &archive)
{
    json = Json::object();
    encode(json, "name", archive.name);
    encode(json, "count", archive.count);
}

// Both fields are required, so an object holding only a name fails to decode; a later test relies
// on that.
void from_json(const Json &json, Archive &archive)
{
    requireObject(json);
    archive.name = decode<QString>(json, "name");
    archive.count = decode<int>(json, "count");
}

const QString archiveKey = u"mac-focus.data-by-account.v3"_s;

class AccountScopedStore : public ::testing::Test {
protected:
    UserDefaults &defaults() { return m_temporary.defaults(); }
    // Each call builds a store over the same defaults, so state is shared through the defaults,
    // not through the returned object.
    QuorvaneAccountScopedStore store() { return QuorvaneAccountScopedStore(defaults(), archiveKey); }

    /// The older layout: every account's archive in one JSON object under the base key.
    void storeCombinedArchive(const QList<std::pair<QString, QByteArray>> &entries)
    {
        Json object = Json::object();
        // Each value is the archive's bytes in Base64 text: an archive of {} for account-1 becomes
        // {"account-1":"e30="}.
        for (const auto &[accountID, data] : entries)
            object[toStdString(accountID)] = data.toBase64().toStdString();
        defaults().set(archiveKey, DefaultsValue::data(QByteArray::fromStdString(dumpJson(object))));
    }

    // Passes only when the operation throws the store's own error with the expected case. An
    // exception of another type is not caught here and fails the test, while a missing exception
    // is a non-fatal failure, so the following checks still run.
    template <class E> static void expectFailure(const std::function<void()> &operation, E expected)
    {
        try {
            operation();
            ADD_FAILURE() << "the operation succeeded";
        } catch (const QuorvaneAccountScopedStoreError &error) {
            EXPECT_EQ(error, QuorvaneAccountScopedStoreError(expected));
        }
    }

    TemporaryDefaults m_temporary;
};

TEST_F(AccountScopedStore, keysCarryTheTrimmedIdentifierInUrlSafeBase64)
{
    constexpr struct {
        const char16_t *accountID;
        // The token is Base64 of the trimmed identifier's UTF-8 bytes, with - and _ in place of +
        // and / and without padding. So ab gives YWI rather than YWI=, and the padded spelling of
        // ab shares that key. The last two rows produce a - and a _.
        const char16_t *token;
    } cases[] = {
        {u"abc", u"YWJj"},
        {u"ab", u"YWI"},
        {u"  ab \n", u"YWI"},
        {u"\u00fc\u00ff?>", u"w7zDvz8-"},
        {u"user/+id??", u"dXNlci8raWQ_Pw"},
    };
    for (const auto &c : cases) {
        const QString accountID = QString::fromUtf16(c.accountID);
        SCOPED_TRACE(accountID.toStdString());
        const QString key = store().scopedKey(accountID);
        EXPECT_EQ(key, archiveKey + u".account."_s + QString::fromUtf16(c.token));
        EXPECT_FALSE(key.sliced(archiveKey.size()).contains(u'+') || key.contains(u'/') || key.contains(u'='));
        // Reading a key back gives the trimmed identifier, not the spelling that was passed in.
        EXPECT_EQ(store().accountIDFromScopedKey(key), accountID.trimmed());
    }
}

TEST_F(AccountScopedStore, keysThatDoNotReadBackAreNotTheStores)
{
    const QString prefix = archiveKey + u".account."_s;
    // In order: characters outside the alphabet, the single byte 0xFF that is not valid UTF-8,
    // three spaces that trim to nothing, an empty token, another base key, and a missing dot
    // before the token.
    for (const QString &key : {prefix + u"%%%"_s, prefix + u"_w"_s, prefix + u"ICAg"_s, prefix, u"other.account.YWJj"_s,
             archiveKey + u".accountYWJj"_s}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(store().accountIDFromScopedKey(key), std::nullopt);
    }
}

TEST_F(AccountScopedStore, savesAndLoadsUnderTheTrimmedIdentifier)
{
    QuorvaneAccountScopedStore archives = store();
    archives.save(Archive {u"first"_s, 1}, u"  account-1\n"_s, true);
    EXPECT_EQ(archives.load<Archive>(u"account-1"_s), (Archive {u"first"_s, 1}));
    EXPECT_EQ(archives.load<Archive>(u"account-2"_s), std::nullopt);
    EXPECT_EQ(archives.archives().keys(), QStringList {u"account-1"_s});
    // Pins the stored bytes themselves: compact JSON with the fields in the order they were
    // encoded.
    EXPECT_EQ(defaults().data(archives.scopedKey(u"account-1"_s)), QByteArray(R"({"name":"first","count":1})"));
}

TEST_F(AccountScopedStore, blankIdentifiersAreRefusedWithoutChange)
{
    QuorvaneAccountScopedStore archives = store();
    // Something has to be stored first, so that a refused call that changed anything would show in
    // the checks at the end.
    archives.save(Archive {u"kept"_s, 1}, u"account-1"_s, false);
    using Case = QuorvaneAccountScopedStoreError::Case;
    expectFailure([&] { archives.save(Archive {}, u" \n\t"_s, false); }, Case::InvalidAccountID);
    expectFailure([&] { static_cast<void>(archives.load<Archive>(u""_s)); }, Case::InvalidAccountID);
    expectFailure([&] { archives.remove(u"  "_s); }, Case::InvalidAccountID);
    // One blank key refuses the whole map: account-1 is still there afterwards and account-2 was
    // not added.
    expectFailure([&] { archives.replaceAll({{u"account-2"_s, "{}"}, {u" "_s, "{}"}}); }, Case::InvalidAccountID);
    EXPECT_EQ(archives.load<Archive>(u"account-1"_s), (Archive {u"kept"_s, 1}));
    EXPECT_EQ(archives.archives().size(), 1);
}

TEST_F(AccountScopedStore, scopedKeysWinOverTheCombinedArchiveAndRemovalDissolvesIt)
{
    storeCombinedArchive({{u"account-1"_s, R"({"name":"old","count":1})"},
        {u"account-2"_s, R"({"name":"two","count":2})"}, {u"account-3"_s, R"({"name":"three","count":3})"}});
    QuorvaneAccountScopedStore archives = store();
    // Now account-1 exists in both layouts, with count 1 in the combined archive and count 9 under
    // its own key; loading must give 9.
    archives.save(Archive {u"new"_s, 9}, u"account-1"_s, false);
    EXPECT_EQ(archives.load<Archive>(u"account-1"_s), (Archive {u"new"_s, 9}));
    EXPECT_EQ(archives.readArchiveMap().value(u"account-1"_s).size(), 2);

    // Removing one account breaks up the whole combined archive. Account-2 moves to its own key,
    // account-1 keeps the newer count 9 instead of falling back to 1, and account-3 is gone from
    // both layouts, so it cannot reappear from the old one.
    archives.remove(u"account-3"_s);
    EXPECT_FALSE(defaults().contains(archiveKey));
    EXPECT_EQ(archives.load<Archive>(u"account-1"_s), (Archive {u"new"_s, 9}));
    EXPECT_EQ(archives.load<Archive>(u"account-2"_s), (Archive {u"two"_s, 2}));
    EXPECT_EQ(archives.load<Archive>(u"account-3"_s), std::nullopt);
    EXPECT_TRUE(defaults().contains(archives.scopedKey(u"account-2"_s)));
}

TEST_F(AccountScopedStore, aCorruptCombinedArchiveIsReportedAndKept)
{
    // This parses as JSON, but the entry is a number where Base64 text belongs, which makes the
    // combined archive corrupt.
    const QByteArray corrupt = R"({"account-1": 12})";
    defaults().set(archiveKey, DefaultsValue::data(corrupt));
    QuorvaneAccountScopedStore archives = store();
    // Replacing everything gets past an unreadable combined archive without throwing. The key is
    // then written again, so that the checks below start from the corrupt state.
    archives.replaceAll({});
    defaults().set(archiveKey, DefaultsValue::data(corrupt));
    defaults().set(archives.scopedKey(u"account-2"_s), DefaultsValue::data("{}"));

    using Case = QuorvaneAccountScopedStoreError::Case;
    expectFailure([&] { static_cast<void>(archives.archives()); }, Case::CorruptArchive);
    expectFailure([&] { static_cast<void>(archives.load<Archive>(u"account-1"_s)); }, Case::CorruptArchive);
    expectFailure([&] { archives.save(Archive {u"x"_s, 1}, u"account-1"_s, false); }, Case::CorruptArchive);
    // The failed save must not leave a new key behind, so the combined archive has to be read
    // before anything is written.
    EXPECT_FALSE(defaults().contains(archives.scopedKey(u"account-1"_s)));
    // Removal drops the account's own key before it finds the combined archive unreadable, and keeps the latter.
    expectFailure([&] { archives.remove(u"account-2"_s); }, Case::CorruptArchive);
    EXPECT_FALSE(defaults().contains(archives.scopedKey(u"account-2"_s)));
    EXPECT_EQ(defaults().data(archiveKey), corrupt);
    // With account-2's key removed, only the unreadable combined archive is left, and it still
    // counts as an archive.
    EXPECT_TRUE(archives.hasAnyArchive());
}

TEST_F(AccountScopedStore, replaceAllMakesExactlyTheGivenArchives)
{
    QuorvaneAccountScopedStore archives = store();
    // Both layouts are filled so that the replacement has to clear the combined key as well as
    // account-2's own key. The new identifier is trimmed like any other.
    storeCombinedArchive({{u"account-1"_s, "{}"}});
    archives.save(Archive {u"gone"_s, 1}, u"account-2"_s, false);
    archives.replaceAll({{u" account-3 "_s, R"({"name":"three","count":3})"}});
    EXPECT_FALSE(defaults().contains(archiveKey));
    EXPECT_EQ(archives.archives(), (QMap<QString, QByteArray> {{u"account-3"_s, R"({"name":"three","count":3})"}}));

    // An empty map is valid input and clears the store.
    archives.replaceAll({});
    EXPECT_FALSE(archives.hasAnyArchive());
}

TEST_F(AccountScopedStore, foreignKeysAndValuesAreLeftAlone)
{
    QuorvaneAccountScopedStore archives = store();
    const QString prefix = archiveKey + u".account."_s;
    const QString undecodable = prefix + u"%%%"_s;
    const QString blank = prefix + u"ICAg"_s;
    const QString textValue = archives.scopedKey(u"account-4"_s);
    defaults().set(undecodable, DefaultsValue::data("{}"));
    defaults().set(blank, DefaultsValue::data("{}"));
    defaults().set(u"unrelated"_s, DefaultsValue::data("{}"));
    EXPECT_FALSE(archives.hasAnyArchive());

    // The key is the store's own but the value is text, not data. Listing and loading pass over
    // it, yet hasAnyArchive counts it and removeAll deletes it: for those two the key decides, not
    // the value's type.
    defaults().set(textValue, DefaultsValue::string(u"not data"_s));
    EXPECT_TRUE(archives.archives().isEmpty());
    EXPECT_EQ(archives.load<Archive>(u"account-4"_s), std::nullopt);
    EXPECT_TRUE(archives.hasAnyArchive());

    archives.removeAll();
    EXPECT_FALSE(defaults().contains(textValue));
    // Keys that do not read back to an identifier survive even under the store's own prefix.
    for (const QString &key : {undecodable, blank, u"unrelated"_s})
        EXPECT_TRUE(defaults().contains(key)) << key.toStdString();
}

TEST_F(AccountScopedStore, undecodableArchiveReachesTheCaller)
{
    QuorvaneAccountScopedStore archives = store();
    // The count is missing, so decoding the archive fails. The error arrives as DecodingError
    // rather than as the store's own error type.
    defaults().set(archives.scopedKey(u"account-1"_s), DefaultsValue::data(R"({"name":"x"})"));
    EXPECT_THROW(static_cast<void>(archives.load<Archive>(u"account-1"_s)), DecodingError);
}

class AccountDeletionTombstones : public AccountScopedStore {
protected:
    QuorvaneAccountDeletionTombstoneStore tombstones()
    {
        return QuorvaneAccountDeletionTombstoneStore(defaults(), u"mac-focus.data.pending-deletion-hashes.v1"_s);
    }
};

TEST_F(AccountDeletionTombstones, hashesTheTrimmedIdentifier)
{
    EXPECT_EQ(QuorvaneAccountDeletionTombstoneStore::tombstoneHash(u" abc\n"_s),
        u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
    // Unlike the archive store, hashing does not refuse a blank identifier; it yields a hash like
    // any other.
    EXPECT_EQ(QuorvaneAccountDeletionTombstoneStore::tombstoneHash(u" \t "_s),
        u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s);
}

TEST_F(AccountDeletionTombstones, keepsOneSortedEntryPerAccountAndRemovesTheEmptyList)
{
    QuorvaneAccountDeletionTombstoneStore store = tombstones();
    EXPECT_FALSE(store.hasTombstones());
    store.recordDeletion(u"account-b"_s);
    store.recordDeletion(u"account-a"_s);
    // A second recording of account-b, differing only in outer spaces, hashes to the same text and
    // adds no entry.
    store.recordDeletion(u"  account-b "_s);
    QStringList expected {QuorvaneAccountDeletionTombstoneStore::tombstoneHash(u"account-a"_s),
        QuorvaneAccountDeletionTombstoneStore::tombstoneHash(u"account-b"_s)};
    // The list is ordered by hash, not by identifier, so the expected order comes from sorting the
    // hashes.
    expected.sort();
    EXPECT_EQ(defaults().stringArray(store.key()), expected);
    EXPECT_TRUE(store.hasTombstones());

    const QMap<QString, QByteArray> archives {{u"account-a"_s, "a"}, {u"account-c"_s, "c"}};
    // Account-a has a tombstone and is dropped, account-c passes, and account-b's tombstone
    // matches no archive and has no effect.
    EXPECT_EQ(store.removingTombstonedArchives(archives), (QMap<QString, QByteArray> {{u"account-c"_s, "c"}}));

    store.removeTombstone(u"account-a"_s);
    store.removeTombstone(u"account-b"_s);
    // Taking out the last entry deletes the key itself instead of leaving an empty list.
    EXPECT_FALSE(defaults().contains(store.key()));
    EXPECT_FALSE(store.hasTombstones());
    EXPECT_EQ(store.removingTombstonedArchives(archives), archives);
}

TEST_F(AccountDeletionTombstones, aListOfAnotherTypeReadsAsEmpty)
{
    QuorvaneAccountDeletionTombstoneStore store = tombstones();
    defaults().set(store.key(), DefaultsValue::string(u"not a list"_s));
    EXPECT_FALSE(store.hasTombstones());
    // Recording over the unreadable value replaces it with a proper list of one hash.
    store.recordDeletion(u"account-a"_s);
    EXPECT_EQ(defaults().stringArray(store.key())->size(), 1);
    store.removeAll();
    EXPECT_FALSE(defaults().contains(store.key()));
}

} // namespace
} // namespace quorvane::testing
