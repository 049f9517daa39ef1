/*
 * Gives backup documents a stable text form and splits a parsed document into its header and
 * payload. The envelope template decodes these parts, and the file store hashes the text to
 * compare contents.
 */
#include "quorvane-backup-envelope.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane::detail {

namespace {

// Rebuilds objects recursively with sorted keys and keeps array order: {"b":1,"a":[3,2]} becomes
// {"a":[3,2],"b":1}.
Json sortedKeys(const Json &value)
{
    if (value.is_array()) {
        Json array = Json::array();
        for (const Json &element : value)
            array.push_back(sortedKeys(element));
        return array;
    }
    if (!value.is_object())
        return value;
    std::vector<std::pair<std::string, const Json *>> members;
    members.reserve(value.size());
    for (const auto &[key, member] : value.items())
        members.emplace_back(key, &member);
    std::sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    Json object = Json::object();
    for (const auto &[key, member] : members)
        object[key] = sortedKeys(*member);
    return object;
}

} // namespace

QByteArray backupDocumentText(const Json &document)
{
    // Replace rather than throw on invalid UTF-8, so that a write never fails halfway.
    return QByteArray::fromStdString(sortedKeys(document).dump(2, ' ', false, Json::error_handler_t::replace)) + '\n';
}

BackupEnvelopeParts backupEnvelopeParts(const QuorvaneScoreJSONValue &document)
{
    if (document.kind() != QuorvaneScoreJSONValue::Kind::Object)
        throw DecodingError(DecodingError::Case::WrongType, {}, u"expected object"_s);
    BackupEnvelopeParts parts;
    parts.header = Json::object();
    // An absent key is simply left out of the header, so it is the later decoding of that key that
    // has to deal with it.
    for (const std::string_view key : {"schemaVersion", "platform", "updatedAt"}) {
        if (const QuorvaneScoreJSONValue *member = document.member(key))
            parts.header[std::string(key)] = member->toJson();
    }
    // Passed on as a pointer without conversion to Json, so the document must stay alive while the
    // parts are in use.
    parts.payload = document.member("payload");
    if (!parts.payload)
        throw DecodingError(DecodingError::Case::MissingKey, u"payload"_s);
    // An explicit null is reported separately from a missing key.
    if (parts.payload->kind() == QuorvaneScoreJSONValue::Kind::Null)
        throw DecodingError(DecodingError::Case::NullValue, u"payload"_s);
    return parts;
}

} // namespace quorvane::detail
