/*
 * Checks how the web service holds its limits against peers that send too much, too slowly or
 * never finish, and how the user behind a loopback port or peer is looked up. The service tests
 * start a real instance on a free port, misbehave through raw sockets and compare the status that
 * comes back, with an ordinary HTTP client showing that others are still served. `startService`
 * has to run before `port()` or `serviceStatus()`, since the fixture holds no service until then.
 * The lookup tests use handwritten socket tables for exact cases and real sockets owned by the
 * test process for the rest.
 */
#include "loopback-peers-process.h"
#include "loopback/loopback-port-owner.h"
#include "web-service.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace std::chrono_literals;

/// A raw connection to the service, for requests no HTTP client would send: cut short, oversized, never finished.
class Peer {
public:
    // Takes the port in host byte order. A failed connection is only recorded, because a
    // constructor cannot use the fatal assertions; tests ask `isConnected()` or notice it through
    // a failing `send`.
    explicit Peer(quint16 port)
        : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A safety net against a service that never answers, not a measure of anything.
        const timeval limit {60, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        // On loopback the kernel completes the handshake from the listen queue, so success here
        // does not mean that the service has accepted the connection yet.
        m_isConnected = ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~Peer() { ::close(m_socket); }
    // The destructor closes the descriptor, so a copy would close it twice. Tests that need many
    // peers therefore hold them through `unique_ptr`.
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    [[nodiscard]] bool isConnected() const { return m_isConnected; }

    /// False once the service no longer takes what is sent.
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // Without MSG_NOSIGNAL, writing to a connection the service has already closed would
            // raise SIGPIPE and end the whole test process instead of returning an error.
            const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            // The kernel may take only part of the bytes, so the loop drops what was taken and
            // offers the rest.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    /// True once the service has sent something or closed the connection; waits up to `wait` for it.
    [[nodiscard]] bool hasAnswer(std::chrono::milliseconds wait) const
    {
        // A closed connection counts as readable, and poll reports hang-ups and errors unasked, so
        // closing without a word also gives true. A `wait` of zero only looks at the present
        // state.
        pollfd readable {m_socket, POLLIN, 0};
        return ::poll(&readable, 1, static_cast<int>(wait.count())) > 0;
    }

    /// Everything the service sends until it closes the connection.
    [[nodiscard]] std::string readToEnd()
    {
        std::string received;
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(m_socket, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative count an error, including the receive
            // timeout. Both return what has arrived so far, so a silent service shows up as an
            // empty or partial answer instead of a hang.
            if (count <= 0)
                return received;
            received.append(buffer, static_cast<std::size_t>(count));
        }
    }

private:
    int m_socket;
    bool m_isConnected = false;
};

/// The status of the first response in `bytes`, 0 when there is none.
int statusOf(const std::string &bytes)
{
    // The prefix takes 9 characters and the status 3, hence at least 12: "HTTP/1.1 431 ..." gives
    // 431 from positions 9 to 11. A connection closed without a response gives 0, which no
    // expected status equals.
    if (bytes.rfind("HTTP/1.1 ", 0) != 0 || bytes.size() < 12)
        return 0;
    return std::stoi(bytes.substr(9, 3));
}

// Builds a request head without the blank line that ends it, so a caller decides whether the
// request is ever complete. Header lines in `fields` bring their own line ends; leaving the last
// one off keeps that header open.
std::string head(quint16 port, const std::string &requestLine, const std::string &fields = {})
{
    return requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + fields;
}

class WebServiceLimits : public ::testing::Test {
protected:
    // The new service is built before the assignment destroys the old one, so a test that starts
    // several has to reset `m_service` in between. Port 0 lets the system pick a free port, which
    // `port()` then reports.
    void startService(WebServiceListener::Limits limits = {})
    {
        m_service = std::make_unique<WebService>(
            WebService::Settings {.dataDirectory = m_directory.path(), .port = 0, .clock = {}, .limits = limits});
        m_service->start();
    }

    [[nodiscard]] quint16 port() const { return m_service->port(); }

