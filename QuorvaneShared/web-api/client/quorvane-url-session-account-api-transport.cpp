/*
 * Sends one API request through Qt's network manager and returns whatever HTTP answer arrives,
 * error statuses included. The request is configured, sent and awaited, and then sorted into one
 * of three outcomes: cancelled, failed on the connection, or answered. That order matters, because
 * a cancelled reply carries the same Qt error as one that ran out of time.
 */
#include "quorvane-url-session-account-api-transport.h"

#include "foundation/delete-later.h"
#include "foundation/logging.h"
#include "web-api/client/quorvane-account-api-transport-error.h"
#include "web-api/client/quorvane-api-error.h"
#include "web-api/web-api-logging.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Errors below 200 come from the connection itself (or a proxy); the others only describe an HTTP status.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    // ContentAccessDenied is 201, so values 1 to 199 count as connection failures. A 404 answer
    // sets ContentNotFoundError, 203, and is therefore not one.
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QuorvaneAccountAPITransportError transportError(QNetworkReply::NetworkError error)
{
    using Case = QuorvaneAccountAPITransportError::Case;
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // Our own cancellation is handled before we get here, so a cancelled operation is the transfer deadline.
        return {Case::TimedOut, error};
    case QNetworkReply::SslHandshakeFailedError:
        return {Case::SecureConnectionFailed, error};
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return {Case::ConnectionFailed, error};
    default:
        // Whatever is not listed above ends here, UnknownNetworkError for example; the Qt error
        // travels along, so the detail is kept.
        return {Case::Other, error};
    }
}

/// The network layer joins repeated Set-Cookie fields with line breaks, which a header value can never hold.
QList<std::pair<QByteArray, QByteArray>> separatedHeaderFields(const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    QList<std::pair<QByteArray, QByteArray>> separated;
    for (const auto &[name, value] : fields) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) != 0) {
            separated.append({name, value});
            continue;
        }
        // A value "a=1\nb=2" becomes two fields with the same name, in their original order; a
        // value without a line break gives one.
        for (const QByteArray &line : value.split('\n'))
            separated.append({name, line});
    }
    return separated;
}

} // namespace

QuorvaneURLSessionAccountAPITransport::QuorvaneURLSessionAccountAPITransport(QNetworkAccessManager &session)
    : m_session(&session)
{
}

QCoro::Task<QuorvaneAccountAPITransportResponse> QuorvaneURLSessionAccountAPITransport::perform(
    QuorvaneAccountAPIRequest request, CancellationToken token)
{
    token.throwIfCancelled();
    // The manager is held by a QPointer, which turns null once the manager is destroyed.
    if (!m_session)
        throw QuorvaneAccountAPITransportError(
            QuorvaneAccountAPITransportError::Case::Other, QNetworkReply::UnknownNetworkError);

    QNetworkRequest networkRequest(request.url);
    // The timeout is in seconds and Qt wants whole milliseconds, so 1.5 becomes 1500. A result of
    // 0 would switch Qt's transfer timeout off.
    networkRequest.setTransferTimeout(static_cast<int>(std::lround(request.timeout * 1000.0)));
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A 3xx answer is returned to the caller with its own status, like other answers.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : std::as_const(request.headerFields))
        networkRequest.setRawHeader(name, value);

    // A request with a body goes out as a custom request whatever its method; only a GET without a
    // body uses get(). The coroutine resumes from the reply's finished signal, where Qt forbids
    // deleting the reply directly, hence the special deleter.
    std::unique_ptr<QNetworkReply, DeleteLater> reply(request.body
            ? m_session->sendCustomRequest(networkRequest, request.method, *request.body)
            : request.method == "GET" ? m_session->get(networkRequest)
                                      : m_session->sendCustomRequest(networkRequest, request.method));
    const auto subscription = token.onCancel([target = QPointer<QNetworkReply>(reply.get())] {
        // Aborting finishes the reply at once, which would resume this request inside whoever called cancel().
        if (target)
            QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    co_await reply.get();
    // This must come before the error is read: an aborted reply reports OperationCanceledError,
    // which transportError would turn into TimedOut.
    token.throwIfCancelled();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection error wins even when a status is present, so an answer cut off after its 200
    // header fails instead of returning part of a body. The second half catches errors above that
    // range that came without an HTTP answer, such as an unsupported protocol.
    if (isConnectionError(error) || (!status.isValid() && error != QNetworkReply::NoError)) {
        QuorvaneAccountAPITransportError failure = transportError(error);
        logWarning(lcWebApi(), "api_transport_failed",
            {{"origin", logOrigin(request.url)}, {"code", failure.code()}, {"network_error", int(error)}});
        throw failure;
    }
    // Here the reply succeeded but has no HTTP status, as happens with a URL of a non-HTTP scheme
    // that Qt can load.
    if (!status.isValid())
        throw QuorvaneAPIError(u"invalid_response"_s, u"response must be HTTP"_s);

    QuorvaneAccountAPITransportResponse response;
    response.statusCode = status.toInt();
    response.body = reply->readAll();
    response.headerFields = separatedHeaderFields(reply->rawHeaderPairs());
    logDebug(lcWebApi(), "api_response",
        {{"method", QString::fromLatin1(request.method)}, {"origin", logOrigin(request.url)},
            {"status", response.statusCode}});
    co_return response;
}

} // namespace quorvane
