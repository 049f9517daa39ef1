#pragma once

#include "web-api/web-service-routes.h"

namespace quorvane {

/// The website's static pages: the blocked page at the blocked-page path ("/shield/v1"), the page a cancelled
/// unlock ends on ("/shield/v1/success"), and the files they and the sign-in page load ("/static/…"). The blocked
/// page reads its payload from its own address and talks only to the app's loopback endpoint.
class WebsitePages {
public:
    static constexpr char blockedPagePath[] = "/shield/v1";

    void install(WebServiceRoutes &routes);
};

} // namespace quorvane
