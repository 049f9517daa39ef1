#pragma once

#include "popup-chrome/favicons/site-favicon-source.h"

#include <QPointer>
#include <QQuickAsyncImageProvider>

#include <memory>

namespace quorvane {

/// The engine's link to the app's favicon source. Read and set on the main thread only; without a source every
/// favicon tile keeps its placeholder.
struct SiteFaviconLink {
    QPointer<SiteFaviconSource> source;
};

/// Serves "image://site-favicons/<domain>?corner=<fraction>": the request crosses to the main thread, asks the
/// linked source and answers with its image, corners rounded at that fraction of the side (Qt Quick clips only to
/// rectangles). An unanswered or failed request answers with no image, which leaves the tile's
/// placeholder letter in view.
class SiteFaviconProvider final : public QQuickAsyncImageProvider {
public:
    static constexpr const char *providerId = "site-favicons";

    explicit SiteFaviconProvider(std::shared_ptr<SiteFaviconLink> link);

    /// The domain and corner fraction of an image id; an empty domain for an id that names none.
    [[nodiscard]] static std::pair<QString, double> parseId(const QString &id);
    /// `image` with transparent corners of radius `fraction` × its side.
    [[nodiscard]] static QImage rounded(const QImage &image, double fraction);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    std::shared_ptr<SiteFaviconLink> m_link;
};

} // namespace quorvane
