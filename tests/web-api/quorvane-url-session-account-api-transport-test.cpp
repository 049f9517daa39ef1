#include "web-api-test-support.h"

#include "web-api/client/quorvane-account-api-transport-error.h"

#include "reserved-loopback-port.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

class URLSessionTransport : public WebApiClientFixture {
protected:
    [[nodiscard]] QuorvaneAccountAPIRequest request(const QString &path) const
    {
        QuorvaneAccountAPIRequest request;
        request.url = QUrl(QString::fromStdString(m_server.origin()) + path);
        request.method = "GET";
        return request;
    }

    QuorvaneURLSessionAccountAPITransport m_transport {*m_network};
};

TEST_F(URLSessionTransport, sendsTheRequestAsPreparedAndReadsEverySetCookieField)
{
    FakeWebApiAnswer answer = FakeWebApiAnswer::success(Json {{"value", 1}}, 201);
    answer.headers = {{"Set-Cookie", "a=1; Path=/"}, {"Set-Cookie", "b=2; Expires=Wed, 21 Oct 2037 07:28:00 GMT"}};
    m_server.setAnswer("PUT", "/echo", answer);

    QuorvaneAccountAPIRequest put = request(u"/echo"_s);
    put.method = "PUT";
    put.setHeader("Cookie", "session=abc");
    put.setHeader("Content-Type", "application/json");
    put.body = R"({"x":1})";
    const QuorvaneAccountAPITransportResponse response = awaitTask(m_transport.perform(put, {}));

    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.body, QByteArray::fromStdString(answer.body));
    QList<QByteArray> setCookies;
    for (const auto &[name, value] : response.headerFields) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) == 0)
            setCookies.append(value);
    }
    EXPECT_EQ(setCookies, (QList<QByteArray> {"a=1; Path=/", "b=2; Expires=Wed, 21 Oct 2037 07:28:00 GMT"}));

    const FakeWebApiRequest sent = m_server.requests().back();
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.header("Cookie"), "session=abc");
    EXPECT_EQ(sent.body, R"({"x":1})");
}

TEST_F(URLSessionTransport, neverKeepsCookiesOrFollowsRedirects)
{
    FakeWebApiAnswer redirect = FakeWebApiAnswer::raw(302, "");
    redirect.headers = {{"Location", m_server.origin() + "/elsewhere"}, {"Set-Cookie", "jar=1; Path=/"}};
    m_server.setAnswer("GET", "/moved", redirect);

    const QuorvaneAccountAPITransportResponse response = awaitTask(m_transport.perform(request(u"/moved"_s), {}));
    EXPECT_EQ(response.statusCode, 302);
    (void)awaitTask(m_transport.perform(request(u"/moved"_s), {}));

    const std::vector<FakeWebApiRequest> sent = m_server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].path, "/moved");
    EXPECT_EQ(sent[1].header("Cookie"), std::nullopt);
}

TEST_F(URLSessionTransport, answerThatIsNotHTTPIsRefused)
{
    QuorvaneAccountAPIRequest data;
    data.url = QUrl(u"data:application/json,{}"_s);
    data.method = "GET";
    const auto error = awaitFailure<QuorvaneAPIError>(m_transport.perform(data, {}));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuorvaneAPIError(u"invalid_response"_s, u"response must be HTTP"_s));
}

TEST_F(URLSessionTransport, networkFailuresPassThroughTyped)
{
    const ReservedLoopbackPort nobodyListens;
    QuorvaneAccountAPIRequest refused;
    refused.url = QUrl(u"http://127.0.0.1:%1/api/v1/account/me"_s.arg(nobodyListens.port()));
    refused.method = "GET";
    const auto connectionError = awaitFailure<QuorvaneAccountAPITransportError>(m_transport.perform(refused, {}));
    ASSERT_TRUE(connectionError);
    EXPECT_EQ(connectionError->errorCase(), QuorvaneAccountAPITransportError::Case::ConnectionFailed);

    // A server that never answers runs into the request's deadline.
    m_server.holdRequests("GET", "/slow");
    QuorvaneAccountAPIRequest slow = request(u"/slow"_s);
    slow.timeout = 0.2;
    const auto timeoutError = awaitFailure<QuorvaneAccountAPITransportError>(m_transport.perform(slow, {}));
    ASSERT_TRUE(timeoutError);
    EXPECT_EQ(timeoutError->errorCase(), QuorvaneAccountAPITransportError::Case::TimedOut);
    EXPECT_EQ(timeoutError->code(), u"timed_out"_s);
    m_server.releaseHeldRequests();
}

} // namespace
} // namespace quorvane::testing
