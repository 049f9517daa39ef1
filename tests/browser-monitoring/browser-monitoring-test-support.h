#pragma once

#include "qt-printers.h"
#include "test-values.h"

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
