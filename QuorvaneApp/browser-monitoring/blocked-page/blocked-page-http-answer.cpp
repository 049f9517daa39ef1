/*
 * Builds the endpoint's answers and turns them into the bytes sent on the connection. Text bodies
 * are encoded to UTF-8 on creation, while JSON bodies must arrive already encoded.
 */
#include "blocked-page-http-answer.h"

using namespace Qt::StringLiterals;

namespace quorvane {

BlockedPageHTTPAnswer BlockedPageHTTPAnswer::text(QString status, const QString &body, QStringList extraHeaderLines)
{
    return BlockedPageHTTPAnswer {.status = std::move(status),
        .contentType = u"text/plain; charset=utf-8"_s,
        .body = body.toUtf8(),
        .extraHeaderLines = std::move(extraHeaderLines)};
}

BlockedPageHTTPAnswer BlockedPageHTTPAnswer::json(QString status, QByteArray body, QStringList extraHeaderLines)
{
    return BlockedPageHTTPAnswer {.status = std::move(status),
        .contentType = u"application/json; charset=utf-8"_s,
        .body = std::move(body),
        .extraHeaderLines = std::move(extraHeaderLines)};
}

QByteArray BlockedPageHTTPAnswer::bytes() const
{
    // The length counts encoded bytes, not characters: a text body of "é" gives 2.
    QStringList lines {u"HTTP/1.1 "_s + status, u"Content-Type: "_s + contentType, u"Cache-Control: no-store"_s,
        u"Content-Length: "_s + QString::number(body.size()), u"Connection: close"_s};
    lines += extraHeaderLines;
    // Joining puts CR LF only between items, so two empty items are needed to end the last header
    // line and add the blank one.
    lines += QString();
    lines += QString();
    return lines.join(u"\r\n"_s).toUtf8() + body;
}

} // namespace quorvane
