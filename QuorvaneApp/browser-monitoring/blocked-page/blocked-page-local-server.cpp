#include "blocked-page-local-server.h"

#include "browser-monitoring/blocked-page/blocked-page-connection.h"
#include "browser-monitoring/browser-monitoring-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "loopback/loopback-peer-shedding.h"
#include "loopback/loopback-port-owner.h"

#include <QHostAddress>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr auto portOverrideVariable = "QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_L1;
constexpr int listenBacklog = 128;
/// Newcomers taken per turn of the event loop, so that a flood of them cannot hold the loop.
constexpr int acceptsPerTurn = 64;

/// A decimal number from 0 to 65535 with an optional leading "+"; none for anything else.
std::optional<quint16> parsePortOverride(QStringView text)
{
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        port = port * 10 + (character.unicode() - u'0');
    }
    if (port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

BlockedPageLocalServer::BlockedPageLocalServer(int environmentIndex, const QProcessEnvironment &environment,
    Scheduler &scheduler, AllowedOrigin allowedOrigin, QObject *parent)
    : QObject(parent)
    , m_configuredPort(resolvedPort(environmentIndex, environment))
    , m_scheduler(scheduler)
    , m_allowedOrigin(std::move(allowedOrigin))
{
}

BlockedPageLocalServer::~BlockedPageLocalServer()
{
    // The notifier goes before the socket it watches.
    delete m_acceptable;
}

quint16 BlockedPageLocalServer::resolvedPort(int environmentIndex, const QProcessEnvironment &environment)
{
    const quint16 defaultPort = basePort + static_cast<quint16>(std::clamp(environmentIndex, 0, 2));
    if (!environment.contains(portOverrideVariable))
        return defaultPort;
    const QString text = environment.value(portOverrideVariable);
    if (const auto port = parsePortOverride(text))
        return *port;
    logWarning(
        lcBrowserMonitoring(), "blocked_page_port_override_ignored", {{"value", text.left(16)}, {"port", defaultPort}});
    return defaultPort;
}

quint16 BlockedPageLocalServer::port() const
{
    if (isListening())
        return m_listener->serverPort();
    return m_configuredPort;
}

bool BlockedPageLocalServer::isListening() const
{
    return m_listener && m_listener->isListening();
}

const std::optional<BlockedPageLocalServerError> &BlockedPageLocalServer::startupError() const
{
    return m_startupError;
}

void BlockedPageLocalServer::setActionHandler(BlockedPageActionHandler handler)
{
    assertMainThread();
    m_actionHandler = std::move(handler);
}

bool BlockedPageLocalServer::ensureListening()
{
    assertMainThread();
    if (isListening())
        return true;
    delete m_acceptable;
    m_acceptable = nullptr;
    delete m_listener;
    m_listener = new QTcpServer(this);
    // Room for every tab of a busy browser connecting at once: a connection the kernel's queue turns away is only
    // tried again a second later.
    m_listener->setListenBacklogSize(listenBacklog);
    if (!m_listener->listen(QHostAddress::LocalHost, m_configuredPort)) {
        const QString reason = m_listener->errorString();
        delete m_listener;
        m_listener = nullptr;
        logWarning(
            lcBrowserMonitoring(), "blocked_page_listen_failed", {{"port", m_configuredPort}, {"reason", reason}});
        setStartupError(
            BlockedPageLocalServerError(BlockedPageLocalServerError::Case::ListenFailed, m_configuredPort, reason));
        return false;
    }
    // Connections are taken by hand: the server's own accepting would empty the system's queue at once, and a
    // QTcpSocket would close a connection for good as soon as its peer stops sending.
    m_listener->pauseAccepting();
    m_acceptable = new QSocketNotifier(m_listener->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptable, &QSocketNotifier::activated, this, &BlockedPageLocalServer::acceptConnections);
    logInfo(lcBrowserMonitoring(), "blocked_page_listening", {{"port", m_listener->serverPort()}});
    // An override of 0 lets the system choose; the port it chose is the one a person debugging the page needs.
    if (m_configuredPort == 0)
        logInfo(lcBrowserMonitoring(), "blocked_page_port_override_zero", {{"chosen_port", m_listener->serverPort()}});
    setStartupError(std::nullopt);
    return true;
}

std::optional<QUrl> BlockedPageLocalServer::interruptionActionURL()
{
    if (!ensureListening())
        return std::nullopt;
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(port());
    url.setPath(u"/interruption/action"_s);
    return url;
}

void BlockedPageLocalServer::acceptConnections()
{
    const uint self = ::geteuid();
    for (int taken = 0; taken < acceptsPerTurn && isListening(); ++taken) {
        const int descriptor = ::accept4(
            static_cast<int>(m_listener->socketDescriptor()), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0)
            return;
        // Another user's process is no client of this user's app: it goes before it can take a place.
        if (const std::optional<uint> owner = LoopbackPortOwner::ofPeer(descriptor); owner != self) {
            logDebug(lcBrowserMonitoring(), "blocked_page_peer_refused",
                {{"user", owner ? QString::number(*owner) : u"unknown"_s}});
            ::close(descriptor);
            continue;
        }
        // Any local process can open connections and send a request as slowly as it likes: rather than wait behind
        // them, a newcomer takes the place of the one that has waited longest. Only a full house of requests being
        // answered turns the newcomer away.
        const bool isFull = m_connections.size() >= maximumOpenConnections;
        if (isFull && !shedLongestWaitingConnection()) {
            logDebug(lcBrowserMonitoring(), "blocked_page_peer_turned_away");
            ::close(descriptor);
            continue;
        }
        auto *connection = new BlockedPageConnection(descriptor, *this);
        m_connections.append(connection);
        // A page's request is usually in already; taking it now answers it before anyone could shed it.
        connection->start();
        // Once full, one newcomer a turn: in between, the requests that have reached the open connections are
        // read and answered, so that a burst of real clients is served rather than shed before it was read.
        if (isFull)
            return;
    }
}

bool BlockedPageLocalServer::shedLongestWaitingConnection()
{
    const auto longest = longestWaitingPeer(
        m_connections, [](const BlockedPageConnection *connection) { return connection->waitingSince(); });
    if (longest == m_connections.end())
        return false;
    (*longest)->shed();
    return true;
}

void BlockedPageLocalServer::connectionEnded(BlockedPageConnection *connection)
{
    m_connections.removeOne(connection);
}

void BlockedPageLocalServer::setStartupError(std::optional<BlockedPageLocalServerError> error)
{
    if (m_startupError == error)
        return;
    m_startupError = std::move(error);
    Q_EMIT startupErrorChanged();
}

std::optional<QString> BlockedPageLocalServer::allowedOrigin() const
{
    return m_allowedOrigin ? m_allowedOrigin() : std::nullopt;
}

} // namespace quorvane
