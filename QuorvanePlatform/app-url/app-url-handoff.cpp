#include "app-url-handoff.h"

#include "app-url-logging.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <coroutine>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// A message is a 32-bit big-endian length and that many bytes of UTF-8; an empty message ends the batch. The
// receiver answers the whole batch with one byte: acknowledged, or refused.
constexpr char acknowledgement = '\x06';
constexpr char refusal = '\x15';
constexpr auto socketFileName = "quorvane-app-url"_L1;
constexpr int listenBacklog = 64;
constexpr int acceptsPerTurn = 16;

QByteArray frame(const QByteArray &payload)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(payload.size()), bytes.data());
    return bytes + payload;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// The user the process at the other end of a connected local socket runs as; none when the system cannot tell.
std::optional<uid_t> peerUserID(int descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool isSameUser(int descriptor)
{
    const std::optional<uid_t> peer = peerUserID(descriptor);
    return peer && *peer == ::geteuid();
}

std::optional<sockaddr_un> socketAddress(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return address;
}

/// Whether an instance accepts connections on the socket file at `address`. A socket that is full up still
/// belongs to a live instance.
bool isAnswering(const sockaddr_un &address)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const int connected = ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const int error = errno;
    ::close(probe);
    return connected == 0 || error == EAGAIN || error == EINPROGRESS;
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

/// One accepted connection: its descriptor, what it sent so far and its deadline.
struct AppUrlHandoff::Connection {
    int descriptor = -1;
    std::unique_ptr<QSocketNotifier> readable;
    QByteArray buffer;
    QStringList urls;
    QString activationToken;
    ScheduledCall deadline;
};

QString AppUrlHandoff::defaultServerName()
{
    // Without XDG_RUNTIME_DIR, Qt's answer is a folder named after the user in the shared temporary directory, which
    // any other user can make first and so keep the app from starting. A folder inside the user's own cache folder
    // is one that nobody else can make or open.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || QDir::isRelativePath(cache))
            throw AppUrlHandoffError(AppUrlHandoffError::Case::NoPrivateDirectory, u"no cache directory"_s);
        const QString directory = cache + u"/quorvane/runtime"_s;
        QDir().mkpath(cache + u"/quorvane"_s);
        // Made private from the start; a folder of this user's found there is made private too. One of another user
        // stays as it is and is refused below.
        if (::mkdir(QFile::encodeName(directory).constData(), S_IRWXU) != 0 && errno == EEXIST) {
            struct stat status { };
            if (::lstat(QFile::encodeName(directory).constData(), &status) == 0 && S_ISDIR(status.st_mode)
                && status.st_uid == ::geteuid())
                ::chmod(QFile::encodeName(directory).constData(), S_IRWXU);
        }
        checkPrivateDirectory(directory);
        return QDir(directory).filePath(socketFileName);
    }
    // Qt answers XDG_RUNTIME_DIR when it is the user's own and private, else nothing; a relative name would land in
    // the shared temporary directory.
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    checkPrivateDirectory(directory);
    return QDir(directory).filePath(socketFileName);
}

void AppUrlHandoff::checkPrivateDirectory(const QString &directory)
{
    using Case = AppUrlHandoffError::Case;
    if (directory.isEmpty() || QDir::isRelativePath(directory))
        throw AppUrlHandoffError(Case::NoPrivateDirectory, u"no runtime directory"_s);
    struct stat status { };
    if (::lstat(QFile::encodeName(directory).constData(), &status) != 0)
        throw AppUrlHandoffError(Case::NoPrivateDirectory, directory + u": "_s + systemError(errno));
    if (!S_ISDIR(status.st_mode))
        throw AppUrlHandoffError(Case::NoPrivateDirectory, directory + u": not a directory"_s);
    if (status.st_uid != ::geteuid())
        throw AppUrlHandoffError(
            Case::NoPrivateDirectory, directory + u": owned by user %1"_s.arg(static_cast<qulonglong>(status.st_uid)));
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw AppUrlHandoffError(Case::NoPrivateDirectory,
            directory + u": mode %1"_s.arg(static_cast<uint>(status.st_mode & 07777), 4, 8, QChar(u'0')));
}

