/*
 * Turns the launch arguments into flags: the popup flag needs an exact match, while previews and
 * scripted launches are recognised by prefix, so "--preview-mac-onboarding-setup" makes
 * isObservedLaunch false.
 */
#include "launch-flags.h"

#include "previews/menu-bar-toast-preview-launch.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

LaunchFlags LaunchFlags::read(const QStringList &arguments)
{
    const bool isPreviewOrScripted = std::any_of(arguments.cbegin(), arguments.cend(),
        [](const QString &argument) { return argument.startsWith(u"--preview"_s) || argument.startsWith(u"--e2e"_s); });
    return LaunchFlags {
        .keepsPopupOpenForDebug = arguments.contains(u"--keep-menu-bar-popup-open"_s),
        .isObservedLaunch = !isPreviewOrScripted,
        .cyclesPreviewToasts = isToastPreviewLaunch(arguments),
    };
}

} // namespace quorvane
