// The local web service under the loads it must hold: floods of header lines and chunked bodies (the process's
// peak memory is reported), a request beside sixteen slow peers, kept-alive requests, and the social dashboard
// with 10,000 accounts and the rows behind one of its gaps. The service runs in this process on a free loopback
// port over a temporary database.
#include "web-api/web-secure-random.h"
#include "web-service.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using quorvane::WebService;

/// The service with its own temporary data.
struct ServiceAtHand {
    ServiceAtHand()
        : service({.dataDirectory = directory.path(), .port = 0, .clock = {}})
    {
        // Started here, before any derived struct's members are built, because their initialisers
        // already read the port the service was given.
        service.start();
    }

    // Ends in a line break so that it can be joined straight onto a hand-written request; HTTP/1.1
    // demands a Host line, and the raw sockets have no client to add it.
    [[nodiscard]] std::string host() const { return "Host: 127.0.0.1:" + std::to_string(service.port()) + "\r\n"; }
    [[nodiscard]] QString databasePath() const
    {
        return QDir(directory.path()).filePath(QLatin1StringView(WebService::databaseFileName));
    }

    // Declared before the service, so it exists when the service is given its path and is removed
    // only after the service is destroyed.
    QTemporaryDir directory;
    WebService service;
};

// Opens a blocking loopback connection; the caller owns the descriptor and has to close it.
int connectTo(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Thirty seconds for each send and receive: a service that stops reading or never answers
    // makes the call fail instead of hanging the benchmark.
    const timeval limit {30, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    return socket;
}

/// Sends until done or refused; the status line the service answered with.
std::string flood(quint16 port, const std::string &head, const std::string &piece, std::size_t count)
{
    const int socket = connectTo(port);
    // Without MSG_NOSIGNAL, sending to a connection the service has already closed would raise
    // SIGPIPE and end the whole process; with it the send fails and the loop stops.
    bool isTaken = ::send(socket, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    for (std::size_t index = 0; isTaken && index < count; ++index)
        isTaken = ::send(socket, piece.data(), piece.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(piece.size());
    char answer[64] = {};
    const ssize_t read = ::recv(socket, answer, sizeof answer - 1, 0);
    ::close(socket);
    // Twelve characters cover the protocol and the code, as in "HTTP/1.1 200". A closed connection
    // (0) and a timeout or reset (-1) both become "no answer".
    return read > 0 ? std::string(answer, static_cast<std::size_t>(read)).substr(0, 12) : "no answer";
}

// Reads the kernel's high-water mark of resident memory, given in kB: "VmHWM: 204800 kB" yields
// 200, as stod skips the blanks and stops at the unit. The mark covers the process's whole life,
// so a benchmark also reports any higher peak left by those run before it; for a figure of its
// own, run it alone. Without such a line the result is 0.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void HeaderFlood(benchmark::State &state)
{
    ServiceAtHand web;
    // 20,000 header lines of 8,000 bytes.
    const std::string line = "X-Flood: " + std::string(7989, 'h') + "\r\n";
    for (auto _ : state) {
        // No blank line is ever sent, so the header section never ends and an answer has to come
        // while it is still open. If every piece is taken, that is 160 million bytes.
        const std::string status
            = flood(web.service.port(), "GET /api/v1/service HTTP/1.1\r\n" + web.host(), line, 20000);
        state.SetLabel(status);
    }
    state.counters["peak_rss_mb"] = peakMegabytes();
}
// A fixed count keeps the library from repeating so heavy a load until its timing settles.
BENCHMARK(HeaderFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

void ChunkedFlood(benchmark::State &state)
{
    ServiceAtHand web;
    // 200 MiB in chunks of 64 KiB.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
    for (auto _ : state) {
        // The head is complete here, but the closing zero-length chunk is never sent: the service
        // has to answer before the body ends. The size line "10000" is hexadecimal for 65,536
        // bytes.
        const std::string status = flood(web.service.port(),
            "PUT /api/v1/account/xp HTTP/1.1\r\n" + web.host()
                + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
            chunk, 3200);
        state.SetLabel(status);
    }
    state.counters["peak_rss_mb"] = peakMegabytes();
}
BENCHMARK(ChunkedFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

void RequestBesideSlowPeers(benchmark::State &state)
{
    ServiceAtHand web;
    std::vector<int> slowPeers;
    for (int index = 0; index < 16; ++index) {
        // Each peer stops in the middle of a header line and stays connected, so its request
        // remains unfinished. This happens before the timed loop and is not measured.
        slowPeers.push_back(connectTo(web.service.port()));
        const std::string partial = "GET /api/v1/service HTTP/1.1\r\n" + web.host() + "X-Slow: ";
        ::send(slowPeers.back(), partial.data(), partial.size(), MSG_NOSIGNAL);
    }
    for (auto _ : state) {
        // A new client for each pass, so the time includes getting a fresh connection accepted
        // while the slow ones are held open.
        httplib::Client client("127.0.0.1", web.service.port());
        client.set_read_timeout(30);
        const httplib::Result result = client.Get("/api/v1/service");
        if (!result || result->status != 200)
            state.SkipWithError("no answer beside slow peers");
    }
    for (const int socket : slowPeers)
        ::close(socket);
}
BENCHMARK(RequestBesideSlowPeers)->Unit(benchmark::kMillisecond);

void KeptAliveRequests(benchmark::State &state)
{
    ServiceAtHand web;
    // One client outside the loop, so that the passes can share a connection, unlike the benchmark
    // above.
    httplib::Client client("127.0.0.1", web.service.port());
    client.set_keep_alive(true);
    const bool isPut = state.range(0) == 1;
    const std::string body
        = R"({"platform":"desktop","currentStreak":3,"bestStreak":4,"lastFinalizedDayKey":"2025-01-29",)"
          R"("streakPhase":"building","activePactCount":1,"clientUpdatedAt":"2025-01-30T10:00:00Z"})";
    for (auto _ : state) {
        // A PUT without a session reads its body and is refused: the app's publication path up to the database.
        const httplib::Result result
            = isPut ? client.Put("/api/v1/account/streak", body, "application/json") : client.Get("/api/v1/service");
        // Only a missing answer is an error; the status is not checked, since the PUT is expected
        // to be refused.
        if (!result)
            state.SkipWithError("no answer");
    }
    state.SetLabel(isPut ? "PUT with a body" : "GET");
}
BENCHMARK(KeptAliveRequests)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The service with 10,000 accounts that have published XP, and a session of the account in the middle.
struct TenThousandAccounts : ServiceAtHand {
    // Writes the rows straight into the running service's database through a second connection, in
    // one transaction so that there is one commit instead of thousands.
    TenThousandAccounts()
        : client("127.0.0.1", service.port())
    {
        sqlite3 *database = nullptr;
        sqlite3_open(databasePath().toUtf8().constData(), &database);
        std::string sql = "BEGIN;";
        for (int index = 0; index < 10000; ++index) {
            const std::string id = "account-" + std::to_string(index);
            // The projection values go in by position and must follow the table's column order.
            // For index 5000 they are 100 and 5000. The first number repeats every 700 accounts,
            // giving ties; the second is different for each account, because 7 and 10,000 share no
            // factor.
            sql += "INSERT INTO accounts (id, name, created_at) VALUES ('" + id + "', 'Person " + std::to_string(index)
                + "', 0);INSERT INTO xp_projections VALUES ('" + id + "', '{}', '2025-01-27', "
                + std::to_string(index % 700) + ", " + std::to_string(index * 7 % 10000) + ", 0);";
        }
        // The table holds the token's digest, while the cookie sent by get() carries the token
        // itself.
        sql += "INSERT INTO sessions VALUES ('" + quorvane::WebSecureRandom::digest(token).toStdString()
            + "', 'account-5000', 'google', 0, 4e9);COMMIT;";
        sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(database);
        client.set_keep_alive(true);
        client.set_read_timeout(60);
    }

    [[nodiscard]] httplib::Result get(const std::string &path)
    {
        return client.Get(path, {{"Cookie", "quorvane_session=" + token.toStdString()}});
    }

    const QString token = quorvane::WebSecureRandom::token();
    httplib::Client client;
};

// The week has to equal the one written into the projections above.
constexpr char dashboardPath[]
    = "/api/v1/social/dashboard?platform=desktop&currentWeekKey=2025-01-27&leaderboardPagination=cursor-v1";

/// Times the answers to GET `path` and reports their size.
void measureAnswers(benchmark::State &state, TenThousandAccounts &web, const std::string &path)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const httplib::Result result = web.get(path);
        // A failed request ends the measurement, so refusals are not timed as answers.
        if (!result || result->status != 200) {
            state.SkipWithError("no answer");
            break;
        }
        bytes = result->body.size();
    }
    state.counters["answer_kb"] = static_cast<double>(bytes) / 1024.0;
}

void DashboardOfTenThousand(benchmark::State &state)
{
    // Filling the database happens before the timed loop, but again on each call of this function,
    // which the library may make several times while choosing its iteration count.
    TenThousandAccounts web;
    measureAnswers(state, web, dashboardPath);
}
BENCHMARK(DashboardOfTenThousand)->Unit(benchmark::kMillisecond);

/// The rows behind the dashboard's last gap: the trailing gap of everyone's all-time board, below the account.
void LeaderboardGapOfTenThousand(benchmark::State &state)
{
    TenThousandAccounts web;
    const httplib::Result dashboard = web.get(dashboardPath);
    const std::string body = dashboard ? dashboard->body : std::string();
    const std::string key = R"("cursor":")";
    // The last cursor in the text belongs to the last gap. A failed dashboard request leaves the
    // body empty and so also ends in "no gap".
    const std::size_t start = body.rfind(key);
    if (start == std::string::npos) {
        state.SkipWithError("no gap");
        return;
    }
    // Skips the ten characters of the key; the cursor runs to the next quote, so "cursor":"abc"
    // gives abc. It enters the URL unescaped and must hold only characters allowed there.
    const std::size_t from = start + key.size();
    measureAnswers(
        state, web, "/api/v1/social/leaderboard/page?cursor=" + body.substr(from, body.find('"', from) - from));
}
BENCHMARK(LeaderboardGapOfTenThousand)->Unit(benchmark::kMillisecond);

} // namespace
