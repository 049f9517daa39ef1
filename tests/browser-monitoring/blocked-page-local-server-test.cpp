/*
 * Drives a BlockedPageLocalServer over real loopback TCP connections and checks what a peer sees:
 * the answer bytes, the deadlines, and which connections are cut to make room. The fixture starts
 * a server on a free port, with a ManualScheduler as its clock and an ActionPerformerDouble behind
 * its action handler. Requests go out as raw bytes from in-process sockets, through Qt's network
 * client, or from helper processes, and the double's list of recorded requests then shows which of
 * them reached the handler. Server and in-process clients share the test's thread, so a test has
 * to keep the event loop turning while it waits, and deadlines move only when a test advances the
 * scheduler.
 */
#include "browser-monitoring-test-support.h"

#include "browser-monitoring/blocked-page/blocked-page-local-server.h"

#include "foundation/manual-scheduler.h"

#include "category-log.h"
#include "loopback-peers-process.h"
#include "reserved-loopback-port.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::uuid;

// The origin handed to the servers under test. The default headers of post() and the first entry
// of corsFive spell it out again, so the three have to change together.
constexpr auto websiteOrigin = "https://quorvane.example"_L1;
// Real time, unlike the server's deadlines, which follow the ManualScheduler. qWaitFor returns as
// soon as its condition holds, so the full ten seconds pass only when a test is failing.
constexpr int waitMilliseconds = 10000;
// The same ID that actionBody() sends in lower case. Requests are compared by QUuid value, so the
// difference in case doesn't matter there.
const QUuid requestID = uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D");

/// The focus runtime's side as the endpoint sees it: records each action and answers with a set response, at once
/// or when released.
class ActionPerformerDouble final : public QObject {
    Q_OBJECT

public:
    QList<QuorvaneInterruptionActionRequest> requests;
    // Read when the handler returns, after a possible wait, so a test may replace it between
    // requests or even while one is held. The ID of the request being answered is stamped on at
    // that point.
    QuorvaneInterruptionActionResponse response = QuorvaneInterruptionActionResponse::succeeded();
    // Looked at once, as a request comes in. Clearing it later doesn't let go of a request that is
    // already waiting; that takes an emission of released().
    bool holdsAnswers = false;

    // The request is taken by value, so it lives in the coroutine's frame and is still valid after
    // the wait for released(), when its ID is needed for the answer.
    QCoro::Task<QuorvaneInterruptionActionResponse> handleInterruptionAction(QuorvaneInterruptionActionRequest request)
    {
        // Recorded before the wait, so tests can watch the size of this list to learn that the
        // handler has been entered while the answer is still outstanding.
        requests.append(request);
        if (holdsAnswers)
            co_await qCoro(this, &ActionPerformerDouble::released);
        co_return response.withRequestID(request.requestID);
    }

Q_SIGNALS:
    // Wakes the handler calls waiting at that moment. An emission made before a call has begun to
    // wait is lost to it, so tests first wait for the request to be recorded.
    void released();
};

/// One answer as a peer reads it off the wire.
struct WireAnswer {
    QByteArray statusLine;
    QList<QByteArray> headerLines;
    QByteArray body;

    // Splits the bytes at the first blank line. For "HTTP/1.1 200 OK\r\nA: b\r\n\r\nhi" the head
    // ends at offset 21, which leaves the status line and "A: b", and the body starts four bytes
    // on, at 25, with "hi". Bytes without a blank line record a test failure and give an answer
    // whose parts are empty.
    static WireAnswer parse(const QByteArray &bytes)
    {
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        EXPECT_GE(headEnd, 0) << bytes.toStdString();
        // The maximum keeps the length at zero when no blank line was found, because first() must
        // not be given the -1 that indexOf returns.
        QList<QByteArray> lines = bytes.first(std::max<qsizetype>(headEnd, 0)).split('\n');
        // Splitting at the line feed leaves a carriage return on the end of the lines, except on
        // the last one, whose ending belongs to the blank line and was cut off with it.
        for (QByteArray &line : lines)
            line = line.chopped(line.endsWith('\r') ? 1 : 0);
        WireAnswer answer;
        answer.statusLine = lines.isEmpty() ? QByteArray() : lines.takeFirst();
        answer.headerLines = lines;
        answer.body = headEnd >= 0 ? bytes.sliced(headEnd + 4) : QByteArray();
        return answer;
    }

    // Matches are case-sensitive and keep the order on the wire, so comparing the result with
    // corsFive checks spelling and sequence as well as content.
    [[nodiscard]] QList<QByteArray> corsLines() const
    {
        QList<QByteArray> lines;
        for (const QByteArray &line : headerLines) {
            if (line.startsWith("Access-Control-") || line.startsWith("Vary:"))
                lines.append(line);
        }
        return lines;
    }
};

