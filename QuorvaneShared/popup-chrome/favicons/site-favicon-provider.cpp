#include "site-favicon-provider.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// One answer, living on the image loader's thread.
class SiteFaviconResponse final : public QQuickImageResponse {
    Q_OBJECT
public:
    [[nodiscard]] QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    explicit SiteFaviconResponse(double cornerFraction)
        : m_cornerFraction(cornerFraction)
    {
    }

    void deliver(const QImage &image)
    {
        if (m_finished)
            return;
        m_image = image.isNull() ? image : SiteFaviconProvider::rounded(image, m_cornerFraction);
        finish();
    }

    // The engine drops a response it no longer wants only once it has finished; one left waiting for a download
    // when its engine goes keeps the engine's whole image loader alive.
    void cancel() override
    {
        if (!m_finished)
            finish();
    }

private:
    void finish()
    {
        m_finished = true;
        Q_EMIT finished();
    }

    double m_cornerFraction = 0;
    QImage m_image;
    bool m_finished = false;
};

/// Carries the source's answer from the main thread to the response. A response cancelled and deleted in the
/// meantime is simply disconnected.
class SiteFaviconDelivery final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void delivered(const QImage &image);
};

} // namespace

SiteFaviconProvider::SiteFaviconProvider(std::shared_ptr<SiteFaviconLink> link)
    : m_link(std::move(link))
{
}

std::pair<QString, double> SiteFaviconProvider::parseId(const QString &id)
{
    const qsizetype query = id.indexOf(u'?');
    const QString domain = query < 0 ? id : id.left(query);
    double fraction = 0;
    if (query >= 0 && id.mid(query + 1).startsWith(u"corner="_s)) {
        bool isNumber = false;
        const double parsed = id.mid(query + 1 + 7).toDouble(&isNumber);
        if (isNumber)
            fraction = std::clamp(parsed, 0.0, 0.5);
    }
    return {domain, fraction};
}

QImage SiteFaviconProvider::rounded(const QImage &image, double fraction)
{
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = fraction * std::min(image.width(), image.height());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), radius, radius);
    painter.setClipPath(shape);
    painter.drawImage(QPointF(0, 0), image);
    return result;
}

QQuickImageResponse *SiteFaviconProvider::requestImageResponse(const QString &id, const QSize &)
{
    const auto [domain, cornerFraction] = parseId(id);
    auto *response = new SiteFaviconResponse(cornerFraction);
    // Made and connected here, then handed to the main thread: the connection exists before either side can go.
    auto *delivery = new SiteFaviconDelivery;
    QObject::connect(delivery, &SiteFaviconDelivery::delivered, response, &SiteFaviconResponse::deliver);
    delivery->moveToThread(QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(
        delivery,
        [delivery, link = m_link, domain] {
            SiteFaviconSource *source = link->source;
            if (!source || domain.isEmpty()) {
                Q_EMIT delivery->delivered({});
                delivery->deleteLater();
                return;
            }
            // Owned by the source, so an answer that never comes leaves nothing behind.
            delivery->setParent(source);
            source->requestFavicon(domain, [delivery = QPointer(delivery)](const QImage &image) {
                if (!delivery)
                    return;
                Q_EMIT delivery->delivered(image);
                delivery->deleteLater();
            });
        },
        Qt::QueuedConnection);
    return response;
}

} // namespace quorvane

#include "site-favicon-provider.moc"
