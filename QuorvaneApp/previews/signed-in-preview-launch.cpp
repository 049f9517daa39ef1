/*
 * Recognises the signed-in preview by an exact, case-sensitive argument match.
 */
#include "signed-in-preview-launch.h"

using namespace Qt::StringLiterals;

namespace quorvane {

bool isSignedInPreviewLaunch(const QStringList &arguments)
{
    return arguments.contains(u"--preview-menu-bar-signed-in"_s);
}

} // namespace quorvane