/// A plain TCP peer that sends exactly the bytes it is given.
class RawClient {
public:
    // The signals are connected before the connection is started, so no early bytes or early close
    // are missed. Returning means that the system has completed the connection; the server may not
    // have accepted it yet, which is why tests wait for further signs before they move the clock.
    // The lambdas hold this object's address, and the socket member rules out copying, so lists of
    // clients store them through unique_ptr.
    explicit RawClient(quint16 port)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { m_isClosed = true; });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, waitMilliseconds));
    }

    // Flushing hands the bytes to the system at once instead of at the next turn of the event
    // loop. Without it, sendByteByByte() could not count on its bytes leaving one at a time.
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    /// One byte per turn of the event loop, so the endpoint reads the request in many small pieces.
    void sendByteByByte(const QByteArray &bytes)
    {
        for (const char byte : bytes) {
            send(QByteArray(1, byte));
            QCoreApplication::processEvents();
        }
    }

    // This also leads to the disconnected signal, so isClosed() then turns true without telling
    // which side ended the connection.
    void close() { m_socket.disconnectFromHost(); }

    // Takes the close of the connection as the end of the answer, in keeping with the "Connection:
    // close" header the tests expect, so Content-Length isn't used to find the end. On a timeout
    // it records a failure and parses whatever has arrived. The raw bytes stay available through
    // received().
    [[nodiscard]] WireAnswer answer()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_isClosed; }, waitMilliseconds)) << "never closed";
        return WireAnswer::parse(m_received);
    }

    [[nodiscard]] const QByteArray &received() const { return m_received; }
    [[nodiscard]] bool isClosed() const { return m_isClosed; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_isClosed = false;
};

/// A peer on a plain socket that sends its bytes, then shuts down its sending side while it keeps reading, the
/// way a client does that has nothing more to say.
class HalfClosingPeer {
public:
    // The connect call blocks, yet it returns without the server's event loop running, because the
    // system completes loopback connections to a listening socket by itself. If socket() failed,
    // the descriptor is -1 and the failure shows up here as a failed connect.
    explicit HalfClosingPeer(quint16 port)
        : m_descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(m_descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0)
            << std::strerror(errno);
    }
    ~HalfClosingPeer() { ::close(m_descriptor); }
    // The destructor closes the descriptor, so a copy would lead to a second close, possibly of an
    // unrelated descriptor that had been given the same number by then.
    HalfClosingPeer(const HalfClosingPeer &) = delete;
    HalfClosingPeer &operator=(const HalfClosingPeer &) = delete;

    // Returns void because the ASSERT macros need that, and a failed one leaves just this
    // function, not the calling test. The event loop doesn't turn in here, so the payload has to
    // fit into the system's socket buffers; a much larger one would block with nobody reading.
    void sendAndStop(const QByteArray &bytes)
    {
        for (qsizetype offset = 0; offset < bytes.size();) {
            // send() may take fewer bytes than offered, hence the loop over the offset.
            // MSG_NOSIGNAL turns a connection already closed by the server into an error result,
            // where the default would be a SIGPIPE that ends the test process.
            const ssize_t sent = ::send(
                m_descriptor, bytes.constData() + offset, static_cast<size_t>(bytes.size() - offset), MSG_NOSIGNAL);
            ASSERT_GT(sent, 0) << std::strerror(errno);
            offset += sent;
        }
        ASSERT_EQ(::shutdown(m_descriptor, SHUT_WR), 0);
    }

    /// Everything the endpoint sent until it closed its side.
    [[nodiscard]] WireAnswer answer()
    {
        QByteArray received;
        bool isClosed = false;
        // Polls without blocking, so that the event loop turns between the attempts and the server
        // gets to read the request and write its answer.
        const bool isDone = QTest::qWaitFor(
            [&] {
                char chunk[4096];
                for (;;) {
                    const ssize_t count = ::recv(m_descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
                    if (count > 0) {
                        received.append(chunk, count);
                        continue;
                    }
                    // A count of zero is the server's orderly close. EAGAIN or EWOULDBLOCK mean
                    // that nothing has arrived yet, so polling goes on; another error, such as a
                    // reset, also counts as the end.
                    isClosed = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                    return isClosed;
                }
            },
            waitMilliseconds);
        EXPECT_TRUE(isDone) << "never closed";
        return WireAnswer::parse(received);
    }

private:
    int m_descriptor;
};

// The length is computed from the whole body, so chopping bytes off the result gives a request
// that announces more than it delivers. The caller's headers must end with a line break, since
// Content-Length is appended directly behind them.
QByteArray post(const QByteArray &body,
    const QByteArray &headers = "Origin: https://quorvane.example\r\n"
                                "Content-Type: application/json\r\n")
{
    return "POST /interruption/action HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The kind is pasted in as it stands, which lets a test send one the server doesn't know, such as
// "unlockForever". The ID is in lower case while the expected answers carry it in upper case,
// which shows that it was parsed and written anew instead of being echoed.
QByteArray actionBody(const char *kind = "startSession")
{
    return QByteArray("{\"kind\":\"") + kind + "\",\"requestID\":\"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d\"}";
}

// Starts from an empty environment, so an override set in the shell that runs the tests has no
// influence.
QProcessEnvironment portOverride(const QString &value)
{
    QProcessEnvironment environment;
    environment.insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, value);
    return environment;
}

// The order matters: answers are compared with this list as a whole, one test joins it into the
// exact header text, and the routing table picks entries by index.
const QList<QByteArray> corsFive {"Access-Control-Allow-Origin: https://quorvane.example",
    "Access-Control-Allow-Methods: POST, OPTIONS", "Access-Control-Allow-Headers: content-type",
    "Access-Control-Max-Age: 600",
    "Vary: Origin, Access-Control-Request-Headers, Access-Control-Request-Private-Network"};