AppUrlHandoff::AppUrlHandoff(QString serverName, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
    , m_scheduler(scheduler)
{
}

AppUrlHandoff::~AppUrlHandoff()
{
    for (Connection &connection : m_connections)
        ::close(connection.descriptor);
    m_acceptable.reset();
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    // Only the file this object bound: a later instance may have replaced it after a crash of ours.
    struct stat status { };
    const QByteArray path = QFile::encodeName(m_serverName);
    if (m_socketFile && ::lstat(path.constData(), &status) == 0
        && std::pair(status.st_dev, status.st_ino) == *m_socketFile)
        ::unlink(path.constData());
}

void AppUrlHandoff::listen()
{
    using Case = AppUrlHandoffError::Case;
    assertMainThread();
    if (isListening())
        return;
    checkPrivateDirectory(QFileInfo(m_serverName).absolutePath());
    const std::optional<sockaddr_un> address = socketAddress(m_serverName);
    if (!address)
        throw AppUrlHandoffError(Case::SocketFailed, m_serverName + u": path too long"_s);
    const auto *socketAddress = reinterpret_cast<const sockaddr *>(&*address);

    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        throw AppUrlHandoffError(Case::SocketFailed, systemError(errno));
    const auto failWith = [descriptor](Case errorCase, QString detail) {
        ::close(descriptor);
        throw AppUrlHandoffError(errorCase, std::move(detail));
    };
    if (::bind(descriptor, socketAddress, sizeof *address) != 0) {
        if (errno != EADDRINUSE)
            failWith(Case::SocketFailed, systemError(errno));
        // A file is in the way. It goes only when nobody answers on it: one left by an instance that is gone.
        if (isAnswering(*address))
            failWith(Case::InstanceRunning, m_serverName);
        logInfo(lcAppUrl(), "app_url_socket_replaced");
        ::unlink(address->sun_path);
        if (::bind(descriptor, socketAddress, sizeof *address) != 0)
            failWith(errno == EADDRINUSE ? Case::InstanceRunning : Case::SocketFailed, systemError(errno));
    }
    // The directory already keeps everyone else out; the file's own mode says the same.
    ::chmod(address->sun_path, S_IRUSR | S_IWUSR);
    struct stat status { };
    if (::lstat(address->sun_path, &status) == 0)
        m_socketFile = std::pair(status.st_dev, status.st_ino);
    if (::listen(descriptor, listenBacklog) != 0)
        failWith(Case::SocketFailed, systemError(errno));

    m_descriptor = descriptor;
    m_acceptable = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(m_acceptable.get(), &QSocketNotifier::activated, this, &AppUrlHandoff::acceptConnections);
    logInfo(lcAppUrl(), "app_url_listening");
}

void AppUrlHandoff::acceptConnections()
{
    for (int accepted = 0; accepted < acceptsPerTurn; ++accepted) {
        const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            // Out of descriptors: the connection open longest makes room for the newcomer. Every failure only
            // pauses accepting; the socket goes on listening.
            if ((error == EMFILE || error == ENFILE) && !m_connections.empty()) {
                logWarning(lcAppUrl(), "app_url_connection_dropped", {{"reason", "no_descriptors"}});
                close(m_connections.front());
                continue;
            }
            pauseAccepting("app_url_accept_failed", error);
            return;
        }
        if (m_isAcceptPaused) {
            m_isAcceptPaused = false;
            logInfo(lcAppUrl(), "app_url_accepting_again");
        }
        if (const std::optional<uid_t> peer = peerUserID(descriptor); !peer || *peer != ::geteuid()) {
            logWarning(lcAppUrl(), "app_url_peer_refused", {{"uid", peer ? QString::number(*peer) : u"unknown"_s}});
            ::close(descriptor);
            continue;
        }
        if (static_cast<int>(m_connections.size()) >= maximumOpenConnections) {
            logWarning(lcAppUrl(), "app_url_connection_dropped", {{"reason", "too_many"}});
            close(m_connections.front());
        }
        Connection &connection = m_connections.emplace_back();
        connection.descriptor = descriptor;
        connection.readable = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        Connection *added = &connection;
        connect(connection.readable.get(), &QSocketNotifier::activated, this, [this, added] { readFrom(*added); });
        connection.deadline = m_scheduler.runAfter(connectionDeadline, [this, added] {
            logWarning(lcAppUrl(), "app_url_connection_dropped", {{"reason", "deadline"}});
            close(*added);
        });
        // A launch sends its whole batch as soon as it is connected: taking it now keeps it from being the one
        // dropped to make room while idle peers crowd in.
        QPointer self {this};
        readFrom(*added);
        if (!self)
            return;
    }
}

