/*
 * Answers fixed website addresses with files from WebAssets and one short page built in place,
 * without a session or the database.
 */
#include "website-pages.h"

#include "web-api/web-assets.h"
#include "web-api/web-page.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

WebServiceAnswer asset(QStringView name)
{
    std::string body = WebAssets::file(name);
    // An empty body is the sign of a missing file, so a file of zero length would be answered with
    // 404 as well.
    if (body.empty())
        return {404, "text/plain; charset=utf-8", "not found", {}};
    return {200, WebAssets::contentType(name), std::move(body), {}};
}

} // namespace

void WebsitePages::install(WebServiceRoutes &routes)
{
    routes.get(R"(/shield/v1/?)", [](const WebServiceRequest &) { return asset(u"blocked-page.html"); });
    routes.get(R"(/shield/v1/success/?)", [](const WebServiceRequest &) {
        return WebServiceAnswer::html(200,
            WebPage::document(u"Still on track · Quorvane",
                u"<h1 id=\"title\">Still on track</h1><p>The site stays blocked, just as you planned. You can close "
                "this tab.</p>"));
    });
    // The name allows no slash and no dot but the one before the extension: "page.js" is served,
    // while "page.min.js" and "../page.js" don't match. Another file type needs its extension
    // added here.
    routes.get(R"(/static/([A-Za-z0-9-]+\.(css|js|svg)))",
        [](const WebServiceRequest &request) { return asset(request.pathParameter(1)); });
}

} // namespace quorvane
