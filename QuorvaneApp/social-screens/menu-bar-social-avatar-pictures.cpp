/*
 * Fetches profile pictures, checks and rounds them, and serves them to QML. source() answers from
 * the store or starts a fetch; when the reply finishes well, keep() decodes it, stores the round
 * copy and emits picturesChanged, upon which callers must ask source() again. The store is shared
 * with the providers and guarded by its mutex, while the request bookkeeping belongs to the main
 * thread.
 */
#include "menu-bar-social-avatar-pictures.h"

#include "social/social-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int transferTimeoutMilliseconds = 15'000;
constexpr int redirectLimit = 3;

// The hash of the encoded address is 64 hex digits, so it fits into an image URL without escaping,
// and the same string is the key in the store and in the provider.
QString keyOf(const QUrl &url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex());
}

/// The picture filled into a circle of `side`, transparent outside it.
QImage roundPicture(const QImage &picture, int side)
{
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    // Expanding covers the whole circle and centring crops the excess evenly: a 200x100 picture
    // for side 60 becomes 120x60 and is drawn at x = -30, y = 0.
    const QImage filled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPointF((side - filled.width()) / 2.0, (side - filled.height()) / 2.0), filled);
    return round;
}

class AvatarPictureProvider final : public QQuickImageProvider {
public:
    explicit AvatarPictureProvider(std::function<QImage(const QString &)> lookup)
        : QQuickImageProvider(QQuickImageProvider::Image)
        , m_lookup(std::move(lookup))
    {
    }

    // Qt Quick may call this off the main thread, so the lookup has to do its own locking. An
    // unknown id yields a null image, and the requested size is ignored because pictures are kept
    // at one size.
    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        const QImage image = m_lookup(id);
        if (size)
            *size = image.size();
        return image;
    }

private:
    std::function<QImage(const QString &)> m_lookup;
};

} // namespace

MenuBarSocialAvatarPictures::MenuBarSocialAvatarPictures(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_network(&network)
{
}

MenuBarSocialAvatarPictures::~MenuBarSocialAvatarPictures()
{
    // A reply still here means its manager is alive too (the manager deletes its replies first thing when it goes),
    // so the abort's finished signal reaches a live manager.
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        if (reply) {
            // Disconnecting comes first because abort() emits finished at once, and that handler
            // would change m_replies during this loop. With the handler gone, the deletion has to
            // be scheduled here.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

QUrl MenuBarSocialAvatarPictures::source(const QUrl &pictureUrl)
{
    assertMainThread();
    if (!pictureUrl.isValid() || pictureUrl.scheme() != u"https" || pictureUrl.host().isEmpty())
        return {};
    const QString key = keyOf(pictureUrl);
    {
        // The lock covers only the lookup and is released before a fetch starts.
        QMutexLocker locker(&m_store->mutex);
        if (m_store->pictures.contains(key))
            return QUrl(u"image://"_s + QLatin1StringView(providerId) + u'/' + key);
    }
    // The key stays in the set even when the fetch fails, so repeated calls from rebuilding views
    // never send a second request.
    if (!m_requested.contains(key)) {
        m_requested.insert(key);
        fetch(pictureUrl, key);
    }
    return {};
}

QQuickImageProvider *MenuBarSocialAvatarPictures::makeProvider() const
{
    // The lambda shares ownership of the store and does not capture this, which is what lets a
    // provider outlive the object.
    return new AvatarPictureProvider([store = m_store](const QString &key) {
        QMutexLocker locker(&store->mutex);
        return store->pictures.value(key);
    });
}

void MenuBarSocialAvatarPictures::fetch(const QUrl &pictureUrl, const QString &key)
{
    if (!m_network)
        return;
    QNetworkRequest request(pictureUrl);
    // Under this policy each redirect waits until redirectAllowed is emitted, which gives the
    // handler below its say before the next address is contacted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(redirectLimit);
    request.setTransferTimeout(transferTimeoutMilliseconds);
    // The reply stays the manager's child, so that it never outlives the manager: one that did would report its
    // end into a manager that is gone.
    QNetworkReply *reply = m_network->get(request);
    m_replies.append(reply);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        // A picture asked for over https is never read from a plain connection.
        if (target.scheme() == u"https")
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // A declared length over the limit ends the transfer early; the header may be absent, so the
    // received bytes are counted as well.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        bool hasLength = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
        if (hasLength && length > maximumBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumBytes)
            reply->abort();
    });
    // Aborted fetches end here too, with an error set, so this one handler does the cleanup for
    // every outcome while the object lives.
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
        m_replies.removeAll(reply);
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            logInfo(lcSocial(), "avatar_picture_unavailable", {{"origin", logOrigin(reply->url())}});
            return;
        }
        keep(key, reply->readAll());
    });
}

void MenuBarSocialAvatarPictures::keep(const QString &key, const QByteArray &data)
{
    if (data.size() > maximumBytes)
        return;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so an oversized image never has its pixels unpacked.
    // A format that cannot tell its size in advance is dropped as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide)
        return;
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    {
        QMutexLocker locker(&m_store->mutex);
        m_store->pictures.insert(key, roundPicture(picture, keptSide));
    }
    // Emitted after the lock is released: a listener that calls source() directly would otherwise
    // block on the same mutex.
    Q_EMIT picturesChanged();
}

} // namespace quorvane
