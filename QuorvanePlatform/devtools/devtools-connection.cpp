/*
 * Talks to a DevTools endpoint: commands go over a WebSocket, JSON listings are fetched over HTTP.
 * Each operation waits on an exchange that is settled by an answer, a failure, the time-out or
 * cancellation. A command is stored under its id before it is sent; receive() finds it by the id
 * in the answer, and the call removes it once it resumes. When the socket closes, the commands
 * still waiting fail together.
 */
#include "devtools-connection.h"

#include "apple-events/apple-event-send-error.h"
#include "devtools-exchange.h"
#include "foundation/json-coding.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QNetworkRequest>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

std::exception_ptr sendError(AppleEventSendError::Case errorCase, const QString &detail)
{
    return std::make_exception_ptr(AppleEventSendError(errorCase, detail));
}

// Gives a function and not an exception, so the error is built only if the time-out strikes. It
// owns its text, which may outlive the caller's.
std::function<std::exception_ptr()> timedOut(QString what)
{
    return [what = std::move(what)] { return sendError(AppleEventSendError::Case::TimedOut, what); };
}

} // namespace

DevToolsCommandError::DevToolsCommandError(QString method, qint64 errorCode, QString errorMessage)
    : m_method(std::move(method))
    , m_errorCode(errorCode)
    , m_errorMessage(std::move(errorMessage))
{
}

QString DevToolsCommandError::code() const
{
    return u"devToolsCommandFailed"_s;
}

// For example, method Page.navigate with code -32000 and message "x" reads "Page.navigate failed
// (-32000): x".
QString DevToolsCommandError::message() const
{
    return m_method + u" failed ("_s + QString::number(m_errorCode) + u"): "_s + m_errorMessage;
}

DevToolsConnection::DevToolsConnection(Scheduler &scheduler)
    : m_scheduler(scheduler)
{
    // The endpoint is on this computer: a proxy from the environment must never see it.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    // Large tab listings arrive as one message; nothing here needs a limit below Qt's default.
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &DevToolsConnection::receive);
    connect(&m_socket, &QWebSocket::disconnected, this, [this] { failPending(u"connection closed"_s); });
}

DevToolsConnection::~DevToolsConnection()
{
    // Has to come first: aborting the socket can signal a disconnect, which would call into an
    // object being destroyed. Waiting calls are failed by hand instead, and on resuming they find
    // the connection gone.
    disconnect(&m_socket, nullptr, this, nullptr);
    failPending(u"connection dropped"_s);
    m_socket.abort();
}

// Gives back a connection only once the socket is connected. On failure the local pointer is the
// last owner, so the half-open socket is aborted as the exception leaves.
QCoro::Task<std::shared_ptr<DevToolsConnection>> DevToolsConnection::open(
    QUrl url, Scheduler &scheduler, TimeInterval timeout, CancellationToken token)
{
    token.throwIfCancelled();
    std::shared_ptr<DevToolsConnection> connection(new DevToolsConnection(scheduler));
    auto exchange = std::make_shared<DevToolsExchange<bool>>();
    // The time-out is armed and the signals are connected before the socket opens, so the limit
    // covers the whole attempt and no outcome is missed.
    exchange->arm(scheduler, timeout, token, timedOut(u"no connection in time"_s));
    QWebSocket *socket = &connection->m_socket;
    const QMetaObject::Connection connected
        = QObject::connect(socket, &QWebSocket::connected, socket, [exchange] { exchange->succeed(true); });
    const QMetaObject::Connection failed
        = QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
            [exchange, socket](QAbstractSocket::SocketError error) {
                // A refused connection means that nothing listens on the port, so it is reported
                // as a missing process; other errors count as a broken connection.
                const bool isRefused = error == QAbstractSocket::ConnectionRefusedError;
                exchange->fail(sendError(isRefused ? AppleEventSendError::Case::ProcessNotFound
                                                   : AppleEventSendError::Case::ConnectionInvalid,
                    socket->errorString()));
            });
    socket->open(url);
    bool isConnected = false;
    try {
        auto waiting = exchange->wait();
        isConnected = co_await waiting;
    } catch (...) {
        // Both handlers go on either path, so that a later socket error does not reach an exchange
        // that is already over.
        QObject::disconnect(connected);
        QObject::disconnect(failed);
        throw;
    }
    QObject::disconnect(connected);
    QObject::disconnect(failed);
    Q_UNUSED(isConnected);
    co_return connection;
}

bool DevToolsConnection::isOpen() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

