#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/error.h"
#include "foundation/json-forward.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QUrl>
#include <QWebSocket>

#include <qcoro/qcorotask.h>

#include <memory>
#include <unordered_map>

class QNetworkAccessManager;

namespace quorvane {

template <class Value> class DevToolsExchange;

/// A DevTools command the browser answered with an error object, such as a target that no longer exists.
class DevToolsCommandError final : public Error {
public:
    DevToolsCommandError(QString method, qint64 errorCode, QString errorMessage);

    [[nodiscard]] qint64 errorCode() const { return m_errorCode; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    QString m_method;
    qint64 m_errorCode;
    QString m_errorMessage;
};

/// One WebSocket connection to a browser's DevTools endpoint, over which commands are sent and their answers matched
/// by id. Commands may overlap. Events the browser sends unasked are ignored. Lives on the main thread.
///
/// Failures: `AppleEventSendError` (timed out, connection closed or refused, unreadable answer),
/// `DevToolsCommandError`, and `CancelledError`.
class DevToolsConnection final : public QObject {
public:
    /// Opens a connection to `url` (a "ws://" address on the loopback interface).
    [[nodiscard]] static QCoro::Task<std::shared_ptr<DevToolsConnection>> open(
        QUrl url, Scheduler &scheduler, TimeInterval timeout, CancellationToken token);
    ~DevToolsConnection() override;

    [[nodiscard]] bool isOpen() const;
    /// Sends `method` with `params`, in the flattened session `sessionID` when one is given, and returns the answer's
    /// "result" object.
    [[nodiscard]] QCoro::Task<Json> call(
        QString method, Json params, QString sessionID, TimeInterval timeout, CancellationToken token);

private:
    explicit DevToolsConnection(Scheduler &scheduler);
    void receive(const QString &message);
    void failPending(const QString &detail);

    Scheduler &m_scheduler;
    QWebSocket m_socket;
    qint64 m_nextID = 1;
    struct PendingCommand {
        QString method;
        std::shared_ptr<DevToolsExchange<Json>> exchange;
    };
    std::unordered_map<qint64, PendingCommand> m_pending;
};

/// Fetches `url` (an "http://" address on the loopback interface, one of the endpoint's JSON listings) and parses
/// its body. `network` must not use a proxy. Failures as for `DevToolsConnection`, a non-200 status or a body that is
/// no JSON being a corrupt reply.
[[nodiscard]] QCoro::Task<Json> fetchDevToolsJson(
    QNetworkAccessManager &network, QUrl url, Scheduler &scheduler, TimeInterval timeout, CancellationToken token);

} // namespace quorvane
