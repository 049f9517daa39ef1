/*
 * Serves HTTP over loopback with one epoll loop that owns the connection state and a pool of
 * threads that only turn request bytes into answer bytes. The loop thread accepts, reads and
 * frames; a complete request goes into m_jobs, a worker puts its answer into m_finished and writes
 * the eventfd, and the loop picks the answer up and sends it. Those two queues, each under its own
 * mutex, are what both sides share; m_connections is touched by the loop thread alone and needs no
 * lock. Deadlines are checked after each batch of events, and the nearest one bounds the next
 * wait.
 */
#include "web-service-listener.h"

#include "web-api/web-service-logging.h"

#include "foundation/logging.h"
#include "loopback/loopback-peer-shedding.h"
#include "loopback/loopback-port-owner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int requestTimeout = 408;
constexpr int listenBacklog = 128;
constexpr std::size_t readChunk = 16 * 1024;
/// Reads per readiness report, so one peer that never stops sending cannot keep the thread to itself.
constexpr int readsPerTurn = 16;
/// After a refusal the rest of what the peer sends is read and dropped for a moment: closing with unread bytes
/// would reset the connection and could destroy the refusal before the peer reads it.
constexpr auto drainTime = std::chrono::seconds(1);
constexpr auto longestWait = std::chrono::seconds(1);

} // namespace

WebServiceListenError::WebServiceListenError(quint16 port)
    : m_port(port)
{
}

QString WebServiceListenError::code() const
{
    return u"port_unavailable"_s;
}

QString WebServiceListenError::message() const
{
    return u"Port %1 on %2 is taken or cannot be used."_s.arg(m_port).arg(
        QLatin1StringView(WebServiceListener::address));
}

// State of one accepted socket, used on the loop thread. A request moves it from Reading to
// Answering to Writing, and back to Reading for a kept-alive peer; a refusal goes from Reading to
// Writing to Draining and is then closed. Answering is the one phase without a deadline, since the
// request is then in a worker's hands.
struct WebServiceListener::Connection {
    enum class Phase { Reading, Answering, Writing, Draining };

    Connection(int socket, WebRequestFraming::Limits limits, Clock::time_point now)
        : socket(socket)
        , framing(limits)
        , since(now)
        , requestStarted(now)
    {
    }

    // No destructor closes this: close() or the end of run() does, so erasing an entry without
    // closing it would leak the descriptor.
    int socket;
    Phase phase = Phase::Reading;
    WebRequestFraming framing;
    /// Read and not yet answered: the request being framed and whatever the peer sent after it.
    std::string input {};
    std::string output {};
    std::size_t sent = 0;
    bool closesAfterWriting = false;
    bool isRefused = false;
    unsigned watchedEvents = 0;
    bool isWatched = false;
    /// When the current phase began.
    Clock::time_point since;
    /// When the first byte of the request being read arrived.
    Clock::time_point requestStarted;
};

