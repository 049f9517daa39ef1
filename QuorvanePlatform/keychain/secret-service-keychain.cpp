#include "secret-service-keychain.h"

#include "foundation/logging.h"
#include "keychain-error.h"
#include "keychain-logging.h"
#include "secret-service-prompt.h"
#include "secret-service-session-cipher.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QMap>

#include <qcoro/qcorodbuspendingcall.h>

#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace quorvane::detail {

/// A secret as the service hands it over: `(oayays)`.
struct SecretServiceSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument &operator<<(QDBusArgument &argument, const SecretServiceSecret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SecretServiceSecret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace quorvane::detail

Q_DECLARE_METATYPE(quorvane::detail::SecretServiceSecret)

namespace quorvane {

namespace {

using detail::SecretServiceSecret;
using Attributes = QMap<QString, QString>;

constexpr auto secretServiceName = "org.freedesktop.secrets"_L1;
/// KWallet serves the secret service only while it runs, and the bus starts it under its own name alone.
constexpr auto walletServiceName = "org.kde.kwalletd5"_L1;
constexpr auto servicePath = "/org/freedesktop/secrets"_L1;
constexpr auto serviceInterface = "org.freedesktop.Secret.Service"_L1;
constexpr auto collectionInterface = "org.freedesktop.Secret.Collection"_L1;
constexpr auto itemInterface = "org.freedesktop.Secret.Item"_L1;
constexpr auto sessionInterface = "org.freedesktop.Secret.Session"_L1;
constexpr auto propertiesInterface = "org.freedesktop.DBus.Properties"_L1;
constexpr auto defaultAlias = "default"_L1;
constexpr auto defaultCollectionLabel = "Default keyring"_L1;
constexpr auto noObject = "/"_L1;

// Items keep the attributes and the encoding that the app's earlier keyring library gave them, so that items written
// before are found, read and replaced, and an earlier version still reads what this one writes.
constexpr auto accountAttribute = "user"_L1;
constexpr auto serviceAttribute = "server"_L1;
constexpr auto encodingAttribute = "type"_L1;
constexpr auto base64Encoding = "base64"_L1;
constexpr auto schemaAttribute = "xdg:schema"_L1;
constexpr auto schemaName = "org.qt.keychain"_L1;

/// Any call may wait on the user: besides the prompts of the protocol, some services (KWallet) hold their answer
/// while their own window asks for a wallet's password or walks through creating one. The bus still fails a call at
/// once when the service leaves it.
constexpr int untilAnswered = std::numeric_limits<int>::max();

void registerTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<SecretServiceSecret>();
        qDBusRegisterMetaType<Attributes>();
    });
}

[[nodiscard]] bool isNoObject(const QDBusObjectPath &path)
{
    return path.path().isEmpty() || path.path() == noObject;
}

[[nodiscard]] KeychainError logged(KeychainError error, const char *operation)
{
    logWarning(lcKeychain(), "keychain_operation_failed",
        {{"operation", operation}, {"code", error.code()}, {"status", error.status()}, {"detail", error.detail()}});
    return error;
}

[[nodiscard]] KeychainError busFailure(const QDBusError &error, const char *operation)
{
    KeychainError::Case errorCase = KeychainError::Case::Failed;
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
        errorCase = KeychainError::Case::ServiceUnavailable;
        break;
    case QDBusError::AccessDenied:
        errorCase = KeychainError::Case::AccessDenied;
        break;
    default:
        if (error.name() == "org.freedesktop.Secret.Error.IsLocked"_L1)
            errorCase = KeychainError::Case::AccessDenied;
        else if (error.name() == "org.freedesktop.DBus.Error.NameHasNoOwner"_L1)
            errorCase = KeychainError::Case::ServiceUnavailable;
        break;
    }
    return logged(
        KeychainError(errorCase, static_cast<int>(error.type()), error.name() + u": "_s + error.message()), operation);
}

[[nodiscard]] KeychainError malformedReply(const char *operation)
{
    return logged(KeychainError(KeychainError::Case::Failed, static_cast<int>(QDBusError::InvalidSignature),
                      u"the secret service answered in an unexpected form"_s),
        operation);
}

