/*
 * Checks how a visited URL is split into the host as QUrl gives it and the host used for site
 * rules. The same rows run through VisitAddress and the ControlSiteMatch functions, so the two
 * cannot drift apart.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/model/control-site-match.h"
#include "focus-runtime/model/visit-address.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(VisitAddress, holdsTheHostAsGivenAndAsTheSiteRulesMatchIt)
{
    const struct {
        const char *url;
        QString host;
        bool isWeb;
        std::optional<QString> matchableHost;
    } cases[] = {
        {"https://WWW.News.Example/a?b#c", u"www.news.example"_s, true, u"news.example"_s},
        {"http://m.video.example:8080/", u"m.video.example"_s, true, u"m.video.example"_s},
        {"HTTPS://news.example/", u"news.example"_s, true, u"news.example"_s},
        {"https://b\u00fccher.example/", u"xn--bcher-kva.example"_s, true, u"xn--bcher-kva.example"_s},
        {"ftp://news.example/", u"news.example"_s, false, std::nullopt},
        {"about:blank", QString(), false, std::nullopt},
        {"file:///home/user/page.html", QString(), false, std::nullopt},
        {"", QString(), false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromUtf8(c.url));
        const VisitAddress visit(url);
        EXPECT_EQ(visit.url, url);
        EXPECT_EQ(visit.host, c.host);
        EXPECT_EQ(visit.isWeb, c.isWeb);
        EXPECT_EQ(visit.matchableHost, c.matchableHost);
        EXPECT_EQ(ControlSiteMatch::matchableHost(url), c.matchableHost);
        EXPECT_EQ(ControlSiteMatch::urlHost(url), c.host);
    }
}

} // namespace
} // namespace quorvane
