#pragma once

#include "foundation/json-coding.h"
#include "foundation/raw-value-enum.h"

#include <QList>

#include <functional>
#include <optional>

namespace quorvane {

/// Lists of the social answers whose elements name a status, a gap position or an item type. A newer server may
/// send a value this version does not know yet; such an element is left out (and logged once per process) rather
/// than failing the whole dashboard. Everything else about the element is still read strictly. The records and the
/// leaderboards each tell their own unknown elements.
namespace QuorvaneSocialUnknownRecords {

/// The text under `key` when `object` is an object and the value a string; anything else is left to the strict
/// reading.
[[nodiscard]] std::optional<QString> textAt(const Json &object, std::string_view key);
/// Text under `key` that names no case of `E`.
template <HasRawValueTable E> [[nodiscard]] bool isUnknownText(const Json &object, std::string_view key)
{
    const std::optional<QString> text = textAt(object, key);
    return text && !fromRawValue<E>(*text);
}
/// Logs the first skip of its kind in this process.
void noteSkipped(std::string_view list);

/// The array under `key` (required), its unknown elements left out, the others read by `read`.
template <class T, class Read>
[[nodiscard]] QList<T> decodeKnown(
    const Json &object, std::string_view key, const std::function<bool(const Json &)> &isUnknown, Read read)
{
    return decodeRequired(object, key, [&](const Json &value) {
        if (!value.is_array())
            throw DecodingError(DecodingError::Case::WrongType, {}, QStringLiteral("expected an array"));
        QList<T> result;
        for (std::size_t index = 0; index < value.size(); ++index) {
            const Json &element = value.at(index);
            if (isUnknown(element)) {
                noteSkipped(key);
                continue;
            }
            try {
                result.append(read(element));
            } catch (const DecodingError &error) {
                throw error.nestedIn(index);
            }
        }
        return result;
    });
}

} // namespace QuorvaneSocialUnknownRecords

} // namespace quorvane