// Sends one command and waits for the answer with the same id. Several calls may wait at once, and
// answers may come in any order.
QCoro::Task<Json> DevToolsConnection::call(
    QString method, Json params, QString sessionID, TimeInterval timeout, CancellationToken token)
{
    token.throwIfCancelled();
    if (!isOpen())
        throw AppleEventSendError(AppleEventSendError::Case::ConnectionInvalid, u"connection closed"_s);
    const qint64 id = m_nextID++;
    Json command {{"id", id}, {"method", toStdString(method)}, {"params", std::move(params)}};
    // The field is sent only for a command to one page's session; without it the command addresses
    // the browser itself.
    if (!sessionID.isEmpty())
        command["sessionId"] = toStdString(sessionID);
    auto exchange = std::make_shared<DevToolsExchange<Json>>();
    exchange->arm(m_scheduler, timeout, token, timedOut(u"no answer to "_s + method + u" in time"_s));
    // Stored before sending, so that the answer finds its entry. The method name is kept for the
    // text of a command error.
    m_pending.emplace(id, PendingCommand {method, exchange});
    m_socket.sendTextMessage(QString::fromStdString(dumpJson(command)));

    // The connection may be destroyed while this call waits, so after the wait members are reached
    // only through this pointer.
    QPointer<DevToolsConnection> self(this);
    std::optional<Json> result;
    std::exception_ptr failure;
    try {
        auto waiting = exchange->wait();
        result = co_await waiting;
    } catch (...) {
        // Held back until the entry is erased, so that failed and timed-out calls leave none
        // behind.
        failure = std::current_exception();
    }
    if (self)
        self->m_pending.erase(id);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*result);
}

// Settles the waiting call but leaves its entry in the map, which the call erases itself.
void DevToolsConnection::receive(const QString &message)
{
    Json answer;
    try {
        answer = parseJson(message.toStdString());
    } catch (const std::exception &) {
        // Without a readable id nobody can tell whose answer this was, so all waiting calls fail
        // now instead of running into their time-outs.
        failPending(u"unreadable message"_s);
        return;
    }
    if (!answer.is_object())
        return;
    const auto id = answer.find("id");
    // DevTools events carry no id and are dropped here.
    if (id == answer.end() || !id->is_number_integer())
        return;
    const auto pending = m_pending.find(id->get<qint64>());
    // An answer that comes after its call timed out or was cancelled finds no entry and is
    // ignored.
    if (pending == m_pending.end())
        return;
    const std::shared_ptr<DevToolsExchange<Json>> exchange = pending->second.exchange;
    const auto error = answer.find("error");
    if (error != answer.end() && error->is_object()) {
        exchange->fail(std::make_exception_ptr(DevToolsCommandError(pending->second.method,
            error->value("code", qint64 {0}), toQString(error->value("message", std::string())))));
        return;
    }
    const auto result = answer.find("result");
    // An empty object is a valid result; a missing one or another type is not.
    if (result == answer.end() || !result->is_object()) {
        exchange->fail(sendError(AppleEventSendError::Case::CorruptReply, u"answer without a result"_s));
        return;
    }
    exchange->succeed(*result);
}

void DevToolsConnection::failPending(const QString &detail)
{
    // Failing an exchange never runs its waiter here, so the map stays as it is while we walk it.
    for (const auto &[id, pending] : m_pending)
        pending.exchange->fail(sendError(AppleEventSendError::Case::ConnectionInvalid, detail));
}

QCoro::Task<Json> fetchDevToolsJson(
    QNetworkAccessManager &network, QUrl url, Scheduler &scheduler, TimeInterval timeout, CancellationToken token)
{
    token.throwIfCancelled();
    QNetworkRequest request(url);
    // A redirect is not followed: it arrives with its own status and fails the check for 200
    // below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The manager deletes its replies when it goes, which may be before this call ends.
    QNetworkReply *raw = network.get(request);
    // Runs on every way out, including time-out and cancellation. Signals are cut before the abort
    // because aborting emits finished, which would reach the exchange again.
    const auto releaseReply = qScopeGuard([reply = QPointer<QNetworkReply>(raw)] {
        if (!reply)
            return;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    });
    auto exchange = std::make_shared<DevToolsExchange<QByteArray>>();
    exchange->arm(scheduler, timeout, token, timedOut(u"no listing in time"_s));
    QObject::connect(raw, &QNetworkReply::finished, raw, [exchange, raw] {
        if (raw->error() != QNetworkReply::NoError) {
            const bool isRefused = raw->error() == QNetworkReply::ConnectionRefusedError;
            exchange->fail(sendError(
                isRefused ? AppleEventSendError::Case::ProcessNotFound : AppleEventSendError::Case::ConnectionInvalid,
                raw->errorString()));
            return;
        }
        // A reply without a status reads as 0 and is refused too.
        if (raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            exchange->fail(sendError(AppleEventSendError::Case::CorruptReply, u"listing status not 200"_s));
            return;
        }
        exchange->succeed(raw->readAll());
    });
    auto waiting = exchange->wait();
    const QByteArray body = co_await waiting;
    try {
        co_return parseJson(body.toStdString());
    } catch (const std::exception &) {
        throw AppleEventSendError(AppleEventSendError::Case::CorruptReply, u"listing is no JSON"_s);
    }
}

} // namespace quorvane
