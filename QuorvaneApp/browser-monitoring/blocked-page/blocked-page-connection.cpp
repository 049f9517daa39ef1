/*
 * Serves one HTTP exchange on an accepted socket without blocking the event loop. Bytes gather in
 * a buffer until they parse as a request; route then checks it and starts the action, whose result
 * comes back through answer and is written out by writePending. The stage moves from Reading to
 * Handling to Closing to Ended, though a bad request skips Handling and a dropped peer goes
 * straight to Ended. The stage decides what a socket event or a passed deadline means, so it must
 * be set before anything that can trigger either.
 */
#include "blocked-page-connection.h"

#include "browser-monitoring/blocked-page/blocked-page-cors.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/browser-monitoring-logging.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr std::size_t maximumReadBytes = 16384;
// One turn takes in at most 8 × 16384 = 131072 bytes before other events get their chance.
constexpr int readsPerTurn = 8;
constexpr auto actionPath = "/interruption/action"_L1;

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

bool isJsonContentType(const QString &value)
{
    // Parameters after the first semicolon are ignored, so "Application/JSON; charset=utf-8" is
    // accepted.
    return value.section(u';', 0, 0).trimmed().compare(u"application/json"_s, Qt::CaseInsensitive) == 0;
}

QByteArray responseBytes(const QuorvaneInterruptionActionResponse &response)
{
    return QByteArray::fromStdString(dumpJson(Json(response)));
}

} // namespace

BlockedPageConnection::BlockedPageConnection(int descriptor, BlockedPageLocalServer &server)
    : QObject(&server)
    , m_server(&server)
    , m_descriptor(descriptor)
    , m_readable(descriptor, QSocketNotifier::Read)
    , m_writable(descriptor, QSocketNotifier::Write)
    , m_waitingSince(server.nextWaitingOrder())
{
    // A socket is writable nearly all the time, so this notifier would fire without pause if it
    // were on with nothing to send.
    m_writable.setEnabled(false);
    connect(&m_readable, &QSocketNotifier::activated, this, &BlockedPageConnection::readAvailable);
    connect(&m_writable, &QSocketNotifier::activated, this, &BlockedPageConnection::writePending);
    m_deadline
        = server.scheduler().runAfter(BlockedPageLocalServer::headerDeadlineSeconds, [this] { deadlinePassed(); });
}

void BlockedPageConnection::start()
{
    // The request may already have arrived. This first read can go as far as answering and ending
    // the connection, which calls back into the server.
    readAvailable();
}

std::optional<quint64> BlockedPageConnection::waitingSince() const
{
    // Waiting means that the next move is the peer's: it still owes request bytes, or has its
    // whole answer and has not closed yet. A connection that is handling an action or still has
    // bytes to send reports none.
    const bool isWaiting = m_stage == Stage::Reading || (m_stage == Stage::Closing && m_unsent.isEmpty());
    return isWaiting ? std::optional(m_waitingSince) : std::nullopt;
}

void BlockedPageConnection::shed()
{
    logDebug(lcBrowserMonitoring(), "blocked_page_peer_shed", {{"bytes", m_buffer.size()}});
    end();
}

