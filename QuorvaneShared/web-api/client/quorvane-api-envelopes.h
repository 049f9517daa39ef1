#pragma once

#include "foundation/quorvane-json-date-coding.h"
#include "web-api/client/quorvane-api-error.h"

namespace quorvane {

/// The body of every error answer. `ok` is read but not checked: the HTTP status chose this envelope.
struct QuorvaneAPIErrorResponse {
    bool ok = false;
    QuorvaneAPIError error {};

    friend bool operator==(const QuorvaneAPIErrorResponse &, const QuorvaneAPIErrorResponse &) = default;
};

void to_json(Json &json, const QuorvaneAPIErrorResponse &response);
void from_json(const Json &json, QuorvaneAPIErrorResponse &response);

/// The body of every success answer, carrying the endpoint's data. `ok` is read but not checked.
template <class Data> struct QuorvaneAPISuccessResponse {
    bool ok = true;
    Data data {};
};

template <class Data> void encodeJson(Json &json, const QuorvaneAPISuccessResponse<Data> &response, DateEncoding coding)
{
    json = Json::object();
    encode(json, "ok", response.ok);
    encode(json, "data", response.data, coding);
}

template <class Data> void decodeJson(const Json &json, QuorvaneAPISuccessResponse<Data> &response, DateEncoding coding)
{
    requireObject(json);
    response.ok = decode<bool>(json, "ok");
    response.data = decode<Data>(json, "data", coding);
}

} // namespace quorvane
