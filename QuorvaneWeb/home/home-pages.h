#pragma once

#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The website's home page ("/"): what Quorvane is for and how to get it running; and its mission page
/// ("/mission"), which the app's home opens. Each links to the other and says who is signed in on the website.
class HomePages {
public:
    static constexpr char missionPath[] = "/mission";

    explicit HomePages(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer home(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer mission(const WebServiceRequest &request);
    [[nodiscard]] QString stateMarkup(const WebServiceRequest &request, QStringView path);

    WebServiceContext &m_context;
};

} // namespace quorvane
