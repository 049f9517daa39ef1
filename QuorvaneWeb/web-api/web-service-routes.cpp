/*
 * Connects endpoint functions to the httplib server and gives their answers common headers and a
 * common error shape. A registered route wraps its endpoint in a handler that runs it, turns what
 * it throws into an answer and writes that to the response. Errors the server raises itself go
 * through the error handler, while refusalResponse() builds a complete response as bytes for use
 * without the server; both let refusalAnswer() choose the form by path.
 */
#include "web-service-routes.h"

#include "web-page.h"
#include "web-service-database.h"
#include "web-service-logging.h"

#include "foundation/logging.h"

#include <httplib.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Pages run only the service's own files and post only to the app's loopback endpoint; nothing frames them.
constexpr char pageSecurityPolicy[] = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                                      "connect-src http://127.0.0.1:* http://localhost:* http://[::1]:*; "
                                      "form-action 'self' quorvane:; base-uri 'none'; frame-ancestors 'none'";

bool isAPIPath(const std::string &path)
{
    // Only a match at position 0 counts, so /api/x is an API path while /api and /x/api/ are not.
    return path.rfind("/api/", 0) == 0;
}

void write(httplib::Response &response, const WebServiceAnswer &answer)
{
    response.status = answer.status;
    for (const auto &[name, value] : answer.headers)
        response.set_header(name, value);
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    // A prefix test, because the content type may carry a parameter, as in text/html;
    // charset=utf-8.
    if (answer.contentType.rfind("text/html", 0) == 0) {
        response.set_header("Content-Security-Policy", pageSecurityPolicy);
        response.set_header("X-Frame-Options", "DENY");
    }
    response.set_content(answer.body, answer.contentType);
}

WebServiceAnswer internalError()
{
    return WebServiceAnswer::refused(
        WebServiceRefusal(500, u"internal_error"_s, u"the service could not complete the request"_s));
}

WebServiceAnswer answerFor(const WebServiceRoutes::Endpoint &endpoint, const httplib::Request &request)
{
    // Refusals are caught first because WebServiceRefusal is itself a std::exception and would
    // otherwise turn into a 500. For the other two the details go to the log only, and the client
    // gets the same fixed text.
    try {
        return endpoint(WebServiceRequest(request));
    } catch (const WebServiceRefusal &refusal) {
        logDebug(lcWebService(), "request_refused",
            {{"method", QString::fromStdString(request.method)}, {"status", refusal.status()},
                {"code", refusal.error().code()}});
        return WebServiceAnswer::refused(refusal);
    } catch (const WebServiceDatabaseError &error) {
        logCritical(lcWebService(), "database_failed", {{"code", error.code()}, {"detail", error.message()}});
        return internalError();
    } catch (const std::exception &error) {
        logWarning(lcWebService(), "request_failed", {{"error", QString::fromUtf8(error.what())}});
        return internalError();
    }
}

httplib::Server::Handler handler(WebServiceRoutes::Endpoint endpoint)
{
    // The endpoint moves into the handler and lives as long as the server keeps it. What it throws
    // as a std::exception is already an answer by the time write() runs, so it does not reach
    // httplib.
    return [endpoint = std::move(endpoint)](const httplib::Request &request, httplib::Response &response) {
        write(response, answerFor(endpoint, request));
    };
}

/// The server's own refusals carry only a status; give them a body of the right shape.
WebServiceRefusal serverRefusal(int status)
{
    switch (status) {
    case 404:
        return WebServiceRefusal::notFound(u"no such endpoint"_s);
    case 408:
        return {408, u"request_timeout"_s, u"request did not arrive in time"_s};
    case 413:
        return {413, u"request_too_large"_s, u"request body is too large"_s};
    case 414:
        return {414, u"request_too_large"_s, u"request line is too long"_s};
    case 431:
        return {431, u"request_too_large"_s, u"request header fields are too large"_s};
    case 500:
        return {500, u"internal_error"_s, u"the service could not complete the request"_s};
    case 501:
        return {501, u"invalid_request"_s, u"transfer coding is not supported"_s};
    default:
        // The original status is kept, so a 400 or 405 still goes out as itself under the general
        // code.
        return {status, u"invalid_request"_s, u"request could not be read"_s};
    }
}

/// What a person who followed a link to an address the website cannot answer reads instead.
WebServiceAnswer refusalPage(int status)
{
    switch (status) {
    case 404:
        return WebPage::notice(404, u"Page not found \u00b7 Quorvane", u"There\u2019s no page here",
            u"The address may be mistyped, or the page may have moved."_s);
    case 414:
        return WebPage::notice(414, u"Address too long \u00b7 Quorvane", u"This address is too long",
            u"No page of Quorvane\u2019s has an address this long. Check the link you followed."_s);
    case 500:
        return WebPage::notice(500, u"Something went wrong \u00b7 Quorvane", u"Something went wrong",
            u"Quorvane couldn\u2019t show this page. Try again in a moment."_s);
    default:
        // The remaining statuses, 408, 413, 431 and 501 among them, share this text but keep their
        // own number.
        return WebPage::notice(status, u"Request not understood \u00b7 Quorvane", u"This request couldn\u2019t be read",
            u"Go back and try again, or open the link once more."_s);
    }
}

WebServiceAnswer refusalAnswer(int status, const std::string &path)
{
    // The status and message are settled first, and the path then decides only their form. An
    // empty path matches neither prefix and so gets a page.
    const WebServiceRefusal refusal = serverRefusal(status);
    if (isAPIPath(path))
        return WebServiceAnswer::refused(refusal);
    // The files the pages load keep their short answer; an address a person opens gets a page.
    if (path.rfind("/static/", 0) == 0)
        return {refusal.status(), "text/plain; charset=utf-8", refusal.error().message().toStdString(), {}};
    return refusalPage(refusal.status());
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    default:
        return "Bad Request";
    }
}

} // namespace

WebServiceRoutes::WebServiceRoutes(httplib::Server &server)
    : m_server(server)
{
    m_server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &request, httplib::Response &response) {
            // A body means that an endpoint has already written its own answer, such as a 404 for
            // a missing record; replacing it would lose its code and message. Only bare statuses,
            // such as that of a path no route matches, are filled in.
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            write(response, refusalAnswer(response.status, request.path));
            return httplib::Server::HandlerResponse::Handled;
        }));
}

std::string WebServiceRoutes::refusalResponse(int status, const std::string &path)
{
    httplib::Response response;
    write(response, refusalAnswer(status, path));
    std::string bytes = "HTTP/1.1 " + std::to_string(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    // No server adds the framing here, so the length and the blank line that ends the headers are
    // written by hand. The length counts bytes, not characters: the curly apostrophe in the page
    // texts counts as three in UTF-8.
    bytes += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    return bytes + response.body;
}

void WebServiceRoutes::get(const char *pattern, Endpoint endpoint)
{
    // The groups of the pattern are what WebServiceRequest::pathParameter() later reads by index,
    // so reordering them changes what the endpoint sees.
    m_server.Get(pattern, handler(std::move(endpoint)));
}

void WebServiceRoutes::post(const char *pattern, Endpoint endpoint)
{
    m_server.Post(pattern, handler(std::move(endpoint)));
}

void WebServiceRoutes::put(const char *pattern, Endpoint endpoint)
{
    m_server.Put(pattern, handler(std::move(endpoint)));
}

void WebServiceRoutes::remove(const char *pattern, Endpoint endpoint)
{
    m_server.Delete(pattern, handler(std::move(endpoint)));
}

} // namespace quorvane
