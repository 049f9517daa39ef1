#pragma once

#include "running-web-service.h"
#include "web-api-test-support.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/service/quorvane-account-service.h"

#include <QNetworkAccessManager>

#include <httplib.h>

#include <sqlite3.h>

#include <memory>
#include <string>

namespace quorvane::testing {

/// Runs `sql` on the database file beside the service; the first column of the first row it gives, as text.
inline std::string runSQL(const QString &path, const std::string &sql)
{
    sqlite3 *connection = nullptr;
    std::string first;
    if (sqlite3_open(path.toUtf8().constData(), &connection) == SQLITE_OK) {
        const auto take = [](void *target, int columns, char **values, char **) {
            auto *text = static_cast<std::string *>(target);
            if (text->empty() && columns > 0 && values[0])
                *text = values[0];
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), take, &first, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(connection);
    return first;
}

/// One installation of the app: its session store and its account service over the app's real web API client,
/// pointed at the running service.
struct AppInstallation {
    std::shared_ptr<QuorvaneInMemoryAccountSessionStore> store;
    QuorvaneAccountService service;
};

/// The real service with clients of the app's own web API client, and raw HTTP for what that client never sends.
class WebServiceFixture : public ::testing::Test {
protected:
    [[nodiscard]] AppInstallation installation()
    {
        auto store = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        QuorvaneAccountAPIClient client(QUrl(m_web.origin()),
            std::make_shared<QuorvaneURLSessionAccountAPITransport>(*m_network), store, [] { return false; });
        return AppInstallation {store,
            QuorvaneAccountService(
                std::move(client), store, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>())};
    }

    /// The browser sign-in of the app, with the test as the browser on the service's sign-in page.
    QuorvaneAccountMeData signIn(const AppInstallation &app, const std::string &name, const std::string &email,
        QuorvaneDesktopAuthOperation operation = QuorvaneDesktopAuthOperation::SignIn)
    {
        const QuorvaneDesktopAuthStartData start
            = awaitTask(app.service.startDesktopAuth(QuorvaneAccountProvider::Google, operation, std::nullopt, {}));
        const std::string callback = m_web.completeSignIn(start.authorizationURL, name, email);
        EXPECT_EQ(callback, "quorvane://auth/account?result=success&state=" + start.state.toStdString());
        return awaitTask(app.service.redeemDesktopAuth(start.state, std::nullopt, {}));
    }

    [[nodiscard]] AppInstallation signedIn(const std::string &name, const std::string &email)
    {
        AppInstallation app = installation();
        (void)signIn(app, name, email);
        return app;
    }

    /// The Cookie header value of the installation's stored session.
    [[nodiscard]] std::string cookieOf(const AppInstallation &app)
    {
        return awaitTask(app.store->load()).cookieHeader.value_or(QString()).toStdString();
    }

    [[nodiscard]] httplib::Client http() const
    {
        httplib::Client client("127.0.0.1", m_web.port());
        client.set_read_timeout(10);
        return client;
    }

    RunningWebService m_web;
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
};

} // namespace quorvane::testing