class BlockedPageLocalServerTest : public ::testing::Test {
protected:
    // An override of 0 lets the system pick a free port, so runs don't collide with each other or
    // with a server on one of the regular ports. The handler is set before the server starts to
    // listen.
    BlockedPageLocalServerTest()
        : server(0, portOverride(u"0"_s), scheduler, [] { return std::optional<QString>(websiteOrigin); })
    {
        // The handler does not keep the performer alive. After performer.reset() the server still
        // answers, with a failure saying that focus is no longer running.
        server.setActionHandler(weakActionHandler(*performer));
        EXPECT_TRUE(server.ensureListening());
    }

    // The declaration order is needed. The server takes the scheduler in its constructor and the
    // constructor body uses the performer, so both must exist first; on destruction the server
    // goes before them.
    ManualScheduler scheduler {Date {7.0e8}};
    std::unique_ptr<ActionPerformerDouble> performer = std::make_unique<ActionPerformerDouble>();
    BlockedPageLocalServer server;
};

TEST_F(BlockedPageLocalServerTest, postFromTheWebsiteGetsTheHandlersAnswer)
{
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(server.interruptionActionURL(),
        QUrl(u"http://127.0.0.1:"_s + QString::number(server.port()) + u"/interruption/action"_s));

    RawClient client(server.port());
    client.send(post(actionBody()));
    const QByteArray expectedBody = R"({"ok":true,"requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})";
    EXPECT_EQ(client.answer().statusLine, "HTTP/1.1 200 OK");
    // Compared byte for byte, so the order of the headers is fixed here too. The expected body is
    // 62 bytes long, which gives "Content-Length: 62".
    const QByteArray expected = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
                                "Cache-Control: no-store\r\nContent-Length: "
        + QByteArray::number(expectedBody.size()) + "\r\nConnection: close\r\n" + corsFive.join("\r\n") + "\r\n\r\n"
        + expectedBody;
    EXPECT_EQ(client.received(), expected);
    ASSERT_EQ(performer->requests.size(), 1);
    EXPECT_EQ(performer->requests[0],
        (QuorvaneInterruptionActionRequest {.kind = QuorvaneInterruptionActionKind::StartSession,
            .requestID = requestID,
            .partnerCode = std::nullopt}));

    // A failure from the handler becomes a 422 with the message, reason and request ID in the
    // body. The five CORS lines have to be present here as well, since a browser would otherwise
    // keep the answer from the page's script.
    performer->response = QuorvaneInterruptionActionResponse::failed(
        u"the unlock is still waiting"_s, QuorvaneInterruptionFailureReason::SessionNotReady);
    RawClient refused(server.port());
    refused.send(post(actionBody()));
    const WireAnswer answer = refused.answer();
    EXPECT_EQ(answer.statusLine, "HTTP/1.1 422 Unprocessable Entity");
    EXPECT_EQ(answer.corsLines(), corsFive);
    EXPECT_EQ(answer.body,
        R"({"ok":false,"errorMessage":"the unlock is still waiting","errorReason":"session_not_ready","requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})");
}

