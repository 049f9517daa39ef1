/*
 * Checks how a URL is matched against the sites of the control that a runtime plan names as
 * strictest. The helpers build the two inputs, a control with its sites and a plan with its
 * strictest id, and blockMatch takes both with the URL and gives a match or nothing. The last test
 * goes one level down to the rule for one site and pins the identifiers and the JSON text that
 * rules and matches are stored as.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/block-rules/browser-block-matching.h"
#include "focus-runtime/block-rules/browser-block-rule.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::json;
using testing_support::uuid;

const QUuid controlID = uuid(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d");

// Sets the id and the sites and leaves the other members at their defaults, so a test's outcome
// rests on these two. The default id is the one the expected rule identifiers below are written
// for.
Control controlWithSites(QList<WebsiteTarget> sites, QUuid id = controlID)
{
    Control control;
    control.id = id;
    control.sites = std::move(sites);
    return control;
}

RuntimePlan planFor(std::optional<QUuid> strictest)
{
    RuntimePlan plan;
    plan.strictestControlID = strictest;
    return plan;
}

// Case, port and subdomains do not matter, but the site must be matched on a label boundary:
// live.eu.news.example is caught and badnews.example is not. Other schemes, a trailing dot and an
// underscore in the host lead to no match.
TEST(BrowserBlockMatching, catchesHostsOfTheStrictestControlsSites)
{
    const QList<Control> controls {controlWithSites({{u"news.example"_s, u"News"_s}})};
    const struct {
        const char16_t *url;
        bool isCaught;
    } cases[] = {
        {u"https://WWW.NEWS.EXAMPLE/World?page=2", true},
        {u"http://news.example:8080/", true},
        {u"https://live.eu.news.example/", true},
        {u"https://www.www.news.example/", true},
        {u"https://badnews.example/", false},
        {u"https://news.example.org/", false},
        {u"ftp://news.example/file", false},
        {u"file:///news.example", false},
        {u"https://news.example./", false},
        {u"https://bad_host.news.example/", false},
        {u"about:blank", false},
    };
    for (const auto &c : cases) {
        const QUrl url(QString::fromUtf16(c.url));
        SCOPED_TRACE(url.toString().toStdString());
        const auto match = blockMatch(controls, planFor(controlID), url);
        // An ASSERT leaves the test at the first wrong row, and the check below keeps rows that
        // expect no match from reading an empty optional.
        ASSERT_EQ(match.has_value(), c.isCaught);
        if (match) {
            EXPECT_EQ(match->domain, u"news.example"_s);
            EXPECT_EQ(match->displayName, u"News"_s);
            EXPECT_EQ(match->controlID, controlID);
            // The rule identifier is the control's id in upper case without braces, a hyphen and
            // the site's domain, not the subdomain that was visited.
            EXPECT_EQ(match->ruleID, u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D-news.example"_s);
            EXPECT_EQ(match->originalURL, url);
        }
    }
}

TEST(BrowserBlockMatching, consultsOnlyTheStrictestControlAndNeverTheProductsOwnSite)
{
    const QUuid otherID = uuid(u"1a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d");
    const QUrl url(u"https://video.example/watch"_s);
    const QList<Control> controls {controlWithSites({{u"news.example"_s, u"News"_s}}),
        controlWithSites({{u"video.example"_s, u"Video"_s}}, otherID)};
    // The second control does list video.example, but the plan names the first one, so the site
    // stays open.
    EXPECT_EQ(blockMatch(controls, planFor(controlID), url), std::nullopt);
    EXPECT_TRUE(blockMatch(controls, planFor(otherID), url).has_value());
    EXPECT_EQ(blockMatch(controls, planFor(std::nullopt), url), std::nullopt);
    // An id that no control has gives no match rather than an error.
    EXPECT_EQ(blockMatch(controls, planFor(uuid(u"2a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d")), url), std::nullopt);
    EXPECT_EQ(blockMatch({controlWithSites({})}, planFor(controlID), url), std::nullopt);

    const QList<Control> own {
        controlWithSites({{u"quorvane.app"_s, u"Quorvane"_s}, {u"shield.quorvane.app"_s, u"S"_s}})};
    EXPECT_EQ(blockMatch(own, planFor(controlID), QUrl(u"https://quorvane.app/shield/v1"_s)), std::nullopt);
    EXPECT_EQ(blockMatch(own, planFor(controlID), QUrl(u"https://shield.quorvane.app/"_s)), std::nullopt);

    // The first site, in stored order, that covers the host decides.
    const QList<Control> nested {controlWithSites({{u"example.com"_s, u"Example"_s}, {u"a.example.com"_s, u"A"_s}})};
    // The host equals the second entry exactly, yet the broader first entry is the one reported.
    EXPECT_EQ(blockMatch(nested, planFor(controlID), QUrl(u"https://a.example.com/"_s))->domain, u"example.com"_s);
}

TEST(BrowserBlockMatch, identityAndStoredForm)
{
    const BrowserBlockRule rule = BrowserBlockRule::forSite(controlID, u"news.example"_s, u"News"_s);
    const auto first = rule.match(QUrl(u"https://news.example/a"_s));
    const auto second = rule.match(QUrl(u"https://news.example/b"_s));
    ASSERT_TRUE(first && second);
    // The match identifier joins the rule identifier and the full URL with a bar, so two pages of
    // one site share a rule but differ as matches.
    EXPECT_EQ(first->id(), u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D-news.example|https://news.example/a"_s);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->ruleID, second->ruleID);

    // The control's id is stored under the key pactID. Comparing whole text pins key names and key
    // order too.
    const std::string matchText
        = R"({"ruleID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D-news.example","pactID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D","domain":"news.example","displayName":"News","originalURL":"https://news.example/a"})";
    EXPECT_EQ(dumpJson(Json(*first)), matchText);
    EXPECT_EQ(decodeValue<BrowserBlockMatch>(json(matchText)), *first);
    const std::string ruleText
        = R"({"id":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D-news.example","pactID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D","host":"news.example","displayName":"News"})";
    EXPECT_EQ(dumpJson(Json(rule)), ruleText);
    EXPECT_EQ(decodeValue<BrowserBlockRule>(json(ruleText)), rule);
    EXPECT_THROW(
        (void)decodeValue<BrowserBlockRule>(json(R"({"id":"x","host":"a","displayName":"A"})")), DecodingError);
}

} // namespace
} // namespace quorvane
