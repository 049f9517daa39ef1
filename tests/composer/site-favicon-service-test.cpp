/*
 * Runs the favicon service against a loopback server and checks what callers get back: a
 * normalised 64 by 64 image, or a null image when a site fails or is refused. The fixture owns the
 * server, the network manager and a hand-driven scheduler, and wraps the decoder to count its
 * calls and note their thread. A test sets the server's answer first, then asks for a domain and
 * spins the event loop until the callback fills a slot. Transfer deadlines run on the scheduler,
 * so they pass only when a test advances it.
 */
#include "composer/favicons/site-favicon-image.h"
#include "composer/favicons/site-favicon-service.h"
#include "site-favicon-server.h"

#include "foundation/manual-scheduler.h"

#include <QBuffer>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing::SiteFaviconAnswer;
using testing::SiteFaviconServer;

// A solid opaque fill survives scaling unchanged away from the edges, so pixels can be compared
// without a tolerance.
const QColor iconColour(200, 30, 40);
// 0.96 grey in 8 bits.
const QColor bandGrey(245, 245, 245);

// A failed write is reported but still returns whatever was written, so read that failure first if
// a later check on the image fails too.
std::string encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes.toStdString();
}

std::string icon(QSize size, const char *format = "png")
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(iconColour);
    return encoded(image, format);
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // `0u - (crc & 1u)` is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in only for a 1 bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A tiny PNG whose header claims `side` by `side` pixels: decoded naively, it would ask for gigabytes.
std::string decompressionBomb(quint32 side)
{
    // A real 1 by 1 PNG keeps the other chunks valid, so the claimed size is all that is wrong.
    // For 60'000 the bytes written are 00 00 EA 60, and 60'000 squared at 4 bytes a pixel is 14.4
    // GB.
    QByteArray png = QByteArray::fromStdString(icon({1, 1}));
    // The header chunk follows the 8-byte signature: length (4), "IHDR" (4), width (4), height (4), ... then CRC.
    for (int offset : {16, 20})
        for (int i = 0; i < 4; ++i)
            png[offset + i] = char((side >> (24 - 8 * i)) & 0xff);
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, and follows
    // them at 29. Left stale, it could get the file refused for a bad CRC before its size
    // mattered.
    const quint32 crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    return png.toStdString();
}

// Members are initialised in declaration order, and the service needs the port, the manager, the
// scheduler and a decoder bound to this fixture, so it has to stay last. Destruction runs in
// reverse and ends the service before the objects it refers to.
class SiteFavicons : public ::testing::Test {
protected:
    SiteFaviconServer server;
    QNetworkAccessManager network;
    ManualScheduler scheduler;
    // Atomic because the decoder is expected to run on another thread while the tests read these
    // on the main one.
    std::atomic<int> decodeCount {0};
    std::atomic<bool> decodedOnMainThread {false};
    std::unique_ptr<SiteFaviconService> service = makeService(SiteFaviconService::defaultCacheCapacity);

    std::unique_ptr<SiteFaviconService> makeService(qsizetype capacity)
    {
        return std::make_unique<SiteFaviconService>(network, scheduler, options(capacity));
    }
    SiteFaviconService::Options options(qsizetype capacity = SiteFaviconService::defaultCacheCapacity)
    {
        SiteFaviconService::Options options;
        // Connections go to loopback whatever the site is called, so names such as small.test need
        // no DNS, yet the server still counts requests by the name asked for.
        options.endpoint = {.scheme = u"http"_s, .port = server.port(), .connectHost = u"127.0.0.1"_s};
        options.cacheCapacity = capacity;
        // Wraps the real decoder, so results stay those of `SiteFaviconImage::normalised`. It
        // captures the fixture, so a service built from these options must not outlive it.
        options.decoder = [this](const QByteArray &data) {
            ++decodeCount;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                decodedOnMainThread = true;
            return SiteFaviconImage::normalised(data);
        };
        return options;
    }