TEST_F(BlockedPageLocalServerTest, routing)
{
    const QByteArray origin = "Origin: https://quorvane.example\r\n";
    const QByteArray json = "Content-Type: application/json\r\n";
    // The private network permission comes after the usual five lines, and is expected just for
    // the preflight that asks for it.
    const auto withSixth = [] {
        QList<QByteArray> lines = corsFive;
        lines.append("Access-Control-Allow-Private-Network: true");
        return lines;
    }();
    const struct {
        const char *name;
        QByteArray request;
        QByteArray statusLine;
        QByteArray body;
        // Empty for the refusals on account of the origin or of a requested header. Errors found
        // after that point, such as 404 or 415, carry the five lines so that the website can read
        // them.
        QList<QByteArray> corsLines;
    } cases[] = {
        {"no origin", post(actionBody(), json), "HTTP/1.1 403 Forbidden", "origin forbidden", {}},
        {"foreign origin", post(actionBody(), "Origin: https://evil.example\r\n" + json), "HTTP/1.1 403 Forbidden",
            "origin forbidden", {}},
        {"origin spelled otherwise", post(actionBody(), "Origin: HTTPS://Quorvane.Example:443/\r\n" + json),
            "HTTP/1.1 200 OK", R"({"ok":true,"requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})",
            {"Access-Control-Allow-Origin: https://quorvane.example", corsFive[1], corsFive[2], corsFive[3],
                corsFive[4]}},
        {"preflight",
            "OPTIONS /interruption/action HTTP/1.1\r\n" + origin
                + "Access-Control-Request-Method: post\r\nAccess-Control-Request-Headers: Content-Type, \r\n\r\n",
            "HTTP/1.1 204 No Content", "", corsFive},
        {"preflight for the private network",
            "OPTIONS /interruption/action HTTP/1.1\r\n" + origin
                + "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Private-Network: TRUE\r\n\r\n",
            "HTTP/1.1 204 No Content", "", withSixth},
        {"preflight for another header",
            "OPTIONS /interruption/action HTTP/1.1\r\n" + origin + "Access-Control-Request-Headers: x-token\r\n\r\n",
            "HTTP/1.1 403 Forbidden", "origin forbidden", {}},
        {"path tested before method", "OPTIONS /elsewhere HTTP/1.1\r\n" + origin + "\r\n", "HTTP/1.1 404 Not Found",
            "not found", corsFive},
        {"query is not part of the path", post(actionBody(), origin + json).replace("/action ", "/action?x=1 "),
            "HTTP/1.1 200 OK", R"({"ok":true,"requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})", corsFive},
        {"GET on the route", "GET /interruption/action HTTP/1.0\r\n" + origin + "\r\n",
            "HTTP/1.1 405 Method Not Allowed", "method not allowed", corsFive},
        {"plain text", post(actionBody(), origin + "Content-Type: text/plain\r\n"),
            "HTTP/1.1 415 Unsupported Media Type", "application/json required", corsFive},
        {"no content type", post(actionBody(), origin), "HTTP/1.1 415 Unsupported Media Type",
            "application/json required", corsFive},
        {"JSON in mixed case with charset",
            post(actionBody(), origin + "Content-Type: Application/JSON ; charset=UTF-8\r\n"), "HTTP/1.1 200 OK",
            R"({"ok":true,"requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})", corsFive},
        {"unknown action kind", post(actionBody("unlockForever"), origin + json), "HTTP/1.1 400 Bad Request",
            R"({"ok":false,"errorMessage":"the browser action body was invalid"})", corsFive},
        {"no request id", post(R"({"kind":"startSession"})", origin + json), "HTTP/1.1 400 Bad Request",
            R"({"ok":false,"errorMessage":"the browser action body was invalid"})", corsFive},
        {"body not JSON", post("{kind", origin + json), "HTTP/1.1 400 Bad Request",
            R"({"ok":false,"errorMessage":"the browser action body was invalid"})", corsFive},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        client.send(c.request);
        const WireAnswer answer = client.answer();
        EXPECT_EQ(answer.statusLine, c.statusLine);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.corsLines(), c.corsLines);
        // The JSON bodies in the table begin with a brace. Everything else is expected as plain
        // text, including the empty body of a 204.
        const QByteArray contentType = answer.body.startsWith('{') ? "Content-Type: application/json; charset=utf-8"
                                                                   : "Content-Type: text/plain; charset=utf-8";
        // Guards the call to first(4), which must not reach past the end of the list.
        ASSERT_GE(answer.headerLines.size(), 4);
        EXPECT_EQ(answer.headerLines.first(4),
            (QList<QByteArray> {contentType, "Cache-Control: no-store",
                "Content-Length: " + QByteArray::number(answer.body.size()), "Connection: close"}));
    }
    // Three rows end in 200: the origin spelled otherwise, the path with a query, and the JSON
    // type in mixed case. Preflights and refused requests must not reach the handler.
    EXPECT_EQ(performer->requests.size(), 3);
}

TEST_F(BlockedPageLocalServerTest, requestsArrivingInPiecesOrMalformed)
{
    RawClient slow(server.port());
    const QByteArray whole = post(actionBody("cancelUnlock"));
    // Holds back the last byte of the body. The server then has the header block and all but one
    // of the announced bytes, and must neither answer nor close until that byte arrives.
    slow.sendByteByByte(whole.chopped(1));
    EXPECT_TRUE(slow.received().isEmpty());
    EXPECT_FALSE(slow.isClosed());
    slow.send(whole.right(1));
    EXPECT_EQ(slow.answer().statusLine, "HTTP/1.1 200 OK");
    ASSERT_EQ(performer->requests.size(), 1);
    EXPECT_EQ(performer->requests[0].kind, QuorvaneInterruptionActionKind::CancelUnlock);

    // These requests fail while they are being read. The oversized header block has no end, so the
    // server must give up on size alone, and the 65537-byte body is refused on its announced
    // length, with no body byte sent. The binary row passes its length of 15 because it contains
    // zero bytes, at which a C string would stop. Of two requests sent back to back, not even the
    // first is carried out.
    const struct {
        const char *name;
        QByteArray request;
        QByteArray statusLine;
        QByteArray body;
    } cases[] = {
        {"headers too large",
            "POST /interruption/action HTTP/1.1\r\nOrigin: https://quorvane.example\r\nX-Pad: "
                + QByteArray(16384, 'p'),
            "HTTP/1.1 431 Request Header Fields Too Large", "headers too large"},
        {"body too large, refused before it is sent",
            "POST /interruption/action HTTP/1.1\r\nOrigin: https://quorvane.example\r\nContent-Length: 65537\r\n\r\n",
            "HTTP/1.1 413 Payload Too Large", "request too large"},
        {"binary bytes", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15),
            "HTTP/1.1 400 Bad Request", "invalid headers"},
        {"request line only", "hello\r\n\r\n", "HTTP/1.1 400 Bad Request", "invalid request line"},
        {"pipelined", post(actionBody()) + post(actionBody()), "HTTP/1.1 400 Bad Request", "unexpected trailing data"},
        {"chunked", "POST /interruption/action HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
            "HTTP/1.1 400 Bad Request", "transfer encoding is unsupported"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        client.send(c.request);
        const WireAnswer answer = client.answer();
        EXPECT_EQ(answer.statusLine, c.statusLine);
        EXPECT_EQ(answer.body, c.body);
        // Three of the rows name the website's origin, and their answers still come without CORS
        // lines: a request refused at this stage is not treated as coming from the website.
        EXPECT_TRUE(answer.corsLines().isEmpty());
        EXPECT_TRUE(answer.headerLines.contains("Content-Type: text/plain; charset=utf-8"));
    }
    // The one request counted here is the slow one from the start of the test.
    EXPECT_EQ(performer->requests.size(), 1);
}

