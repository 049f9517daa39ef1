#include "site-favicon-image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Formats with plain raster decoders; vector and exotic formats never see downloaded bytes.
bool isAllowedFormat(const QByteArray &format)
{
    static const QList<QByteArray> allowed {"png", "ico", "gif", "jpeg", "jpg", "bmp", "webp"};
    return allowed.contains(format.toLower());
}

} // namespace

std::optional<QImage> SiteFaviconImage::normalised(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !isAllowedFormat(reader.format()))
        return std::nullopt;
    // The declared size comes before any pixel is decoded: a small file that claims a huge image stops here.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > maximumSourceSide || declared.height() > maximumSourceSide)
        return std::nullopt;
    const QImage icon = reader.read();
    if (icon.isNull() || icon.width() <= 0 || icon.height() <= 0 || icon.width() > maximumSourceSide
        || icon.height() > maximumSourceSide)
        return std::nullopt;

    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    // An opaque light grey rather than white, so white icons keep an edge.
    square.fill(QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f));
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(fittedRect(icon.size()), icon);
    painter.end();
    return square;
}

QRectF SiteFaviconImage::fittedRect(QSizeF size)
{
    const double scale
        = std::min(double(side) / std::max(size.width(), 1.0), double(side) / std::max(size.height(), 1.0));
    const double width = size.width() * scale;
    const double height = size.height() * scale;
    return {side / 2.0 - width / 2.0, side / 2.0 - height / 2.0, width, height};
}

bool SiteFaviconImage::isImageContentType(const QString &contentType)
{
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    return type.startsWith(u"image/"_s) && type.size() > 6 && type != u"image/svg+xml"_s;
}

} // namespace quorvane
