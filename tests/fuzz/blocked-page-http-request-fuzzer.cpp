// Feeds arbitrary bytes to the blocked-page request parser and checks what must hold for every buffer: the parser
// never crashes, answers the same twice, refuses only with its own statuses and messages, and a request it accepts
// is consistent and was undecided ("incomplete") at every shorter length, so the answer does not depend on how
// the network splits the bytes.

#include "browser-monitoring/blocked-page/blocked-page-http-request.h"

#include <QSet>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using quorvane::BlockedPageHTTPIncomplete;
using quorvane::BlockedPageHTTPRejection;
using quorvane::BlockedPageHTTPRequest;

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool isKnownRejection(const BlockedPageHTTPRejection &rejection)
{
    static const QSet<QString> known {
        u"400 Bad Request|invalid headers"_s,
        u"400 Bad Request|invalid request line"_s,
        u"400 Bad Request|invalid request"_s,
        u"400 Bad Request|transfer encoding is unsupported"_s,
        u"400 Bad Request|invalid content length"_s,
        u"400 Bad Request|unexpected trailing data"_s,
        u"411 Length Required|content length required"_s,
        u"413 Payload Too Large|request too large"_s,
        u"431 Request Header Fields Too Large|headers too large"_s,
    };
    return known.contains(rejection.status + u'|' + rejection.message);
}

bool isIncomplete(QByteArrayView buffer)
{
    return std::holds_alternative<BlockedPageHTTPIncomplete>(BlockedPageHTTPRequest::parse(buffer));
}

void checkRequest(QByteArrayView buffer, const BlockedPageHTTPRequest &request)
{
    check(buffer.size() <= BlockedPageHTTPRequest::maximumRequestBytes, "accepted buffer within the cap");
    check(request.method == request.method.toUpper(), "method upper-cased");
    check(request.path.startsWith(u'/') && !request.path.contains(u'?') && !request.path.contains(u'#'),
        "path is a bare absolute path");
    check(!request.headers.contains(u"transfer-encoding"_s), "no transfer encoding");
    const qint64 length = request.headers.value(u"content-length"_s, u"0"_s).toLongLong();
    check(request.bodyData.size() == length, "body is exactly the announced length");
    check(buffer.endsWith(request.bodyData), "body is the buffer's tail");
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        check(it.key() == it.key().toLower() && it.key() == it.key().trimmed() && it.value() == it.value().trimmed(),
            "header names lower-cased, names and values trimmed");

    // Every shorter buffer must still have been waiting for bytes; checking them all costs the square of the
    // length, so long inputs check a spread of cut points.
    if (buffer.size() <= 2048) {
        for (qsizetype length = 0; length < buffer.size(); ++length)
            check(isIncomplete(buffer.first(length)), "every prefix of an accepted request is incomplete");
    } else {
        // Cuts near the end, halfway, and inside and just after the blank line that ends the header block.
        const qsizetype body = request.bodyData.size();
        for (const qsizetype cut :
            {qsizetype(1), qsizetype(2), qsizetype(3), buffer.size() / 2, body, body + 1, body + 2, body + 3, body + 4})
            if (cut > 0 && cut <= buffer.size())
                check(isIncomplete(buffer.first(buffer.size() - cut)), "sampled prefix is incomplete");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView buffer(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto result = BlockedPageHTTPRequest::parse(buffer);
    check(result == BlockedPageHTTPRequest::parse(buffer), "same answer twice");
    if (const auto *request = std::get_if<BlockedPageHTTPRequest>(&result))
        checkRequest(buffer, *request);
    else if (const auto *rejection = std::get_if<BlockedPageHTTPRejection>(&result))
        check(isKnownRejection(*rejection), "refusal is one of the parser's own");
    else
        check(buffer.size() <= BlockedPageHTTPRequest::maximumRequestBytes, "waiting only within the cap");
    return 0;
}
