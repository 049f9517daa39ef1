#pragma once

#include "web-api/web-service-listener.h"

#include <httplib.h>

#include <string_view>

namespace quorvane {

/// The HTTP library's server, used only to understand one request and answer it: it reads a complete request
/// from memory, runs the matching route and writes its answer to memory. The sockets, their limits and their
/// deadlines are the listener's, because the library reads them with neither.
class WebServiceRouter final : public httplib::Server {
public:
    [[nodiscard]] WebServiceListener::Reply answer(std::string_view request);
};

} // namespace quorvane
