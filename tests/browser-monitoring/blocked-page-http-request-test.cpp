#include "browser-monitoring-test-support.h"

#include "browser-monitoring/blocked-page/blocked-page-http-request.h"

using namespace Qt::StringLiterals;

namespace quorvane {

void PrintTo(const BlockedPageHTTPRequestParseResult &result, std::ostream *os)
{
    if (const auto *request = std::get_if<BlockedPageHTTPRequest>(&result))
        *os << "request " << request->method.toStdString() << ' ' << request->path.toStdString() << " body "
            << request->bodyData.size();
    else if (const auto *rejection = std::get_if<BlockedPageHTTPRejection>(&result))
        *os << "rejected " << rejection->status.toStdString() << " / " << rejection->message.toStdString();
    else
        *os << "incomplete";
}

namespace {

constexpr qsizetype headerCap = BlockedPageHTTPRequest::maximumHeaderBytes;

const BlockedPageHTTPRequestParseResult incomplete = BlockedPageHTTPIncomplete {};

BlockedPageHTTPRequestParseResult rejected(const char *status, const char *message)
{
    return BlockedPageHTTPRejection {QString::fromUtf8(status), QString::fromUtf8(message)};
}

/// "POST /interruption/action HTTP/1.1" with the given extra header lines, padded with an "x-pad" header so the
/// header block is exactly `headerBytes` long when that is given, then the blank line and the body.
QByteArray request(QByteArray body, QByteArray headerLines = "Content-Type: application/json\r\n",
    std::optional<qsizetype> headerBytes = std::nullopt)
{
    QByteArray head
        = "POST /interruption/action HTTP/1.1\r\n" + headerLines + "Content-Length: " + QByteArray::number(body.size());
    if (headerBytes) {
        const QByteArray padPrefix = "\r\nx-pad: ";
        head += padPrefix + QByteArray(*headerBytes - head.size() - padPrefix.size(), 'p');
        EXPECT_EQ(head.size(), *headerBytes);
    }
    return head + "\r\n\r\n" + body;
}

/// The bytes exactly as written.
QByteArray raw(const char *text)
{
    return QByteArray(text);
}

struct ParseCase {
    const char *name;
    QByteArray buffer;
    BlockedPageHTTPRequestParseResult expected;
};

TEST(BlockedPageHTTPRequest, parsesAWholeRequest)
{
    const auto result = BlockedPageHTTPRequest::parse(request("{}"));
    const auto *parsed = std::get_if<BlockedPageHTTPRequest>(&result);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->method, u"POST"_s);
    EXPECT_EQ(parsed->path, u"/interruption/action"_s);
    EXPECT_EQ(parsed->bodyData, QByteArray("{}"));
    EXPECT_EQ(parsed->headers,
        (QMap<QString, QString> {{u"content-type"_s, u"application/json"_s}, {u"content-length"_s, u"2"_s}}));

