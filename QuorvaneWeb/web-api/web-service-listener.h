#pragma once

#include "foundation/error.h"
#include "web-api/web-request-framing.h"

#include <QString>

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quorvane {

/// The port could not be listened on.
class WebServiceListenError final : public Error {
public:
    explicit WebServiceListenError(quint16 port);

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    quint16 m_port;
};

/// The service's connections on its loopback port. One thread reads every connection without blocking and frames
/// each request whole within the limits and a deadline for the whole request; only complete requests reach the
/// workers, and their answers go back out through the same thread. A slow or silent peer so costs a buffer, never
/// a worker, and when every connection slot is taken the one that has waited longest for its request to arrive is
/// dropped for the newcomer. Only processes of the user the service runs as are served: another user's connection
/// is closed as soon as it is accepted.
class WebServiceListener {
public:
    /// The address the listener binds, the only one it answers on.
    static constexpr char address[] = "127.0.0.1";

    struct Limits {
        WebRequestFraming::Limits framing {};
        /// From a request's first byte until it was read whole, and again for sending its answer.
        std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
        /// How long a kept-alive connection may stay silent between requests.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(5);
        std::size_t connectionCount = 256;
        std::size_t workerCount = 8;
    };

    /// What goes back for one request.
    struct Reply {
        std::string bytes {};
        bool closesConnection = false;
    };
    /// Answers one complete request (its bytes as they came); runs on a worker.
    using Answerer = std::function<Reply(std::string_view request)>;
    /// The whole response that refuses a request with `status`; `path` is empty when the request line was not read.
    using Refuser = std::function<std::string(int status, const std::string &path)>;

    /// Binds 127.0.0.1:`port` (0 for a free port). Throws `WebServiceListenError`.
    WebServiceListener(quint16 port, Limits limits, Answerer answerer, Refuser refuser);
    ~WebServiceListener();
    WebServiceListener(const WebServiceListener &) = delete;
    WebServiceListener &operator=(const WebServiceListener &) = delete;

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] bool isRunning() const { return m_isRunning; }

    /// Serves on the calling thread until `stop`; connections still open are closed when it returns.
    void run();
    /// Ends `run` promptly; safe from any thread, a signal thread included, and more than once.
    void stop();

private:
    struct Connection;
    struct Finished {
        int socket = -1;
        Reply reply {};
    };
    using Clock = std::chrono::steady_clock;

    void accept();
    void readFrom(Connection &connection);
    void frame(Connection &connection);
    void writeTo(Connection &connection);
    void startWriting(Connection &connection, std::string bytes, bool closesConnection, bool isRefusal);
    void waitForRequest(Connection &connection);
    void collectFinished();
    void expire(Clock::time_point now);
    [[nodiscard]] int waitMilliseconds(Clock::time_point now) const;
    void close(int socket);
    void watch(Connection &connection, unsigned events);
    /// Makes room for one more connection; false when every connection is busy being answered.
    bool evictLongestWaiting();
    void work();

    Limits m_limits;
    uint m_user;
    Answerer m_answerer;
    Refuser m_refuser;
    int m_listenSocket = -1;
    int m_poll = -1;
    int m_wake = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_isStopping = false;
    std::atomic<bool> m_isRunning = false;
    std::unordered_map<int, std::unique_ptr<Connection>> m_connections;

    std::mutex m_jobsMutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::pair<int, std::string>> m_jobs;
    bool m_areWorkersDone = false;
    std::mutex m_finishedMutex;
    std::vector<Finished> m_finished;
    std::vector<std::thread> m_workers;
};

} // namespace quorvane
