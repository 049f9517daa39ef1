#include "web-service.h"

#include "account/account-endpoints.h"
#include "account/sign-in-page.h"
#include "account/website-sign-in-page.h"
#include "browser-monitoring/website-pages.h"
#include "challenges/challenge-endpoints.h"
#include "challenges/challenge-page.h"
#include "home/home-pages.h"
#include "social/join-page.h"
#include "social/social-endpoints.h"
#include "web-api/web-service-context.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-logging.h"
#include "web-api/web-service-router.h"
#include "web-api/web-service-routes.h"

#include "account/web-accounts.h"
#include "social/partner-codes.h"

#include "foundation/logging.h"
#include "foundation/system-clock.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// The service answers only for its own address, so a web page that renames another host to loopback cannot
/// reach it through the browser.
bool isOwnHost(const std::string &host, quint16 port)
{
    const std::string suffix = ':' + std::to_string(port);
    return host == WebServiceListener::address + suffix || host == "localhost" + suffix;
}

/// The identity "scripts/run.sh" asks for before it reuses a running service.
struct ServiceIdentity {
    QString service {};
    QString version {};
};

void to_json(Json &json, const ServiceIdentity &identity)
{
    json = Json::object();
    encode(json, "service", identity.service);
    encode(json, "version", identity.version);
}

/// The key beside the database. A key file that is gone takes with it the codes issued under it, which no key can
/// confirm any more; a damaged or unreadable one stops the service with the file and the codes as they are.
std::unique_ptr<WebServiceKey> openKey(const QString &filePath, WebServiceDatabase &database)
{
    WebServiceKey::Opened opened = WebServiceKey::open(filePath);
    if (opened.isNew) {
        const qint64 retired = database.transaction([](WebServiceDatabase &kept) {
            const qint64 count = PartnerCodes::keyedCount(kept);
            PartnerCodes::removeKeyed(kept);
            return count;
        });
        if (retired > 0)
            logWarning(lcWebService(), "partner_code_key_missing", {{"retired_codes", retired}});
    }
    return std::make_unique<WebServiceKey>(std::move(opened.key));
}

} // namespace

WebService::WebService(Settings settings)
    : m_clock(settings.clock ? std::move(settings.clock) : std::make_shared<SystemClock>())
    , m_database(std::make_unique<WebServiceDatabase>(
          QDir(settings.dataDirectory).filePath(QLatin1StringView(databaseFileName))))
    , m_key(openKey(QDir(settings.dataDirectory).filePath(QLatin1StringView(WebServiceKey::fileName)), *m_database))
    , m_router(std::make_unique<WebServiceRouter>())
{
    m_router->set_payload_max_length(bodyLimit);
    // Only what the answers' Keep-Alive field announces: the listener keeps connections.
    m_router->set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(settings.limits.idleTimeout).count());
    m_router->set_keep_alive_max_count(std::numeric_limits<int>::max());
    settings.limits.framing.bodyBytes = std::min(settings.limits.framing.bodyBytes, bodyLimit);
    m_listener = std::make_unique<WebServiceListener>(
        settings.port, settings.limits,
        [router = m_router.get()](std::string_view request) { return router->answer(request); },
        &WebServiceRoutes::refusalResponse);

    m_context = std::make_unique<WebServiceContext>(WebServiceContext {*m_database, *m_clock, *m_key, origin()});
    m_routes = std::make_unique<WebServiceRoutes>(*m_router);
    m_router->set_pre_routing_handler([port = port()](const httplib::Request &request, httplib::Response &response) {
        if (isOwnHost(request.get_header_value("Host"), port))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 421;
        response.set_content("this service answers only for its loopback address", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    m_routes->get(R"(/api/v1/service)", [](const WebServiceRequest &) {
        return WebServiceAnswer::success(
            ServiceIdentity {.service = u"quorvane-web"_s, .version = QStringLiteral(QUORVANE_WEB_VERSION)});
    });
    m_accounts = std::make_unique<AccountEndpoints>(*m_context);
    m_accounts->install(*m_routes);
    m_signInPage = std::make_unique<SignInPage>(*m_context);
    m_signInPage->install(*m_routes);
    m_social = std::make_unique<SocialEndpoints>(*m_context);
    m_social->install(*m_routes);
    m_challenges = std::make_unique<ChallengeEndpoints>(*m_context);
    m_challenges->install(*m_routes);
    m_pages = std::make_unique<WebsitePages>();
    m_pages->install(*m_routes);
    m_websiteSignIn = std::make_unique<WebsiteSignInPage>(*m_context);
    m_websiteSignIn->install(*m_routes);
    m_joinPage = std::make_unique<JoinPage>(*m_context);
    m_joinPage->install(*m_routes);
    m_challengePage = std::make_unique<ChallengePage>(*m_context);
    m_challengePage->install(*m_routes);
    m_homePages = std::make_unique<HomePages>(*m_context);
    m_homePages->install(*m_routes);
}

WebService::~WebService()
{
    stop();
}

QString WebService::origin() const
{
    return u"http://%1:%2"_s.arg(QLatin1StringView(WebServiceListener::address)).arg(port());
}

void WebService::run()
{
    logInfo(lcWebService(), "listening", {{"origin", origin()}});
    std::thread housekeeping([this] {
        std::unique_lock lock(m_housekeepingMutex);
        // Expired rows are otherwise removed only by the next sign-in, and a quiet service would keep them forever.
        while (!m_housekeepingWake.wait_for(lock, housekeepingInterval, [this] { return m_isStopping; })) {
            lock.unlock();
            try {
                removeExpired();
            } catch (const WebServiceDatabaseError &error) {
                logWarning(lcWebService(), "housekeeping_failed", {{"code", error.code()}});
            }
            lock.lock();
        }
    });
    m_listener->run();
    {
        const std::lock_guard lock(m_housekeepingMutex);
        m_isStopping = true;
    }
    m_housekeepingWake.notify_all();
    housekeeping.join();
}

void WebService::start()
{
    m_thread = std::thread([this] {
        run();
        m_hasEnded = true;
    });
    // A stop before the accept loop runs would be lost, and the loop would never end.
    while (!m_listener->isRunning() && !m_hasEnded)
        std::this_thread::yield();
}

void WebService::removeExpired()
{
    const Date now = m_clock->now();
    m_database->transaction([&](WebServiceDatabase &database) {
        WebAccounts::removeExpired(database, now);
        PartnerCodes::removeExpired(database, now);
    });
}

void WebService::stop()
{
    m_listener->stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace quorvane
