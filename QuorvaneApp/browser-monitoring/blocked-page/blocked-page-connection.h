#pragma once

#include "browser-monitoring/blocked-page/blocked-page-action-handler.h"
#include "browser-monitoring/blocked-page/blocked-page-http-answer.h"
#include "browser-monitoring/blocked-page/blocked-page-http-request.h"

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <optional>

namespace quorvane {

class BlockedPageLocalServer;

/// One connection of the loopback endpoint: it reads a single request, answers it and closes. Owned by the
/// server, which it tells when it has ended.
///
/// It works on the socket descriptor itself rather than a QTcpSocket, which closes the whole connection the
/// moment the peer stops sending: a peer that half-closes before its request is whole still gets its answer.
class BlockedPageConnection final : public QObject {
    Q_OBJECT

public:
    /// Takes ownership of the connected socket descriptor.
    BlockedPageConnection(int descriptor, BlockedPageLocalServer &server);
    ~BlockedPageConnection() override;

    /// Takes what the peer has sent so far, as its notifier would on the next turn.
    void start();
    /// When the peer began waiting, in the server's order: from connecting while its request is read, from the end
    /// of its answer while only its close is awaited. None while its request is handled or its answer sent.
    [[nodiscard]] std::optional<quint64> waitingSince() const;
    /// Ends the connection without an answer, to make room for a newer peer.
    void shed();

private:
    enum class Stage { Reading, Handling, Closing, Ended };

    void readAvailable();
    void writePending();
    void deadlinePassed();
    void route(const BlockedPageHTTPRequest &request);
    void answer(const BlockedPageHTTPAnswer &answer);
    void answerAction(
        const QString &status, const QuorvaneInterruptionActionResponse &response, const QStringList &corsLines);
    [[nodiscard]] QCoro::Task<> performAction(BlockedPageActionHandler handler,
        QuorvaneInterruptionActionRequest request, QStringList corsLines, CancellationToken token);
    void end();

    QPointer<BlockedPageLocalServer> m_server;
    int m_descriptor;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    QByteArray m_buffer;
    /// The answer's bytes not yet taken by the system.
    QByteArray m_unsent;
    Stage m_stage = Stage::Reading;
    bool m_hasHeaderBlock = false;
    quint64 m_waitingSince;
    ScheduledCall m_deadline;
    CancellationToken m_token;
    std::optional<QCoro::Task<>> m_action;
};

} // namespace quorvane
