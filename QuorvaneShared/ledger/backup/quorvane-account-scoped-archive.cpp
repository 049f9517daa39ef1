/*
 * Converts the map of account blobs to JSON and back, with free functions that let the JSON
 * library convert an archive without naming these methods.
 */
#include "quorvane-account-scoped-archive.h"

#include "foundation/json-coding.h"

namespace quorvane {

Json QuorvaneAccountScopedArchive::toJson(DateEncoding) const
{
    Json blobs = Json::object();
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        encode(blobs, toStdString(entry.key()), entry.value());
    Json json = Json::object();
    json["values"] = std::move(blobs);
    return json;
}

QuorvaneAccountScopedArchive QuorvaneAccountScopedArchive::fromJson(const Json &json, DateEncoding)
{
    requireObject(json);
    QuorvaneAccountScopedArchive archive;
    archive.values = decodeRequired(json, "values", [](const Json &blobs) {
        // An array has to be refused before the loop, since items() would hand out its indices as
        // keys.
        requireObject(blobs);
        QMap<QString, QByteArray> values;
        for (const auto &[key, value] : blobs.items())
            values.insert(toQString(key), decode<QByteArray>(blobs, key));
        return values;
    });
    return archive;
}

// Leaves the date coding at its default, which cannot change the result because toJson ignores it.
void to_json(Json &json, const QuorvaneAccountScopedArchive &archive)
{
    json = archive.toJson();
}

void from_json(const Json &json, QuorvaneAccountScopedArchive &archive)
{
    archive = QuorvaneAccountScopedArchive::fromJson(json);
}

} // namespace quorvane
