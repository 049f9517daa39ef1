#include "browser-monitoring-test-support.h"

#include "browser-monitoring/blocked-page/blocked-page-cors.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

const QString allowed = u"https://quorvane.example"_s;

TEST(BlockedPageCORS, originsCompareInNormalForm)
{
    const struct {
        const char16_t *origin;
        std::optional<QString> normalized;
    } cases[] = {
        {u"https://quorvane.example", u"https://quorvane.example"_s},
        {u"HTTPS://Quorvane.Example", u"https://quorvane.example"_s},
        {u"https://quorvane.example:443", u"https://quorvane.example"_s},
        {u"https://quorvane.example/", u"https://quorvane.example"_s},
        {u"http://localhost:80", u"http://localhost"_s},
        {u"http://localhost:3000", u"http://localhost:3000"_s},
        {u"https://quorvane.example:80", u"https://quorvane.example:80"_s},
        {u"http://[::1]:8080", u"http://[::1]:8080"_s},
        {u"https://quorvane.example/shield", std::nullopt},
        {u"https://quorvane.example?x=1", std::nullopt},
        {u"https://quorvane.example#top", std::nullopt},
        {u"https://user@quorvane.example", std::nullopt},
        {u"https://user:secret@quorvane.example", std::nullopt},
        {u"ftp://quorvane.example", std::nullopt},
        {u"null", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto &c : cases) {
        const QString origin = QString::fromUtf16(c.origin);
        SCOPED_TRACE(origin.toStdString());
        EXPECT_EQ(BlockedPageCORS::normalizedOrigin(origin), c.normalized);
    }
}

TEST(BlockedPageCORS, headerLinesOnlyForTheWebsiteAndItsOneMethodAndHeader)
{
    const QStringList standard {u"Access-Control-Allow-Origin: https://quorvane.example"_s,
        u"Access-Control-Allow-Methods: POST, OPTIONS"_s, u"Access-Control-Allow-Headers: content-type"_s,
        u"Access-Control-Max-Age: 600"_s,
        u"Vary: Origin, Access-Control-Request-Headers, Access-Control-Request-Private-Network"_s};
    const QStringList withPrivateNetwork = standard + QStringList {u"Access-Control-Allow-Private-Network: true"_s};
    const struct {
        const char *name;
        QMap<QString, QString> headers;
        std::optional<QStringList> lines;
    } cases[] = {
        {"no origin", {}, std::nullopt},
        {"other origin", {{u"origin"_s, u"https://evil.example"_s}}, std::nullopt},
        {"other port", {{u"origin"_s, u"https://quorvane.example:8443"_s}}, std::nullopt},
        {"other scheme", {{u"origin"_s, u"http://quorvane.example"_s}}, std::nullopt},
        {"same origin, other spelling", {{u"origin"_s, u"HTTPS://QUORVANE.example:443/"_s}}, standard},
        {"preflight",
            {{u"origin"_s, u"https://quorvane.example"_s}, {u"access-control-request-method"_s, u"post"_s},
                {u"access-control-request-headers"_s, u"Content-Type,"_s}},
            standard},
        {"preflight asking for the private network",
            {{u"origin"_s, u"https://quorvane.example"_s}, {u"access-control-request-method"_s, u"POST"_s},
                {u"access-control-request-private-network"_s, u"TRUE"_s}},
            withPrivateNetwork},
        {"private network not asked for",
            {{u"origin"_s, u"https://quorvane.example"_s}, {u"access-control-request-private-network"_s, u"false"_s}},
            standard},
        {"empty header list",
            {{u"origin"_s, u"https://quorvane.example"_s}, {u"access-control-request-headers"_s, u", ,"_s}}, standard},
        {"another header",
            {{u"origin"_s, u"https://quorvane.example"_s},
                {u"access-control-request-headers"_s, u"content-type, authorization"_s}},
            std::nullopt},
        {"another method",
            {{u"origin"_s, u"https://quorvane.example"_s}, {u"access-control-request-method"_s, u"DELETE"_s}},
            std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockedPageCORS::headerLines(c.headers, allowed), c.lines);
    }
    EXPECT_EQ(BlockedPageCORS::headerLines({{u"origin"_s, u"null"_s}}, u"null"_s), std::nullopt);
}

} // namespace
} // namespace quorvane
