#include "daily-recap-latest-presented-id-key.h"

#include "foundation/logging.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

Q_LOGGING_CATEGORY(lcRecap, "quorvane.recap")

} // namespace

std::optional<QString> dailyRecapLatestPresentedIDKey(const QString &accountID, UserDefaults &defaults)
{
    try {
        // Checked first: the lookup is frequent, and a removal is a write transaction even for a missing key.
        if (defaults.contains(legacyDailyRecapLatestPresentedIDKey.toString()))
            defaults.remove(legacyDailyRecapLatestPresentedIDKey.toString());
    } catch (const UserDefaultsError &error) {
        logWarning(lcRecap(), "daily_recap_legacy_key_not_removed", {{"code", error.code()}});
    }
    if (accountID.isEmpty())
        return std::nullopt;
    return u"quorvane.macos.daily-recap.latest-presented-id.account."_s
        + QString::fromLatin1(accountID.toUtf8().toBase64());
}

} // namespace quorvane
