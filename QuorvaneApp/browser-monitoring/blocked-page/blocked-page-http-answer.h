#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvane {

/// One answer of the loopback endpoint. Every answer closes its connection.
struct BlockedPageHTTPAnswer {
    /// The status line's text after "HTTP/1.1 ", such as "404 Not Found".
    QString status {};
    QString contentType {};
    QByteArray body {};
    /// Written after the fixed header lines, in order.
    QStringList extraHeaderLines {};

    /// A plain-text answer in UTF-8.
    [[nodiscard]] static BlockedPageHTTPAnswer text(
        QString status, const QString &body, QStringList extraHeaderLines = {});
    /// A JSON answer in UTF-8.
    [[nodiscard]] static BlockedPageHTTPAnswer json(QString status, QByteArray body, QStringList extraHeaderLines);

    /// The status line, "Content-Type", "Cache-Control: no-store", "Content-Length", "Connection: close", the
    /// extra lines, a blank line and the body, lines ending in CR LF. Always "HTTP/1.1", whatever the request said.
    [[nodiscard]] QByteArray bytes() const;

    friend bool operator==(const BlockedPageHTTPAnswer &, const BlockedPageHTTPAnswer &) = default;
};

} // namespace quorvane
