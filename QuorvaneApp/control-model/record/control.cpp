/*
 * Reads a stored control's derived values and converts the control to and from JSON. The getters
 * supply defaults for absent fields without writing them back, so a control that is read and saved
 * again keeps the same gaps. Writing and reading mirror each other key by key and must be given
 * the same date encoding.
 */
#include "control.h"

#include "control-model/quorvane-control-lifetime-policy.h"
#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

bool Control::isSelectedForEnforcement() const
{
    return storedIsSelectedForEnforcement.value_or(true);
}

QuorvaneHardcoreMode Control::hardcoreMode() const
{
    // An absent value and a stored one with all switches off read alike here, yet they differ
    // under operator== and in the JSON.
    return storedHardcoreMode.value_or(QuorvaneHardcoreMode::disabled());
}

Date Control::lastCommittedAt() const
{
    return storedLastCommittedAt.value_or(createdAt);
}

QuorvaneOverrideSettings Control::effectiveUnlockSettings() const
{
    // The defaults follow the current `unlockMethod`, so changing the method while no settings are
    // stored changes the result too.
    return unlockSettings.value_or(QuorvaneOverrideSettings::defaultSettings(unlockMethod));
}

bool Control::isActive(Date date, const Calendar &calendar) const
{
    // A control that is not selected is inactive whatever its dates say, so the lifetime is not
    // consulted.
    if (!isSelectedForEnforcement())
        return false;
    return QuorvaneControlLifetimePolicy::isActive(date, duration, durationEndDate, createdAt, fixedDuration, calendar);
}

QString Control::sitesSummaryText() const
{
    return sitesSummaryText(sites);
}

QString Control::sitesSummaryText(const QList<WebsiteTarget> &sites)
{
    // From three sites on, two are named and the rest counted: five sites give "a.example,
    // b.example, and 3 more", as 5 - 2 = 3. The empty case must stay apart because the default
    // branch reads the first two entries.
    switch (sites.size()) {
    case 0:
        return u"sites"_s;
    case 1:
        return sites[0].displayName;
    case 2:
        return sites[0].displayName + u" and "_s + sites[1].displayName;
    default:
        return sites[0].displayName + u", "_s + sites[1].displayName + u", and "_s + QString::number(sites.size() - 2)
            + u" more"_s;
    }
}

Json Control::toJson(DateEncoding encoding) const
{
    Json json = Json::object();
    encode(json, "id", id);
    // Dates go through encodeDate because their form depends on `encoding`, which the plain encode
    // helper is not given.
    json["createdAt"] = encodeDate(createdAt, encoding);
    encode(json, "name", name);
    encode(json, "duration", duration);
    if (durationEndDate)
        json["durationEndDate"] = encodeDate(*durationEndDate, encoding);
    encodeOptional(json, "fixedDuration", fixedDuration);
    encode(json, "schedule", schedule);
    encode(json, "sites", sites);
    encode(json, "openingRule", openingRule);
    encode(json, "unlockMethod", unlockMethod);
    encodeOptional(json, "unlockSettings", unlockSettings);
    encodeOptional(json, "signature", signature);
    encodeOptional(json, "storedIsSelectedForEnforcement", storedIsSelectedForEnforcement);
    // The key differs from the field's name and must match the one in fromJson; if only one side
    // changed, the optional value would silently read as absent.
    encodeOptional(json, "storedHardening", storedHardcoreMode);
    if (storedLastCommittedAt)
        json["storedLastCommittedAt"] = encodeDate(*storedLastCommittedAt, encoding);
    // The grant and the wait are passed the encoding as well, so that dates inside them are
    // written in the same form as the control's own.
    encodeOptionalDated(json, "storedProtectionGrant", storedProtectionGrant, encoding);
    encodeOptionalDated(json, "storedProtectionWait", storedProtectionWait, encoding);
    return json;
}

Control Control::fromJson(const Json &json, DateEncoding encoding)
{
    requireObject(json);
    // Designated initializers must follow the order in which the struct declares its fields. A new
    // optional field left out here would still compile and always read as absent, so it has to be
    // added to both directions.
    return Control {
        .id = decode<QUuid>(json, "id"),
        .createdAt = decodeDate(json, "createdAt", encoding),
        .name = decode<QString>(json, "name"),
        .duration = decode<QuorvaneControlLifetime>(json, "duration"),
        .durationEndDate = decodeOptionalDate(json, "durationEndDate", encoding),
        .fixedDuration = decodeOptional<QuorvaneFixedDuration>(json, "fixedDuration"),
        .schedule = decode<QuorvaneControlSchedule>(json, "schedule"),
        .sites = decode<QList<WebsiteTarget>>(json, "sites"),
        .openingRule = decode<QuorvaneControlOpeningRule>(json, "openingRule"),
        .unlockMethod = decode<QuorvaneOverrideMethod>(json, "unlockMethod"),
        .unlockSettings = decodeOptional<QuorvaneOverrideSettings>(json, "unlockSettings"),
        .signature = decodeOptional<QuorvaneControlSignature>(json, "signature"),
        .storedIsSelectedForEnforcement = decodeOptional<bool>(json, "storedIsSelectedForEnforcement"),
        .storedHardcoreMode = decodeOptional<QuorvaneHardcoreMode>(json, "storedHardening"),
        .storedLastCommittedAt = decodeOptionalDate(json, "storedLastCommittedAt", encoding),
        .storedProtectionGrant
        = decodeOptionalDated<QuorvaneControlProtectionGrant>(json, "storedProtectionGrant", encoding),
        .storedProtectionWait
        = decodeOptionalDated<QuorvaneControlProtectionWait>(json, "storedProtectionWait", encoding),
    };
}

void to_json(Json &json, const Control &control)
{
    // This conversion has no parameter for the encoding, so it is fixed here, and from_json must
    // use the same one. JSON written with another encoding has to be read through
    // Control::fromJson.
    json = control.toJson(DateEncoding::SecondsSinceReference);
}

void from_json(const Json &json, Control &control)
{
    control = Control::fromJson(json, DateEncoding::SecondsSinceReference);
}

} // namespace quorvane
