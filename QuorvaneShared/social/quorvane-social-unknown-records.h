#pragma once

#include "foundation/json-coding.h"

#include <QList>

#include <functional>

namespace quorvane {

/// Lists of the social answers whose elements name a status, a gap position or an item type. A newer server may
/// send a value this version does not know yet; such an element is left out (and logged once per process) rather
/// than failing the whole dashboard. Everything else about the element is still read strictly.
namespace QuorvaneSocialUnknownRecords {

/// A connection whose "status" is text this version does not know.
[[nodiscard]] bool isUnknownConnection(const Json &element);
/// An item whose "type", or whose gap's "position", is text this version does not know.
[[nodiscard]] bool isUnknownLeaderboardItem(const Json &element);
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
