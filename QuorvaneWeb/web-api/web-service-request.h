#pragma once

#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/web-service-refusal.h"

#include <QMap>
#include <QString>

#include <optional>

namespace httplib {
struct Request;
} // namespace httplib

namespace quorvane {

/// One request as the endpoints read it. Every reading that finds the request malformed throws a 400
/// `WebServiceRefusal`, so an endpoint never acts on half-understood input.
class WebServiceRequest {
public:
    /// The name of the cookie that carries the API session.
    static constexpr char sessionCookieName[] = "quorvane_session";

    explicit WebServiceRequest(const httplib::Request &request);

    /// The path's `index`-th pattern group (from 1), percent-decoded.
    [[nodiscard]] QString pathParameter(int index) const;
    /// The value of a query item that may appear at most once.
    [[nodiscard]] std::optional<QString> queryItem(const char *name) const;
    /// Refuses a query that names anything outside `names`.
    void requireQueryItemsAmong(std::initializer_list<const char *> names) const;
    [[nodiscard]] std::optional<QString> header(const char *name) const;
    /// The token of the session cookie, when the request carries one of the right shape.
    [[nodiscard]] std::optional<QString> sessionToken() const;

    /// The JSON body decoded as `T` by the rules the app's client writes it with.
    template <class T> [[nodiscard]] T body() const
    {
        const Json document = jsonDocument();
        try {
            return decodeValue<T>(document, QuorvaneAccountAPIClient::decoder().dateCoding());
        } catch (const DecodingError &error) {
            throw invalidBody(error);
        }
    }
    /// The fields of an HTML form; a field named twice is refused.
    [[nodiscard]] QMap<QString, QString> formFields() const;

private:
    /// Refuses a body that is not JSON, or not sent as JSON.
    [[nodiscard]] Json jsonDocument() const;
    [[nodiscard]] static WebServiceRefusal invalidBody(const DecodingError &error);

    const httplib::Request &m_request;
};

} // namespace quorvane
