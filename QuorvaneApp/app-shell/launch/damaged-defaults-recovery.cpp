#include "app-shell/launch/damaged-defaults-recovery.h"

#include "defaults/user-defaults.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<QString> setAsideDamagedStandardDefaults(const QString &directory, Date now)
{
    const QString suite = UserDefaults::standardSuiteName.toString();
    try {
        static_cast<void>(UserDefaults(suite, directory));
        return std::nullopt;
    } catch (const UserDefaultsError &error) {
        if (error.errorCase() != UserDefaultsError::Case::CorruptDatabase)
            throw;
    }
    return UserDefaults::setAsideDamagedFile(suite, directory, now);
}

DesktopNotification damagedDefaultsNotification(const QString &keptFile)
{
    return {.title = u"Quorvane\u2019s saved data was damaged"_s,
        .body = u"Quorvane couldn\u2019t read its saved data and set the file aside. Your controls and history "
                u"come back from the latest backup, where there is one, and you stay signed in: there is nothing "
                u"you need to do. The damaged file is kept at %1; you may delete it once all looks right."_s.arg(
                    QDir::toNativeSeparators(keptFile)),
        .userInfo = {}};
}

} // namespace quorvane
