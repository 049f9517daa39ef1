#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace quorvane {

/// Four bytes folded left to right into one number: "core" is 1668248165. Event classes, event ids, keywords,
/// descriptor types, classes, properties and key forms are all such codes.
using FourCharCode = std::uint32_t;

[[nodiscard]] consteval FourCharCode fourCharCode(std::string_view text)
{
    if (text.size() != 4)
        throw "a four-character code needs exactly four characters";
    FourCharCode code = 0;
    for (const char c : text)
        code = code * 256 + static_cast<unsigned char>(c);
    return code;
}

/// The four characters, for logs and diagnostics; bytes outside printable ASCII are written as "\xNN".
[[nodiscard]] QString fourCharCodeText(FourCharCode code);

/// Codes of the event vocabulary that every scriptable application shares.
namespace appleEventCodes {
inline constexpr FourCharCode coreEventClass = fourCharCode("core");
inline constexpr FourCharCode countElements = fourCharCode("cnte");
inline constexpr FourCharCode getData = fourCharCode("getd");
inline constexpr FourCharCode setData = fourCharCode("setd");
/// Any event class or event id, as a permission lookup that covers every event names it.
inline constexpr FourCharCode wildcardCode = fourCharCode("****");

inline constexpr FourCharCode keyDirectObject = fourCharCode("----");
inline constexpr FourCharCode keyErrorNumber = fourCharCode("errn");
inline constexpr FourCharCode keyErrorString = fourCharCode("errs");
inline constexpr FourCharCode keyData = fourCharCode("data");
inline constexpr FourCharCode keyObjectClass = fourCharCode("kocl");

inline constexpr FourCharCode keyDesiredClass = fourCharCode("want");
inline constexpr FourCharCode keyContainer = fourCharCode("from");
inline constexpr FourCharCode keyKeyForm = fourCharCode("form");
inline constexpr FourCharCode keyKeyData = fourCharCode("seld");

inline constexpr FourCharCode formAbsolutePosition = fourCharCode("indx");
inline constexpr FourCharCode formUniqueID = fourCharCode("ID  ");
inline constexpr FourCharCode formPropertyID = fourCharCode("prop");
inline constexpr FourCharCode ordinalAll = fourCharCode("all ");

inline constexpr FourCharCode typeNull = fourCharCode("null");
inline constexpr FourCharCode typeType = fourCharCode("type");
inline constexpr FourCharCode typeEnumerated = fourCharCode("enum");
inline constexpr FourCharCode typeSInt32 = fourCharCode("long");
inline constexpr FourCharCode typeUnicodeText = fourCharCode("utxt");
inline constexpr FourCharCode typeList = fourCharCode("list");
inline constexpr FourCharCode typeRecord = fourCharCode("reco");
inline constexpr FourCharCode typeObjectSpecifier = fourCharCode("obj ");
inline constexpr FourCharCode typeAbsoluteOrdinal = fourCharCode("abso");
inline constexpr FourCharCode typeProperty = fourCharCode("prop");
inline constexpr FourCharCode typeBoolean = fourCharCode("bool");
/// The application's "frontmost" property: whether one of its windows has the keyboard.
inline constexpr FourCharCode frontmostProperty = fourCharCode("pisf");
} // namespace appleEventCodes

} // namespace quorvane
