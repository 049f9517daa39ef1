/*
 * Keeps a pair of user defaults entries, the last provider's text and the date it was recorded,
 * and turns them into an order for the sign-in screens. A recording counts only when both entries
 * have the right type and the date is fresh; a missing or stale date makes the read itself remove
 * the pair. Storage errors are logged and end here, so callers see either a provider or none.
 */
#include "quorvane-account-provider-preference-store.h"

#include "account/account-logging.h"
#include "defaults/user-defaults.h"
#include "foundation/logging.h"
#include "foundation/system-clock.h"

namespace quorvane {

namespace {

std::optional<DefaultsValue> readValue(const UserDefaults &defaults, QStringView key)
{
    try {
        return defaults.value(key.toString());
    } catch (const UserDefaultsError &error) {
        // A damaged entry reads as none; the defaults suite keeps it and has logged it.
        logWarning(lcAccount(), "provider_preference_unreadable", {{"key", key.toString()}, {"code", error.code()}});
        return std::nullopt;
    }
}

} // namespace

QuorvaneAccountProviderPreferenceStore::QuorvaneAccountProviderPreferenceStore(
    UserDefaults &defaults, std::shared_ptr<const Clock> clock)
    : m_defaults(defaults)
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>())
{
}

void QuorvaneAccountProviderPreferenceStore::recordLastUsedProvider(QuorvaneAccountProvider provider) const
{
    try {
        // The provider goes first: if the date write then fails, the new provider is judged by
        // whatever date was there before.
        m_defaults.get().set(providerKey.toString(), DefaultsValue::string(rawValue(provider)));
        m_defaults.get().set(dateKey.toString(), DefaultsValue::date(m_clock->now()));
    } catch (const UserDefaultsError &error) {
        logWarning(lcAccount(), "provider_preference_not_recorded", {{"code", error.code()}});
    }
}

std::optional<QuorvaneAccountProvider> QuorvaneAccountProviderPreferenceStore::lastUsedProvider() const
{
    const std::optional<DefaultsValue> provider = readValue(m_defaults, providerKey);
    // The type check also protects the `std::get<QString>` below, which throws on another
    // alternative. A wrong type leaves both entries in place.
    if (!provider || provider->type() != DefaultsValueType::String)
        return std::nullopt;
    const std::optional<DefaultsValue> date = readValue(m_defaults, dateKey);
    if (!date || date->type() != DefaultsValueType::Date) {
        removeRecording();
        return std::nullopt;
    }
    // A date in the future gives a negative age, which counts as fresh.
    if (m_clock->now().secondsSince(std::get<Date>(date->storage())) > freshness) {
        // An age of 2,592,001 seconds gets here; 2,592,000 does not.
        removeRecording();
        return std::nullopt;
    }
    // Text that names no known provider gives none, without a removal.
    return fromRawValue<QuorvaneAccountProvider>(std::get<QString>(provider->storage()));
}

QList<QuorvaneAccountProvider> QuorvaneAccountProviderPreferenceStore::orderedProviders(
    std::optional<QuorvaneAccountProvider> lastUsed)
{
    if (lastUsed == QuorvaneAccountProvider::Google)
        return {QuorvaneAccountProvider::Google, QuorvaneAccountProvider::Apple};
    return {QuorvaneAccountProvider::Apple, QuorvaneAccountProvider::Google};
}

void QuorvaneAccountProviderPreferenceStore::removeRecording() const
{
    try {
        m_defaults.get().remove(providerKey.toString());
        m_defaults.get().remove(dateKey.toString());
    } catch (const UserDefaultsError &error) {
        logWarning(lcAccount(), "provider_preference_not_removed", {{"code", error.code()}});
    }
}

} // namespace quorvane
