#include "quorvane-account-scoped-archive.h"

namespace quorvane {

Json QuorvaneAccountScopedArchive::toJson(LedgerDateCoding) const
{
    Json blobs = Json::object();
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        encode(blobs, toStdString(entry.key()), entry.value());
    Json json = Json::object();
    json["values"] = std::move(blobs);
    return json;
}

QuorvaneAccountScopedArchive QuorvaneAccountScopedArchive::fromJson(const Json &json, LedgerDateCoding)
{
    requireObject(json);
    switch (presence(json, "values")) {
    case KeyPresence::Missing:
        throw DecodingError(DecodingError::Case::MissingKey, QStringLiteral("values"));
    case KeyPresence::Null:
        throw DecodingError(DecodingError::Case::NullValue, QStringLiteral("values"));
    case KeyPresence::Present:
        break;
    }
    const Json &blobs = json.find("values").value();
    try {
        requireObject(blobs);
    } catch (const DecodingError &error) {
        throw error.nestedIn("values");
    }
    QuorvaneAccountScopedArchive archive;
    for (const auto &[key, value] : blobs.items()) {
        try {
            archive.values.insert(toQString(key), decode<QByteArray>(blobs, key));
        } catch (const DecodingError &error) {
            throw error.nestedIn("values");
        }
    }
    return archive;
}

void to_json(Json &json, const QuorvaneAccountScopedArchive &archive)
{
    json = archive.toJson();
}

void from_json(const Json &json, QuorvaneAccountScopedArchive &archive)
{
    archive = QuorvaneAccountScopedArchive::fromJson(json);
}

} // namespace quorvane
