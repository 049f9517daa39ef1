#include "secret-service-keychain.h"

#include "foundation/delete-later.h"
#include "foundation/logging.h"
#include "keychain-error.h"
#include "keychain-logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr auto secretServiceName = "org.freedesktop.secrets"_L1;

template <class Job> using OwnedJob = std::unique_ptr<Job, DeleteLater>;

template <class Job> OwnedJob<Job> makeJob(const QString &service, const QString &account)
{
    OwnedJob<Job> job(new Job(service));
    job->setAutoDelete(false);
    // The plain-file fallback would keep the session cookie readable on disk when no keyring answers.
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

/// Starts the job on a later turn, after the wait for its `finished` signal is in place, so that a job finishing
/// at once is never missed.
QCoro::Task<> runJob(QKeychain::Job *job)
{
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
}

QCoro::Task<KeychainError> failure(QKeychain::Error status, QString detail, const char *operation)
{
    KeychainError::Case errorCase = KeychainError::Case::Failed;
    switch (status) {
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        errorCase = KeychainError::Case::AccessDenied;
        break;
    case QKeychain::NoBackendAvailable:
        errorCase = KeychainError::Case::ServiceUnavailable;
        break;
    default:
        errorCase = KeychainError::Case::Failed;
        break;
    }
    if (errorCase == KeychainError::Case::Failed) {
        // The keyring libraries report a missing service as a generic error; ask the bus which it was. The answer
        // is awaited into a variable: g++ 12 mishandles a `co_await` inside a condition.
        const bool isAvailable = co_await SecretServiceKeychain::isServiceAvailable();
        if (!isAvailable)
            errorCase = KeychainError::Case::ServiceUnavailable;
    }
    KeychainError error(errorCase, static_cast<int>(status), std::move(detail));
    logWarning(lcKeychain(), "keychain_operation_failed",
        {{"operation", operation}, {"code", error.code()}, {"status", error.status()}, {"detail", error.detail()}});
    co_return error;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> SecretServiceKeychain::read(QString service, QString account)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(service, account);
    co_await runJob(job.get());
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->binaryData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        break;
    }
    // The error is awaited into a variable first: g++ 12 mishandles a `co_await` inside a throw expression.
    const KeychainError error = co_await failure(job->error(), job->errorString(), "read");
    throw error;
}

QCoro::Task<> SecretServiceKeychain::write(QString service, QString account, QByteArray data)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(service, account);
    job->setBinaryData(data);
    co_await runJob(job.get());
    if (job->error() == QKeychain::NoError)
        co_return;
    const KeychainError error = co_await failure(job->error(), job->errorString(), "write");
    throw error;
}

QCoro::Task<> SecretServiceKeychain::remove(QString service, QString account)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(service, account);
    co_await runJob(job.get());
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return;
    const KeychainError error = co_await failure(job->error(), job->errorString(), "remove");
    throw error;
}

QCoro::Task<bool> SecretServiceKeychain::isServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        co_return false;
    const QDBusPendingCall registered = bus.interface()->asyncCall(u"NameHasOwner"_s, QString(secretServiceName));
    const QDBusMessage owner = co_await registered;
    if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
        && owner.arguments().front().toBool())
        co_return true;
    const QDBusPendingCall activatable = bus.interface()->asyncCall(u"ListActivatableNames"_s);
    const QDBusMessage names = co_await activatable;
    co_return names.type() == QDBusMessage::ReplyMessage && !names.arguments().isEmpty()
        && names.arguments().front().toStringList().contains(QString(secretServiceName));
}

} // namespace quorvane