TEST_F(BlockedPageLocalServerTest, aConnectionMustDeliverItsRequestInTime)
{
    RawClient client(server.port());
    // The header block is complete and three bytes of the body are missing, so what runs out below
    // is the deadline for the whole request.
    client.send(post(actionBody()).chopped(3));
    // Once the header block is in, its deadline gives way to the one for the whole request.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A due time further off than the header deadline shows that the longer timer has
            // taken over. Advancing before that could set off the header deadline and test the
            // wrong one.
            return scheduler.pendingCount() == 1
                && scheduler.nextDueIn() > BlockedPageLocalServer::headerDeadlineSeconds;
        },
        waitMilliseconds));
    // The two steps bracket the deadline, stopping 0.1 seconds before it and then going 0.1
    // seconds past it. Turning the event loop in between gives a premature answer the chance to
    // show.
    scheduler.advance(BlockedPageLocalServer::readDeadlineSeconds - 0.1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(client.received().isEmpty());
    EXPECT_FALSE(client.isClosed());
    scheduler.advance(0.2);
    const WireAnswer answer = client.answer();
    EXPECT_EQ(answer.statusLine, "HTTP/1.1 400 Bad Request");
    // With a whole header block in, a late request gets an answer. A peer whose header block is
    // unfinished at its own deadline is dropped without one, as
    // aPeerWithoutAHeaderBlockIsDroppedAtItsDeadline checks.
    EXPECT_EQ(answer.body, "incomplete request");
    EXPECT_TRUE(performer->requests.isEmpty());

    // A peer that gives up early frees its slot without an action.
    RawClient leaving(server.port());
    leaving.send(post(actionBody()).chopped(3));
    leaving.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return leaving.isClosed(); }, waitMilliseconds));
    EXPECT_TRUE(performer->requests.isEmpty());
}

TEST_F(BlockedPageLocalServerTest, aPeerThatStopsSendingBeforeItsRequestIsWholeIsAnswered)
{
    const QByteArray requestLine = "POST /interruption/action HTTP/1.1\r\n";
    // The first row sits exactly on the limit: 36 bytes of request line, 7 of "X-Pad: " and 16341
    // of padding make 16384, which is not yet too large and so ends as incomplete, not as 431.
    // Bare line feeds don't end a header block, so that request counts as unfinished too.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"header block of 16384 bytes without its end",
            requestLine + "X-Pad: " + QByteArray(16384 - requestLine.size() - 7, 'p')},
        {"lines ended by a bare line feed",
            "POST /interruption/action HTTP/1.1\nOrigin: https://quorvane.example\nContent-Length: 0\n\n"},
        {"nothing sent", {}},
        {"body shorter than its length", post(actionBody()).chopped(3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HalfClosingPeer peer(server.port());
        peer.sendAndStop(c.bytes);
        const WireAnswer answer = peer.answer();
        EXPECT_EQ(answer.statusLine, "HTTP/1.1 400 Bad Request");
        EXPECT_EQ(answer.body, "incomplete request");
        EXPECT_TRUE(answer.headerLines.contains("Content-Type: text/plain; charset=utf-8"));
        EXPECT_TRUE(answer.corsLines().isEmpty());
    }
    // Confirms the arithmetic of the first row, so that a changed request line can't quietly move
    // it off the limit.
    ASSERT_EQ(QByteArray(requestLine + "X-Pad: " + QByteArray(16384 - requestLine.size() - 7, 'p')).size(), 16384);

    // A whole request followed by the half-close is served as usual.
    HalfClosingPeer whole(server.port());
    whole.sendAndStop(post(actionBody()));
    EXPECT_EQ(whole.answer().statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(performer->requests.size(), 1);
}

TEST_F(BlockedPageLocalServerTest, theHandlerMayTakeLongerThanTheReadDeadline)
{
    performer->holdsAnswers = true;
    RawClient client(server.port());
    client.send(post(actionBody()));
    // The clock may move only once the handler holds the request. Before that, the read deadline
    // could still be pending and would end the connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return performer->requests.size() == 1; }, waitMilliseconds));
    // Stands in for a slow handler. If the read deadline were ever raised beyond 60 seconds, this
    // step would no longer go past it and would have to grow as well.
    scheduler.advance(60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(client.received().isEmpty());
    Q_EMIT performer->released();
    EXPECT_EQ(client.answer().statusLine, "HTTP/1.1 200 OK");
}

TEST_F(BlockedPageLocalServerTest, idlePeersMakeRoomForThePagesRequest)
{
    // Any local process can open connections and say nothing, or too little to be a request.
    constexpr int idleCount = 200;
    std::vector<std::unique_ptr<RawClient>> idle;
    // Peers with an even index send the start of a header block and the others stay silent, so
    // both kinds are among those shed and those kept.
    for (int index = 0; index < idleCount; ++index) {
        idle.push_back(std::make_unique<RawClient>(server.port()));
        if (index % 2 == 0)
            idle.back()->send("POST /interruption/action HTTP/1.1\r\nOrigin: https");
    }
    RawClient page(server.port());
    page.send(post(actionBody()));
    EXPECT_EQ(page.answer().statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(performer->requests.size(), 1);

    // The oldest idle peers were shed without an answer, one for each newcomer past the cap.
    const auto isOpen = [](const auto &client) { return !client->isClosed(); };
    // The page's request took one place, so one fewer than the cap is left for idle peers. With a
    // cap of 16, the 200 idle peers and the page make 201 connections; the first 185 idle ones are
    // shed and the newest 15 stay.
    const auto newestIdle = idle.end() - (BlockedPageLocalServer::maximumOpenConnections - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::none_of(idle.begin(), newestIdle, isOpen); }, waitMilliseconds));
    EXPECT_TRUE(std::all_of(newestIdle, idle.end(), isOpen));
    for (const auto &client : idle)
        EXPECT_TRUE(client->received().isEmpty());

    // A request under way is never shed for a newcomer.
    performer->holdsAnswers = true;
    RawClient held(server.port());
    held.send(post(actionBody()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return performer->requests.size() == 2; }, waitMilliseconds));
    // Kept as a number because the push_back calls below may move the vector's storage, which
    // would invalidate an iterator such as newestIdle.
    const std::size_t before = idle.size();
    // A full set of newcomers is enough to push out the 15 idle peers left from before. The held
    // request is older than these newcomers, so it would be among the next to go if age alone
    // decided.
    for (int index = 0; index < BlockedPageLocalServer::maximumOpenConnections; ++index)
        idle.push_back(std::make_unique<RawClient>(server.port()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::none_of(idle.begin(), idle.begin() + std::ptrdiff_t(before), isOpen); }, waitMilliseconds));
    EXPECT_FALSE(held.isClosed());
    Q_EMIT performer->released();
    EXPECT_EQ(held.answer().statusLine, "HTTP/1.1 200 OK");
}

