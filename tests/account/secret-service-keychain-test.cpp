#include "../web-api/web-api-test-support.h"
#include "fake-secret-service.h"
#include "keychain/keychain-error.h"
#include "keychain/secret-service-keychain.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const QString service = u"app.quorvane.macos.account-session"_s;
const QString account = u"default"_s;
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

FakeSecretService::Item writtenItem()
{
    FakeSecretService::Item item = earlierItem();
    item.label = u"Quorvane account session"_s;
    return item;
}

enum class Keyring { Unlocked, Locked, Missing };
enum class Operation { Read, Write, Remove };
enum class Answer { None, Complete, Dismiss, ServiceLeaves };

struct PromptCase {
    const char *name;
    Keyring keyring;
    Operation operation;
    Answer answer;
    QStringList prompts;
    /// The error the operation ends with; none when it succeeds.
    std::optional<KeychainError::Case> failure;
    /// The items the service holds afterwards.
    QList<FakeSecretService::Item> items;
};

class SecretServiceKeychainPrompts : public ::testing::TestWithParam<PromptCase> { };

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
    if (c.keyring == Keyring::Missing)
        fake.removeCollection();
    SecretServiceKeychain keychain(QDBusConnection::sessionBus(), fake.serviceName());

    AwaitedTask<void> operation(start(keychain, c.operation));
    if (c.answer != Answer::None) {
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
        case Answer::None:
            break;
        }
    }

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
