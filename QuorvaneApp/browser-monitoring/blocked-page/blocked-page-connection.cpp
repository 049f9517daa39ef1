#include "blocked-page-connection.h"

#include "browser-monitoring/blocked-page/blocked-page-cors.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/browser-monitoring-logging.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr qint64 maximumReadBytes = 16384;
constexpr auto actionPath = "/interruption/action"_L1;

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

bool isJsonContentType(const QString &value)
{
    return value.section(u';', 0, 0).trimmed().compare(u"application/json"_s, Qt::CaseInsensitive) == 0;
}

QByteArray responseBytes(const QuorvaneInterruptionActionResponse &response)
{
    return QByteArray::fromStdString(dumpJson(Json(response)));
}

} // namespace

BlockedPageConnection::BlockedPageConnection(QTcpSocket *socket, BlockedPageLocalServer &server)
    : QObject(&server)
    , m_server(&server)
    , m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &BlockedPageConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &BlockedPageConnection::peerDisconnected);
    m_deadline = server.scheduler().runAfter(BlockedPageLocalServer::readDeadlineSeconds, [this] { deadlinePassed(); });
    // Bytes may have arrived before the signals were connected.
    readAvailable();
}

BlockedPageConnection::~BlockedPageConnection()
{
    // A socket torn down with us must not call back into a half-destroyed connection.
    m_socket->disconnect(this);
    m_token.cancel();
}

void BlockedPageConnection::readAvailable()
{
    while (m_stage == Stage::Reading && m_socket->bytesAvailable() > 0) {
        m_buffer.append(m_socket->read(maximumReadBytes));
        std::visit(Overloaded {[this](const BlockedPageHTTPRequest &request) { route(request); },
                       [this](const BlockedPageHTTPRejection &rejection) {
                           answer(BlockedPageHTTPAnswer::text(rejection.status, rejection.message));
                       },
                       [](const BlockedPageHTTPIncomplete &) {}},
            BlockedPageHTTPRequest::parse(m_buffer));
    }
}

void BlockedPageConnection::peerDisconnected()
{
    switch (m_stage) {
    case Stage::Reading:
        readAvailable();
        // The peer is gone before its request was whole: there is no one left to answer.
        if (m_stage == Stage::Reading)
            end();
        return;
    case Stage::Handling:
        // The action still runs to its end; its answer then finds the socket closed.
        return;
    case Stage::Closing:
        end();
        return;
    case Stage::Ended:
        return;
    }
}

void BlockedPageConnection::deadlinePassed()
{
    switch (m_stage) {
    case Stage::Reading:
        logDebug(lcBrowserMonitoring(), "blocked_page_read_timed_out", {{"bytes", m_buffer.size()}});
        answer(BlockedPageHTTPAnswer::text(u"400 Bad Request"_s, u"incomplete request"_s));
        return;
    case Stage::Closing:
        // The peer does not take the answer; stop holding a connection slot for it.
        m_socket->abort();
        end();
        return;
    case Stage::Handling:
    case Stage::Ended:
        return;
    }
}

void BlockedPageConnection::route(const BlockedPageHTTPRequest &request)
{
    m_deadline.cancel();
    m_stage = Stage::Handling;
    if (!m_server) {
        end();
        return;
    }
    const auto allowedOrigin = m_server->allowedOrigin();
    const auto cors = allowedOrigin ? BlockedPageCORS::headerLines(request.headers, *allowedOrigin) : std::nullopt;
    if (!cors)
        return answer(BlockedPageHTTPAnswer::text(u"403 Forbidden"_s, u"origin forbidden"_s));
    if (request.path != actionPath)
        return answer(BlockedPageHTTPAnswer::text(u"404 Not Found"_s, u"not found"_s, *cors));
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
    m_action = performAction(handler, std::move(action), *cors, m_token);
}

QCoro::Task<> BlockedPageConnection::performAction(BlockedPageActionHandler handler,
    QuorvaneInterruptionActionRequest request, QStringList corsLines, CancellationToken token)
{
    QPointer self {this};
    const QString kind = rawValue(request.kind);
    try {
        const QuorvaneInterruptionActionResponse response = co_await handler(std::move(request));
        if (!self || token.isCancelled())
            co_return;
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
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        end();
        return;
    }
    m_stage = Stage::Closing;
    if (m_server)
        m_deadline
            = m_server->scheduler().runAfter(BlockedPageLocalServer::readDeadlineSeconds, [this] { deadlinePassed(); });
    m_socket->write(answer.bytes());
    // Sends what is queued, then closes.
    m_socket->disconnectFromHost();
}

void BlockedPageConnection::end()
{
    if (m_stage == Stage::Ended)
        return;
    m_stage = Stage::Ended;
    m_deadline.cancel();
    if (m_server)
        m_server->connectionEnded();
    deleteLater();
}

} // namespace quorvane
