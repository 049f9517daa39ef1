// The readers nearly every source uses, compiled once here rather than in each source that reads a document; the
// matching `extern template` declarations are in json-coding.h.

#include "json-coding.h"

namespace quorvane {

// Each type here gets all three templates. An `extern template` declaration with no matching
// definition can leave a source that uses the reader with an undefined symbol at link time, so a
// type added to or removed from one list must change in the other.
template QString decodeValue<QString>(const Json &);
template QString decode<QString>(const Json &, std::string_view);
template std::optional<QString> decodeOptional<QString>(const Json &, std::string_view);
template bool decodeValue<bool>(const Json &);
template bool decode<bool>(const Json &, std::string_view);
template std::optional<bool> decodeOptional<bool>(const Json &, std::string_view);
template double decodeValue<double>(const Json &);
template double decode<double>(const Json &, std::string_view);
template std::optional<double> decodeOptional<double>(const Json &, std::string_view);
template int decodeValue<int>(const Json &);
template int decode<int>(const Json &, std::string_view);
template std::optional<int> decodeOptional<int>(const Json &, std::string_view);
// `long` and `long long` are distinct types even where both have 64 bits, so each needs its own
// instantiations; `std::int64_t`, which the raw value enumerations read, is an alias for one of
// them on the usual 64-bit platforms.
template long decodeValue<long>(const Json &);
template long decode<long>(const Json &, std::string_view);
template std::optional<long> decodeOptional<long>(const Json &, std::string_view);
template long long decodeValue<long long>(const Json &);
template long long decode<long long>(const Json &, std::string_view);
template std::optional<long long> decodeOptional<long long>(const Json &, std::string_view);
template QUuid decodeValue<QUuid>(const Json &);
template QUuid decode<QUuid>(const Json &, std::string_view);
template std::optional<QUuid> decodeOptional<QUuid>(const Json &, std::string_view);
// With no `DateEncoding` argument a date is read as seconds since the reference date; ISO 8601
// text needs the overloads that take one.
template Date decodeValue<Date>(const Json &);
template Date decode<Date>(const Json &, std::string_view);
template std::optional<Date> decodeOptional<Date>(const Json &, std::string_view);
template QByteArray decodeValue<QByteArray>(const Json &);
template QByteArray decode<QByteArray>(const Json &, std::string_view);
template std::optional<QByteArray> decodeOptional<QByteArray>(const Json &, std::string_view);
// `QStringList` is `QList<QString>` in Qt 6, so this also serves code that names the list type.
template QStringList decodeValue<QStringList>(const Json &);
template QStringList decode<QStringList>(const Json &, std::string_view);
template std::optional<QStringList> decodeOptional<QStringList>(const Json &, std::string_view);

} // namespace quorvane
