#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <variant>

namespace quorvane {

/// The refusal of a request: the status line's text ("400 Bad Request") and the short message of the answer.
struct BlockedPageHTTPRejection {
    QString status {};
    QString message {};

    friend bool operator==(const BlockedPageHTTPRejection &, const BlockedPageHTTPRejection &) = default;
};

/// More bytes are needed before the request can be judged.
struct BlockedPageHTTPIncomplete {
    friend bool operator==(const BlockedPageHTTPIncomplete &, const BlockedPageHTTPIncomplete &) = default;
};

struct BlockedPageHTTPRequest;

/// The parser's answer for one connection's buffer.
using BlockedPageHTTPRequestParseResult
    = std::variant<BlockedPageHTTPRequest, BlockedPageHTTPRejection, BlockedPageHTTPIncomplete>;

/// One HTTP/1.x request read whole from the blocked page's connection. The loopback endpoint takes exactly one per
/// connection and is strict about it: no chunked bodies, no repeated headers, nothing after the body, small caps.
struct BlockedPageHTTPRequest {
    /// The longest header block, up to but not including the blank line.
    static constexpr qsizetype maximumHeaderBytes = 16384;
    /// The largest "content-length" accepted.
    static constexpr qint64 maximumBodyBytes = 65536;
    /// Header block, blank line and body at their largest.
    static constexpr qsizetype maximumRequestBytes = maximumHeaderBytes + 4 + maximumBodyBytes;

    /// Upper-cased.
    QString method {};
    /// The request target up to its first "?".
    QString path {};
    /// Exactly "content-length" bytes; empty without that header.
    QByteArray bodyData {};
    /// Names trimmed and lower-cased, values trimmed; each name once.
    QMap<QString, QString> headers {};

    /// Judges a connection's whole buffer so far. Keeps no state: the caller passes everything read, every time.
    /// The answer depends only on the bytes, never on how they were split into reads.
    [[nodiscard]] static BlockedPageHTTPRequestParseResult parse(QByteArrayView buffer);

    friend bool operator==(const BlockedPageHTTPRequest &, const BlockedPageHTTPRequest &) = default;
};

} // namespace quorvane