    /// Asks for a domain's icon; the answer lands in the returned slot.
    std::shared_ptr<std::optional<QImage>> ask(const QString &domain)
    {
        // The optional tells a pending request from one answered with a null image. The callback
        // shares ownership of the slot, so a late answer still has somewhere to land.
        auto answer = std::make_shared<std::optional<QImage>>();
        service->requestFavicon(domain, [answer](const QImage &image) {
            EXPECT_FALSE(answer->has_value()) << "answered twice";
            *answer = image;
        });
        return answer;
    }
    QImage fetch(const QString &domain)
    {
        const auto answer = ask(domain);
        // The condition is tested before the event loop spins, so a kept icon returns at once. A
        // timeout also yields a null image, and only this check tells it from a site without an
        // icon.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 10'000)) << domain.toStdString();
        return answer->value_or(QImage());
    }
};

TEST_F(SiteFavicons, anIconIsFetchedFromItsOwnSiteNormalisedOffTheMainThreadAndKept)
{
    struct Case {
        const char *name;
        std::string body;
        std::string contentType;
        QPoint iconPixel;
        std::optional<QPoint> bandPixel;
    };
    // The 32 by 16 icon becomes 64 by 32 and is centred, which leaves bands of 16 rows above and
    // below: (32, 8) is grey and (32, 32) is icon. The last row adds a parameter after the media
    // type, which must not spoil the match.
    const Case cases[] = {
        {"small.test", icon({16, 16}), "image/png", {1, 1}, std::nullopt},
        {"wide.test", icon({32, 16}), "image/png", {32, 32}, QPoint(32, 8)},
        {"ico.test", icon({32, 32}, "ico"), "image/vnd.microsoft.icon", {2, 2}, std::nullopt},
        {"typed.test", icon({48, 48}), "image/x-icon; charset=binary", {60, 60}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(c.name, {.contentType = c.contentType, .body = c.body});
        // Connected before the fetch, or the signal would be missed. Its arguments are the domain
        // and whether an icon was obtained.
        QSignalSpy finished(service.get(), &SiteFaviconService::downloadFinished);
        const QImage image = fetch(QString::fromLatin1(c.name));
        ASSERT_EQ(image.size(), QSize(64, 64));
        EXPECT_EQ(image.pixelColor(c.iconPixel), iconColour);
        if (c.bandPixel) {
            EXPECT_EQ(image.pixelColor(*c.bandPixel), bandGrey);
        }
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toString(), QString::fromLatin1(c.name));
        EXPECT_TRUE(finished.at(0).at(1).toBool());
        EXPECT_EQ(server.requestCount(c.name), 1u);
        EXPECT_TRUE(service->isCached(QString::fromLatin1(c.name)));
    }
    EXPECT_FALSE(decodedOnMainThread);
    // Only the sites themselves were asked, and only for their icon.
    for (const std::string &request : server.requests()) {
        EXPECT_TRUE(request.ends_with(".test/favicon.ico")) << request;
    }
}

