/*
 * Turns the record of an unfinished account switch into JSON bytes and back, and tells whether an
 * account takes part in it. encoded and decoded wrap toJson and fromJson, which must agree on keys
 * and on the date coding. The decoding moment is passed down to both snapshots.
 */
#include "focus-runtime-pending-account-switch.h"

#include "foundation/json-coding.h"

#include <QDateTime>

namespace quorvane {

namespace {

FocusRuntimeSnapshot decodeSnapshot(const Json &json, std::string_view key, Date decodedAt)
{
    return decodeRequired(json, key, [decodedAt](const Json &value) {
        return FocusRuntimeSnapshot::fromJson(value, DateEncoding::SecondsSinceReference, decodedAt);
    });
}

} // namespace

bool FocusRuntimePendingAccountSwitch::involves(const QString &accountID) const
{
    // Only the argument is trimmed, so the stored identifiers must already be trimmed to match: "
    // a " finds "a", but not the reverse.
    const QString trimmed = accountID.trimmed();
    return trimmed == nextAccountID || (previousAccountID && trimmed == *previousAccountID);
}

Json FocusRuntimePendingAccountSwitch::toJson() const
{
    Json json = Json::object();
    encodeOptional(json, "previousAccountID", previousAccountID);
    json["previousSnapshot"] = previousSnapshot.toJson(DateEncoding::SecondsSinceReference);
    encode(json, "nextAccountID", nextAccountID);
    json["nextSnapshot"] = nextSnapshot.toJson(DateEncoding::SecondsSinceReference);
    return json;
}

FocusRuntimePendingAccountSwitch FocusRuntimePendingAccountSwitch::fromJson(const Json &json, Date decodedAt)
{
    requireObject(json);
    FocusRuntimePendingAccountSwitch record;
    // Members are decoded in this order, which decides the problem reported when there are
    // several.
    record.previousAccountID = decodeOptional<QString>(json, "previousAccountID");
    record.previousSnapshot = decodeSnapshot(json, "previousSnapshot", decodedAt);
    record.nextAccountID = decode<QString>(json, "nextAccountID");
    record.nextSnapshot = decodeSnapshot(json, "nextSnapshot", decodedAt);
    return record;
}

QByteArray FocusRuntimePendingAccountSwitch::encoded() const
{
    return QByteArray::fromStdString(dumpJson(toJson()));
}

FocusRuntimePendingAccountSwitch FocusRuntimePendingAccountSwitch::decoded(const QByteArray &data, Date decodedAt)
{
    // The view copies nothing and carries its length, so data must outlive the parse.
    return fromJson(parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))), decodedAt);
}

void to_json(Json &json, const FocusRuntimePendingAccountSwitch &record)
{
    json = record.toJson();
}

void from_json(const Json &json, FocusRuntimePendingAccountSwitch &record)
{
    // The signature has no room for a moment, so the clock is read here. Use fromJson where the
    // result must be repeatable.
    record = FocusRuntimePendingAccountSwitch::fromJson(json, Date::fromDateTime(QDateTime::currentDateTimeUtc()));
}

} // namespace quorvane
