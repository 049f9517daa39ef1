/*
 * Tests the standard defaults by opening them and, if the database is corrupt, moves the damaged
 * part aside so that the launch can go on. The shorter overload supplies a throwaway opening and
 * leaves the decision to the longer one. What that returns is the input for
 * `damagedDefaultsNotification`, which words the message for the user.
 */
#include "app-shell/launch/damaged-defaults-recovery.h"

#include "defaults/user-defaults.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<UserDefaults::DamagedFileSetAside> setAsideDamagedStandardDefaults(const QString &directory, Date now)
{
    // The temporary is destroyed at once: this opening serves only as the test, and the caller
    // opens the defaults again.
    return setAsideDamagedStandardDefaults(
        [&directory] { static_cast<void>(UserDefaults(UserDefaults::standardSuiteName.toString(), directory)); },
        directory, now);
}

std::optional<UserDefaults::DamagedFileSetAside> setAsideDamagedStandardDefaults(
    const std::function<void()> &open, const QString &directory, Date now)
{
    const QString suite = UserDefaults::standardSuiteName.toString();
    try {
        open();
        return std::nullopt;
    } catch (const UserDefaultsError &error) {
        // Only corruption is handled by moving files; a bare `throw` passes other failures on with
        // the original exception intact.
        if (error.errorCase() != UserDefaultsError::Case::CorruptDatabase)
            throw;
    }
    return UserDefaults::setAsideDamagedFile(suite, directory, now);
}

DesktopNotification damagedDefaultsNotification(const UserDefaults::DamagedFileSetAside &setAside)
{
    const QString kept = QDir::toNativeSeparators(setAside.keptPath);
    // `hasKeptFile` means that only the log was moved and the saved rows remain, so this text
    // promises more than the one below, which relies on a backup.
    if (setAside.hasKeptFile)
        return {.title = u"Quorvane\u2019s saved data was damaged"_s,
            .body = u"Quorvane couldn\u2019t read the log of its latest changes and set it aside. Your controls, "
                    u"history and settings are kept as they were last saved in full, and you stay signed in; only "
                    u"changes from just before Quorvane last stopped may be missing. There is nothing you need to "
                    u"do. The damaged log is kept at %1; you may delete it once all looks right."_s.arg(kept),
            .userInfo = {}};
    return {.title = u"Quorvane\u2019s saved data was damaged"_s,
        .body = u"Quorvane couldn\u2019t read its saved data and set the file aside. Your controls and history "
                u"come back from the latest backup, where there is one, and you stay signed in: there is nothing "
                u"you need to do. The damaged file is kept at %1; you may delete it once all looks right."_s.arg(kept),
        .userInfo = {}};
}

} // namespace quorvane
