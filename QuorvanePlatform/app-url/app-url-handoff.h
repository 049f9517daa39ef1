#pragma once

#include "app-url/app-url-handoff-error.h"

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <list>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace quorvane {

/// Keeps one running instance per user: a second launch hands the app URLs it was started with ("quorvane://…")
/// to the instance already running, over a local socket in a directory that only this user can enter, and exits. A
/// launch without URLs hands over an empty batch, which asks the running instance to show itself.
///
/// A launch first tries `forward`; only when nobody listens does it call `listen` and from then on receive the URLs
/// of later launches through `urlReceived`. Both ends check that the process at the other end runs as the same
/// user before sending or taking anything. Main thread only.
class AppUrlHandoff final : public QObject {
    Q_OBJECT
public:
    /// What `forward` found.
    enum class Delivery {
        /// The running instance confirmed every URL.
        HandedOver,
        /// No instance listens: the socket is missing or left over from one that is gone.
        NobodyListening,
    };

    /// A connection must deliver its whole batch within this many seconds.
    static constexpr TimeInterval connectionDeadline = 2.0;
    /// Past this many open connections the one open longest is dropped to make room for the newest.
    static constexpr int maximumOpenConnections = 8;
    /// How long accepting rests after the system refused a connection for want of descriptors.
    static constexpr TimeInterval acceptRetryDelay = 0.5;
    static constexpr int maximumURLsPerBatch = 32;
    static constexpr qsizetype maximumURLBytes = 64 * 1024;

    /// "quorvane-app-url" in the user's runtime directory, or without XDG_RUNTIME_DIR in "quorvane/runtime" inside
    /// the user's cache folder (made with mode 0700). Throws `AppUrlHandoffError::NoPrivateDirectory` when there is
    /// none that only this user can enter: never a name in a shared directory.
    [[nodiscard]] static QString defaultServerName();
    /// Throws `NoPrivateDirectory` unless `directory` is a directory (not a link) owned by this user that no one
    /// else may enter.
    static void checkPrivateDirectory(const QString &directory);

    /// `serverName` is the socket's absolute path.
    AppUrlHandoff(QString serverName, Scheduler &scheduler, QObject *parent = nullptr);
    ~AppUrlHandoff() override;

    [[nodiscard]] const QString &serverName() const { return m_serverName; }
    [[nodiscard]] bool isListening() const { return m_descriptor >= 0; }
    [[nodiscard]] int openConnectionCount() const { return static_cast<int>(m_connections.size()); }

    /// Starts receiving. A socket file that nobody answers on is replaced; one that an instance answers on is left
    /// alone and `InstanceRunning` thrown. Also throws `NoPrivateDirectory` and `SocketFailed`.
    void listen();

    /// Hands the URLs to the instance listening under `serverName`, all or none. Throws `AppUrlHandoffError`
    /// (`NoPrivateDirectory`, `ForeignPeer`, `Refused`, `SocketFailed`) when an instance may be running but did not
    /// take them; cancelling `token` (the caller's deadline) throws `CancelledError`.
    [[nodiscard]] static QCoro::Task<Delivery> forward(QString serverName, QStringList urls, CancellationToken token);
    /// The same, with the desktop's activation token of this launch, which lets the running instance bring its
    /// window forward where the desktop refuses windows that take the focus unasked. An empty token sends none.
    [[nodiscard]] static QCoro::Task<Delivery> forward(
        QString serverName, QStringList urls, QString activationToken, CancellationToken token);
    /// What a batch frame that carries an activation token starts with; no app URL does.
    static constexpr char activationTokenPrefix[] = "xdg-activation-token:";

    /// For a `urlReceived` handler that could not take its URL: the launch that sent the batch hears that it was
    /// refused, and the batch's later URLs are not handed on.
    void refuseCurrentBatch();

Q_SIGNALS:
    /// The activation token the other launch's desktop gave it, empty without one: before each batch's URLs or
    /// reopen request.
    void activationTokenReceived(const QString &token);
    /// One URL as the other launch passed it, in its order, once the whole batch has arrived. The other launch
    /// hears that the batch was taken only after every handler returned, so a handler stores what it must before
    /// it returns, or calls `refuseCurrentBatch`.
    void urlReceived(const QString &url);
    /// Another launch without URLs: a person started the app again, and expects to see it.
    void reopenRequested();

private:
    struct Connection;

    void acceptConnections();
    void pauseAccepting(const char *reason, int error);
    void readFrom(Connection &connection);
    /// Hands a whole batch on; false when a handler refused it or this object went with it.
    [[nodiscard]] bool deliver(const QStringList &urls);
    void close(Connection &connection);
    /// Forgets the connection and gives its still open descriptor to the caller; -1 when it is already gone.
    [[nodiscard]] int detach(Connection &connection);
    [[nodiscard]] std::list<Connection>::iterator find(const Connection &connection);

    QString m_serverName;
    Scheduler &m_scheduler;
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_acceptable;
    ScheduledCall m_acceptRetry;
    bool m_isAcceptPaused = false;
    bool m_isBatchRefused = false;
    /// The socket file this object bound, so that it removes only its own.
    std::optional<std::pair<dev_t, ino_t>> m_socketFile;
    /// Oldest first.
    std::list<Connection> m_connections;
};

} // namespace quorvane
