#include "website-pages.h"

#include "web-api/web-assets.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

WebServiceAnswer asset(QStringView name)
{
    std::string body = WebAssets::file(name);
    if (body.empty())
        return {404, "text/plain; charset=utf-8", "not found", {}};
    return {200, WebAssets::contentType(name), std::move(body), {}};
}

} // namespace

void WebsitePages::install(WebServiceRoutes &routes)
{
    routes.get(R"(/shield/v1/?)", [](const WebServiceRequest &) { return asset(u"blocked-page.html"); });
    routes.get(
        R"(/shield/v1/success/?)", [](const WebServiceRequest &) { return asset(u"blocked-page-success.html"); });
    routes.get(R"(/static/([A-Za-z0-9-]+\.(css|js|svg)))",
        [](const WebServiceRequest &request) { return asset(request.pathParameter(1)); });
}

} // namespace quorvane
