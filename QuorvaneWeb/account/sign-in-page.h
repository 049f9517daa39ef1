#pragma once

#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

#include <QHash>

#include <mutex>
#include <string_view>

namespace quorvane {

/// The website's page for the app's browser sign-in, at the authorization address the start call hands out
/// ("/auth/desktop?state=…"). No identity provider is reachable from here, so the provider chosen in the app (or the
/// other one, from the page's link) leads to the same local form, which asks for a display name and an e-mail
/// address; submitting it completes the sign-in and sends the browser on (with "303 See Other", so that a reload or
/// a restored tab never sends the form again) to a page that says how it ended and hands the result to the app's
/// "quorvane://auth/account" callback with the state. Cancelling does the same with "auth_error". The ending page
/// calls the app only the first time it is shown: a reload or a tab the browser restores says the same without
/// opening the app again.
class SignInPage {
public:
    static constexpr char path[] = "/auth/desktop";
    static constexpr char endingPath[] = "/auth/desktop/done";

    explicit SignInPage(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer show(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer submit(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer showEnding(const WebServiceRequest &request);
    /// The ending page of `state` is next shown for the first time: it hands the result to the app then.
    [[nodiscard]] WebServiceAnswer endWith(const QString &state, std::string_view result);
    /// Whether the ending of `state` was not shown yet; true only once per ending.
    [[nodiscard]] bool takeUnshownEnding(const QString &state);

    WebServiceContext &m_context;
    std::mutex m_endingsMutex;
    /// Digests of the states whose ending page was not shown yet, with when they stop mattering.
    QHash<QString, Date> m_unshownEndings;
};

} // namespace quorvane
