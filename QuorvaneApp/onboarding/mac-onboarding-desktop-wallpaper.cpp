/*
 * Asks the given lookup for a picture path and publishes it as a file URL once the image looks
 * readable. The answer comes back through accept(), where a missing path, an unreadable file or an
 * unchanged URL keeps the current picture and emits nothing.
 */
#include "onboarding/mac-onboarding-desktop-wallpaper.h"

#include "foundation/main-thread.h"

#include <QImageReader>
#include <QPointer>

namespace quorvane {

MacOnboardingDesktopWallpaper::MacOnboardingDesktopWallpaper(DesktopPictureLookup::Lookup lookup, QObject *parent)
    : QObject(parent)
    , m_lookup(std::move(lookup))
{
}

void MacOnboardingDesktopWallpaper::load()
{
    assertMainThread();
    if (!m_lookup)
        return;
    // The lookup may answer after this object is gone, so the callback holds a guarded pointer.
    QPointer self {this};
    m_lookup([self](std::optional<QString> path) {
        if (self)
            self->accept(path);
    });
}

void MacOnboardingDesktopWallpaper::accept(const std::optional<QString> &path)
{
    if (!path)
        return;
    QImageReader reader(*path);
    if (!reader.canRead())
        return;
    const QUrl url = QUrl::fromLocalFile(*path);
    if (url == m_pictureUrl)
        return;
    m_pictureUrl = url;
    Q_EMIT pictureUrlChanged();
}

} // namespace quorvane
