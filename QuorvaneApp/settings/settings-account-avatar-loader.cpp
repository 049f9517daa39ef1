/*
 * Downloads an account picture and keeps the decoded image for display. load() records the wanted
 * address, cancels the fetch before it and marks a new one due; show() starts a due fetch, so the
 * request goes out with whichever of the two comes last. fetch() is a coroutine that suspends
 * until the reply finishes, then checks the outcome before handing the bytes to decode() and the
 * result to setImage(). A failed fetch leaves the image null, as load() had already cleared it.
 */
#include "settings/settings-account-avatar-loader.h"

#include "settings/settings-logging.h"

#include "foundation/delete-later.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

SettingsAccountAvatarLoader::SettingsAccountAvatarLoader(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

SettingsAccountAvatarLoader::~SettingsAccountAvatarLoader()
{
    // The cancelled token makes a suspended fetch() stop after its wait, before it uses any
    // member.
    m_fetchToken.cancel();
}

std::optional<QUrl> SettingsAccountAvatarLoader::acceptedURL(const std::optional<QString> &image)
{
    if (!image)
        return std::nullopt;
    const QString text = image->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QImage SettingsAccountAvatarLoader::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > largestImageBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the image header. A format that cannot report it up front gives an
    // invalid size and is refused too.
    const QSize size = reader.size();
    // A tiny file can still claim a huge picture; look at the claim before decoding it.
    if (!size.isValid() || size.width() > largestImageSide || size.height() > largestImageSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void SettingsAccountAvatarLoader::load(const std::optional<QString> &image)
{
    assertMainThread();
    const std::optional<QUrl> url = acceptedURL(image);
    // Accepted addresses are compared, not texts: two unusable texts count as equal, and loading a
    // failed address again does not retry it.
    if (url == m_requestedURL)
        return;
    m_fetchToken.cancel();
    // A fresh token is needed, since the next fetch would otherwise start out cancelled.
    m_fetchToken = CancellationToken {};
    m_requestedURL = url;
    setImage({});
    m_isFetchDue = url && m_network;
    if (m_isShown)
        show();
}

void SettingsAccountAvatarLoader::show()
{
    assertMainThread();
    m_isShown = true;
    if (!m_isFetchDue || !m_requestedURL || !m_network)
        return;
    // Cleared before the fetch starts, so further show() calls send no second request for the same
    // address.
    m_isFetchDue = false;
    m_fetch = fetch(*m_requestedURL, m_fetchToken);
}

// Both arguments are taken by value because load() may replace m_requestedURL and m_fetchToken
// while the coroutine is suspended.
QCoro::Task<> SettingsAccountAvatarLoader::fetch(QUrl url, CancellationToken token)
{
    QPointer self {this};
    QNetworkRequest request(url);
    request.setTransferTimeout(requestTimeoutMilliseconds);
    // Manual keeps the shared manager's cookies out of the request and the answer's cookies out of
    // its jar.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Redirects may move the picture, but never off https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->get(request));
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
        [target = reply.get(), tooLarge](qint64 received, qint64 total) {
            // The total is -1 when the server gives no length, so the received count is tested as
            // well.
            if ((received > largestImageBytes || total > largestImageBytes) && !*tooLarge) {
                *tooLarge = true;
                // Queued, so that the reply is not aborted from inside its own progress signal.
                QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
    const auto subscription = token.onCancel([target = QPointer<QNetworkReply>(reply.get())] {
        if (target)
            QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    co_await reply.get();
    // The loader may be gone or want another address by now, so this check precedes every use of a
    // member.
    if (!self || token.isCancelled())
        co_return;
    // Becomes 0 when no HTTP answer arrived.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLarge || reply->error() != QNetworkReply::NoError || status != 200 || reply->url().scheme() != u"https"_s) {
        logWarning(
            lcSettings(), "avatar_not_loaded", {{"host", url.host()}, {"status", status}, {"too_large", *tooLarge}});
        co_return;
    }
    // Reading one byte past the cap lets decode() tell a full body from an oversized one: 524288
    // bytes pass, 524289 are refused.
    QImage image = decode(reply->read(largestImageBytes + 1));
    if (image.isNull()) {
        logWarning(lcSettings(), "avatar_not_an_image", {{"host", url.host()}});
        co_return;
    }
    setImage(std::move(image));
}

void SettingsAccountAvatarLoader::setImage(QImage image)
{
    if (image.isNull() && m_image.isNull())
        return;
    m_image = std::move(image);
    Q_EMIT imageChanged();
}

} // namespace quorvane
