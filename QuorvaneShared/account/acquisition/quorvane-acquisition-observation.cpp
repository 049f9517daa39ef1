/*
 * Stores the date of the first observed launch once in the defaults and ties it to the first
 * account that asks for it. A launch has to be stored before an account can claim it; without one
 * the claim ends early and records no user. Both writing methods hold the same lock, and storage
 * errors are logged and answered with no value instead of reaching the caller.
 */
#include "quorvane-acquisition-observation.h"

#include "account/account-logging.h"
#include "defaults/user-defaults.h"
#include "foundation/logging.h"

#include <mutex>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

std::mutex &observationLock()
{
    // A function-local static is constructed on first use, and the language makes that
    // construction thread-safe.
    static std::mutex lock;
    return lock;
}

} // namespace

void QuorvaneAcquisitionObservation::recordLaunch(UserDefaults &defaults, Date date, bool isObservedLaunch)
{
    if (!isObservedLaunch)
        return;
    // Held across the check and the write: otherwise two threads could both find the key absent
    // and the later one would replace the earlier date.
    const std::lock_guard guard(observationLock());
    try {
        // Any value at all counts as recorded, a damaged one included: it is kept for whoever repairs it.
        if (defaults.contains(launchKey.toString()))
            return;
        defaults.set(launchKey.toString(), DefaultsValue::date(date));
    } catch (const UserDefaultsError &error) {
        logWarning(lcAccount(), "acquisition_launch_not_recorded", {{"code", error.code()}});
    }
}

std::optional<Date> QuorvaneAcquisitionObservation::firstObservedLaunch(const UserDefaults &defaults)
{
    // Takes no lock, because firstObservedLaunchForUser calls this while holding the non-recursive
    // mutex and a second lock would deadlock.
    try {
        const auto stored = defaults.value(launchKey.toString());
        if (stored && stored->type() == DefaultsValueType::Date)
            return std::get<Date>(stored->storage());
    } catch (const UserDefaultsError &error) {
        logWarning(lcAccount(), "acquisition_launch_unreadable", {{"code", error.code()}});
    }
    return std::nullopt;
}

std::optional<Date> QuorvaneAcquisitionObservation::firstObservedLaunchForUser(
    const QString &accountID, UserDefaults &defaults)
{
    const std::lock_guard guard(observationLock());
    const std::optional<Date> launch = firstObservedLaunch(defaults);
    if (!launch)
        return std::nullopt;
    try {
        const auto stored = defaults.value(userKey.toString());
        if (!stored) {
            defaults.set(userKey.toString(), DefaultsValue::string(accountID));
            return launch;
        }
        // The recorded account gets the date again on later calls. The comparison is exact: with
        // "a1" stored, "a1 " gets none.
        if (stored->type() == DefaultsValueType::String)
            return std::get<QString>(stored->storage()) == accountID ? launch : std::nullopt;
        // Something else sits under the key: it is left in place, and no account can claim the launch meanwhile.
        logWarning(lcAccount(), "acquisition_first_user_unreadable", {{"code", "wrong_type"}});
    } catch (const UserDefaultsError &error) {
        logWarning(lcAccount(), "acquisition_first_user_unreadable", {{"code", error.code()}});
    }
    return std::nullopt;
}

} // namespace quorvane
