#pragma once

#include "popup-chrome/favicons/site-favicon-source.h"

#include "foundation/date.h"
#include "foundation/scheduler.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QNetworkReply;

namespace quorvane {

/// Where favicon requests go. The app asks each site itself over https on its usual port; a test points every
/// site at its loopback server, which tells the sites apart by the Host header.
struct SiteFaviconEndpoint {
    QString scheme = QStringLiteral("https");
    /// -1: the scheme's usual port.
    int port = -1;
    /// Connect here instead of the site's host, still naming the site in the Host header; empty: the site's host.
    QString connectHost;
};

/// The process's favicons: each icon is fetched once from its own site ("/favicon.ico" on the site's origin,
/// never a third-party lookup), normalised off the main thread into a 64 by 64 image and kept in a bounded
/// most-recently-used cache. Concurrent requests for one domain share one download; failures are not kept, so a
/// later request tries again. Every failure answers with no image, and the tile keeps its letter.
class SiteFaviconService final : public SiteFaviconSource {
    Q_OBJECT
public:
    static constexpr qint64 maximumBodyBytes = 256 * 1024;
    static constexpr TimeInterval transferDeadline = 6;
    static constexpr int redirectLimit = 3;
    static constexpr qsizetype defaultCacheCapacity = 128;

    /// Decodes and normalises one downloaded body, off the main thread; none for anything that is not an icon.
    using Decoder = std::function<std::optional<QImage>(const QByteArray &)>;

    struct Options {
        SiteFaviconEndpoint endpoint {};
        Decoder decoder {};
        qsizetype cacheCapacity = defaultCacheCapacity;
    };

    SiteFaviconService(QNetworkAccessManager &network, Scheduler &scheduler, QObject *parent = nullptr);
    SiteFaviconService(QNetworkAccessManager &network, Scheduler &scheduler, Options options, QObject *parent = nullptr);
    ~SiteFaviconService() override;

    void requestFavicon(const QString &domain, std::function<void(QImage)> done) override;

    /// The icon's address for a site: its origin's "/favicon.ico". None when the domain normalises to nothing or
    /// names no public site (an IP address, a name without a dot).
    [[nodiscard]] static std::optional<QUrl> faviconUrl(QStringView domain, const SiteFaviconEndpoint &endpoint = {});

    [[nodiscard]] bool isCached(const QString &domain) const;
    [[nodiscard]] bool isDownloading(const QString &domain) const;

Q_SIGNALS:
    /// A download ended; `hasIcon` tells whether it gave an icon. For logs and tests.
    void downloadFinished(const QString &domain, bool hasIcon);

private:
    struct Download;

    void startDownload(const QString &domain, const QUrl &url);
    void readBody(const QString &domain);
    void endTransfer(const QString &domain);
    void finishDownload(const QString &domain, const QImage &icon);
    void keep(const QString &domain, const QImage &icon);

    QPointer<QNetworkAccessManager> m_network;
    Scheduler &m_scheduler;
    Options m_options;
    std::map<QString, std::unique_ptr<Download>> m_downloads;
    QHash<QString, QImage> m_cache;
    /// Most recently used first.
    QList<QString> m_recency;
};

} // namespace quorvane
