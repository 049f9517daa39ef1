#pragma once

#include "../focus-runtime/focus-runtime-fixture.h"
#include "../web-api/web-api-test-support.h"

#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"

#include "control-model/quorvane-override-settings.h"

#include "category-log.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>

#include <memory>

namespace quorvane::testing_support {

/// The runtime of a signed-in account with the real loopback endpoint of the blocked page, on a port the system
/// chooses, and an account service that talks to the fake web API over a real network access manager.
class UnlockFlowFixture : public FocusRuntimeFixture {
protected:
    static constexpr auto websiteOrigin = "https://quorvane.example";
    static constexpr auto chrome = "com.google.Chrome";

    UnlockFlowFixture()
        : m_sources {.arguments = {}, .environment = {}, .websiteOrigin = QString::fromLatin1(websiteOrigin)}
    {
        m_sessionCookie = QString::fromStdString(m_webApi.createSession("account-1"));
        QuorvaneAccountSessionSnapshot session;
        session.cookieHeader = m_sessionCookie;
        session.accountID = QStringLiteral("account-1");
        testing::awaitTask(m_sessions->save(session));
    }

    ~UnlockFlowFixture() override
    {
        // The runtime goes first: its service reaches the network manager and the endpoint holds its handler.
        m_runtime.reset();
    }

    /// An endpoint on a free port, or on `port` when given.
    [[nodiscard]] std::unique_ptr<BlockedPageLocalServer> makeServer(quint16 port = 0)
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"), QString::number(port));
        return std::make_unique<BlockedPageLocalServer>(
            0, environment, m_scheduler, [sources = m_sources] { return BlockedPageURLs::websiteOrigin(sources); });
    }

    /// The runtime over the fixture's endpoint, the fake web API and the fixture's store, made on first use.
    FocusRuntime &unlockRuntime()
    {
        if (!m_runtime) {
            if (!m_server)
                m_server = makeServer();
            if (!m_store)
                m_store = makeStore();
            QuorvaneAccountAPIClient client(QUrl(QString::fromStdString(m_webApi.origin())),
                std::make_shared<QuorvaneURLSessionAccountAPITransport>(*m_network), m_sessions, [] { return true; });
            QuorvaneAccountService service(
                std::move(client), m_sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
            m_runtime = std::make_unique<FocusRuntime>(m_store, std::move(service),
                quorvane::testing::makeIdleBrowserAutomation(m_scheduler, m_scheduler),
                FocusRuntimeEnvironment {.clock = m_scheduler,
                    .scheduler = m_scheduler,
                    .calendar = berlin(),
                    .locale = QLocale(QLocale::English, QLocale::UnitedStates),
                    .telemetry = m_telemetry,
                    .isAnalyticsSharingEnabled = [this] { return m_isSharingEnabled; },
                    .loginItem = m_loginItem,
                    .isApplicationInstalled = [](const QString &) { return true; },
                    .blockedPageServer = m_server.get(),
                    .blockedPageURLSources = m_sources});
        }
        return *m_runtime;
    }

    /// Signs "account-1" in and makes `controls` its controls. The monitoring stays off: these tests play the
    /// part of its tab enforcement themselves.
    void start(const QList<Control> &controls)
    {
        unlockRuntime().setMonitoringEnabled(false);
        signIn(QStringLiteral("account-1"));
        unlockRuntime().applyControlMutation(controls, controls.first().id, std::nullopt, std::nullopt, now());
    }

    /// A tab of Chrome's instance 412, known by Chrome's own tab id.
    [[nodiscard]] static BrowserTabAddress chromeTab(const QString &tabID = QStringLiteral("9"))
    {
        return BrowserTabAddress {
            .window = 1, .tab = 2, .processIdentifier = 412, .windowID = QStringLiteral("1"), .tabID = tabID};
    }

    /// What tab enforcement does for a tab of Chrome showing `url`: the plan, the match and the request.
    [[nodiscard]] std::optional<PendingUnlockResolution> blockTab(
        const QUrl &url, const std::optional<BrowserTabAddress> &address = chromeTab())
    {
        FocusRuntime &live = unlockRuntime();
        const std::optional<RuntimePlan> plan = RuntimePlan::evaluate(
            live.controls(), live.activity().dayRecords, live.activeSession(), url, now(), berlin());
        EXPECT_TRUE(plan.has_value()) << url.toString().toStdString();
        if (!plan)
            return std::nullopt;
        const std::optional<BrowserBlockMatch> match = live.browserEnforcement().blockMatch(url, *plan);
        EXPECT_TRUE(match.has_value()) << url.toString().toStdString();
        if (!match)
            return std::nullopt;
        return live.unlockRequests().resolvePendingUnlockRequest(*match, *plan, QString::fromLatin1(chrome), address);
    }

    /// One answer of the endpoint as the blocked page receives it.
    struct EndpointAnswer {
        int status = 0;
        QuorvaneInterruptionActionResponse response;
    };

    /// Posts the action from the blocked page's origin to `actionURL`, as the page's script does.
    [[nodiscard]] EndpointAnswer post(const QUrl &actionURL, const QuorvaneInterruptionActionRequest &action)
    {
        QNetworkRequest request(actionURL);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Origin", websiteOrigin);
        std::unique_ptr<QNetworkReply> reply(
            m_pageNetwork->post(request, QByteArray::fromStdString(dumpJson(Json(action)))));
        testing::runEventLoopUntil([&] { return reply->isFinished(); });
        EndpointAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        try {
            answer.response = decodeValue<QuorvaneInterruptionActionResponse>(parseJson(body.toStdString()));
        } catch (const DecodingError &) {
            ADD_FAILURE() << "the endpoint answered " << answer.status << ' ' << body.toStdString();
        }
        return answer;
    }

    /// The requests the fake web API received to validate a partner code, as their "code" values.
    [[nodiscard]] QStringList validatedCodes() const
    {
        QStringList codes;
        for (const testing::FakeWebApiRequest &request : m_webApi.requests()) {
            const testing::FakeJson body = request.json();
            if (request.path == "/api/v1/social/partner-code/validate" && body.is_object())
                codes.append(QString::fromStdString(body.value("code", std::string())));
        }
        return codes;
    }

    /// Destroyed last among the fixture's own members: the network managers close their connections first.
    testing::FakeWebApiServer m_webApi;
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<QNetworkAccessManager> m_pageNetwork = std::make_unique<QNetworkAccessManager>();
    std::shared_ptr<QuorvaneInMemoryAccountSessionStore> m_sessions
        = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    QString m_sessionCookie;
    BlockedPageURLSources m_sources;
    std::unique_ptr<BlockedPageLocalServer> m_server;
};

/// An over-limit control that allows no time on its sites and unlocks by `method`.
inline Control strictControl(const QUuid &id, const QList<QString> &domains, QuorvaneOverrideMethod method)
{
    Control made = control(id, domains, QuorvaneControlOpeningRule(), Date {7.5e8});
    made.unlockMethod = method;
    return made;
}

} // namespace quorvane::testing_support