TEST_F(SiteFavicons, aKeptIconIsAnsweredAtOnceAndConcurrentRequestsShareOneDownload)
{
    server.answer("shared.test", {.body = icon({16, 16})});
    const auto first = ask(u"shared.test"_s);
    // Asked before the event loop has run again, so the first download is still open and this
    // request has to join it.
    const auto second = ask(u"shared.test"_s);
    EXPECT_TRUE(service->isDownloading(u"shared.test"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->has_value() && second->has_value(); }, 10'000));
    EXPECT_EQ(first->value(), second->value());
    EXPECT_FALSE(first->value().isNull());
    EXPECT_EQ(server.requestCount("shared.test"), 1u);

    // A kept icon comes back before the call returns, without a request.
    const auto third = ask(u"shared.test"_s);
    ASSERT_TRUE(third->has_value());
    EXPECT_EQ(third->value(), first->value());
    EXPECT_EQ(server.requestCount("shared.test"), 1u);
    EXPECT_EQ(decodeCount, 1);
}

TEST_F(SiteFavicons, theCacheForgetsTheLeastRecentlyUsedIcon)
{
    // Room for two icons, so the third site forces one out.
    service = makeService(2);
    for (const char *host : {"one.test", "two.test", "three.test"})
        server.answer(host, {.body = icon({16, 16})});
    EXPECT_FALSE(fetch(u"one.test"_s).isNull());
    EXPECT_FALSE(fetch(u"two.test"_s).isNull());
    EXPECT_FALSE(fetch(u"one.test"_s).isNull()); // one is now the most recent
    EXPECT_FALSE(fetch(u"three.test"_s).isNull());
    EXPECT_TRUE(service->isCached(u"one.test"_s));
    EXPECT_FALSE(service->isCached(u"two.test"_s));
    EXPECT_TRUE(service->isCached(u"three.test"_s));
    // A dropped icon costs a new download, which takes two.test to 2 requests; the repeated fetch
    // of one.test came from the cache and left it at 1.
    EXPECT_FALSE(fetch(u"two.test"_s).isNull());
    EXPECT_EQ(server.requestCount("one.test"), 1u);
    EXPECT_EQ(server.requestCount("two.test"), 2u);
}

TEST_F(SiteFavicons, everyUnsafeOrFailedAnswerEndsInNoIconAndIsAskedAgainNextTime)
{
    // Already 1024 bytes over the limit without the icon put in front. That valid PNG at the start
    // means the size, not the content, has to be the reason for refusal.
    const std::string oversized(SiteFaviconService::maximumBodyBytes + 1024, 'x');
    const std::string redirectTarget = "https://127.0.0.1:" + std::to_string(server.port()) + "/favicon.ico";
    struct Case {
        const char *name;
        SiteFaviconAnswer answer;
        /// Bodies that reach the decoder; only sound-looking image data may.
        int decodes;
    };
    // Where the body is a good icon, only the status, type or size can explain the null result. A
    // chunked answer announces no length, so its size shows only as the bytes arrive.
    const Case cases[] = {
        {"missing.test", {.status = 404, .contentType = "image/png", .body = icon({16, 16})}, 0},
        {"server-error.test", {.status = 500, .contentType = "image/png", .body = icon({16, 16})}, 0},
        {"oversized.test", {.body = icon({16, 16}) + oversized}, 0},
        {"oversized-chunked.test", {.body = icon({16, 16}) + oversized, .isChunked = true}, 0},
        {"html.test", {.contentType = "text/html", .body = icon({16, 16})}, 0},
        {"untyped.test", {.contentType = "application/octet-stream", .body = icon({16, 16})}, 0},
        {"svg.test", {.contentType = "image/svg+xml", .body = "<svg xmlns='http://www.w3.org/2000/svg'/>"}, 0},
        {"other-scheme.test", {.status = 302, .contentType = "text/plain", .location = redirectTarget}, 0},
        {"garbage.test", {.body = "not an image at all"}, 1},
        {"bomb.test", {.body = decompressionBomb(60'000)}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, and read before the second fetch, which sends garbage.test and
        // bomb.test to the decoder again.
        decodeCount = 0;
        server.answer(c.name, c.answer);
        const QString domain = QString::fromLatin1(c.name);
        QSignalSpy finished(service.get(), &SiteFaviconService::downloadFinished);
        EXPECT_TRUE(fetch(domain).isNull());
        ASSERT_EQ(finished.count(), 1);
        EXPECT_FALSE(finished.at(0).at(1).toBool());
        EXPECT_EQ(decodeCount, c.decodes);
        EXPECT_FALSE(service->isCached(domain));
        EXPECT_FALSE(service->isDownloading(domain));
        EXPECT_EQ(server.requestCount(c.name), 1u);
        // Nothing failed is kept: the next view that shows the site asks its site again.
        EXPECT_TRUE(fetch(domain).isNull());
        EXPECT_EQ(server.requestCount(c.name), 2u);
    }
    // The redirect to another scheme was never followed.
    for (const std::string &request : server.requests()) {
        EXPECT_FALSE(request.starts_with("127.0.0.1")) << request;
    }
}

TEST_F(SiteFavicons, aSiteThatHangsIsGivenUpAtTheDeadline)
{
    server.answer("hangs.test", {.hangs = true});
    const auto answer = ask(u"hangs.test"_s);
    // Wait until the server holds the request, so the deadline meets a stalled transfer and not
    // one that never started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hangingCount() == 1; }, 10'000));
    scheduler.advance(SiteFaviconService::transferDeadline - 0.5);
    // Gives a premature answer the chance to land; without it the next check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer->has_value());
    EXPECT_TRUE(service->isDownloading(u"hangs.test"_s));
    scheduler.advance(0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 10'000));
    EXPECT_TRUE(answer->value().isNull());
    EXPECT_FALSE(service->isDownloading(u"hangs.test"_s));
    EXPECT_EQ(decodeCount, 0);
}

TEST_F(SiteFavicons, anOwnerTornDownWithADownloadInFlightLeavesNothingBehind)
{
    // The popup's pages own their network manager and the service side by side, the manager made first, so the
    // manager goes first; the other order is the service going while the app runs on.
    server.answer("hangs.test", {.hangs = true});
    for (const bool managerGoesFirst : {true, false}) {
        SCOPED_TRACE(managerGoesFirst ? "manager first" : "service first");
        auto owner = std::make_unique<QObject>();
        // QObject deletes its children in the order they were added. Parenting the manager at once
        // puts it ahead of the service; leaving it without a parent until the service exists puts
        // it behind.
        auto *ownNetwork = new QNetworkAccessManager(managerGoesFirst ? owner.get() : nullptr);
        auto *ownService = new SiteFaviconService(*ownNetwork, scheduler, options(), owner.get());
        if (!managerGoesFirst)
            ownNetwork->setParent(owner.get());
        // The earlier round's request may still be counted, so the wait is for one more than
        // before.
        const std::size_t hangingBefore = server.hangingCount();
        int answers = 0;
        ownService->requestFavicon(u"hangs.test"_s, [&answers](const QImage &) { ++answers; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.hangingCount() == hangingBefore + 1; }, 10'000));
        ASSERT_TRUE(ownService->isDownloading(u"hangs.test"_s));

        owner.reset();
        // processEvents() leaves deferred deletions alone, so they are flushed here; a callback
        // set off by that clean-up would show in `answers`.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 0);
    }
}

TEST_F(SiteFavicons, aDownloadWhoseManagerWentEndsWithoutAnIconAtTheDeadline)
{
    server.answer("hangs.test", {.hangs = true});
    auto ownNetwork = std::make_unique<QNetworkAccessManager>();
    SiteFaviconService ownService(*ownNetwork, scheduler, options());
    std::optional<QImage> answer;
    ownService.requestFavicon(u"hangs.test"_s, [&answer](const QImage &image) { answer = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hangingCount() == 1; }, 10'000));

    // Replies are children of their manager and go with it, so the deadline is all that is left to
    // end this download.
    ownNetwork.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    scheduler.advance(SiteFaviconService::transferDeadline);
    // There is no wait here: the answer has to come from within `advance` itself.
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isNull());
    EXPECT_FALSE(ownService.isDownloading(u"hangs.test"_s));
}

TEST_F(SiteFavicons, onlyPublicSiteNamesGetAnAddressAndNoneIsRequested)
{
    struct Case {
        QString domain;
        QString url;
    };
    // Accepted input is trimmed, lowercased, cut down to its host and stripped of a leading www,
    // while other subdomains stay. Empty, single-label, numeric and non-ASCII hosts get no URL.
    const Case cases[] = {
        {u"example.com"_s, u"https://example.com/favicon.ico"_s},
        {u"  WWW.Example.COM "_s, u"https://example.com/favicon.ico"_s},
        {u"https://www.site.org/some/page?q=1"_s, u"https://site.org/favicon.ico"_s},
        {u"mail.example.co.uk"_s, u"https://mail.example.co.uk/favicon.ico"_s},
        {u""_s, {}},
        {u"   "_s, {}},
        {u"localhost"_s, {}},
        {u"192.168.1.1"_s, {}},
        {u"exämple.com"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        const std::optional<QUrl> url = SiteFaviconService::faviconUrl(c.domain);
        EXPECT_EQ(url ? url->toString() : QString(), c.url);
        if (c.url.isEmpty()) {
            // A refused name is answered with a null image before the call returns, so its caller
            // is never left waiting.
            const auto answer = ask(c.domain);
            ASSERT_TRUE(answer->has_value());
            EXPECT_TRUE(answer->value().isNull());
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace quorvane
