#pragma once

#include "defaults-value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvane::detail {

/// A row's type column and value column as SQLite holds them.
struct StoredDefaultsCell {
    /// SQLite's storage classes.
    enum class Storage { Null, Integer, Real, Text, Blob };

    QByteArray type;
    Storage storage = Storage::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    /// The UTF-8 of `Text`, the bytes of `Blob`.
    QByteArray bytes;
};

/// Bit for bit: reals by their bits (so -0.0 differs from 0.0), text and blobs by their bytes.
[[nodiscard]] bool isSameStoredCell(const StoredDefaultsCell &first, const StoredDefaultsCell &second);

/// Refuses, with `UserDefaultsError::Case::InvalidValue`, a value that would not read back equal: a NaN (SQLite
/// stores it as NULL), text that is not valid UTF-16, a dictionary that is not an object or does not survive JSON.
[[nodiscard]] StoredDefaultsCell encodeDefaultsValue(
    const DefaultsValue &value, const QString &suite, const QString &key);

/// Throws `DecodingError` when the type is unknown or the value is not a sound value of its type. No conversion
/// between types is made: an integer is not read as a bool, nor a double as a date.
[[nodiscard]] DefaultsValue decodeDefaultsCell(const StoredDefaultsCell &cell);

/// Strict: invalid UTF-8 gives no value, and a leading byte-order mark is kept as a character.
[[nodiscard]] std::optional<QString> decodeUtf8(QByteArrayView bytes);

} // namespace quorvane::detail
