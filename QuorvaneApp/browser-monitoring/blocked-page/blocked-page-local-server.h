#pragma once

#include "browser-monitoring/blocked-page/blocked-page-action-handler.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server-error.h"
#include "browser-monitoring/blocked-page/interruption-action-url-source.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTcpServer>

#include <functional>
#include <optional>

namespace quorvane {

class BlockedPageConnection;

/// The small HTTP server on 127.0.0.1 that the blocked page posts its actions to. It serves one route, "POST" on
/// "/interruption/action" with its CORS preflight, accepts only the blocked page's own website as origin, reads one
/// request per connection and hands the action to the installed handler. It serves only processes of the user it
/// runs as: another user's connection is closed as soon as it is accepted. Main thread only.
///
/// It listens once the action URL is first asked for, on 48211 plus the environment index, or on the port
/// "QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE" names (1 to 65535, a leading "+" allowed; 0 lets the system choose a
/// free port; anything else is ignored with a warning). A port that cannot be bound leaves it idle with
/// `startupError()` set; the next request for the action URL tries again.
class BlockedPageLocalServer final : public QObject, public InterruptionActionURLSource {
    Q_OBJECT

public:
    static constexpr quint16 basePort = 48211;
    /// A peer that has not sent its whole header block within this many seconds of connecting is dropped.
    static constexpr TimeInterval headerDeadlineSeconds = 2.0;
    /// Once its header block is in, a connection must deliver the rest of its request within this many seconds.
    static constexpr TimeInterval readDeadlineSeconds = 10.0;
    /// A newcomer beyond this many open connections takes the place of the one that has waited longest for its
    /// request, in any phase; accepting never stops.
    static constexpr int maximumOpenConnections = 16;

    /// The origin the blocked page is served from, read for every request; none refuses every request.
    using AllowedOrigin = std::function<std::optional<QString>()>;

    /// `environmentIndex` is 0 for production, 1 for staging, 2 for develop.
    BlockedPageLocalServer(int environmentIndex, const QProcessEnvironment &environment, Scheduler &scheduler,
        AllowedOrigin allowedOrigin, QObject *parent = nullptr);
    ~BlockedPageLocalServer() override;

    /// The port for the environment index and the process environment, 0 meaning any free port.
    [[nodiscard]] static quint16 resolvedPort(int environmentIndex, const QProcessEnvironment &environment);

    /// The port listened on while listening, else the configured one.
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] bool isListening() const;
    /// Why the last start failed; cleared by a start that succeeds.
    [[nodiscard]] const std::optional<BlockedPageLocalServerError> &startupError() const;

    /// Replaces the handler that performs the page's actions. Until one is installed, actions are answered
    /// "503 Service Unavailable".
    void setActionHandler(BlockedPageActionHandler handler);

    /// Starts listening when not yet listening; whether it now listens.
    bool ensureListening();
    /// "http://127.0.0.1:<port>/interruption/action" once listening; none when it cannot listen.
    [[nodiscard]] std::optional<QUrl> interruptionActionURL() override;

Q_SIGNALS:
    void startupErrorChanged();

private:
    friend class BlockedPageConnection;

    void acceptConnections();
    void connectionEnded(BlockedPageConnection *connection);
    /// Ends the connection that has waited longest for its request; false when every open one is being answered.
    [[nodiscard]] bool shedLongestWaitingConnection();
    /// Orders the moments connections begin to wait, for telling which has waited longest.
    [[nodiscard]] quint64 nextWaitingOrder() { return m_waitingOrder++; }
    void setStartupError(std::optional<BlockedPageLocalServerError> error);
    [[nodiscard]] std::optional<QString> allowedOrigin() const;
    [[nodiscard]] const BlockedPageActionHandler &actionHandler() const { return m_actionHandler; }
    [[nodiscard]] Scheduler &scheduler() const { return m_scheduler; }

    quint16 m_configuredPort;
    Scheduler &m_scheduler;
    AllowedOrigin m_allowedOrigin;
    BlockedPageActionHandler m_actionHandler;
    QTcpServer *m_listener = nullptr;
    /// Takes newcomers off the listening socket in place of the server's own notifier, so that those it has no
    /// place for yet wait in the system's queue.
    QSocketNotifier *m_acceptable = nullptr;
    quint64 m_waitingOrder = 0;
    std::optional<BlockedPageLocalServerError> m_startupError;
    /// Oldest first.
    QList<BlockedPageConnection *> m_connections;
};

} // namespace quorvane
