#pragma once

#include "foundation/json-forward.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace quorvane {

/// A backup payload with one encoded blob per account. The caller chooses the keys and the blobs' format.
struct QuorvaneAccountScopedArchive {
    QMap<QString, QByteArray> values;

    /// {"values": {key: Base64}}. The archive holds no dates; the coding is taken so that it nests like any payload.
    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneAccountScopedArchive fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneAccountScopedArchive &, const QuorvaneAccountScopedArchive &) = default;
};

void to_json(Json &json, const QuorvaneAccountScopedArchive &archive);
void from_json(const Json &json, QuorvaneAccountScopedArchive &archive);

} // namespace quorvane