[[nodiscard]] QDBusObjectPath objectPathArgument(const QDBusMessage &reply, int index, const char *operation)
{
    if (reply.arguments().size() <= index
        || reply.arguments().at(index).metaType() != QMetaType::fromType<QDBusObjectPath>())
        throw malformedReply(operation);
    return reply.arguments().at(index).value<QDBusObjectPath>();
}

[[nodiscard]] QList<QDBusObjectPath> objectPathsArgument(const QVariant &argument, const char *operation)
{
    if (argument.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>())
        return argument.value<QList<QDBusObjectPath>>();
    if (argument.metaType() != QMetaType::fromType<QDBusArgument>()
        || argument.value<QDBusArgument>().currentSignature() != "ao"_L1)
        throw malformedReply(operation);
    return qdbus_cast<QList<QDBusObjectPath>>(argument);
}

[[nodiscard]] QVariant attributesArgument(const Attributes &attributes)
{
    return QVariant::fromValue(attributes);
}

[[nodiscard]] QCoro::Task<bool> hasOwner(QDBusConnection bus, QString name)
{
    const QDBusMessage owner = co_await bus.interface()->asyncCall(u"NameHasOwner"_s, name);
    co_return owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
        && owner.arguments().front().toBool();
}

[[nodiscard]] QCoro::Task<bool> isActivatable(QDBusConnection bus, QString name)
{
    const QDBusMessage names = co_await bus.interface()->asyncCall(u"ListActivatableNames"_s);
    co_return names.type() == QDBusMessage::ReplyMessage && !names.arguments().isEmpty()
        && names.arguments().front().toStringList().contains(name);
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain()
    : SecretServiceKeychain(QDBusConnection::sessionBus(), QString(secretServiceName))
{
    m_isDesktopService = true;
}

SecretServiceKeychain::SecretServiceKeychain(QDBusConnection bus, QString serviceName)
    : m_bus(std::move(bus))
    , m_serviceName(std::move(serviceName))
    , m_isDesktopService(false)
{
    registerTypes();
}

QCoro::Task<std::optional<QByteArray>> SecretServiceKeychain::read(QString service, QString account)
{
    const char *const operation = "read";
    co_await ensureServiceStarted();
    const Items items = co_await searchItems(service, account, operation);
    QDBusObjectPath item;
    if (!items.unlocked.isEmpty()) {
        item = items.unlocked.front();
    } else if (!items.locked.isEmpty()) {
        const QList<QDBusObjectPath> locked {items.locked.front()};
        const QList<QDBusObjectPath> unlocked = co_await unlock(locked, operation);
        item = unlocked.front();
    } else {
        co_return std::nullopt;
    }

    // Argument lists are built before each `co_await`: g++ 12 mishandles a braced list inside one.
    const QVariantList attributesProperty {QString(itemInterface), u"Attributes"_s};
    const QDBusMessage attributesReply
        = co_await call(item.path(), QString(propertiesInterface), u"Get"_s, attributesProperty, operation);
    if (attributesReply.arguments().isEmpty())
        throw malformedReply(operation);
    const QVariant attributesValue = attributesReply.arguments().front().value<QDBusVariant>().variant();
    if (attributesValue.metaType() != QMetaType::fromType<QDBusArgument>()
        || attributesValue.value<QDBusArgument>().currentSignature() != "a{ss}"_L1)
        throw malformedReply(operation);
    const auto attributes = qdbus_cast<Attributes>(attributesValue);

    const Session session = co_await openSession(operation);
    const QVariantList inSession {QVariant::fromValue(session.path)};
    QDBusMessage secretReply;
    try {
        secretReply = co_await call(item.path(), QString(itemInterface), u"GetSecret"_s, inSession, operation);
    } catch (const KeychainError &) {
        closeSession(session);
        throw;
    }
    closeSession(session);
    if (secretReply.arguments().isEmpty()
        || secretReply.arguments().front().metaType() != QMetaType::fromType<QDBusArgument>()
        || secretReply.arguments().front().value<QDBusArgument>().currentSignature() != "(oayays)"_L1)
        throw malformedReply(operation);
    const auto secret = qdbus_cast<SecretServiceSecret>(secretReply.arguments().front());
    QByteArray value = secret.value;
    if (session.cipher) {
        try {
            value = session.cipher->decrypt(secret.parameters, secret.value);
        } catch (const KeychainError &error) {
            throw logged(error, operation);
        }
    }
    if (attributes.value(QString(encodingAttribute)) != base64Encoding)
        co_return value;
    auto decoded = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw logged(
            KeychainError(KeychainError::Case::Failed, 0, u"the stored item is not in its encoding"_s), operation);
    co_return std::move(*decoded);
}

QCoro::Task<> SecretServiceKeychain::write(QString service, QString account, QString label, QByteArray data)
{
    const char *const operation = "write";
    co_await ensureServiceStarted();
    const QDBusObjectPath collection = co_await defaultCollection(operation);
    const QList<QDBusObjectPath> collections {collection};
    co_await unlock(collections, operation);

    QVariantMap properties;
    properties.insert(QString(itemInterface) + u".Label"_s, label);
    properties.insert(QString(itemInterface) + u".Attributes"_s,
        attributesArgument({{QString(accountAttribute), account}, {QString(serviceAttribute), service},
            {QString(encodingAttribute), QString(base64Encoding)}, {QString(schemaAttribute), QString(schemaName)}}));
    const Session session = co_await openSession(operation);
    SecretServiceSecret secret {
        .session = session.path, .parameters = {}, .value = data.toBase64(), .contentType = u"text/plain"_s};
    if (session.cipher) {
        try {
            SecretServiceSessionCipher::Sealed sealed = session.cipher->encrypt(secret.value);
            secret.parameters = std::move(sealed.iv);
            secret.value = std::move(sealed.ciphertext);
        } catch (const KeychainError &error) {
            closeSession(session);
            throw logged(error, operation);
        }
    }
    const QVariantList item {properties, QVariant::fromValue(secret), true};
    QDBusMessage created;
    try {
        created = co_await call(collection.path(), QString(collectionInterface), u"CreateItem"_s, item, operation);
    } catch (const KeychainError &) {
        closeSession(session);
        throw;
    }
    closeSession(session);
    if (!isNoObject(objectPathArgument(created, 0, operation)))
        co_return;
    co_await performPrompt(objectPathArgument(created, 1, operation), operation);
}

QCoro::Task<> SecretServiceKeychain::remove(QString service, QString account)
{
    const char *const operation = "remove";
    co_await ensureServiceStarted();
    Items items = co_await searchItems(service, account, operation);
    if (!items.locked.isEmpty()) {
        const QList<QDBusObjectPath> unlocked = co_await unlock(items.locked, operation);
        items.unlocked.append(unlocked);
    }
    for (const QDBusObjectPath &item : std::as_const(items.unlocked)) {
        const QDBusMessage deleted
            = co_await call(item.path(), QString(itemInterface), u"Delete"_s, QVariantList(), operation);
        const QDBusObjectPath prompt = objectPathArgument(deleted, 0, operation);
        if (!isNoObject(prompt))
            co_await performPrompt(prompt, operation);
    }
}

QCoro::Task<bool> SecretServiceKeychain::isServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        co_return false;
    // Awaited into variables: g++ 12 mishandles a `co_await` inside a condition.
    const bool isRegistered = co_await hasOwner(bus, QString(secretServiceName));
    if (isRegistered)
        co_return true;
    const bool canStart = co_await isActivatable(bus, QString(secretServiceName));
    co_return canStart;
}