TEST_F(BlockedPageLocalServerTest, aFullHouseShedsThePeerThatHasWaitedLongestInAnyPhase)
{
    // Places held in every phase of reading a request that a local process can keep one in: silent, part of a
    // header block, and a whole header block announcing a body it then trickles.
    const QByteArray trickling = "POST /interruption/action HTTP/1.1\r\nOrigin: https://quorvane.example\r\n"
                                 "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\nx";
    // The phases are dealt out in turn by index, so the order of shedding checked below runs
    // across all three. The last one announces 60000 bytes and sends a single one, which leaves it
    // waiting in the middle of a body.
    const QByteArray phases[] = {{}, "POST /interruption/action HTTP/1.1\r\nOrigin: https", trickling};
    std::vector<std::unique_ptr<RawClient>> holders;
    for (int index = 0; index < BlockedPageLocalServer::maximumOpenConnections; ++index) {
        holders.push_back(std::make_unique<RawClient>(server.port()));
        holders.back()->send(phases[index % 3]);
    }

    // Each newcomer, itself trickling, takes the place of the one that connected first, whatever that one has sent.
    std::vector<std::unique_ptr<RawClient>> newcomers;
    const auto closedCount = [&] {
        return std::count_if(holders.begin(), holders.end(), [](const auto &holder) { return holder->isClosed(); });
    };
    for (int index = 0; index < BlockedPageLocalServer::maximumOpenConnections; ++index) {
        SCOPED_TRACE(index);
        newcomers.push_back(std::make_unique<RawClient>(server.port()));
        newcomers.back()->send(trickling);
        // Waits for exactly one more closed holder before the next newcomer connects. Together
        // with the check on the holder at this index, that proves round by round that they go in
        // the order they connected.
        ASSERT_TRUE(QTest::qWaitFor([&] { return closedCount() == index + 1; }, waitMilliseconds));
        EXPECT_TRUE(holders[std::size_t(index)]->isClosed()) << "shed out of order";
    }
    for (const auto &holder : holders)
        EXPECT_TRUE(holder->received().isEmpty());

    // A real action among sixteen trickling peers is answered, and the one waiting longest made room for it.
    RawClient page(server.port());
    page.send(post(actionBody()));
    EXPECT_EQ(page.answer().statusLine, "HTTP/1.1 200 OK");
    // By now the newcomers fill the house, so the page's connection has to displace the first of
    // them and leave the rest open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return newcomers.front()->isClosed(); }, waitMilliseconds));
    EXPECT_TRUE(
        std::none_of(newcomers.begin() + 1, newcomers.end(), [](const auto &peer) { return peer->isClosed(); }));
}

