#pragma once

#include "foundation/cancellation-token.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class QLocalServer;
class QLocalSocket;

namespace quorvane {

/// Keeps one running instance per user: a second launch hands the app URLs it was started with ("quorvane://…")
/// to the instance already running, over a local socket that only this user can open, and exits. A launch without
/// URLs hands over an empty batch, which asks the running instance to show itself.
///
/// A launch first tries `forward`; when no instance answers, it calls `listen` and from then on receives the URLs
/// of later launches through `urlReceived`. Two launches racing each other can both end up listening; the second
/// then owns the name.
class AppUrlHandoff final : public QObject {
    Q_OBJECT
public:
    /// "quorvane-app-url" in the user's runtime directory, which only the user can enter.
    [[nodiscard]] static QString defaultServerName();

    explicit AppUrlHandoff(QString serverName, QObject *parent = nullptr);
    ~AppUrlHandoff() override;

    [[nodiscard]] const QString &serverName() const { return m_serverName; }
    [[nodiscard]] bool isListening() const;

    /// Starts receiving. A socket file left behind by an instance that is gone is replaced, so call this only
    /// after `forward` found nobody answering. False, with a warning logged, when the socket cannot be created.
    bool listen();

    /// Hands the URLs to the instance listening under `serverName`. True once it confirmed them; false when no
    /// instance listens or it hung up first. Cancelling `token` (the caller's deadline) throws `CancelledError`.
    [[nodiscard]] static QCoro::Task<bool> forward(QString serverName, QStringList urls, CancellationToken token);

Q_SIGNALS:
    /// One URL as the other launch passed it, in its order.
    void urlReceived(const QString &url);
    /// Another launch without URLs: a person started the app again, and expects to see it.
    void reopenRequested();

private:
    void acceptConnections();
    void readFrames(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};

} // namespace quorvane
