#pragma once

#include "foundation/date.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <optional>
#include <utility>

namespace quorvane {

/// A prepared web API request: everything the transport needs to send it.
struct QuorvaneAccountAPIRequest {
    using HeaderField = std::pair<QByteArray, QByteArray>;

    static constexpr TimeInterval defaultTimeout = 60.0;

    QUrl url {};
    QByteArray method {};
    /// Seconds.
    TimeInterval timeout = defaultTimeout;
    /// In the order they were set; names compare without regard to case.
    QList<HeaderField> headerFields {};
    std::optional<QByteArray> body {};

    /// Replaces every field of that name.
    void setHeader(const QByteArray &name, const QByteArray &value);
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray &name) const;

    friend bool operator==(const QuorvaneAccountAPIRequest &, const QuorvaneAccountAPIRequest &) = default;
};

} // namespace quorvane
