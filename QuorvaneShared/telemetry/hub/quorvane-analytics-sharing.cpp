#include "quorvane-analytics-sharing.h"

#include "quorvane-telemetry.h"
#include "telemetry/telemetry-logging.h"

#include "foundation/logging.h"

#include <exception>
#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane {

QString QuorvaneAnalyticsSharing::title()
{
    return u"Help improve Quorvane"_s;
}

QString QuorvaneAnalyticsSharing::detailLead()
{
    return u"Your app and website usage data, including how long you spend on them,"_s;
}

QString QuorvaneAnalyticsSharing::detailLeadWithSpace()
{
    return detailLead() + u' ';
}

QString QuorvaneAnalyticsSharing::detailEmphasis()
{
    return u"never leaves your device."_s;
}

const QString &QuorvaneAnalyticsSharing::detail()
{
    static const QString text = detailLeadWithSpace() + detailEmphasis();
    return text;
}

bool QuorvaneAnalyticsSharing::isEnabled(const UserDefaults &defaults)
{
    const QString key = defaultsKey.toString();
    try {
        const auto stored = defaults.value(key);
        if (stored && stored->type() == DefaultsValueType::Boolean)
            return std::get<bool>(stored->storage());
    } catch (const UserDefaultsError &error) {
        // A damaged value reads like any other non-Boolean one; it stays in place for whoever repairs it.
        logWarning(lcTelemetry(), "analytics_sharing_unreadable", {{"code", error.code()}, {"suite", error.suite()}});
    }
    return true;
}

bool QuorvaneAnalyticsSharing::isEnabledInStandardDefaults()
{
    static std::once_flag opened;
    static std::optional<UserDefaults> standard;
    std::call_once(opened, [] {
        try {
            standard.emplace(UserDefaults::openStandard());
        } catch (const UserDefaultsError &error) {
            logWarning(
                lcTelemetry(), "analytics_sharing_unreadable", {{"code", error.code()}, {"suite", error.suite()}});
        }
    });
    // Without a readable store there is no stored choice to honour, and no consent to assume either.
    return standard ? isEnabled(*standard) : false;
}

void QuorvaneAnalyticsSharing::setEnabled(bool enabled, UserDefaults &defaults, QuorvaneTelemetry &telemetry)
{
    std::exception_ptr storageError;
    try {
        defaults.set(defaultsKey.toString(), DefaultsValue::boolean(enabled));
    } catch (const UserDefaultsError &error) {
        logWarning(lcTelemetry(), "analytics_sharing_not_stored", {{"code", error.code()}, {"enabled", enabled}});
        storageError = std::current_exception();
    }
    // Applied even when storing failed: a user who opts out must not keep sending until the next launch.
    telemetry.setEnabled(enabled);
    if (storageError)
        std::rethrow_exception(storageError);
}

} // namespace quorvane