QCoro::Task<> SecretServiceKeychain::ensureServiceStarted()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        throw logged(KeychainError(KeychainError::Case::ServiceUnavailable, static_cast<int>(QDBusError::Disconnected),
                         u"no session bus"_s),
            "connect");
    if (!m_isDesktopService)
        co_return;
    const bool isRegistered = co_await hasOwner(m_bus, m_serviceName);
    if (isRegistered)
        co_return;
    const bool canStart = co_await isActivatable(m_bus, m_serviceName);
    if (canStart)
        co_return;
    // A Plasma session may have KWallet installed but not running yet; started, it takes the secret service's name.
    const bool canStartWallet = co_await isActivatable(m_bus, QString(walletServiceName));
    if (!canStartWallet)
        co_return;
    const QDBusMessage started = co_await m_bus.interface()->asyncCall(
        u"StartServiceByName"_s, QString(walletServiceName), static_cast<uint>(0));
    if (started.type() == QDBusMessage::ErrorMessage)
        logWarning(lcKeychain(), "keychain_wallet_start_failed", {{"detail", started.errorName()}});
}

QCoro::Task<QDBusMessage> SecretServiceKeychain::call(
    QString path, QString interface, QString method, QVariantList arguments, const char *operation)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_serviceName, path, interface, method);
    message.setArguments(arguments);
    QDBusMessage reply = co_await m_bus.asyncCall(message, untilAnswered);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw busFailure(QDBusError(reply), operation);
    co_return reply;
}

