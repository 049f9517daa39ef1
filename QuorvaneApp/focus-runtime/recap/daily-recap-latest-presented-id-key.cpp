#include "daily-recap-latest-presented-id-key.h"

#include "focus-runtime/recap/recap-logging.h"

#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<QString> dailyRecapLatestPresentedIDKey(const QString &accountID, UserDefaults &defaults)
{
    // Without an account there is no key to move to, so the older key stays until one is made.
    if (accountID.isEmpty())
        return std::nullopt;
    try {
        // Checked first: the lookup is frequent, and a removal is a write transaction even for a missing key.
        if (defaults.contains(legacyDailyRecapLatestPresentedIDKey.toString()))
            defaults.remove(legacyDailyRecapLatestPresentedIDKey.toString());
    } catch (const UserDefaultsError &error) {
        logWarning(lcRecap(), "daily_recap_legacy_key_not_removed", {{"code", error.code()}});
    }
    return u"quorvane.macos.daily-recap.latest-presented-id.account."_s
        + QString::fromLatin1(accountID.toUtf8().toBase64());
}

} // namespace quorvane
