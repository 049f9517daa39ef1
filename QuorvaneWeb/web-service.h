#pragma once

#include "foundation/clock.h"
#include "web-api/web-service-listener.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <thread>

namespace quorvane {

class WebServiceDatabase;
class WebServiceKey;
class WebServiceRoutes;
class WebServiceRouter;
class AccountEndpoints;
class SignInPage;
class SocialEndpoints;
class ChallengeEndpoints;
class WebsitePages;
class WebsiteSignInPage;
class JoinPage;
class ChallengePage;
class HomePages;
struct WebServiceContext;

/// The local web service: the product's web API, its website's pages and its blocked page, on 127.0.0.1 only, over
/// one SQLite database in its data directory. Requests are answered on the listener's workers.
class WebService {
public:
    /// The port the service listens on unless told otherwise.
    static constexpr quint16 defaultPort = 28220;
    /// Largest request body taken; a larger one is refused as soon as it passes the limit.
    static constexpr std::size_t bodyLimit = 64 * 1024;
    /// How often expired sessions, sign-ins and partner codes are removed while the service runs.
    static constexpr std::chrono::minutes housekeepingInterval {5};
    /// The database file inside the data directory.
    static constexpr char databaseFileName[] = "quorvane-web.sqlite3";

    struct Settings {
        QString dataDirectory {};
        /// 0 picks a free port.
        quint16 port = defaultPort;
        /// The system clock when absent.
        std::shared_ptr<const Clock> clock {};
        WebServiceListener::Limits limits {};
    };

    /// Opens the database and the key file beside it, and binds the port. Throws `WebServiceDatabaseError`,
    /// `WebServiceKeyError` or `WebServiceListenError`.
    explicit WebService(Settings settings);
    ~WebService();
    WebService(const WebService &) = delete;
    WebService &operator=(const WebService &) = delete;

    [[nodiscard]] quint16 port() const { return m_listener->port(); }
    /// "http://127.0.0.1:<port>".
    [[nodiscard]] QString origin() const;

    /// Answers requests on the calling thread until `stop`.
    void run();
    /// Answers requests on a thread of the service's own until `stop` or destruction.
    void start();
    /// Ends `run` or the thread of `start`; safe from any thread and more than once.
    void stop();
    /// Removes what expired by the service clock's now; runs every `housekeepingInterval` while the service runs.
    void removeExpired();

private:
    std::shared_ptr<const Clock> m_clock;
    std::unique_ptr<WebServiceDatabase> m_database;
    std::unique_ptr<WebServiceKey> m_key;
    std::unique_ptr<WebServiceRouter> m_router;
    std::unique_ptr<WebServiceListener> m_listener;
    std::unique_ptr<WebServiceContext> m_context;
    std::unique_ptr<WebServiceRoutes> m_routes;
    std::unique_ptr<AccountEndpoints> m_accounts;
    std::unique_ptr<SignInPage> m_signInPage;
    std::unique_ptr<SocialEndpoints> m_social;
    std::unique_ptr<ChallengeEndpoints> m_challenges;
    std::unique_ptr<WebsitePages> m_pages;
    std::unique_ptr<WebsiteSignInPage> m_websiteSignIn;
    std::unique_ptr<JoinPage> m_joinPage;
    std::unique_ptr<ChallengePage> m_challengePage;
    std::unique_ptr<HomePages> m_homePages;
    std::atomic<bool> m_hasEnded = false;
    std::thread m_thread;
    std::mutex m_housekeepingMutex;
    std::condition_variable m_housekeepingWake;
    bool m_isStopping = false;
};

} // namespace quorvane