QCoro::Task<SecretServiceKeychain::Items> SecretServiceKeychain::searchItems(
    QString service, QString account, const char *operation)
{
    const QVariantList attributes {
        attributesArgument({{QString(accountAttribute), account}, {QString(serviceAttribute), service}})};
    const QDBusMessage reply
        = co_await call(QString(servicePath), QString(serviceInterface), u"SearchItems"_s, attributes, operation);
    if (reply.arguments().size() < 2)
        throw malformedReply(operation);
    co_return Items {.unlocked = objectPathsArgument(reply.arguments().at(0), operation),
        .locked = objectPathsArgument(reply.arguments().at(1), operation)};
}

QCoro::Task<QList<QDBusObjectPath>> SecretServiceKeychain::unlock(QList<QDBusObjectPath> objects, const char *operation)
{
    const QVariantList inObjects {QVariant::fromValue(objects)};
    const QDBusMessage reply
        = co_await call(QString(servicePath), QString(serviceInterface), u"Unlock"_s, inObjects, operation);
    if (reply.arguments().size() < 2)
        throw malformedReply(operation);
    QList<QDBusObjectPath> unlocked = objectPathsArgument(reply.arguments().at(0), operation);
    const QDBusObjectPath prompt = objectPathArgument(reply, 1, operation);
    if (!isNoObject(prompt)) {
        const QDBusVariant answer = co_await performPrompt(prompt, operation);
        unlocked = objectPathsArgument(answer.variant(), operation);
    }
    for (const QDBusObjectPath &object : std::as_const(objects)) {
        if (!unlocked.contains(object))
            throw logged(KeychainError(KeychainError::Case::AccessDenied, static_cast<int>(QDBusError::AccessDenied),
                             u"the keyring stayed locked"_s),
                operation);
    }
    co_return unlocked;
}

QCoro::Task<QDBusObjectPath> SecretServiceKeychain::defaultCollection(const char *operation)
{
    const QVariantList inAlias {QString(defaultAlias)};
    const QDBusMessage alias
        = co_await call(QString(servicePath), QString(serviceInterface), u"ReadAlias"_s, inAlias, operation);
    const QDBusObjectPath found = objectPathArgument(alias, 0, operation);
    if (!isNoObject(found))
        co_return found;
    // A desktop without any keyring yet: the service asks the user to create one (KWallet walks through its wizard).
    QVariantMap properties;
    properties.insert(QString(collectionInterface) + u".Label"_s, QString(defaultCollectionLabel));
    const QVariantList collection {properties, QString(defaultAlias)};
    const QDBusMessage created
        = co_await call(QString(servicePath), QString(serviceInterface), u"CreateCollection"_s, collection, operation);
    const QDBusObjectPath made = objectPathArgument(created, 0, operation);
    if (!isNoObject(made))
        co_return made;
    const QDBusVariant answer = co_await performPrompt(objectPathArgument(created, 1, operation), operation);
    if (answer.variant().metaType() != QMetaType::fromType<QDBusObjectPath>()
        || isNoObject(answer.variant().value<QDBusObjectPath>()))
        throw malformedReply(operation);
    co_return answer.variant().value<QDBusObjectPath>();
}