WebServiceListener::WebServiceListener(quint16 port, Limits limits, Answerer answerer, Refuser refuser)
    : m_limits(limits)
    , m_user(::geteuid())
    , m_answerer(std::move(answerer))
    , m_refuser(std::move(refuser))
{
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // One service per port, with a restart free to rebind while old connections linger.
    const int yes = 1;
    ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A failed socket() leaves -1 and ends the condition before bind is tried. The constructor
    // throws, so the destructor will not run and the socket has to be closed here.
    if (m_listenSocket < 0 || ::bind(m_listenSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenSocket, listenBacklog) != 0
        || ::getsockname(m_listenSocket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (m_listenSocket >= 0)
            ::close(m_listenSocket);
        throw WebServiceListenError(port);
    }
    // With port 0 the kernel picks the number at bind, so the real one comes from getsockname.
    m_port = ntohs(address.sin_port);
    m_poll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (const int socket : {m_listenSocket, m_wake}) {
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.fd = socket;
        ::epoll_ctl(m_poll, EPOLL_CTL_ADD, socket, &event);
    }
}

WebServiceListener::~WebServiceListener()
{
    // This only signals and does not wait, so run() must already have returned: its loop and
    // workers use the descriptors closed below.
    stop();
    for (const int descriptor : {m_listenSocket, m_poll, m_wake})
        if (descriptor >= 0)
            ::close(descriptor);
}

void WebServiceListener::stop()
{
    // Set before the wake-up write, so the loop woken by it finds the flag. Nothing clears it
    // again, so a later run() leaves its loop at once.
    m_isStopping = true;
    const std::uint64_t one = 1;
    // Only a write: this may run on a thread that took a termination signal.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void WebServiceListener::run()
{
    m_isRunning = true;
    m_areWorkersDone = false;
    for (std::size_t index = 0; index < m_limits.workerCount; ++index)
        m_workers.emplace_back([this] { work(); });

    constexpr int batch = 64;
    epoll_event events[batch];
    while (!m_isStopping) {
        // The wait ends at the nearest deadline even when no socket is ready. An interrupted wait
        // returns -1 with EINTR, which skips the events and goes straight to expire().
        const int count = ::epoll_wait(m_poll, events, batch, waitMilliseconds(Clock::now()));
        if (count < 0 && errno != EINTR) {
            logWarning(lcWebService(), "listener_failed", {{"errno", errno}});
            break;
        }
        for (int index = 0; index < count && !m_isStopping; ++index) {
            const int socket = events[index].data.fd;
            if (socket == m_listenSocket) {
                accept();
            } else if (socket == m_wake) {
                // Reading resets the eventfd's counter, so several wake-ups may arrive as one and
                // collectFinished() must take the whole list. The read comes first: an answer
                // queued after the list was taken then leaves the descriptor readable again,
                // whereas reading last could swallow its wake-up.
                std::uint64_t value = 0;
                [[maybe_unused]] const ssize_t read = ::read(m_wake, &value, sizeof value);
                collectFinished();
            } else if (const auto found = m_connections.find(socket); found != m_connections.end()) {
                Connection &connection = *found->second;
                if (connection.phase == Connection::Phase::Writing)
                    writeTo(connection);
                else if (connection.phase != Connection::Phase::Answering)
                    readFrom(connection);
            }
        }
        expire(Clock::now());
    }

    {
        // The flag changes under the mutex the workers wait with, so none can test it, miss the
        // notification and sleep on. Requests still queued are dropped; those being answered run
        // to their end, and the join waits for them before the sockets are closed.
        const std::lock_guard lock(m_jobsMutex);
        m_areWorkersDone = true;
        m_jobs.clear();
    }
    m_jobsChanged.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
    for (const auto &[socket, connection] : m_connections)
        ::close(socket);
    m_connections.clear();
    m_finished.clear();
    m_isRunning = false;
}

void WebServiceListener::accept()
{
    for (;;) {
        const int socket = ::accept4(m_listenSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0)
            return;
        // Another user's process is no client of this user's service, whose sign-in asks for no secret: it goes
        // before it can take a place or count against any limit.
        if (const std::optional<uint> owner = LoopbackPortOwner::ofPeer(socket); owner != m_user) {
            // An owner that cannot be determined is empty, compares unequal to m_user and is
            // refused too, logged as user -1.
            logDebug(lcWebService(), "connection_refused",
                {{"reason", QStringLiteral("other_user")}, {"user", owner ? qint64(*owner) : qint64(-1)}});
            ::close(socket);
            continue;
        }
        if (m_connections.size() >= m_limits.connectionCount && !evictLongestWaiting()) {
            ::close(socket);
            continue;
        }
        // Answers go out whole in one write; waiting to fill a segment only delays them.
        const int yes = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<Connection>(socket, m_limits.framing, Clock::now());
        watch(*connection, EPOLLIN);
        m_connections.emplace(socket, std::move(connection));
    }
}

bool WebServiceListener::evictLongestWaiting()
{
    const auto longest = longestWaitingPeer(m_connections, [](const auto &entry) -> std::optional<Clock::time_point> {
        const Connection &connection = *entry.second;
        const bool isWaiting
            = connection.phase == Connection::Phase::Reading || connection.phase == Connection::Phase::Draining;
        // The wait is counted from the start of the phase, not from the last byte, so a peer
        // trickling its request in gains nothing over a silent one. Connections in Answering or
        // Writing yield nullopt and are not candidates.
        return isWaiting ? std::optional(connection.since) : std::nullopt;
    });
    if (longest == m_connections.end())
        return false;
    logInfo(lcWebService(), "connection_dropped", {{"reason", QStringLiteral("capacity")}});
    close(longest->first);
    return true;
}

void WebServiceListener::readFrom(Connection &connection)
{
    char buffer[readChunk];
    // Stopping early loses nothing: epoll is level-triggered here, so unread bytes are reported
    // again at the next wait.
    for (int turn = 0; turn < readsPerTurn; ++turn) {
        const ssize_t count = ::recv(connection.socket, buffer, sizeof buffer, 0);
        if (count > 0) {
            if (connection.phase == Connection::Phase::Draining)
                continue;
            // The request's deadline counts from its first byte; later bytes do not move it, so
            // sending slowly cannot stretch it.
            if (connection.input.empty())
                connection.requestStarted = Clock::now();
            connection.input.append(buffer, static_cast<std::size_t>(count));
            frame(connection);
            if (connection.phase != Connection::Phase::Reading)
                return;
            // A client that sends the head and the body in two writes without TCP_NODELAY holds the body until
            // the head is acknowledged; acknowledging at once spares it the delayed acknowledgement.
            const int yes = 1;
            ::setsockopt(connection.socket, IPPROTO_TCP, TCP_QUICKACK, &yes, sizeof yes);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Zero means that the peer has finished sending, and a negative count here is a real
        // error. A request still incomplete at this point gets no answer.
        close(connection.socket);
        return;
    }
}

void WebServiceListener::frame(Connection &connection)
{
    switch (connection.framing.feed(connection.input)) {
    case WebRequestFraming::State::Incomplete:
        return;
    case WebRequestFraming::State::Refused:
        logDebug(lcWebService(), "request_refused", {{"status", connection.framing.refusalStatus()}});
        startWriting(connection, m_refuser(connection.framing.refusalStatus(), connection.framing.path()), true, true);
        return;
    case WebRequestFraming::State::Complete:
        break;
    }
    const std::size_t length = connection.framing.length();
    // Only the framed bytes leave the buffer. If 300 bytes were read and length is 200, the worker
    // gets 200 and the last 100 stay for waitForRequest() to frame after the answer.
    std::string request = connection.input.substr(0, length);
    connection.input.erase(0, length);
    connection.phase = Connection::Phase::Answering;
    // The socket leaves the epoll set entirely: a registration with no events would still report a
    // hang-up or error, over and over, while the worker is busy.
    watch(connection, 0);
    {
        const std::lock_guard lock(m_jobsMutex);
        // Workers know the connection by its descriptor number. While Answering it is neither
        // read, evicted nor expired, so the descriptor stays open and its number cannot pass to
        // another connection before the answer is back.
        m_jobs.emplace_back(connection.socket, std::move(request));
    }
    m_jobsChanged.notify_one();
}

void WebServiceListener::work()
{
    for (;;) {
        std::pair<int, std::string> job;
        {
            std::unique_lock lock(m_jobsMutex);
            m_jobsChanged.wait(lock, [this] { return m_areWorkersDone || !m_jobs.empty(); });
            if (m_areWorkersDone)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Finished finished {job.first, {}};
        try {
            finished.reply = m_answerer(job.second);
        } catch (const std::exception &error) {
            logWarning(lcWebService(), "answer_failed", {{"error", QString::fromUtf8(error.what())}});
            // An exception that left the thread would end the process; it becomes a 500 that also
            // closes the connection.
            finished.reply = {m_refuser(500, {}), true};
        }
        {
            const std::lock_guard lock(m_finishedMutex);
            m_finished.push_back(std::move(finished));
        }
        // This comes after the push, so the loop finds the answer when the wake-up reaches it.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    }
}

void WebServiceListener::collectFinished()
{
    std::vector<Finished> finished;
    {
        const std::lock_guard lock(m_finishedMutex);
        finished.swap(m_finished);
    }
    for (Finished &answer : finished) {
        const auto found = m_connections.find(answer.socket);
        if (found == m_connections.end() || found->second->phase != Connection::Phase::Answering)
            continue;
        startWriting(*found->second, std::move(answer.reply.bytes), answer.reply.closesConnection, false);
    }
}

void WebServiceListener::startWriting(Connection &connection, std::string bytes, bool closesConnection, bool isRefusal)
{
    connection.output = std::move(bytes);
    connection.sent = 0;
    connection.closesAfterWriting = closesConnection;
    connection.isRefused = isRefusal;
    connection.phase = Connection::Phase::Writing;
    connection.since = Clock::now();
    writeTo(connection);
}

void WebServiceListener::writeTo(Connection &connection)
{
    while (connection.sent < connection.output.size()) {
        const ssize_t count = ::send(connection.socket, connection.output.data() + connection.sent,
            connection.output.size() - connection.sent, MSG_NOSIGNAL);
        if (count > 0) {
            connection.sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(connection, EPOLLOUT);
            return;
        }
        close(connection.socket);
        return;
    }
    connection.output = {};
    // Shutting down only the sending side tells the peer that the refusal is complete while its
    // remaining bytes can still be read. The phase time restarts, so draining gets its own second
    // whatever the write took.
    if (connection.isRefused) {
        ::shutdown(connection.socket, SHUT_WR);
        connection.phase = Connection::Phase::Draining;
        connection.since = Clock::now();
        connection.input = {};
        watch(connection, EPOLLIN);
        return;
    }
    if (connection.closesAfterWriting) {
        close(connection.socket);
        return;
    }
    waitForRequest(connection);
}

void WebServiceListener::waitForRequest(Connection &connection)
{
    // Both times restart here, so a request already buffered gets a full requestDeadline from now
    // and is not charged for the time the previous answer took.
    const Clock::time_point now = Clock::now();
    connection.phase = Connection::Phase::Reading;
    connection.framing = WebRequestFraming(m_limits.framing);
    connection.since = now;
    connection.requestStarted = now;
    watch(connection, EPOLLIN);
    // A request sent right behind the last one is already here.
    if (!connection.input.empty())
        frame(connection);
}

void WebServiceListener::expire(Clock::time_point now)
{
    // Sockets are collected first, because close() erases from m_connections and startWriting()
    // may do so too, which would invalidate the loop's iterator.
    std::vector<int> overdue;
    std::vector<int> unfinished;
    for (const auto &[socket, connection] : m_connections) {
        switch (connection->phase) {
        case Connection::Phase::Reading:
            // With the default limits, a connection silent since second 0 is closed at 5; if its
            // first byte came at 3, it has until 13 to complete the request and is then refused
            // with a 408.
            if (connection->input.empty() ? now >= connection->since + m_limits.idleTimeout
                                          : now >= connection->requestStarted + m_limits.requestDeadline)
                (connection->input.empty() ? overdue : unfinished).push_back(socket);
            break;
        case Connection::Phase::Writing:
            if (now >= connection->since + m_limits.requestDeadline)
                overdue.push_back(socket);
            break;
        case Connection::Phase::Draining:
            if (now >= connection->since + drainTime)
                overdue.push_back(socket);
            break;
        case Connection::Phase::Answering:
            break;
        }
    }
    for (const int socket : overdue)
        close(socket);
    for (const int socket : unfinished) {
        Connection &connection = *m_connections.at(socket);
        logInfo(lcWebService(), "connection_dropped", {{"reason", QStringLiteral("request_deadline")}});
        startWriting(connection, m_refuser(requestTimeout, connection.framing.path()), true, true);
    }
}

// The deadlines must match those in expire(): one missing here would be noticed late, and one
// known only here would make the loop spin on zero waits.
int WebServiceListener::waitMilliseconds(Clock::time_point now) const
{
    Clock::time_point next = now + longestWait;
    for (const auto &[socket, connection] : m_connections) {
        switch (connection->phase) {
        case Connection::Phase::Reading:
            next = std::min(next,
                connection->input.empty() ? connection->since + m_limits.idleTimeout
                                          : connection->requestStarted + m_limits.requestDeadline);
            break;
        case Connection::Phase::Writing:
            next = std::min(next, connection->since + m_limits.requestDeadline);
            break;
        case Connection::Phase::Draining:
            next = std::min(next, connection->since + std::chrono::duration_cast<Clock::duration>(drainTime));
            break;
        case Connection::Phase::Answering:
            break;
        }
    }
    // Rounded up, because 0.4 ms rounded down to 0 would keep the loop spinning until the deadline
    // passed. A deadline already behind gives a negative value, which is raised to 0, since
    // epoll_wait takes -1 as a wait without end.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::max<decltype(wait)>(wait, 0));
}

void WebServiceListener::watch(Connection &connection, unsigned events)
{
    if (connection.isWatched && events == connection.watchedEvents)
        return;
    epoll_event event {};
    event.events = events;
    event.data.fd = connection.socket;
    if (events == 0) {
        ::epoll_ctl(m_poll, EPOLL_CTL_DEL, connection.socket, &event);
        connection.isWatched = false;
    } else {
        ::epoll_ctl(m_poll, connection.isWatched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.socket, &event);
        connection.isWatched = true;
    }
    connection.watchedEvents = events;
}

// The number is a copy, so it stays valid when a caller passes connection.socket and the erase
// destroys that Connection. References to the Connection dangle afterwards.
void WebServiceListener::close(int socket)
{
    // Closing takes the socket out of the poll set as well.
    ::close(socket);
    m_connections.erase(socket);
}

} // namespace quorvane
