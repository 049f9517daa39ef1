/*
 * Runs the Secret Service keychain against a fake service on the session bus and compares what the
 * service holds, what the user was asked and which bytes crossed the bus. One parameterised suite
 * reads, writes or removes an item while the test plays the user's answer to the prompt; another
 * repeats a write and two reads with encryption accepted and refused. The session cipher is also
 * tested alone, with two instances that agree on a key. The fake is put into its state before the
 * operation starts, and a prompt is answered only once it is open.
 */
#include "../web-api/web-api-test-support.h"
#include "category-log.h"
#include "fake-secret-service.h"
#include "keychain/keychain-error.h"
#include "keychain/secret-service-keychain.h"
#include "keychain/secret-service-session-cipher.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const QString service = u"app.quorvane.macos.account-session"_s;
const QString account = u"default"_s;
// The items hold this in Base64, while a read must give back these plain bytes. The name
// cookieHeader inside it is what the log check searches for.
const QByteArray data = QByteArrayLiteral("{\"cookieHeader\":\"a=b\"}");

/// An item as the app's earlier keyring library wrote it: named by its service, its data in Base64.
FakeSecretService::Item earlierItem()
{
    return {.label = service,
        .attributes = {{u"user"_s, account}, {u"server"_s, service}, {u"type"_s, u"base64"_s},
            {u"xdg:schema"_s, u"org.qt.keychain"_s}},
        .secret = data.toBase64(),
        .contentType = u"text/plain"_s};
}

// Differs from the earlier item in its label alone. Comparing the whole item list with it
// therefore shows that a write found the earlier item by the same attributes and replaced it,
// since a second item would make the list longer.
FakeSecretService::Item writtenItem()
{
    FakeSecretService::Item item = earlierItem();
    item.label = u"Quorvane account session"_s;
    return item;
}

enum class Keyring { Unlocked, Locked, Missing };
enum class Operation { Read, Write, Remove };
// None means that no prompt is expected, so the test does not wait for one. ServiceLeaves takes
// the fake off the bus while its prompt is still open, which must end the operation with an error
// of its own, not with a dismissal.
enum class Answer { None, Complete, Dismiss, ServiceLeaves };

struct PromptCase {
    const char *name;
    Keyring keyring;
    Operation operation;
    Answer answer;
    // The prompts in the order they are shown; an empty list means that the operation must not ask
    // anything.
    QStringList prompts;
    /// The error the operation ends with; none when it succeeds.
    std::optional<KeychainError::Case> failure;
    /// The items the service holds afterwards.
    QList<FakeSecretService::Item> items;
};

class SecretServiceKeychainPrompts : public ::testing::TestWithParam<PromptCase> { };

// The keychain is taken by reference and the coroutine can stay suspended while a prompt is open,
// so the keychain must outlive the task. A failed read throws out of the co_await, which skips the
// comparison of the data and leaves the error to the caller.
QCoro::Task<> start(SecretServiceKeychain &keychain, Operation operation)
{
    switch (operation) {
    case Operation::Read: {
        const std::optional<QByteArray> read = co_await keychain.read(service, account);
        EXPECT_EQ(read, std::optional<QByteArray>(data));
        break;
    }
    case Operation::Write:
        co_await keychain.write(service, account, u"Quorvane account session"_s, data);
        break;
    case Operation::Remove:
        co_await keychain.remove(service, account);
        break;
    }
}

TEST_P(SecretServiceKeychainPrompts, waitsForTheUsersAnswer)
{
    const PromptCase &c = GetParam();
    FakeSecretService fake;
    fake.addItem(earlierItem());
    if (c.keyring == Keyring::Locked)
        fake.lockCollection();
    // The item added above goes with the collection: the case that dismisses the creation prompt
    // expects an empty list afterwards.
    if (c.keyring == Keyring::Missing)
        fake.removeCollection();
    SecretServiceKeychain keychain(QDBusConnection::sessionBus(), fake.serviceName());

    // The task is held, not awaited to its end, so that the test can answer the prompt while the
    // operation is suspended on it.
    AwaitedTask<void> operation(start(keychain, c.operation));
    if (c.answer != Answer::None) {
        // An assertion, because answering a prompt that never opened would make the rest of the
        // test meaningless.
        ASSERT_TRUE(runEventLoopUntil([&] { return fake.isPromptOpen() && !fake.shownPrompts().isEmpty(); }));
        // The service's window stays open as long as the user takes: nothing fails meanwhile.
        EXPECT_FALSE(operation.isDone());
        switch (c.answer) {
        case Answer::Complete:
            fake.completePrompt();
            break;
        case Answer::Dismiss:
            fake.dismissPrompt();
            break;
        case Answer::ServiceLeaves:
            fake.leaveBus();
            break;
        // Not reached, since the enclosing condition excludes it; it is listed so that the switch
        // names each enumerator.
        case Answer::None:
            break;
        }
    }

    // result() rethrows what the operation threw. Returning normally is right only when no failure
    // is expected, and the assertion in the handler guards the dereference of c.failure. An
    // exception of another type passes through and fails the test.
    try {
        operation.result();
        EXPECT_FALSE(c.failure) << "the operation succeeded";
    } catch (const KeychainError &error) {
        ASSERT_TRUE(c.failure) << error.code().toStdString();
        EXPECT_EQ(error.errorCase(), *c.failure) << error.code().toStdString();
    }
    EXPECT_EQ(fake.shownPrompts(), c.prompts);
    EXPECT_EQ(fake.items(), c.items);
}

