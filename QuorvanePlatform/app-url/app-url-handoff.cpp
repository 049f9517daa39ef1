#include "app-url-handoff.h"

#include "app-url-logging.h"
#include "foundation/logging.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <coroutine>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// A message is a 32-bit big-endian length and that many bytes of UTF-8; an empty message ends the batch, and the
// receiver answers it with one acknowledgement byte.
constexpr char acknowledgement = '\x06';
constexpr quint32 maximumURLLength = 64 * 1024;
constexpr int maximumURLsPerConnection = 32;
constexpr char pendingURLsProperty[] = "quorvaneAppUrlCount";

QByteArray frame(const QByteArray &payload)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(payload.size()), bytes.data());
    return bytes + payload;
}

/// Resumes on a later turn once the socket has news: data to read, or a change of state (connected, failed,
/// closed or aborted).
class SocketEvent {
public:
    explicit SocketEvent(QLocalSocket &socket)
        : m_socket(socket)
    {
    }

    [[nodiscard]] bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        // Both signals may be queued before the first is delivered; only the first resumes.
        const auto hasFired = std::make_shared<bool>(false);
        const auto resume = [hasFired, handle] {
            if (std::exchange(*hasFired, true))
                return;
            handle.resume();
        };
        m_readyRead = QObject::connect(&m_socket, &QLocalSocket::readyRead, &m_socket, resume, Qt::QueuedConnection);
        m_stateChanged
            = QObject::connect(&m_socket, &QLocalSocket::stateChanged, &m_socket, resume, Qt::QueuedConnection);
    }

    void await_resume()
    {
        QObject::disconnect(m_readyRead);
        QObject::disconnect(m_stateChanged);
    }

private:
    QLocalSocket &m_socket;
    QMetaObject::Connection m_readyRead;
    QMetaObject::Connection m_stateChanged;
};

} // namespace

QString AppUrlHandoff::defaultServerName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(u"quorvane-app-url"_s);
}

AppUrlHandoff::AppUrlHandoff(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

AppUrlHandoff::~AppUrlHandoff() = default;

bool AppUrlHandoff::isListening() const
{
    return m_server && m_server->isListening();
}

bool AppUrlHandoff::listen()
{
    if (isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Any process of another user could otherwise feed the app sign-in callbacks and other app URLs.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &AppUrlHandoff::acceptConnections);
    }
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        logWarning(lcAppUrl(), "app_url_listen_failed", {{"reason", m_server->errorString()}});
        return false;
    }
    logInfo(lcAppUrl(), "app_url_listening");
    return true;
}

void AppUrlHandoff::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
        readFrames(socket);
    }
}

void AppUrlHandoff::readFrames(QLocalSocket *socket)
{
    const QPointer<QLocalSocket> guard(socket);
    while (guard && socket->bytesAvailable() >= 4) {
        QByteArray header = socket->peek(4);
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const int received = socket->property(pendingURLsProperty).toInt();
        if (length > maximumURLLength || received >= maximumURLsPerConnection) {
            logWarning(lcAppUrl(), "app_url_message_refused", {{"length", static_cast<qint64>(length)}});
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < 4 + static_cast<qint64>(length))
            return;
        socket->skip(4);
        const QByteArray payload = socket->read(length);
        if (length == 0) {
            socket->write(QByteArray(1, acknowledgement));
            socket->flush();
            if (received == 0) {
                logInfo(lcAppUrl(), "app_reopen_received");
                Q_EMIT reopenRequested();
            }
            continue;
        }
        socket->setProperty(pendingURLsProperty, received + 1);
        QString url = QString::fromUtf8(payload);
        if (url.toUtf8() != payload) {
            logWarning(lcAppUrl(), "app_url_message_refused", {{"reason", "not UTF-8"}});
            socket->abort();
            return;
        }
        logInfo(lcAppUrl(), "app_url_received");
        Q_EMIT urlReceived(url);
    }
}

QCoro::Task<bool> AppUrlHandoff::forward(QString serverName, QStringList urls, CancellationToken token)
{
    token.throwIfCancelled();
    QLocalSocket socket;
    const auto abortOnCancel = token.onCancel([target = QPointer<QLocalSocket>(&socket)] {
        // Aborting wakes the waits below; doing it on a later turn keeps that out of whoever cancelled.
        if (target)
            QMetaObject::invokeMethod(target, &QLocalSocket::abort, Qt::QueuedConnection);
    });
    socket.connectToServer(serverName);
    while (socket.state() == QLocalSocket::ConnectingState) {
        co_await SocketEvent(socket);
        token.throwIfCancelled();
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        co_return false;

    QByteArray batch;
    for (const QString &url : std::as_const(urls))
        batch += frame(url.toUtf8());
    batch += frame({});
    socket.write(batch);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState) {
        co_await SocketEvent(socket);
        token.throwIfCancelled();
    }
    const bool isConfirmed = socket.read(1) == QByteArray(1, acknowledgement);
    socket.disconnectFromServer();
    co_return isConfirmed;
}

} // namespace quorvane
