/*
 * Fetches a site's /favicon.ico, turns it into an image and keeps recent ones in memory. A request
 * is answered from the cache, joined to the download already running for that domain, or starts a
 * new one. The body is gathered and checked on the main thread, decoded on a pool thread, and
 * handed back to the main thread, where finishDownload() answers the waiters. Downloads and cache
 * are keyed by the domain string exactly as the caller passed it. A failed download gives its
 * waiters a null image and is not cached, so a later request tries again.
 */
#include "site-favicon-service.h"

#include "composer-steps/model/composer-logging.h"
#include "composer/favicons/site-favicon-image.h"
#include "control-model/record/website-target.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkReply>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace quorvane {

// One domain's download from the first request until its waiters are answered, which includes the
// time spent decoding.
struct SiteFaviconService::Download {
    // The manager owns the reply and may delete it, so this can become null in the middle of a
    // transfer.
    QPointer<QNetworkReply> reply;
    ScheduledCall deadline;
    QList<std::function<void(QImage)>> waiters;
    QByteArray body;
    // Set before the reply is aborted, because abort() emits finished and endTransfer() reads this
    // flag.
    bool hasFailed = false;
};

namespace {

[[nodiscard]] bool isPublicSiteName(const QString &host)
{
    // An address would be somebody's machine rather than a site, and a single label names no site either.
    return !host.isEmpty() && host.contains(u'.') && QHostAddress(host).isNull();
}

} // namespace

SiteFaviconService::SiteFaviconService(QNetworkAccessManager &network, Scheduler &scheduler, QObject *parent)
    : SiteFaviconService(network, scheduler, Options {}, parent)
{
}

SiteFaviconService::SiteFaviconService(
    QNetworkAccessManager &network, Scheduler &scheduler, Options options, QObject *parent)
    : SiteFaviconSource(parent)
    , m_network(&network)
    , m_scheduler(scheduler)
    , m_options(std::move(options))
{
    if (!m_options.decoder)
        m_options.decoder = &SiteFaviconImage::normalised;
    // With a capacity of 0, keep() would evict the icon it had just stored; with a negative one
    // its loop would take from an empty list.
    m_options.cacheCapacity = std::max<qsizetype>(m_options.cacheCapacity, 1);
}

