#pragma once

#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/client/quorvane-api-envelopes.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvane {

class WebServiceRefusal;

/// What the service sends back for one request.
struct WebServiceAnswer {
    int status = 200;
    std::string contentType {};
    std::string body {};
    /// Extra fields; a name may repeat.
    std::vector<std::pair<std::string, std::string>> headers {};

    /// The success envelope around `data`, coded as the app's web API client reads it.
    template <class Data> [[nodiscard]] static WebServiceAnswer success(const Data &data)
    {
        return json(
            200, QuorvaneAccountAPIClient::encoder().encodeToJson(QuorvaneAPISuccessResponse<Data> {true, data}));
    }
    /// The error envelope of a refusal.
    [[nodiscard]] static WebServiceAnswer refused(const WebServiceRefusal &refusal);
    [[nodiscard]] static WebServiceAnswer json(int status, const Json &body);
    [[nodiscard]] static WebServiceAnswer html(int status, std::string page);
    /// "303 See Other" to `location`.
    [[nodiscard]] static WebServiceAnswer seeOther(std::string location);

    void addHeader(std::string name, std::string value);
};

} // namespace quorvane