QCoro::Task<SecretServiceKeychain::Session> SecretServiceKeychain::openSession(const char *operation)
{
    auto cipher = std::make_shared<SecretServiceSessionCipher>();
    const QVariantList encrypted {
        QString(SecretServiceSessionCipher::algorithm), QVariant::fromValue(QDBusVariant(cipher->publicKey()))};
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_serviceName, QString(servicePath), QString(serviceInterface), u"OpenSession"_s);
    message.setArguments(encrypted);
    const QDBusMessage reply = co_await m_bus.asyncCall(message, untilAnswered);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        const QDBusObjectPath path = objectPathArgument(reply, 1, operation);
        const QVariant output = reply.arguments().front().value<QDBusVariant>().variant();
        if (output.metaType() != QMetaType::fromType<QByteArray>()) {
            closeSession(Session {.path = path, .cipher = {}});
            throw malformedReply(operation);
        }
        try {
            cipher->agree(output.toByteArray());
        } catch (const KeychainError &error) {
            closeSession(Session {.path = path, .cipher = {}});
            throw logged(error, operation);
        }
        co_return Session {.path = path, .cipher = std::move(cipher)};
    }
    if (reply.errorName() != "org.freedesktop.DBus.Error.NotSupported"_L1)
        throw busFailure(QDBusError(reply), operation);

    // A service without encrypted sessions still gets the secret, across the user's own session bus only.
    if (!std::exchange(m_hasLoggedPlainSession, true))
        logWarning(lcKeychain(), "keychain_session_unencrypted",
            {{"operation", operation}, {"algorithm", QString(SecretServiceSessionCipher::algorithm)}});
    const QVariantList plain {u"plain"_s, QVariant::fromValue(QDBusVariant(QString()))};
    const QDBusMessage plainReply
        = co_await call(QString(servicePath), QString(serviceInterface), u"OpenSession"_s, plain, operation);
    co_return Session {.path = objectPathArgument(plainReply, 1, operation), .cipher = {}};
}

void SecretServiceKeychain::closeSession(const Session &session)
{
    m_bus.send(
        QDBusMessage::createMethodCall(m_serviceName, session.path.path(), QString(sessionInterface), u"Close"_s));
}

QCoro::Task<QDBusVariant> SecretServiceKeychain::performPrompt(QDBusObjectPath prompt, const char *operation)
{
    // The owner's unique name, so that only this service's answer counts and its leaving the bus ends the wait.
    const QDBusMessage owner = co_await m_bus.interface()->asyncCall(u"GetNameOwner"_s, m_serviceName);
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty())
        throw busFailure(QDBusError(owner), operation);
    SecretServicePrompt window(owner.arguments().front().toString(), prompt, m_bus);
    logInfo(lcKeychain(), "keychain_prompt_shown", {{"operation", operation}});
    const SecretServicePrompt::Answer answer = co_await window.perform(untilAnswered);
    switch (answer.outcome) {
    case SecretServicePrompt::Outcome::Completed:
        logInfo(lcKeychain(), "keychain_prompt_completed", {{"operation", operation}});
        co_return answer.result;
    case SecretServicePrompt::Outcome::Dismissed:
        throw logged(
            KeychainError(KeychainError::Case::PromptDismissed, 0, u"the user dismissed the prompt"_s), operation);
    case SecretServicePrompt::Outcome::ServiceGone:
        throw logged(KeychainError(KeychainError::Case::ServiceUnavailable, static_cast<int>(QDBusError::Disconnected),
                         u"the service left while its prompt was open"_s),
            operation);
    case SecretServicePrompt::Outcome::Failed:
        throw busFailure(answer.error, operation);
    }
    throw malformedReply(operation);
}

} // namespace quorvane
