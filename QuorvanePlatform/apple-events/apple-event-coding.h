#pragma once

#include "apple-event.h"
#include "foundation/error.h"

#include <QByteArray>

namespace quorvane {

/// Bytes from another process that are not a well-formed descriptor or event.
class AppleEventCodingError final : public Error {
public:
    explicit AppleEventCodingError(QString detail);
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    QString m_detail;
};

/// The byte form in which descriptors and events cross a process boundary. A descriptor is its type code, a storage
/// tag (0 data, 1 list, 2 keyed) and then the data's length and bytes, or the number of items followed by each item
/// (preceded by its keyword when keyed). Numbers are unsigned 32-bit big-endian. An event is its class, its id, the
/// target process, the return id and the transaction id, then its parameters as a keyed descriptor.
[[nodiscard]] QByteArray encodeAppleEventDescriptor(const AppleEventDescriptor &descriptor);
/// Strict: rejects truncated input, trailing bytes, lengths and counts beyond the input, a storage that does not fit
/// the type, and nesting deeper than 64 levels. Throws `AppleEventCodingError`.
[[nodiscard]] AppleEventDescriptor decodeAppleEventDescriptor(const QByteArray &bytes);

[[nodiscard]] QByteArray encodeAppleEvent(const AppleEvent &event);
[[nodiscard]] AppleEvent decodeAppleEvent(const QByteArray &bytes);

} // namespace quorvane
