/*
 * Builds the service's answers from a status, a content type, a body and a header list that starts
 * empty; refusals go through the JSON form.
 */
#include "web-service-answer.h"

#include "web-service-refusal.h"

namespace quorvane {

WebServiceAnswer WebServiceAnswer::refused(const WebServiceRefusal &refusal)
{
    return json(refusal.status(),
        QuorvaneAccountAPIClient::encoder().encodeToJson(QuorvaneAPIErrorResponse {false, refusal.error()}));
}

WebServiceAnswer WebServiceAnswer::json(int status, const Json &body)
{
    return {status, "application/json; charset=utf-8", dumpJson(body), {}};
}

WebServiceAnswer WebServiceAnswer::html(int status, std::string page)
{
    return {status, "text/html; charset=utf-8", std::move(page), {}};
}

WebServiceAnswer WebServiceAnswer::seeOther(std::string location)
{
    // A 303 makes the browser fetch the location with GET, even after a POST.
    WebServiceAnswer answer {303, "text/plain; charset=utf-8", "See Other", {}};
    answer.addHeader("Location", std::move(location));
    return answer;
}

void WebServiceAnswer::addHeader(std::string name, std::string value)
{
    // Appends without looking for the name, so adding it twice keeps both entries.
    headers.emplace_back(std::move(name), std::move(value));
}

} // namespace quorvane