TEST_F(BlockedPageLocalServerTest, peersInAnotherProcessCannotKeepThePageOut)
{
    // Trickling peers that connect again whenever they are cut, twice as many as there are places.
    {
        // The enclosing braces end the lifetime of these peers before the burst below, so the two
        // loads don't mix.
        loopback_peers::TricklingPeers trickling(server.port(), 2 * BlockedPageLocalServer::maximumOpenConnections);
        QNetworkAccessManager network;
        const QUrl url = *server.interruptionActionURL();
        for (int attempt = 0; attempt < 3; ++attempt) {
            SCOPED_TRACE(attempt);
            QNetworkRequest preflight(url);
            preflight.setRawHeader("Origin", "https://quorvane.example");
            preflight.setRawHeader("Access-Control-Request-Method", "POST");
            std::unique_ptr<QNetworkReply> checked(network.sendCustomRequest(preflight, "OPTIONS"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return checked->isFinished(); }, waitMilliseconds));
            EXPECT_EQ(checked->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);

            QNetworkRequest request(url);
            request.setRawHeader("Origin", "https://quorvane.example");
            request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
            std::unique_ptr<QNetworkReply> reply(network.post(request, actionBody()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, waitMilliseconds));
            EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        }
        // Without this check, the successes above would prove nothing if the peers had quit early.
        // The three recorded requests are the POSTs; the preflights are answered without the
        // handler.
        EXPECT_TRUE(trickling.isRunning()) << "the trickling peers gave up";
        EXPECT_EQ(performer->requests.size(), 3);
    }

    // A burst of well-formed requests sent at the same moment is answered, not shed before it was read.
    const QString burst = loopback_peers::runLoopbackPeers({u"burst"_s, QString::number(server.port()), u"200"_s});
    const QStringList words = burst.split(u' ');
    ASSERT_EQ(words.size(), 4) << burst.toStdString();
    // Asks for at least 150 out of 200, which leaves room for some to be cut under load. Text that
    // isn't a number converts to 0 and fails the check as well.
    EXPECT_GE(words[1].toInt(), 150) << burst.toStdString();
}

TEST_F(BlockedPageLocalServerTest, anotherUsersConnectionIsClosedBeforeItTakesAPlace)
{
    const loopback_peers::OtherUser nobody = loopback_peers::otherUser();
    if (nobody.prefix.isEmpty())
        GTEST_SKIP() << "no second user: " << nobody.whyNot.toStdString();
    std::vector<std::unique_ptr<RawClient>> holders;
    // Takes up every place, so that one more connection that counted would show itself by pushing
    // out the oldest holder.
    for (int index = 0; index < BlockedPageLocalServer::maximumOpenConnections; ++index)
        holders.push_back(std::make_unique<RawClient>(server.port()));

    EXPECT_EQ(loopback_peers::runLoopbackPeers({u"once"_s, QString::number(server.port())}, nobody.prefix),
        u"closed unanswered"_s);
    // Lets a close that is already under way reach the clients, so the check that follows can't
    // pass merely because the signal was still waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(std::none_of(holders.begin(), holders.end(), [](const auto &peer) { return peer->isClosed(); }))
        << "another user's connection took a place";

    // The counterpart under the test's own user: the same call is answered and does push out the
    // oldest holder, which shows that the house was full during the check above.
    EXPECT_EQ(
        loopback_peers::runLoopbackPeers({u"once"_s, QString::number(server.port())}), u"HTTP/1.1 204 No Content"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return holders.front()->isClosed(); }, waitMilliseconds));
}

TEST_F(BlockedPageLocalServerTest, aPeerWithoutAHeaderBlockIsDroppedAtItsDeadline)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", {}},
        {"part of the request line", "POST /interr"},
        {"headers without their end", "POST /interruption/action HTTP/1.1\r\nOrigin: https://quorvane.example\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        client.send(c.bytes);
        // A connected client is no proof that the server has accepted it. A pending timer is, and
        // a count of one also shows that the previous row's timer has gone. Advancing earlier
        // would use up time before the deadline had started.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scheduler.pendingCount() == 1; }, waitMilliseconds));
        scheduler.advance(BlockedPageLocalServer::headerDeadlineSeconds - 0.1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(client.isClosed());
        scheduler.advance(0.2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.isClosed(); }, waitMilliseconds));
        EXPECT_TRUE(client.received().isEmpty());
    }
    EXPECT_TRUE(performer->requests.isEmpty());
}

TEST_F(BlockedPageLocalServerTest, actionsWithoutARunningRuntime)
{
    // The server keeps its handler, but the object behind it is gone. That gives a 422 without a
    // request ID, in contrast to the 503 further down, when no handler is set.
    performer.reset();
    RawClient gone(server.port());
    gone.send(post(actionBody()));
    const WireAnswer answer = gone.answer();
    EXPECT_EQ(answer.statusLine, "HTTP/1.1 422 Unprocessable Entity");
    EXPECT_EQ(answer.body, R"({"ok":false,"errorMessage":"focus is no longer running"})");

    server.setActionHandler({});
    RawClient early(server.port());
    early.send(post(actionBody()));
    const WireAnswer notReady = early.answer();
    EXPECT_EQ(notReady.statusLine, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(notReady.body, R"({"ok":false,"errorMessage":"focus is not ready yet"})");
    EXPECT_EQ(notReady.corsLines(), corsFive);

    ActionPerformerDouble replacement;
    // A new handler takes effect on the running server, without listening again. It refers to a
    // local object that is destroyed before the fixture's server, which the handler has to
    // tolerate.
    server.setActionHandler(weakActionHandler(replacement));
    RawClient later(server.port());
    later.send(post(actionBody()));
    EXPECT_EQ(later.answer().statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(replacement.requests.size(), 1);
}

// Sends a preflight and then the POST, in the order a browser would, through Qt's own HTTP client.
// That checks the answers against an independent parser, where the other in-process clients merely
// compare text.
TEST_F(BlockedPageLocalServerTest, aBrowserLikeClientIsServed)
{
    QNetworkAccessManager network;
    const QUrl url = *server.interruptionActionURL();

    QNetworkRequest preflight(url);
    preflight.setRawHeader("Origin", "https://quorvane.example");
    preflight.setRawHeader("Access-Control-Request-Method", "POST");
    preflight.setRawHeader("Access-Control-Request-Headers", "content-type");
    std::unique_ptr<QNetworkReply> checked(network.sendCustomRequest(preflight, "OPTIONS"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked->isFinished(); }, waitMilliseconds));
    EXPECT_EQ(checked->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);
    EXPECT_EQ(checked->rawHeader("Access-Control-Allow-Origin"), "https://quorvane.example");

    QNetworkRequest request(url);
    request.setRawHeader("Origin", "https://quorvane.example");
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    std::unique_ptr<QNetworkReply> reply(network.post(request, actionBody("beginTimedWait")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, waitMilliseconds));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"application/json; charset=utf-8"_s);
    EXPECT_EQ(reply->readAll(), R"({"ok":true,"requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})");
    ASSERT_EQ(performer->requests.size(), 1);
    EXPECT_EQ(performer->requests[0].kind, QuorvaneInterruptionActionKind::BeginTimedWait);
}