BlockedPageConnection::~BlockedPageConnection()
{
    // An action may still be running; cancelling tells its coroutine not to answer through this
    // object.
    m_token.cancel();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void BlockedPageConnection::readAvailable()
{
    // The notifier fires again while bytes are left, so a peer that keeps sending cannot hold the event loop.
    for (int read = 0; read < readsPerTurn; ++read) {
        char chunk[maximumReadBytes];
        const ssize_t received = ::recv(m_descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Nothing more will come: the peer has finished sending (0) or the connection failed.
        const bool isPeerDone = received <= 0;
        switch (m_stage) {
        case Stage::Reading:
            if (isPeerDone) {
                logDebug(lcBrowserMonitoring(), "blocked_page_request_cut_short", {{"bytes", m_buffer.size()}});
                answer(BlockedPageHTTPAnswer::text(u"400 Bad Request"_s, u"incomplete request"_s));
                return;
            }
            m_buffer.append(chunk, received);
            // The whole buffer is searched, not just the new chunk, because the blank line can be
            // split between two reads, such as "\r\n\r" and then "\n".
            if (!m_hasHeaderBlock && m_buffer.contains("\r\n\r\n")) {
                // A peer that got its headers out in time is a real client: it now has the whole read deadline
                // for its body.
                m_hasHeaderBlock = true;
                if (m_server)
                    m_deadline = m_server->scheduler().runAfter(
                        BlockedPageLocalServer::readDeadlineSeconds, [this] { deadlinePassed(); });
            }
            std::visit(Overloaded {[this](const BlockedPageHTTPRequest &request) { route(request); },
                           [this](const BlockedPageHTTPRejection &rejection) {
                               answer(BlockedPageHTTPAnswer::text(rejection.status, rejection.message));
                           },
                           [](const BlockedPageHTTPIncomplete &) {}},
                BlockedPageHTTPRequest::parse(m_buffer));
            // Routing or rejecting has moved the stage on, and the connection may even have ended,
            // so the descriptor must not be read again here.
            if (m_stage != Stage::Reading)
                return;
            break;
        case Stage::Closing:
            // Bytes the peer still sends after its answer are dropped; closing with them unread would reset the
            // connection and could destroy the answer before the peer has read it.
            if (isPeerDone) {
                end();
                return;
            }
            break;
        case Stage::Handling:
        case Stage::Ended:
            m_readable.setEnabled(false);
            return;
        }
    }
}

void BlockedPageConnection::writePending()
{
    while (!m_unsent.isEmpty()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t sent = ::send(
            m_descriptor, m_unsent.constData(), static_cast<size_t>(m_unsent.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writable.setEnabled(true);
            return;
        }
        if (sent < 0) {
            // The peer is gone; there is no one left to answer.
            end();
            return;
        }
        // A send may take only part: of 500 bytes it may accept 300, and the remaining 200 stay
        // for the next round or for the write notifier.
        m_unsent.remove(0, sent);
    }
    m_writable.setEnabled(false);
    // The answer is whole: tell the peer, then wait for it to close its side.
    ::shutdown(m_descriptor, SHUT_WR);
    // The wait for the peer to close is a new one, so it gets a new order number instead of the
    // one from when the peer connected.
    if (m_server)
        m_waitingSince = m_server->nextWaitingOrder();
    m_readable.setEnabled(true);
}

void BlockedPageConnection::deadlinePassed()
{
    switch (m_stage) {
    case Stage::Reading:
        if (!m_hasHeaderBlock) {
            // Nothing a browser would send so slowly: the slot goes back at once, without an answer that would
            // hold it longer.
            logDebug(lcBrowserMonitoring(), "blocked_page_peer_dropped", {{"bytes", m_buffer.size()}});
            end();
            return;
        }
        logDebug(lcBrowserMonitoring(), "blocked_page_read_timed_out", {{"bytes", m_buffer.size()}});
        answer(BlockedPageHTTPAnswer::text(u"400 Bad Request"_s, u"incomplete request"_s));
        return;
    case Stage::Closing:
        // The peer does not take the answer or does not close; stop holding a connection slot for it.
        end();
        return;
    case Stage::Handling:
    case Stage::Ended:
        return;
    }
}

void BlockedPageConnection::route(const BlockedPageHTTPRequest &request)
{
    // The read deadline must not run on into the action, which may take longer; answer sets a new
    // one.
    m_deadline.cancel();
    m_stage = Stage::Handling;
    m_readable.setEnabled(false);
    if (!m_server) {
        end();
        return;
    }
    const auto allowedOrigin = m_server->allowedOrigin();
    const auto cors = allowedOrigin ? BlockedPageCORS::headerLines(request.headers, *allowedOrigin) : std::nullopt;
    // This refusal carries no CORS lines, as there is no accepted origin to name. The later
    // answers carry them, so that the page's script can read why it was refused.
    if (!cors)
        return answer(BlockedPageHTTPAnswer::text(u"403 Forbidden"_s, u"origin forbidden"_s));
    if (request.path != actionPath)
        return answer(BlockedPageHTTPAnswer::text(u"404 Not Found"_s, u"not found"_s, *cors));
    // A preflight has no JSON body or content type, so it must be answered before the checks for
    // those.
    if (request.method == u"OPTIONS"_s)
        return answer(BlockedPageHTTPAnswer::text(u"204 No Content"_s, QString(), *cors));
    if (request.method != u"POST"_s)
        return answer(BlockedPageHTTPAnswer::text(u"405 Method Not Allowed"_s, u"method not allowed"_s, *cors));
    if (const auto type = request.headers.constFind(u"content-type"_s);
        type == request.headers.constEnd() || !isJsonContentType(*type))
        return answer(
            BlockedPageHTTPAnswer::text(u"415 Unsupported Media Type"_s, u"application/json required"_s, *cors));

    const BlockedPageActionHandler &handler = m_server->actionHandler();
    if (!handler)
        return answerAction(u"503 Service Unavailable"_s,
            QuorvaneInterruptionActionResponse::failed(u"focus is not ready yet"_s), *cors);
    QuorvaneInterruptionActionRequest action;
    try {
        action = decodeValue<QuorvaneInterruptionActionRequest>(
            parseJson(std::string_view(request.bodyData.constData(), request.bodyData.size())));
    } catch (const DecodingError &error) {
        logDebug(lcBrowserMonitoring(), "blocked_page_action_invalid", {{"code", error.code()}});
        return answerAction(u"400 Bad Request"_s,
            QuorvaneInterruptionActionResponse::failed(u"the browser action body was invalid"_s), *cors);
    }
    // The coroutine takes its arguments by value, because it can still be suspended after this
    // method and its locals are gone.
    m_action = performAction(handler, std::move(action), *cors, m_token);
}

QCoro::Task<> BlockedPageConnection::performAction(BlockedPageActionHandler handler,
    QuorvaneInterruptionActionRequest request, QStringList corsLines, CancellationToken token)
{
    QPointer self {this};
    // Read before the request is moved into the handler, since the failure log needs it
    // afterwards.
    const QString kind = rawValue(request.kind);
    try {
        const QuorvaneInterruptionActionResponse response = co_await handler(std::move(request));
        // The connection may have been destroyed during the wait, so no member may be touched
        // before this check.
        if (!self || token.isCancelled())
            co_return;
        // A refusal is still a complete JSON answer; only the status differs, 422 instead of 200.
        answerAction(response.ok ? u"200 OK"_s : u"422 Unprocessable Entity"_s, response, corsLines);
    } catch (const std::exception &) {
        // The handler promises to answer every action; should it throw anyway, the page still gets an answer.
        if (!self || token.isCancelled())
            co_return;
        logWarning(lcBrowserMonitoring(), "blocked_page_action_failed", {{"kind", kind}});
        answer(BlockedPageHTTPAnswer::text(u"500 Internal Server Error"_s, u"action failed"_s, corsLines));
    }
}

void BlockedPageConnection::answerAction(
    const QString &status, const QuorvaneInterruptionActionResponse &response, const QStringList &corsLines)
{
    QByteArray body;
    try {
        body = responseBytes(response);
    } catch (const nlohmann::json::exception &) {
        return answer(BlockedPageHTTPAnswer::text(u"500 Internal Server Error"_s, u"json encode failed"_s, corsLines));
    }
    answer(BlockedPageHTTPAnswer::json(status, std::move(body), corsLines));
}

void BlockedPageConnection::answer(const BlockedPageHTTPAnswer &answer)
{
    logDebug(lcBrowserMonitoring(), "blocked_page_answered", {{"status", answer.status.section(u' ', 0, 0)}});
    // An action can finish after its connection ended but before the object is deleted; the
    // descriptor is closed by then.
    if (m_stage == Stage::Ended)
        return;
    // Set before writing, because writePending can fail and end the connection at once, and Ended
    // must not be overwritten.
    m_stage = Stage::Closing;
    m_readable.setEnabled(false);
    if (m_server)
        m_deadline
            = m_server->scheduler().runAfter(BlockedPageLocalServer::readDeadlineSeconds, [this] { deadlinePassed(); });
    m_unsent = answer.bytes();
    writePending();
}

void BlockedPageConnection::end()
{
    // Several paths lead here, and a second pass would close the descriptor and notify the server
    // twice.
    if (m_stage == Stage::Ended)
        return;
    m_stage = Stage::Ended;
    m_deadline.cancel();
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    ::close(m_descriptor);
    // Keeps the destructor from closing this number again, which the system may have given to
    // another file by then.
    m_descriptor = -1;
    if (m_server)
        m_server->connectionEnded(this);
    // Deletion waits for the event loop, because callers such as readAvailable still look at the
    // stage after this returns.
    deleteLater();
}

} // namespace quorvane
