/*
 * Combines the signed-in check with a whole, case-sensitive match of the toast argument; either
 * alone gives false.
 */
#include "menu-bar-toast-preview-launch.h"

#include "previews/signed-in-preview-launch.h"

using namespace Qt::StringLiterals;

namespace quorvane {

bool isToastPreviewLaunch(const QStringList &arguments)
{
    return isSignedInPreviewLaunch(arguments) && arguments.contains(u"--preview-menu-bar-toasts"_s);
}

} // namespace quorvane
