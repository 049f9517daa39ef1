/*
 * Detects the signed-in preview by an exact argument match; the overload without parameters needs
 * the application object to exist.
 */
#include "signed-in-preview-launch.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace quorvane {

bool isSignedInPreviewLaunch(const QStringList &arguments)
{
    return arguments.contains(u"--preview-menu-bar-signed-in"_s);
}

bool isSignedInPreviewLaunch()
{
    return isSignedInPreviewLaunch(QCoreApplication::arguments());
}

} // namespace quorvane