    const auto lenient = BlockedPageHTTPRequest::parse(raw("post /x?y=1 HTTP/1.0\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_TRUE(std::holds_alternative<BlockedPageHTTPRequest>(lenient));
    EXPECT_EQ(std::get<BlockedPageHTTPRequest>(lenient).method, u"POST"_s);
    EXPECT_EQ(std::get<BlockedPageHTTPRequest>(lenient).path, u"/x"_s);

    const auto trimmed
        = BlockedPageHTTPRequest::parse(raw("GET / HTTP/1.1\r\n  X-Name\u00e9  :   spaced value \t\r\nEmpty:\r\n\r\n"));
    ASSERT_TRUE(std::holds_alternative<BlockedPageHTTPRequest>(trimmed));
    EXPECT_EQ(std::get<BlockedPageHTTPRequest>(trimmed).headers,
        (QMap<QString, QString> {{u"x-name\u00e9"_s, u"spaced value"_s}, {u"empty"_s, QString()}}));
}

TEST(BlockedPageHTTPRequest, answerDoesNotDependOnHowBytesArrive)
{
    for (const QByteArray &whole :
        {request("{\"kind\":\"x\"}"), request("{}", {}, headerCap), raw("GET /a HTTP/1.1\r\nHost: x\r\n\r\n")}) {
        SCOPED_TRACE(whole.left(40).toStdString());
        for (qsizetype length = 0; length < whole.size(); ++length) {
            if (BlockedPageHTTPRequest::parse(whole.first(length)) != incomplete) {
                ADD_FAILURE() << "prefix of " << length << " bytes was decided early";
                break;
            }
        }
        EXPECT_TRUE(std::holds_alternative<BlockedPageHTTPRequest>(BlockedPageHTTPRequest::parse(whole)));
    }
}

TEST(BlockedPageHTTPRequest, boundaries)
{
    const QByteArray fullBody(65536, 'b');
    const QByteArray lengthOver = "POST /interruption/action HTTP/1.1\r\nContent-Length: 65537\r\n\r\n";
    const auto headersTooLarge = rejected("431 Request Header Fields Too Large", "headers too large");
    const auto requestTooLarge = rejected("413 Payload Too Large", "request too large");
    // No expected result means a parsed request.
    const struct {
        const char *name;
        QByteArray buffer;
        std::optional<BlockedPageHTTPRequestParseResult> expected;
    } cases[] = {
        {"16,384 bytes without a blank line", QByteArray(headerCap, 'a'), incomplete},
        {"16,385 bytes without a blank line", QByteArray(headerCap + 1, 'a'), headersTooLarge},
        {"16,384-byte header block", request({}, {}, headerCap), std::nullopt},
        {"16,384-byte header block, blank line half arrived", request({}, {}, headerCap).chopped(2), incomplete},
        {"16,384-byte header block, blank line all but arrived", request({}, {}, headerCap).chopped(1), incomplete},
        {"16,385-byte header block", request({}, {}, headerCap + 1), headersTooLarge},
        {"16,385-byte header block, blank line half arrived", request({}, {}, headerCap + 1).chopped(2),
            headersTooLarge},
        {"65,536-byte body", request(fullBody), std::nullopt},
        {"65,536-byte body, one byte short", request(fullBody).chopped(1), incomplete},
        {"65,537-byte body announced, none sent", lengthOver, requestTooLarge},
        {"81,924 bytes: largest header block and body", request(fullBody, {}, headerCap), std::nullopt},
        {"81,925 bytes", request(fullBody, {}, headerCap) + "x", requestTooLarge},
    };
    EXPECT_EQ(request(fullBody, {}, headerCap).size(), BlockedPageHTTPRequest::maximumRequestBytes);
    EXPECT_EQ(BlockedPageHTTPRequest::maximumRequestBytes, 81924);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = BlockedPageHTTPRequest::parse(c.buffer);
        if (c.expected) {
            EXPECT_EQ(result, *c.expected);
        } else {
            EXPECT_TRUE(std::holds_alternative<BlockedPageHTTPRequest>(result)) << ::testing::PrintToString(result);
        }
    }
}

TEST(BlockedPageHTTPRequest, refusals)
{
    const ParseCase cases[] = {
        {"two spaces before the version", raw("POST /a  HTTP/1.1\r\n\r\n"),
            rejected("400 Bad Request", "invalid request line")},
        {"HTTP/2", raw("POST /a HTTP/2\r\n\r\n"), rejected("400 Bad Request", "invalid request line")},
        {"lower-case version", raw("POST /a http/1.1\r\n\r\n"), rejected("400 Bad Request", "invalid request line")},
        {"no version", raw("POST /a\r\n\r\n"), rejected("400 Bad Request", "invalid request line")},
        {"bare line feeds", raw("POST /a HTTP/1.1\nContent-Length: 0\n\r\n\r\n"),
            rejected("400 Bad Request", "invalid request line")},
        {"bare line feeds only", raw("POST /a HTTP/1.1\nContent-Length: 0\n\n"), incomplete},
        {"target without a slash", raw("GET a HTTP/1.1\r\n\r\n"), rejected("400 Bad Request", "invalid request")},
        {"absolute target", raw("GET http://x/a HTTP/1.1\r\n\r\n"), rejected("400 Bad Request", "invalid request")},
        {"fragment in target", raw("GET /a#b HTTP/1.1\r\n\r\n"), rejected("400 Bad Request", "invalid request")},
        {"header names differing in case", raw("GET / HTTP/1.1\r\nOrigin: a\r\norigin: a\r\n\r\n"),
            rejected("400 Bad Request", "invalid request")},
        {"header line without colon", raw("GET / HTTP/1.1\r\nOrigin\r\n\r\n"),
            rejected("400 Bad Request", "invalid request")},
        {"name with inner space", raw("GET / HTTP/1.1\r\nX Y: 1\r\n\r\n"),
            rejected("400 Bad Request", "invalid request")},
        {"name with slash", raw("GET / HTTP/1.1\r\nX/Y: 1\r\n\r\n"), rejected("400 Bad Request", "invalid request")},
        {"empty name", raw("GET / HTTP/1.1\r\n: 1\r\n\r\n"), rejected("400 Bad Request", "invalid request")},
        {"invalid UTF-8", raw("GET /\xff HTTP/1.1\r\n\r\n"), rejected("400 Bad Request", "invalid headers")},
        {"transfer encoding with a length",
            raw("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n"),
            rejected("400 Bad Request", "transfer encoding is unsupported")},
        {"length with plus sign", raw("POST / HTTP/1.1\r\nContent-Length: +2\r\n\r\n{}"),
            rejected("400 Bad Request", "invalid content length")},
        {"length with inner space", raw("POST / HTTP/1.1\r\nContent-Length: 1 2\r\n\r\n{}"),
            rejected("400 Bad Request", "invalid content length")},
        {"empty length", raw("POST / HTTP/1.1\r\nContent-Length:\r\n\r\n"),
            rejected("400 Bad Request", "invalid content length")},
        {"negative length", raw("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"),
            rejected("400 Bad Request", "invalid content length")},
        {"length beyond 64 bits", raw("POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n"),
            rejected("400 Bad Request", "invalid content length")},
        {"length of 2^63 - 1", raw("POST / HTTP/1.1\r\nContent-Length: 9223372036854775807\r\n\r\n"),
            rejected("413 Payload Too Large", "request too large")},
        {"non-ASCII digits", raw("POST / HTTP/1.1\r\nContent-Length: \xd9\xa2\r\n\r\n"),
            rejected("400 Bad Request", "invalid content length")},
        {"POST without length", raw("POST / HTTP/1.1\r\n\r\n"),
            rejected("411 Length Required", "content length required")},
        {"GET with trailing bytes", raw("GET / HTTP/1.1\r\n\r\nx"),
            rejected("400 Bad Request", "unexpected trailing data")},
        {"two pipelined requests", request("{}") + request("{}"),
            rejected("400 Bad Request", "unexpected trailing data")},
        {"any method is left to the endpoint", raw("BREW /pot HTTP/1.1\r\n\r\n"),
            BlockedPageHTTPRequest {.method = u"BREW"_s, .path = u"/pot"_s, .bodyData = {}, .headers = {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockedPageHTTPRequest::parse(c.buffer), c.expected);
    }

    const auto padded = BlockedPageHTTPRequest::parse(raw("POST / HTTP/1.1\r\nContent-Length: 007\r\n\r\n1234567"));
    ASSERT_TRUE(std::holds_alternative<BlockedPageHTTPRequest>(padded));
    EXPECT_EQ(std::get<BlockedPageHTTPRequest>(padded).bodyData, QByteArray("1234567"));
}

} // namespace
} // namespace quorvane
