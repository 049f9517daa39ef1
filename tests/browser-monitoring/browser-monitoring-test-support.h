#pragma once

#include "qt-printers.h"

#include "foundation/json-coding.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>

inline void PrintTo(const QUrl &value, std::ostream *os)
{
    *os << value.toString(QUrl::FullyEncoded).toStdString();
}

namespace quorvane::testing_support {

inline Json json(std::string_view text)
{
    return parseJson(text);
}

inline QUuid uuid(QStringView text)
{
    const QUuid id = QUuid::fromString(text);
    EXPECT_FALSE(id.isNull()) << text.toString().toStdString();
    return id;
}

/// The document as a plain value, for comparisons where key order carries no meaning.
inline nlohmann::json unordered(const Json &value)
{
    return nlohmann::json::parse(dumpJson(value));
}

/// The message of the decoding error `decode` throws, or a failure when it throws none.
template <class Decode> DecodingError decodingError(Decode &&decode)
{
    try {
        decode();
    } catch (const DecodingError &error) {
        return error;
    }
    ADD_FAILURE() << "decoded without an error";
    return DecodingError(DecodingError::Case::Malformed, {});
}

} // namespace quorvane::testing_support