SiteFaviconService::~SiteFaviconService()
{
    // A reply still here means its manager is alive too (the manager deletes its replies first thing when it goes),
    // so the abort's finished signal reaches a live manager.
    for (auto &[domain, download] : m_downloads) {
        download->deadline.cancel();
        if (QNetworkReply *reply = download->reply) {
            // Must come before the abort: otherwise finished would run endTransfer(), which erases
            // from m_downloads while this loop walks it.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

std::optional<QUrl> SiteFaviconService::faviconUrl(QStringView domain, const SiteFaviconEndpoint &endpoint)
{
    const QString host = WebsiteTarget::normalizeDomain(domain);
    if (!isPublicSiteName(host))
        return std::nullopt;
    QUrl url;
    url.setScheme(endpoint.scheme);
    // With a connect host the URL no longer names the site, so startDownload() puts the site's
    // name in the Host header.
    url.setHost(endpoint.connectHost.isEmpty() ? host : endpoint.connectHost);
    url.setPort(endpoint.port);
    url.setPath(u"/favicon.ico"_s);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool SiteFaviconService::isCached(const QString &domain) const
{
    return m_cache.contains(domain);
}

bool SiteFaviconService::isDownloading(const QString &domain) const
{
    return m_downloads.contains(domain);
}

void SiteFaviconService::requestFavicon(const QString &domain, std::function<void(QImage)> done)
{
    assertMainThread();
    if (const auto cached = m_cache.constFind(domain); cached != m_cache.cend()) {
        // Moves the domain to the front, since keep() evicts from the back.
        m_recency.removeOne(domain);
        m_recency.prepend(domain);
        // A cached icon is delivered before this method returns, whereas a downloaded one arrives
        // later.
        done(*cached);
        return;
    }
    if (const auto running = m_downloads.find(domain); running != m_downloads.end()) {
        running->second->waiters.append(std::move(done));
        return;
    }
    const std::optional<QUrl> url = faviconUrl(domain, m_options.endpoint);
    if (!url || !m_network) {
        done({});
        return;
    }
    auto download = std::make_unique<Download>();
    download->waiters.append(std::move(done));
    // The entry must be in the map first, because startDownload() looks it up with at().
    m_downloads.emplace(domain, std::move(download));
    startDownload(domain, *url);
}

void SiteFaviconService::startDownload(const QString &domain, const QUrl &url)
{
    QNetworkRequest request(url);
    if (!m_options.endpoint.connectHost.isEmpty())
        request.setRawHeader("Host", WebsiteTarget::normalizeDomain(domain).toLatin1());
    request.setRawHeader("Accept", "image/*");
    // Under this policy each redirect waits until redirectAllowed is emitted, which the handler
    // below does.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(redirectLimit);
    // Nothing about the user's sites is kept on disk or sent along: no cache, no cookies.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    Download &download = *m_downloads.at(domain);
    // The reply stays the manager's child, so that it never outlives the manager: one that did would report its
    // end into a manager that is gone.
    QNetworkReply *reply = m_network->get(request);
    download.reply = reply;
    const QString scheme = url.scheme();
    // Each hop is compared with the scheme of the first URL. A refused one leaves hasFailed unset;
    // the error that the abort puts on the reply makes endTransfer() reject it.
    connect(reply, &QNetworkReply::redirected, this, [reply, scheme](const QUrl &target) {
        // A redirect may move to another host of the site, never to a weaker or different kind of connection.
        if (target.scheme() == scheme)
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // The handlers capture the domain rather than the Download, and look it up again, because the
    // entry may have been erased by then.
    connect(reply, &QNetworkReply::readyRead, this, [this, domain] { readBody(domain); });
    connect(reply, &QNetworkReply::finished, this, [this, domain] { endTransfer(domain); });
    // Covers the transfer with its redirects, but not the decoding: endTransfer() cancels it
    // first.
    download.deadline = m_scheduler.runAfter(transferDeadline, [this, domain] {
        const auto running = m_downloads.find(domain);
        if (running == m_downloads.end())
            return;
        if (!running->second->reply) {
            // The manager went, and its reply with it, before the transfer ended.
            finishDownload(domain, {});
            return;
        }
        if (running->second->reply->isFinished())
            return;
        running->second->hasFailed = true;
        running->second->reply->abort();
    });
}

// Runs whenever data arrives and once more from endTransfer() for what is left. After an abort
// here the Download may already be erased, so nothing may touch it afterwards.
void SiteFaviconService::readBody(const QString &domain)
{
    const auto running = m_downloads.find(domain);
    if (running == m_downloads.end() || !running->second->reply)
        return;
    Download &download = *running->second;
    QNetworkReply &reply = *download.reply;
    if (download.hasFailed)
        return;
    const QString contentType = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    bool hasLength = false;
    const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
    // Refuses a wrong type or a declared excess before reading any of the body. A response without
    // a length is held to the limit by the count below.
    if (!SiteFaviconImage::isImageContentType(contentType) || (hasLength && length > maximumBodyBytes)) {
        download.hasFailed = true;
        reply.abort();
        return;
    }
    // Asks for at most one byte over the limit, enough to notice an excess without storing it.
    // With 10 bytes of room left it reads up to 11, and the eleventh trips the next test.
    download.body += reply.read(maximumBodyBytes + 1 - download.body.size());
    if (download.body.size() > maximumBodyBytes) {
        download.hasFailed = true;
        reply.abort();
    }
}

void SiteFaviconService::endTransfer(const QString &domain)
{
    const auto running = m_downloads.find(domain);
    if (running == m_downloads.end())
        return;
    Download &download = *running->second;
    download.deadline.cancel();
    QNetworkReply *reply = download.reply;
    if (!reply) {
        finishDownload(domain, {});
        return;
    }
    // Deletion waits for the event loop, so the reply can still be read in the rest of this
    // method.
    reply->deleteLater();
    // This last read can itself set hasFailed, so it has to come before isSound is worked out.
    if (!download.hasFailed && reply->error() == QNetworkReply::NoError)
        readBody(domain);
    // Becomes 0 when the reply carries no status, which then fails the range test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool isSound = !download.hasFailed && reply->error() == QNetworkReply::NoError && status >= 200
        && status <= 299
        && SiteFaviconImage::isImageContentType(reply->header(QNetworkRequest::ContentTypeHeader).toString());
    if (!isSound) {
        logDebug(lcComposer(), "favicon_unavailable",
            {{"status", status}, {"error", int(reply->error())}, {"origin", logOrigin(reply->url())}});
        finishDownload(domain, {});
        return;
    }
    // Decoding runs on a worker thread: a hostile icon can cost time there, never on the main thread.
    QThreadPool::globalInstance()->start(
        [decoder = m_options.decoder, body = std::move(download.body), self = QPointer(this), domain] {
            // Runs off the main thread, so a decoder passed in the options must not rely on
            // main-thread state. The download stays in the map meanwhile, and new requests still
            // join it.
            std::optional<QImage> icon = decoder(body);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, domain, icon = icon.value_or(QImage())] {
                    // The service may have been destroyed during the decoding. The pointer is
                    // tested here, on the main thread, and not on the worker.
                    if (self)
                        self->finishDownload(domain, icon);
                },
                Qt::QueuedConnection);
        });
}

void SiteFaviconService::finishDownload(const QString &domain, const QImage &icon)
{
    const auto running = m_downloads.find(domain);
    if (running == m_downloads.end())
        return;
    // Taken out of the map before anyone is told, so a waiter that asks for the same domain again
    // finds the cache or starts afresh instead of joining a finished download.
    const std::unique_ptr<Download> download = std::move(running->second);
    m_downloads.erase(running);
    if (!icon.isNull())
        keep(domain, icon);
    Q_EMIT downloadFinished(domain, !icon.isNull());
    for (const auto &waiter : download->waiters)
        waiter(icon);
}

void SiteFaviconService::keep(const QString &domain, const QImage &icon)
{
    m_cache.insert(domain, icon);
    // Keeps each domain in the list once, so that its length matches the cache.
    m_recency.removeOne(domain);
    m_recency.prepend(domain);
    // With a capacity of 2 and the list b, a, storing c gives c, b, a; then a is dropped from both
    // the list and the cache.
    while (m_recency.size() > m_options.cacheCapacity)
        m_cache.remove(m_recency.takeLast());
}

} // namespace quorvane