// A missing keyring leads to a create-collection prompt and a locked one to an unlock prompt. The
// failing cases also state that the items are as they were before the operation. The last argument
// turns the case name into the test's name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SecretServiceKeychainPrompts,
    ::testing::Values(PromptCase {"readsAnEarlierItemWithoutAPrompt", Keyring::Unlocked, Operation::Read, Answer::None,
                          {}, std::nullopt, {earlierItem()}},
        PromptCase {"readsOnceTheKeyringIsUnlocked", Keyring::Locked, Operation::Read, Answer::Complete, {u"unlock"_s},
            std::nullopt, {earlierItem()}},
        PromptCase {"readFailsWhenTheUnlockIsDismissed", Keyring::Locked, Operation::Read, Answer::Dismiss,
            {u"unlock"_s}, KeychainError::Case::PromptDismissed, {earlierItem()}},
        PromptCase {"writeReplacesTheEarlierItemAndNamesItInWords", Keyring::Unlocked, Operation::Write, Answer::None,
            {}, std::nullopt, {writtenItem()}},
        PromptCase {"writeCreatesTheFirstKeyringThroughItsPrompt", Keyring::Missing, Operation::Write, Answer::Complete,
            {u"create-collection"_s}, std::nullopt, {writtenItem()}},
        PromptCase {"writeFailsWhenCreatingTheKeyringIsDismissed", Keyring::Missing, Operation::Write, Answer::Dismiss,
            {u"create-collection"_s}, KeychainError::Case::PromptDismissed, {}},
        PromptCase {"writeFailsWhenTheServiceLeavesDuringItsPrompt", Keyring::Locked, Operation::Write,
            Answer::ServiceLeaves, {u"unlock"_s}, KeychainError::Case::ServiceUnavailable, {earlierItem()}},
        PromptCase {"removeDeletesOnceTheKeyringIsUnlocked", Keyring::Locked, Operation::Remove, Answer::Complete,
            {u"unlock"_s}, std::nullopt, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct SessionCase {
    const char *name;
    bool isEncryptionRefused;
    QString algorithm;
};

class SecretServiceKeychainSessions : public ::testing::TestWithParam<SessionCase> { };

TEST_P(SecretServiceKeychainSessions, secretsRoundTripThroughTheSession)
{
    const SessionCase &c = GetParam();
    FakeSecretService fake;
    if (c.isEncryptionRefused)
        fake.refuseEncryptedSessions();
    SecretServiceKeychain keychain(QDBusConnection::sessionBus(), fake.serviceName());
    // Created before the first operation, because the fallback may be logged as soon as that
    // operation opens its session.
    const testing_support::CategoryLog log("quorvane.keychain");

    awaitTask(keychain.write(service, account, u"Quorvane account session"_s, data));
    EXPECT_EQ(fake.items(), QList<FakeSecretService::Item> {writtenItem()});
    EXPECT_EQ(awaitTask(keychain.read(service, account)), std::optional<QByteArray>(data));
    EXPECT_EQ(awaitTask(keychain.read(service, account)), std::optional<QByteArray>(data));

    // The write and the two reads each open a session of their own, so the expected list holds the
    // algorithm three times.
    EXPECT_EQ(fake.openedSessions(), QStringList(3, c.algorithm));
    // One secret crosses per operation: index 0 is the write, 1 and 2 are the reads. The assertion
    // keeps the later at(2) within range.
    ASSERT_EQ(fake.secretsOnTheBus().size(), 3);
    for (const QByteArray &crossed : fake.secretsOnTheBus()) {
        // Encrypted, each secret crosses under a fresh key and initialisation vector: never its stored bytes.
        EXPECT_EQ(crossed == data.toBase64(), c.isEncryptionRefused);
        // This holds in a plain session too, because the value sent there is the Base64 form and
        // not the data itself.
        EXPECT_FALSE(crossed.contains(data));
    }
    // Both reads fetch the same stored item, so equal bytes would mean that key and initialisation
    // vector had been used again. In plain sessions the two are equal by design, hence the
    // condition.
    if (!c.isEncryptionRefused) {
        EXPECT_NE(fake.secretsOnTheBus().at(1), fake.secretsOnTheBus().at(2));
    }

    // Falling back is said once per keychain, and the line holds no secret.
    const QStringList unencrypted = log.lines(u"keychain_session_unencrypted");
    EXPECT_EQ(unencrypted.size(), c.isEncryptionRefused ? 1 : 0);
    for (const QString &line : unencrypted) {
        EXPECT_FALSE(line.contains(QString::fromLatin1(data.toBase64())));
        EXPECT_FALSE(line.contains(u"cookieHeader"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SecretServiceKeychainSessions,
    ::testing::Values(
        SessionCase {"encryptedWhereTheServiceAgrees", false, QString(SecretServiceSessionCipher::algorithm)},
        SessionCase {"plainWhereTheServiceRefusesEncryption", true, u"plain"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SecretServiceSessionCipher, bothSidesAgreeOnTheKeyAndRejectWhatIsNotTheirs)
{
    SecretServiceSessionCipher client;
    // Hides the service name declared at the top: within this test, service is the cipher at the
    // other end. Each side needs the other's public key before it can encrypt or decrypt.
    SecretServiceSessionCipher service;
    client.agree(service.publicKey());
    service.agree(client.publicKey());
    constexpr struct {
        const char *name;
        int length;
    } lengths[] = {{"empty", 0}, {"one_byte", 1}, {"one_block_less_one", 15}, {"one_block", 16}, {"long", 1000}};
    // The lengths sit around the block size of 16. By the formula below, 0, 1 and 15 bytes give 16
    // bytes of ciphertext, 16 bytes give 32, and 1000 bytes give (62 + 1) * 16 = 1008.
    for (const auto &length : lengths) {
        SCOPED_TRACE(length.name);
        const QByteArray plaintext(length.length, 'x');
        const SecretServiceSessionCipher::Sealed sealed = client.encrypt(plaintext);
        EXPECT_EQ(sealed.iv.size(), 16);
        // PKCS#7 always pads, by a whole block where the text fills its last one.
        EXPECT_EQ(sealed.ciphertext.size(), (length.length / 16 + 1) * 16);
        EXPECT_EQ(service.decrypt(sealed.iv, sealed.ciphertext), plaintext);
    }

    const SecretServiceSessionCipher::Sealed sealed = client.encrypt(data);
    SecretServiceSessionCipher stranger;
    const QByteArray prime
        = QByteArray::fromHex("FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA6"
                              "3B139B22514A08798E3404DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
                              "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7EDEE386BFB5A899FA5AE9F2411"
                              "7C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF");
    // Only the last byte changes, from 0xFF to 0xFE, which lowers the number by one without a
    // borrow.
    QByteArray primeLessOne = prime;
    primeLessOne.back() = char(0xFE);
    const struct {
        const char *name;
        // Wraps decrypt and agree in one signature. The empty array after agree is reached only if
        // the key was accepted, and then the missing exception fails the check. The four peer keys
        // are refused because 0, 1, the prime less one and the prime itself, raised to whatever
        // private exponent modulo the prime, can give only 0, 1 or the prime less one, so the
        // shared value would hardly depend on the private key.
        std::function<QByteArray()> attempt;
    } rejected[] = {
        {"short_iv", [&] { return service.decrypt(sealed.iv.left(15), sealed.ciphertext); }},
        {"partial_block", [&] { return service.decrypt(sealed.iv, sealed.ciphertext.chopped(1)); }},
        {"no_ciphertext", [&] { return service.decrypt(sealed.iv, {}); }},
        {"peer_key_zero",
            [&] {
                stranger.agree(QByteArray(1, '\0'));
                return QByteArray();
            }},
        {"peer_key_one",
            [&] {
                stranger.agree(QByteArray(1, '\1'));
                return QByteArray();
            }},
        {"peer_key_prime_less_one",
            [&] {
                stranger.agree(primeLessOne);
                return QByteArray();
            }},
        {"peer_key_prime",
            [&] {
                stranger.agree(prime);
                return QByteArray();
            }},
    };
    for (const auto &attempt : rejected) {
        SCOPED_TRACE(attempt.name);
        EXPECT_THROW(attempt.attempt(), KeychainError);
    }
}

// The prompt cases compare items and not the keyring that holds them, so the label of a newly
// created keyring is checked here.
TEST(SecretServiceKeychain, theFirstKeyringIsNamedInWords)
{
    FakeSecretService fake;
    fake.removeCollection();
    SecretServiceKeychain keychain(QDBusConnection::sessionBus(), fake.serviceName());
    AwaitedTask<void> operation(start(keychain, Operation::Write));
    ASSERT_TRUE(runEventLoopUntil([&] { return fake.isPromptOpen() && !fake.shownPrompts().isEmpty(); }));
    fake.completePrompt();
    operation.result();
    EXPECT_EQ(fake.collectionLabel(), std::optional<QString>(u"Default keyring"_s));
}

} // namespace
} // namespace quorvane::testing
