#include "control.h"

#include "control-model/quorvane-control-lifetime-policy.h"

using namespace Qt::StringLiterals;

namespace quorvane {

bool Control::isSelectedForEnforcement() const
{
    return storedIsSelectedForEnforcement.value_or(true);
}

QuorvaneHardcoreMode Control::hardcoreMode() const
{
    return storedHardcoreMode.value_or(QuorvaneHardcoreMode::disabled());
}

Date Control::lastCommittedAt() const
{
    return storedLastCommittedAt.value_or(createdAt);
}

QuorvaneOverrideSettings Control::effectiveUnlockSettings() const
{
    return unlockSettings.value_or(QuorvaneOverrideSettings::defaultSettings(unlockMethod));
}

bool Control::isActive(Date date, const Calendar &calendar) const
{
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

void to_json(Json &json, const Control &control)
{
    json = Json::object();
    encode(json, "id", control.id);
    encode(json, "createdAt", control.createdAt);
    encode(json, "name", control.name);
    encode(json, "duration", control.duration);
    encodeOptional(json, "durationEndDate", control.durationEndDate);
    encodeOptional(json, "fixedDuration", control.fixedDuration);
    encode(json, "schedule", control.schedule);
    encode(json, "sites", control.sites);
    encode(json, "openingRule", control.openingRule);
    encode(json, "unlockMethod", control.unlockMethod);
    encodeOptional(json, "unlockSettings", control.unlockSettings);
    encodeOptional(json, "signature", control.signature);
    encodeOptional(json, "storedIsSelectedForEnforcement", control.storedIsSelectedForEnforcement);
    encodeOptional(json, "storedHardening", control.storedHardcoreMode);
    encodeOptional(json, "storedLastCommittedAt", control.storedLastCommittedAt);
    encodeOptional(json, "storedProtectionGrant", control.storedProtectionGrant);
    encodeOptional(json, "storedProtectionWait", control.storedProtectionWait);
}

void from_json(const Json &json, Control &control)
{
    requireObject(json);
    control = Control {
        .id = decode<QUuid>(json, "id"),
        .createdAt = decode<Date>(json, "createdAt"),
        .name = decode<QString>(json, "name"),
        .duration = decode<QuorvaneControlLifetime>(json, "duration"),
        .durationEndDate = decodeOptional<Date>(json, "durationEndDate"),
        .fixedDuration = decodeOptional<QuorvaneFixedDuration>(json, "fixedDuration"),
        .schedule = decode<QuorvaneControlSchedule>(json, "schedule"),
        .sites = decode<QList<WebsiteTarget>>(json, "sites"),
        .openingRule = decode<QuorvaneControlOpeningRule>(json, "openingRule"),
        .unlockMethod = decode<QuorvaneOverrideMethod>(json, "unlockMethod"),
        .unlockSettings = decodeOptional<QuorvaneOverrideSettings>(json, "unlockSettings"),
        .signature = decodeOptional<QuorvaneControlSignature>(json, "signature"),
        .storedIsSelectedForEnforcement = decodeOptional<bool>(json, "storedIsSelectedForEnforcement"),
        .storedHardcoreMode = decodeOptional<QuorvaneHardcoreMode>(json, "storedHardening"),
        .storedLastCommittedAt = decodeOptional<Date>(json, "storedLastCommittedAt"),
        .storedProtectionGrant = decodeOptional<QuorvaneControlProtectionGrant>(json, "storedProtectionGrant"),
        .storedProtectionWait = decodeOptional<QuorvaneControlProtectionWait>(json, "storedProtectionWait"),
    };
}

} // namespace quorvane
