#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace quorvane {

/// Where the favicon tiles' images come from. The app's implementation downloads from the sites themselves; the
/// views reach it only through the "site-favicons" image provider, so no view holds it.
class SiteFaviconSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// On the main thread. Calls `done` exactly once, on the main thread, with the site's icon as a 64 by 64 image,
    /// or a null image when there is none; possibly before returning when the icon is already at hand. `done` is
    /// dropped uncalled only when the source itself is destroyed first.
    virtual void requestFavicon(const QString &domain, std::function<void(QImage)> done) = 0;
};

} // namespace quorvane
