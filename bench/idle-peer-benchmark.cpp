// How long a real request waits while 200 idle peers hold connections open: a page action posted to the blocked
// page's loopback endpoint, and a batch of app URLs handed to the running instance over the hand-off socket. The
// endpoint runs on this process's main thread, as in the app; the peers and the timed request come from a thread of
// their own, and each iteration's time is the request's, from connecting to the whole answer.
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"

#include "app-url/app-url-handoff.h"
#include "foundation/timer-scheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int idlePeerCount = 200;
// Long enough that a request the endpoint leaves waiting shows as such, short enough not to hang the run.
constexpr timeval peerTimeout {5, 0};

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "quorvane-idle-peer-benchmarks";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

int connectedSocket(int family, const sockaddr *address, socklen_t length)
{
    const int descriptor = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &peerTimeout, sizeof peerTimeout);
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &peerTimeout, sizeof peerTimeout);
    if (::connect(descriptor, address, length) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

int connectToLoopback(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connectedSocket(AF_INET, reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

int connectToLocal(const QString &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    std::memcpy(
        address.sun_path, encoded.constData(), std::min<std::size_t>(encoded.size(), sizeof address.sun_path - 1));
    return connectedSocket(AF_UNIX, reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

bool sendAll(int descriptor, const QByteArray &bytes)
{
    for (qsizetype offset = 0; offset < bytes.size();) {
        const ssize_t sent
            = ::send(descriptor, bytes.constData() + offset, std::size_t(bytes.size() - offset), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        offset += sent;
    }
    return true;
}

/// Everything the other end sends until it closes; empty when it timed out first.
QByteArray receiveUntilClosed(int descriptor)
{
    QByteArray received;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (count == 0)
            return received;
        if (count < 0)
            return {};
        received.append(chunk, count);
    }
}

/// Runs `peerSide` on a thread of its own while this thread serves events, as the app's main thread does.
template <class PeerSide> void serveWhile(PeerSide &&peerSide)
{
    std::atomic<bool> isDone = false;
    std::thread peers([&] {
        peerSide();
        isDone = true;
        // Wakes the event loop below.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    while (!isDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    peers.join();
}

/// Opens the idle peers, each of which sends `firstBytes` (possibly nothing) and then nothing more, and times
/// `request` beside them.
template <class Connect, class Request>
void timeBesideIdlePeers(benchmark::State &state, Connect connect, const QByteArray &firstBytes, Request request)
{
    for (auto _ : state) {
        std::vector<int> idle;
        double seconds = 0;
        bool isAnswered = false;
        serveWhile([&] {
            for (int index = 0; index < idlePeerCount; ++index) {
                const int descriptor = connect();
                if (descriptor < 0)
                    continue;
                if (!firstBytes.isEmpty())
                    sendAll(descriptor, firstBytes);
                idle.push_back(descriptor);
            }
            const auto start = std::chrono::steady_clock::now();
            isAnswered = request();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        for (const int descriptor : idle)
            ::close(descriptor);
        if (!isAnswered) {
            state.SkipWithError("the request was not answered");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["connected_idle_peers"] = double(idle.size());
    }
}

class AnsweringPerformer final : public QObject {
public:
    QCoro::Task<quorvane::QuorvaneInterruptionActionResponse> handleInterruptionAction(
        quorvane::QuorvaneInterruptionActionRequest request)
    {
        co_return quorvane::QuorvaneInterruptionActionResponse::succeeded().withRequestID(request.requestID);
    }
};

void BM_BlockedPageActionBeside200IdlePeers(benchmark::State &state)
{
    ensureApplication();
    quorvane::TimerScheduler scheduler;
    QProcessEnvironment environment;
    environment.insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, u"0"_s);
    quorvane::BlockedPageLocalServer server(
        0, environment, scheduler, [] { return std::optional<QString>(u"https://quorvane.example"_s); });
    AnsweringPerformer performer;
    server.setActionHandler(quorvane::weakActionHandler(performer));
    if (!server.ensureListening()) {
        state.SkipWithError("the endpoint does not listen");
        return;
    }
    const quint16 port = server.port();
    const QByteArray body = R"({"kind":"startSession","requestID":"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d"})";
    const QByteArray action = "POST /interruption/action HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              "Origin: https://quorvane.example\r\nContent-Type: application/json\r\n"
                              "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // Half a request line and header, as a peer that stalls mid-request leaves it.
    timeBesideIdlePeers(
        state, [port] { return connectToLoopback(port); }, "POST /interruption/action HTTP/1.1\r\nOrigin: https",
        [&] {
            const int page = connectToLoopback(port);
            if (page < 0 || !sendAll(page, action))
                return false;
            const QByteArray answer = receiveUntilClosed(page);
            ::close(page);
            return answer.startsWith("HTTP/1.1 200 OK");
        });
}
BENCHMARK(BM_BlockedPageActionBeside200IdlePeers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

QByteArray frame(const QByteArray &payload)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(payload.size()), bytes.data());
    return bytes + payload;
}

void BM_AppUrlHandOffBeside200IdlePeers(benchmark::State &state)
{
    ensureApplication();
    QTemporaryDir directory;
    QFile::setPermissions(directory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    quorvane::TimerScheduler scheduler;
    quorvane::AppUrlHandoff handoff(directory.filePath(u"app-url"_s), scheduler);
    int taken = 0;
    QObject::connect(&handoff, &quorvane::AppUrlHandoff::urlReceived, [&taken] { ++taken; });
    handoff.listen();
    const QString path = handoff.serverName();
    const QByteArray batch = frame("quorvane://challenge/ABCDEFGHJKLM") + frame({});
    timeBesideIdlePeers(
        state, [&path] { return connectToLocal(path); }, {},
        [&] {
            const int launch = connectToLocal(path);
            if (launch < 0 || !sendAll(launch, batch))
                return false;
            const QByteArray answer = receiveUntilClosed(launch);
            ::close(launch);
            return answer == QByteArray(1, '\x06');
        });
    state.counters["urls_taken"] = taken;
}
BENCHMARK(BM_AppUrlHandOffBeside200IdlePeers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