    /// A request of the app's own kind, through an ordinary HTTP client.
    [[nodiscard]] int serviceStatus() const
    {
        // A new client for each call means a new connection, so the request has to get its own
        // place beside the peers a test holds open. A transport failure gives 0, unlike a refusal
        // with an HTTP status.
        httplib::Client client("127.0.0.1", port());
        client.set_read_timeout(60);
        const httplib::Result result = client.Get("/api/v1/service");
        return result ? result->status : 0;
    }

    // Declared before the service so that it is destroyed after it: the data directory still
    // exists while the service shuts down.
    QTemporaryDir m_directory;
    std::unique_ptr<WebService> m_service;
};

TEST_F(WebServiceLimits, oversizedHeadsAreRefusedBeforeTheyAreRead)
{
    startService();
    std::string manyLines;
    // The 200 short lines add up to fewer than 3000 bytes, so this case tests the number of lines
    // and not their size.
    for (int index = 0; index < 200; ++index)
        manyLines += "X-Line-" + std::to_string(index) + ": x\r\n";
    std::string bigLines;
    // Only 40 lines, but about 1011 bytes each, some 40000 in all: here the size is what goes too
    // far.
    for (int index = 0; index < 40; ++index)
        bigLines += "X-Big-" + std::to_string(index) + ": " + std::string(1000, 'b') + "\r\n";
    const struct {
        const char *name;
        std::string request;
        int status;
    } cases[] = {
        {"too many header lines", head(port(), "GET /api/v1/service HTTP/1.1", manyLines) + "\r\n", 431},
        {"too many header bytes", head(port(), "GET /api/v1/service HTTP/1.1", bigLines) + "\r\n", 431},
        // Never ended: refused while it still arrives.
        {"one endless header line",
            head(port(), "GET /api/v1/service HTTP/1.1", "X-Endless: " + std::string(40000, 'e')), 431},
        {"an endless request line", "GET /" + std::string(20000, 'p'), 414},
        {"an unknown transfer coding",
            head(port(), "POST /api/v1/account/xp HTTP/1.1", "Transfer-Encoding: gzip\r\n\r\n"), 501},
        {"a length and chunks at once",
            head(port(), "POST /api/v1/account/xp HTTP/1.1", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"),
            400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal ends the connection, so each case needs its own. The result of sending is
        // ignored below because the service may answer and close before it has taken the whole
        // request.
        Peer peer(port());
        ASSERT_TRUE(peer.isConnected());
        (void)peer.send(c.request);
        EXPECT_EQ(statusOf(peer.readToEnd()), c.status);
    }
    // After all the refusals an ordinary request must still get through.
    EXPECT_EQ(serviceStatus(), 200);
}

TEST_F(WebServiceLimits, bodiesPastTheLimitAreRefusedAsSoonAsTheyPassIt)
{
    startService();
    // 0x4000 is 16384 bytes, so four such chunks carry exactly 65536, and the one-byte chunk after
    // them in the second case makes 65537. No closing zero chunk follows, so the refusal cannot
    // wait for the end of the body.
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'c') + "\r\n";
    const struct {
        const char *name;
        std::string head;
        /// Sent after the head; the body is never finished.
        std::string body;
    } cases[] = {
        {"a declared length past the limit",
            head(port(), "PUT /api/v1/account/xp HTTP/1.1",
                "Content-Type: application/json\r\nContent-Length: 70000\r\n\r\n"),
            ""},
        {"chunks past the limit",
            head(port(), "PUT /api/v1/account/xp HTTP/1.1",
                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"),
            chunk + chunk + chunk + chunk + "1\r\nx\r\n"},
        {"a chunk that alone passes the limit",
            head(port(), "PUT /api/v1/account/xp HTTP/1.1",
                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"),
            "C800000\r\n" + std::string(1000, 'c')},
    };
    // The first case sends no body at all and the last announces 0xC800000 bytes, 200 MiB, but
    // sends 1000. Both can only be refused on the announced size; waiting for the data would run
    // into the receive timeout.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer(port());
        // The head is within the limits and must be taken whole, whereas the body may meet a
        // connection that is already refused, so its result is ignored.
        ASSERT_TRUE(peer.send(c.head));
        (void)peer.send(c.body);
        const std::string answer = peer.readToEnd();
        EXPECT_EQ(statusOf(answer), 413);
        EXPECT_NE(answer.find(R"("code":"request_too_large")"), std::string::npos) << answer;
    }
}

TEST_F(WebServiceLimits, aChunkedBodyWithinTheLimitIsAnswered)
{
    startService();
    Peer peer(port());
    const std::string body = R"({"provider":"google","operation":"signIn"})";
    char size[16];
    // Chunk sizes are hexadecimal. The body has 42 bytes: the first chunk takes 10, written "a",
    // and the remaining 32 are written "20". The cut falls inside the first key, so the JSON can
    // only be read once the chunks are joined.
    std::snprintf(size, sizeof size, "%zx", body.size() - 10);
    // "Connection: close" makes the service end the connection after its answer; otherwise
    // `readToEnd` would go on waiting on a connection kept alive.
    ASSERT_TRUE(
        peer.send(head(port(), "POST /api/v1/account/desktop-auth/start HTTP/1.1",
                      "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n")
            + "a\r\n" + body.substr(0, 10) + "\r\n" + size + "\r\n" + body.substr(10) + "\r\n0\r\n\r\n"));
    const std::string answer = peer.readToEnd();
    EXPECT_EQ(statusOf(answer), 200) << answer;
    EXPECT_NE(answer.find(R"("authorizationURL")"), std::string::npos);
}

TEST_F(WebServiceLimits, aRequestUnfinishedAtItsDeadlineIsDroppedAndOthersAreStillAnswered)
{
    startService({.requestDeadline = 200ms});
    const struct {
        const char *name;
        bool keepsSending;
    } cases[] = {
        {"a peer silent after its first bytes", false},
        // A byte far more often than the deadline: a deadline per read would never end this request.
        {"a peer that dribbles a byte at a time", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Peer slow(port());
        // The header is left open, so the request can never complete. In the dribbling case
        // `hasAnswer` sets the pace: at most 20 ms between bytes puts about ten into one 200 ms
        // deadline, and 3000 rounds cap the loop at about a minute.
        ASSERT_TRUE(slow.send(head(port(), "GET /api/v1/service HTTP/1.1", "X-Never: ")));
        // Bounded only so that a service that never gives up fails the test instead of holding it.
        for (int sent = 0; c.keepsSending && sent < 3000 && !slow.hasAnswer(20ms); ++sent)
            ASSERT_TRUE(slow.send("d"));
        // Blocks until the service gives up on the request: nothing else ends the connection.
        EXPECT_EQ(statusOf(slow.readToEnd()), 408);
        // The ordinary request runs under the same 200 ms deadline, so it also shows that a prompt
        // client is not cut off by it.
        EXPECT_EQ(serviceStatus(), 200);
    }
}

TEST_F(WebServiceLimits, steadyPeersWithinTheDeadlineAreAnsweredAndSoIsEveryoneBesideThem)
{
    startService();
    const std::string request = head(port(), "GET /api/v1/service HTTP/1.1", "Connection: close\r\n") + "\r\n";
    std::vector<std::unique_ptr<Peer>> steadyPeers;
    for (int index = 0; index < 16; ++index)
        steadyPeers.push_back(std::make_unique<Peer>(port()));
    // The sixteen send their requests a few bytes at a time, taking turns with requests of the app's kind, so that
    // each of theirs arrives over many reads while the service answers others.
    constexpr std::size_t piece = 8;
    // Every peer gets the same piece before the offset moves on, so all sixteen requests stay
    // half-sent together. With a five-digit port the request has 74 bytes: ten rounds, the last
    // with 2 bytes because `substr` stops at the end.
    for (std::size_t offset = 0; offset < request.size(); offset += piece) {
        for (const std::unique_ptr<Peer> &peer : steadyPeers)
            ASSERT_TRUE(peer->send(std::string_view(request).substr(offset, piece)));
        EXPECT_EQ(serviceStatus(), 200);
    }
    for (const std::unique_ptr<Peer> &peer : steadyPeers)
        EXPECT_EQ(statusOf(peer->readToEnd()), 200);
}

TEST_F(WebServiceLimits, slowPeersTakeNoWorkerAndTheLongestWaitingMakeRoom)
{
    // Sixteen slow peers meet two workers in both cases. With 256 slots all of them fit, so an
    // answer shows that they occupy no worker; with 8 slots the ordinary request gets in only if
    // waiting peers give up their places.
    const struct {
        const char *name;
        std::size_t connectionCount;
        std::size_t workerCount;
    } cases[] = {
        {"more slow peers than workers", 256, 2},
        {"more slow peers than connection slots", 8, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startService({.connectionCount = c.connectionCount, .workerCount = c.workerCount});
        // Lives until the end of the round, so the peers' ends are still open, with unfinished
        // requests, when the service is stopped.
        std::vector<std::unique_ptr<Peer>> slowPeers;
        for (int index = 0; index < 16; ++index) {
            slowPeers.push_back(std::make_unique<Peer>(port()));
            ASSERT_TRUE(slowPeers.back()->send(head(port(), "GET /api/v1/service HTTP/1.1", "X-Slow: ")));
        }
        EXPECT_EQ(serviceStatus(), 200);
        // Stopping does not wait for them either.
        m_service.reset();
    }
}

TEST_F(WebServiceLimits, anotherUsersConnectionIsClosedBeforeItTakesAPlaceOrASignIn)
{
    const loopback_peers::OtherUser nobody = loopback_peers::otherUser();
    // Acting as another user depends on the machine; without a prefix to run the helper under, the
    // test is skipped with the reason rather than failed.
    if (nobody.prefix.isEmpty())
        GTEST_SKIP() << "no second user: " << nobody.whyNot.toStdString();
    WebServiceListener::Limits limits;
    // Few enough slots for the test to fill them all itself, so that one further connection that
    // took a place would have to push out a holder.
    limits.connectionCount = 4;
    startService(limits);
    std::vector<std::unique_ptr<Peer>> holders;
    // The holders connect and send nothing. Their order matters: the first is the longest waiting
    // and is the one expected to be closed at the end.
    for (std::size_t index = 0; index < limits.connectionCount; ++index) {
        holders.push_back(std::make_unique<Peer>(port()));
        ASSERT_TRUE(holders.back()->isConnected());
    }

    // The helper has finished by the time this returns, so the look at the holders that follows
    // needs no wait: a holder pushed out for the other user would show as closed.
    EXPECT_EQ(
        loopback_peers::runLoopbackPeers({u"once"_s, QString::number(port())}, nobody.prefix), u"closed unanswered"_s);
    for (const auto &holder : holders)
        EXPECT_FALSE(holder->hasAnswer(0ms)) << "another user's connection took a place";

    // This user's own processes are served as before, the longest waiting making room.
    EXPECT_TRUE(loopback_peers::runLoopbackPeers({u"once"_s, QString::number(port())}).startsWith(u"HTTP/1.1 "_s));
    // The helper run as this user was the fifth connection for four slots, so the first holder had
    // to go. Reading nothing from it afterwards tells a plain close from an answer, as `hasAnswer`
    // accepts either.
    EXPECT_TRUE(holders.front()->hasAnswer(60s));
    EXPECT_EQ(holders.front()->readToEnd(), "");
}

TEST(LoopbackPortOwner, readsAPeersUserFromTheSocketTables)
{
    const QByteArray table
        = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 0100007F:6E3C 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 1\n"
          "   1: 0100007F:6E3C 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1001        0 2\n"
          "   2: 0100007F:9C40 0100007F:6E3C 01 00000000:00000000 00:00000000 00000000  1002        0 3\n"
          "   3: 0100007F:9C41 0100007F:6E3D 01 00000000:00000000 00:00000000 00000000  1003        0 4\n";
    const struct {
        const char *name;
        const char *peer;
        const char *local;
        std::optional<uint> owner;
    } cases[] = {
        {"the peer's end, not the server's", "0100007F:9C40", "0100007F:6E3C", 1002u},
        {"the server's end seen from the peer", "0100007F:6E3C", "0100007F:9C40", 1001u},
        {"a peer of another port", "0100007F:9C41", "0100007F:6E3C", std::nullopt},
        {"a peer already gone", "0100007F:9C42", "0100007F:6E3C", std::nullopt},
        {"a prefix of a port is no port", "0100007F:9C4", "0100007F:6E3C", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The peer's row has the peer's address as its local column and the server's as its remote
        // one. Peer 9C40 with local 6E3C thus matches row 2 and gives 1002, and swapping them
        // gives 1001. Both columns must match in full: row 3 has peer 9C41 but leads to 6E3D, so
        // it gives nothing.
        EXPECT_EQ(LoopbackPortOwner::peerInTable(table, c.peer, c.local), c.owner);
    }
}

// Each way a loopback connection is made over the two families, as the kernel's socket diagnostics report its peer
// and as the tables do (a directory named otherwise than the kernel's own is read as tables).
TEST(LoopbackPortOwner, findsTheUserOfARealPeerOverEitherFamily)
{
    // Builds an address of either family in storage large enough for both, from a port in host
    // byte order; the rest stays zero.
    const auto endpoint = [](int family, const char *text, quint16 port) {
        sockaddr_storage address {};
        if (family == AF_INET) {
            auto &inet = reinterpret_cast<sockaddr_in &>(address);
            inet.sin_family = AF_INET;
            inet.sin_port = htons(port);
            ::inet_pton(AF_INET, text, &inet.sin_addr);
        } else {
            auto &inet6 = reinterpret_cast<sockaddr_in6 &>(address);
            inet6.sin6_family = AF_INET6;
            inet6.sin6_port = htons(port);
            ::inet_pton(AF_INET6, text, &inet6.sin6_addr);
        }
        return address;
    };
    const auto length = [](const sockaddr_storage &address) -> socklen_t {
        return address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    };
    const struct {
        const char *name;
        int listenerFamily;
        const char *listenerAddress;
        int peerFamily;
        const char *peerTarget;
    } cases[] = {
        {"IPv4 to an IPv4 loopback listener", AF_INET, "127.0.0.1", AF_INET, "127.0.0.1"},
        {"IPv6 to the mapped address of an IPv4 listener", AF_INET, "127.0.0.1", AF_INET6, "::ffff:127.0.0.1"},
        {"IPv4 to a listener on every address of both families", AF_INET6, "::", AF_INET, "127.0.0.1"},
        {"IPv6 to an IPv6 loopback listener", AF_INET6, "::1", AF_INET6, "::1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int listener = ::socket(c.listenerFamily, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Whether an IPv6 socket also takes IPv4 by default is a system setting, so it is switched
        // on explicitly, and before bind, after which it can no longer be changed. The case of
        // IPv4 reaching "::" depends on it.
        if (c.listenerFamily == AF_INET6) {
            const int bothFamilies = 0;
            ASSERT_EQ(::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &bothFamilies, sizeof bothFamilies), 0);
        }
        // Port 0 lets the kernel choose; `getsockname` then writes the chosen port back into the
        // same `address`.
        sockaddr_storage address = endpoint(c.listenerFamily, c.listenerAddress, 0);
        socklen_t size = length(address);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), size), 0);
        ASSERT_EQ(::listen(listener, 2), 0);
        ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size), 0);
        const quint16 port = ntohs(c.listenerFamily == AF_INET ? reinterpret_cast<sockaddr_in &>(address).sin_port
                                                               : reinterpret_cast<sockaddr_in6 &>(address).sin6_port);
        const sockaddr_storage target = endpoint(c.peerFamily, c.peerTarget, port);
        const int peer = ::socket(c.peerFamily, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The listen queue completes the connection before `accept4` is called, so one thread can
        // play both sides in turn.
        ASSERT_EQ(::connect(peer, reinterpret_cast<const sockaddr *>(&target), length(target)), 0);
        const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        // Both ends belong to this process, so the peer's owner is the test's own effective user,
        // whichever source the lookup reads.
        EXPECT_EQ(LoopbackPortOwner::ofPeer(accepted), ::geteuid());
        EXPECT_EQ(LoopbackPortOwner::ofPeer(accepted, u"/proc/net/"_s), ::geteuid()) << "the tables";
        ::close(accepted);
        ::close(peer);
        ::close(listener);
    }
}

TEST(LoopbackPortOwner, readsTheListenersUserFromTheSocketTables)
{
    const QByteArray table
        = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 0100007F:6E3C 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 1\n"
          "   1: 0100007F:9C40 0100007F:6E3C 01 00000000:00000000 00:00000000 00000000  1002        0 2\n"
          "   2: 0101A8C0:9C41 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1003        0 3\n"
          "   3: 00000000:9C42 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1004        0 4\n";
    // The IPv6 table prints an address as four 32-bit words in the byte order of the machine, so
    // on a little-endian one ::1 ends in 01000000 instead of 00000001.
    const QByteArray table6
        = "  sl  local_address                         remote_address                        st tx_queue "
          "rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 00000000000000000000000001000000:9C43 00000000000000000000000000000000:0000 0A "
          "00000000:00000000 00:00000000 00000000  1005        0 5\n";
    const struct {
        const char *name;
        // A reference, so the cases share the two tables above, which outlive the array.
        const QByteArray &table;
        quint16 port;
        std::optional<uint> owner;
    } cases[] = {
        {"a loopback listener", table, 0x6E3C, 1001u},
        {"only a connection from the port", table, 0x9C40, std::nullopt},
        {"a listener on another address", table, 0x9C41, std::nullopt},
        {"a listener on any address", table, 0x9C42, 1004u},
        {"an IPv6 loopback listener", table6, 0x9C43, 1005u},
        {"nobody", table, 0x1234, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument, 1001, stands for one's own user. An established row does not make its
        // port owned, so 9C40 gives nothing, and neither does a listener bound to a different
        // address; one bound to all addresses counts, because it receives loopback connections
        // too.
        EXPECT_EQ(LoopbackPortOwner::inTable(c.table, c.port, 1001), c.owner);
    }
    // Port 6E3C now has two listeners: row 0 on loopback for user 1001 and row 4 on all addresses
    // for 1006. The result has to be 1006, so a search that stops at the first match, or is
    // content with one's own listener, would fail.
    const QByteArray shared
        = table + "   4: 00000000:6E3C 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1006        0 6\n";
    EXPECT_EQ(LoopbackPortOwner::inTable(shared, 0x6E3C, 1001), 1006u) << "another user's listener beside one's own";
}

TEST(LoopbackPortOwner, findsTheUserOfARealListener)
{
    QTemporaryDir directory;
    // `start()` is never called, so the listening port has to be taken by the constructor already.
    WebService service({.dataDirectory = directory.path(), .port = 0, .clock = {}});
    EXPECT_EQ(LoopbackPortOwner::ofListener(service.port()), ::getuid());
}

// Every address whose listener takes 127.0.0.1's port counts, over IPv4 and IPv6, and only while it listens.
TEST(LoopbackPortOwner, findsRealListenersOnEveryAddressThatTakesTheLoopbackPort)
{
    const struct {
        const char *name;
        QHostAddress address;
    } cases[] = {
        {"loopback", QHostAddress::LocalHost},
        {"any IPv4 address", QHostAddress::AnyIPv4},
        {"any address, both families", QHostAddress::Any},
        {"IPv6 loopback", QHostAddress::LocalHostIPv6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(c.address, 0)) << listener.errorString().toStdString();
        // Read while still listening, because `serverPort` gives 0 once the server is closed and
        // the last check needs the old number.
        const quint16 port = listener.serverPort();
        EXPECT_EQ(LoopbackPortOwner::ofListener(port), ::getuid());
        listener.close();
        EXPECT_EQ(LoopbackPortOwner::ofListener(port), std::nullopt);
    }
}

} // namespace
} // namespace quorvane
