#pragma once

#include "qt-printers.h"
#include "test-values.h"

#include "foundation/calendar.h"
#include "foundation/json-coding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorvane {

namespace testing_support {

/// The error of decoding `text` as `T`; none (and a test failure) when it decodes.
template <class T> std::optional<DecodingError> decodingError(std::string_view text)
{
    try {
        (void)decodeValue<T>(parseJson(text));
    } catch (const DecodingError &error) {
        return error;
    }
    ADD_FAILURE() << "decoded without error: " << text;
    return std::nullopt;
}

} // namespace testing_support

} // namespace quorvane
