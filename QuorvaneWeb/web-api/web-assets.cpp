#include "web-assets.h"

#include <QFile>

#include <mutex>

using namespace Qt::StringLiterals;

// The files are compiled into the static library; a program sees them only once they are registered, and
// Q_INIT_RESOURCE must be expanded outside any namespace.
static void registerWebAssets()
{
    Q_INIT_RESOURCE(quorvane_web_assets);
}

namespace quorvane {

std::string WebAssets::file(QStringView name)
{
    // Only plain file names: nothing can step out of the built-in folder.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    static std::once_flag registered;
    std::call_once(registered, registerWebAssets);
    QFile file(u":/quorvane-web/"_s + name.toString());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::string WebAssets::contentType(QStringView name)
{
    if (name.endsWith(u".css"))
        return "text/css; charset=utf-8";
    if (name.endsWith(u".js"))
        return "text/javascript; charset=utf-8";
    if (name.endsWith(u".svg"))
        return "image/svg+xml";
    return "text/html; charset=utf-8";
}

} // namespace quorvane
