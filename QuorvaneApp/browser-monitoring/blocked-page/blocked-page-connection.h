#pragma once

#include "browser-monitoring/blocked-page/blocked-page-action-handler.h"
#include "browser-monitoring/blocked-page/blocked-page-http-answer.h"
#include "browser-monitoring/blocked-page/blocked-page-http-request.h"

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <optional>

namespace quorvane {

class BlockedPageLocalServer;

/// One connection of the loopback endpoint: it reads a single request, answers it and closes. Owned by the
/// server, which it tells when it has ended.
class BlockedPageConnection final : public QObject {
    Q_OBJECT

public:
    /// Takes ownership of the socket.
    BlockedPageConnection(QTcpSocket *socket, BlockedPageLocalServer &server);
    ~BlockedPageConnection() override;

private:
    enum class Stage { Reading, Handling, Closing, Ended };

    void readAvailable();
    void peerDisconnected();
    void deadlinePassed();
    void route(const BlockedPageHTTPRequest &request);
    void answer(const BlockedPageHTTPAnswer &answer);
    void answerAction(
        const QString &status, const QuorvaneInterruptionActionResponse &response, const QStringList &corsLines);
    [[nodiscard]] QCoro::Task<> performAction(BlockedPageActionHandler handler,
        QuorvaneInterruptionActionRequest request, QStringList corsLines, CancellationToken token);
    void end();

    QPointer<BlockedPageLocalServer> m_server;
    QTcpSocket *m_socket;
    QByteArray m_buffer;
    Stage m_stage = Stage::Reading;
    ScheduledCall m_deadline;
    CancellationToken m_token;
    std::optional<QCoro::Task<>> m_action;
};

} // namespace quorvane