void AppUrlHandoff::pauseAccepting(const char *reason, int error)
{
    // The notifier would fire at once again for the connection still waiting; rest a moment instead of spinning.
    if (!m_isAcceptPaused)
        logWarning(lcAppUrl(), reason, {{"error", systemError(error)}});
    m_isAcceptPaused = true;
    m_acceptable->setEnabled(false);
    m_acceptRetry = m_scheduler.runAfter(acceptRetryDelay, [this] {
        if (m_acceptable)
            m_acceptable->setEnabled(true);
    });
}

void AppUrlHandoff::readFrom(Connection &connection)
{
    char chunk[16 * 1024];
    const ssize_t received = ::recv(connection.descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (received <= 0) {
        // The other launch hung up before its batch was whole; nothing of it is taken.
        close(connection);
        return;
    }
    connection.buffer.append(chunk, received);

    const auto refuse = [this, &connection](const char *reason) {
        logWarning(lcAppUrl(), "app_url_batch_refused", {{"reason", reason}});
        ::send(connection.descriptor, &refusal, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        close(connection);
    };
    qsizetype offset = 0;
    while (connection.buffer.size() - offset >= 4) {
        const quint32 length = qFromBigEndian<quint32>(connection.buffer.constData() + offset);
        if (length > maximumURLBytes)
            return refuse("url_too_long");
        if (length > 0 && connection.urls.size() >= maximumURLsPerBatch)
            return refuse("too_many_urls");
        if (connection.buffer.size() - offset < 4 + static_cast<qsizetype>(length))
            break;
        const QByteArray payload = connection.buffer.sliced(offset + 4, length);
        offset += 4 + length;
        if (length > 0) {
            const QString url = QString::fromUtf8(payload);
            if (url.toUtf8() != payload)
                return refuse("not_utf8");
            if (payload.startsWith(activationTokenPrefix)) {
                connection.activationToken = url.sliced(qsizetype(sizeof activationTokenPrefix) - 1);
                continue;
            }
            connection.urls.append(url);
            continue;
        }
        // The batch is whole. It is confirmed only once every URL was handed on and what it stores is on disk:
        // the other launch exits as soon as it reads the confirmation, and a crash of this instance in between
        // must leave it reporting that the batch was not taken.
        const QStringList urls = std::exchange(connection.urls, {});
        const QString activationToken = std::exchange(connection.activationToken, {});
        // The handlers run with the connection closed to everything but the answer: no later byte of this peer
        // is read, and no deadline or newcomer can drop it meanwhile.
        const int descriptor = detach(connection);
        logInfo(lcAppUrl(), "app_url_batch_received",
            {{"count", urls.size()}, {"activation_token", !activationToken.isEmpty()}});
        QPointer self {this};
        Q_EMIT activationTokenReceived(activationToken);
        const bool isTaken = self && deliver(urls);
        ::send(descriptor, isTaken ? &acknowledgement : &refusal, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        ::close(descriptor);
        return;
    }
    connection.buffer.remove(0, offset);
}

bool AppUrlHandoff::deliver(const QStringList &urls)
{
    if (urls.isEmpty()) {
        logInfo(lcAppUrl(), "app_reopen_received");
        Q_EMIT reopenRequested();
        return true;
    }
    QPointer self {this};
    m_isBatchRefused = false;
    for (const QString &url : urls) {
        Q_EMIT urlReceived(url);
        // Gone with this object: the batch was not seen through, so the other launch must not hear it was.
        if (!self)
            return false;
        if (m_isBatchRefused) {
            logWarning(lcAppUrl(), "app_url_batch_refused", {{"reason", "not_taken"}});
            return false;
        }
    }
    return true;
}

void AppUrlHandoff::refuseCurrentBatch()
{
    m_isBatchRefused = true;
}

void AppUrlHandoff::close(Connection &connection)
{
    if (const int descriptor = detach(connection); descriptor >= 0)
        ::close(descriptor);
}

int AppUrlHandoff::detach(Connection &connection)
{
    const auto position = find(connection);
    if (position == m_connections.end())
        return -1;
    // Deleted on a later turn: this may run inside the notifier's own signal.
    position->readable->setEnabled(false);
    position->readable.release()->deleteLater();
    const int descriptor = position->descriptor;
    m_connections.erase(position);
    return descriptor;
}

std::list<AppUrlHandoff::Connection>::iterator AppUrlHandoff::find(const Connection &connection)
{
    for (auto position = m_connections.begin(); position != m_connections.end(); ++position) {
        if (&*position == &connection)
            return position;
    }
    return m_connections.end();
}

QCoro::Task<AppUrlHandoff::Delivery> AppUrlHandoff::forward(
    QString serverName, QStringList urls, CancellationToken token)
{
    co_return co_await forward(std::move(serverName), std::move(urls), QString(), std::move(token));
}

QCoro::Task<AppUrlHandoff::Delivery> AppUrlHandoff::forward(
    QString serverName, QStringList urls, QString activationToken, CancellationToken token)
{
    using Case = AppUrlHandoffError::Case;
    token.throwIfCancelled();
    checkPrivateDirectory(QFileInfo(serverName).absolutePath());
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
    if (socket.state() != QLocalSocket::ConnectedState) {
        token.throwIfCancelled();
        switch (socket.error()) {
        case QLocalSocket::ServerNotFoundError:
        case QLocalSocket::ConnectionRefusedError:
            co_return Delivery::NobodyListening;
        default:
            throw AppUrlHandoffError(Case::SocketFailed, socket.errorString());
        }
    }
    if (!isSameUser(static_cast<int>(socket.socketDescriptor()))) {
        const std::optional<uid_t> peer = peerUserID(static_cast<int>(socket.socketDescriptor()));
        socket.abort();
        throw AppUrlHandoffError(Case::ForeignPeer, u"user %1"_s.arg(peer ? QString::number(*peer) : u"unknown"_s));
    }

    QByteArray batch;
    if (!activationToken.isEmpty())
        batch += frame(QByteArray(activationTokenPrefix) + activationToken.toUtf8());
    for (const QString &url : std::as_const(urls))
        batch += frame(url.toUtf8());
    batch += frame({});
    socket.write(batch);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState) {
        co_await SocketEvent(socket);
        token.throwIfCancelled();
    }
    const QByteArray answer = socket.read(1);
    socket.disconnectFromServer();
    if (answer != QByteArray(1, acknowledgement))
        throw AppUrlHandoffError(Case::Refused, answer.isEmpty() ? u"closed without an answer"_s : QString());
    co_return Delivery::HandedOver;
}

} // namespace quorvane