TEST(BlockedPageLocalServer, portFollowsTheEnvironment)
{
    // The index alone selects 48211, 48212 or 48213. An override wins if it reads as a number from
    // 0 to 65535, with a plus sign allowed; otherwise the port for the index is used, so "65536"
    // with index 1 gives 48212.
    const struct {
        const char *name;
        int environmentIndex;
        std::optional<QString> overrideValue;
        quint16 port;
    } cases[] = {
        {"production", 0, std::nullopt, 48211},
        {"staging", 1, std::nullopt, 48212},
        {"develop", 2, std::nullopt, 48213},
        {"override", 2, u"50123"_s, 50123},
        {"override with plus", 0, u"+50124"_s, 50124},
        {"override of 0 picks any port", 1, u"0"_s, 0},
        {"override too large", 1, u"65536"_s, 48212},
        {"override not a number", 0, u"80a"_s, 48211},
        {"override empty", 0, u""_s, 48211},
        {"override negative", 0, u"-1"_s, 48211},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QProcessEnvironment environment
            = c.overrideValue ? portOverride(*c.overrideValue) : QProcessEnvironment();
        EXPECT_EQ(BlockedPageLocalServer::resolvedPort(c.environmentIndex, environment), c.port);
    }
}

TEST(BlockedPageLocalServer, anOverrideOfZeroLogsThePortTheSystemChose)
{
    // Created before the server so that it is already collecting when the port is chosen.
    const testing_support::CategoryLog log("quorvane.browser-monitoring");
    ManualScheduler scheduler {Date {7.0e8}};
    BlockedPageLocalServer server(
        0, portOverride(u"0"_s), scheduler, [] { return std::optional<QString>(websiteOrigin); });
    ASSERT_TRUE(server.ensureListening());
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(log.lines(u"blocked_page_port_override_zero"),
        QStringList {u"blocked_page_port_override_zero chosen_port="_s + QString::number(server.port())});

    const testing::ReservedLoopbackPort fixedPort;
    BlockedPageLocalServer fixed(0, portOverride(QString::number(fixedPort.port())), scheduler,
        [] { return std::optional<QString>(websiteOrigin); });
    ASSERT_TRUE(fixed.ensureListening());
    EXPECT_EQ(fixed.port(), fixedPort.port());
    // Still the one line from the first server: a fixed override adds none.
    EXPECT_EQ(log.lines(u"blocked_page_port_override_zero").size(), 1);
}

TEST(BlockedPageLocalServer, aTakenPortIsReportedAndRetried)
{
    // Held throughout, so that no other test takes the port once the holder lets it go.
    const testing::ReservedLoopbackPort reserved;
    const quint16 port = reserved.port();
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, port));

    ManualScheduler scheduler {Date {7.0e8}};
    BlockedPageLocalServer server(
        2, portOverride(QString::number(port)), scheduler, [] { return std::optional<QString>(websiteOrigin); });
    QSignalSpy errorChanged(&server, &BlockedPageLocalServer::startupErrorChanged);
    // Asking for the address makes the server try to listen, so this call produces the error
    // examined below although ensureListening() isn't called here.
    EXPECT_EQ(server.interruptionActionURL(), std::nullopt);
    ASSERT_TRUE(server.startupError().has_value());
    EXPECT_EQ(server.startupError()->code(), u"listen_failed"_s);
    EXPECT_EQ(server.startupError()->port(), port);
    EXPECT_TRUE(server.startupError()->message().contains(QString::number(port)));
    EXPECT_EQ(errorChanged.count(), 1);
    EXPECT_EQ(server.interruptionActionURL(), std::nullopt);
    // The second attempt failed in the same way. The signal reports a change of the error, so a
    // repeated failure must not emit it again.
    EXPECT_EQ(errorChanged.count(), 1);

    holder.close();
    // Asking again is what retries the port, now that the holder has let go. Success clears the
    // error, and that is the second change the spy counts.
    EXPECT_EQ(server.interruptionActionURL(),
        QUrl(u"http://127.0.0.1:"_s + QString::number(port) + u"/interruption/action"_s));
    EXPECT_EQ(server.port(), port);
    EXPECT_FALSE(server.startupError().has_value());
    EXPECT_EQ(errorChanged.count(), 2);
}

} // namespace
} // namespace quorvane

#include "blocked-page-local-server-test.moc"
