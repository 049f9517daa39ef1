#include "control-model-test-support.h"

#include "control-model/record/website-target.h"
#include "control-model/record/website-url-host.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

struct TextCase {
    const char *name;
    const char16_t *text;
    const char16_t *result;
};

class WebsiteTargetNormalizeDomain : public ::testing::TestWithParam<TextCase> { };

TEST_P(WebsiteTargetNormalizeDomain, givesTheHostOrNothing)
{
    EXPECT_EQ(WebsiteTarget::normalizeDomain(QStringView(GetParam().text)), QString::fromUtf16(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(Texts, WebsiteTargetNormalizeDomain,
    ::testing::Values(TextCase {"full_url_with_spaces", u"  https://WWW.Example.COM/path?q=1#top \n", u"example.com"},
        TextCase {"port_with_scheme", u"http://example.com:8080/x", u"example.com"},
        TextCase {"port_without_scheme", u"example.com:8080", u""},
        TextCase {"www_removed_once", u"www.www.example.com", u"www.example.com"}, TextCase {"www_alone", u"www.", u""},
        TextCase {"dots_trimmed", u"..example.com.", u"example.com"}, TextCase {"space_inside", u"exa mple.com", u""},
        TextCase {"accented_letter", u"müller.example", u""}, TextCase {"underscore", u"my_site.example", u""},
        TextCase {"international_url_not_converted", u"https://bücher.example/", u""},
        TextCase {"typed_ascii_form_kept", u"xn--bcher-kva.example", u"xn--bcher-kva.example"},
        TextCase {"bare_path", u"example.com/path/more", u"example.com"},
        TextCase {"bare_query", u"example.com?x=1", u"example.com"},
        TextCase {"bare_fragment", u"example.com#top", u"example.com"},
        TextCase {"user_information", u"https://user:secret@example.com/", u"example.com"},
        TextCase {"url_inside_a_query", u"example.com/redirect?to=https://other.example", u"example.com"},
        TextCase {"url_after_a_query_mark", u"example.com?://other.example", u"example.com"},
        TextCase {"invalid_url_falls_back_to_the_text", u"https://example.com/a b", u""},
        TextCase {"non_numeric_port", u"https://example.com:http/", u""},
        TextCase {"ip_literal", u"https://[::1]:8080/", u""},
        TextCase {"ipv4_address", u"http://192.168.0.1/admin", u"192.168.0.1"},
        TextCase {"other_scheme", u"ftp://files.example.org", u"files.example.org"},
        TextCase {"percent_encoded_host", u"https://ex%61mple.com", u"example.com"},
        TextCase {"empty_host", u"https://", u""}, TextCase {"www_only_url", u"https://www./", u""},
        TextCase {"dotted_url_host", u"https://.example.com./", u"example.com"},
        TextCase {"scheme_relative", u"//example.com/x", u"example.com"},
        TextCase {"upper_case_www", u"WWW.Example.com", u"example.com"}, TextCase {"blank", u" \t\n ", u""},
        TextCase {"slashes_only", u"///", u""},
        TextCase {"hyphens_and_digits", u"a-1.b-2.example", u"a-1.b-2.example"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WebsiteTarget, containsInvalidHostCharacter)
{
    const struct {
        const char16_t *text;
        bool isInvalid;
    } cases[] = {
        {u"", false},
        {u"example.com", false},
        {u"a-1.example", false},
        {u"Example.com", true},
        {u"a_b", true},
        {u"a b", true},
        {u"a:1", true},
        {u"ü", true},
        {u"a\U0001F600", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(WebsiteTarget::containsInvalidHostCharacter(QStringView(c.text)), c.isInvalid);
    }
}

TEST(WebsiteTarget, siteInputKeepsFirstAppearancesOfUsableDomains)
{
    const auto domains = [](const QList<WebsiteTarget> &targets) {
        QStringList list;
        for (const WebsiteTarget &target : targets) {
            EXPECT_EQ(target.displayName, target.domain);
            list.append(target.domain);
        }
        return list;
    };
    const struct {
        const char *name;
        const char16_t *input;
        QStringList domains;
    } cases[] = {
        {"commas and line feeds", u"one.example,ONE.example\ntwo.example,,", {u"one.example"_s, u"two.example"_s}},
        {"spaces do not separate", u"a.example b.example", {}},
        {"urls and www forms repeat a domain", u"https://a.example/x, www.a.example, b.example\r\n  c.example",
            {u"a.example"_s, u"b.example"_s, u"c.example"_s}},
        {"unusable pieces dropped", u"good.example, bad_one.example, ü.example, x.example:80", {u"good.example"_s}},
        {"empty", u"", {}},
        {"separators only", u" , ,\n\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(domains(WebsiteTarget::domainsFromSiteInput(QStringView(c.input))), c.domains);
    }
}

TEST(WebsiteTarget, jsonHasBothRequiredKeys)
{
    const WebsiteTarget target {.domain = u"example.com"_s, .displayName = u"Example"_s};
    const char *written = R"({"domain":"example.com","displayName":"Example"})";
    EXPECT_EQ(dumpJson(Json(target)), written);
    EXPECT_EQ(decodeValue<WebsiteTarget>(json(written)), target);

    const struct {
        const char *stored;
        DecodingError::Case errorCase;
        const char16_t *path;
    } cases[] = {
        {R"({"domain":"example.com"})", DecodingError::Case::MissingKey, u"displayName"},
        {R"({"domain":null,"displayName":"x"})", DecodingError::Case::NullValue, u"domain"},
        {R"({"domain":["example.com"],"displayName":"x"})", DecodingError::Case::WrongType, u"domain"},
        {R"("example.com")", DecodingError::Case::WrongType, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto error = decodingError<WebsiteTarget>(c.stored);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), c.errorCase);
        EXPECT_EQ(error->keyPath(), QString::fromUtf16(c.path));
    }
}

TEST(WebsiteTarget, equalAndHashedByBothFields)
{
    const WebsiteTarget plain = WebsiteTarget::fromDomain(u"example.com"_s);
    const WebsiteTarget named {.domain = u"example.com"_s, .displayName = u"Example"_s};
    EXPECT_EQ(plain, WebsiteTarget::fromDomain(u"example.com"_s));
    EXPECT_EQ(qHash(plain), qHash(WebsiteTarget::fromDomain(u"example.com"_s)));
    EXPECT_NE(plain, named);
    EXPECT_EQ((QSet<WebsiteTarget> {plain, named, WebsiteTarget::fromDomain(u"example.com"_s)}).size(), 2);
}

struct HostCase {
    const char *name;
    const char16_t *text;
    std::optional<const char16_t *> host;
};

class WebsiteUrlHost : public ::testing::TestWithParam<HostCase> { };

TEST_P(WebsiteUrlHost, readsTheHostStrictly)
{
    const std::optional<QString> host = websiteUrlHost(QStringView(GetParam().text));
    if (GetParam().host)
        EXPECT_EQ(host, QString::fromUtf16(*GetParam().host));
    else
        EXPECT_EQ(host, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Texts, WebsiteUrlHost,
    ::testing::Values(HostCase {"kept_as_written", u"https://Example.COM:443/p?q#f", u"Example.COM"},
        HostCase {"international_name_refused", u"https://bücher.example", std::nullopt},
        HostCase {"ascii_form_as_typed", u"https://xn--bcher-kva.example", u"xn--bcher-kva.example"},
        HostCase {"percent_decoded", u"https://%C3%BC.example", u"ü.example"},
        HostCase {"decoded_slash", u"https://a%2Fb.example", u"a/b.example"},
        HostCase {"not_utf8", u"https://%FF.example", std::nullopt},
        HostCase {"broken_escape", u"https://a.example/%zz", std::nullopt},
        HostCase {"no_authority", u"mailto:someone@example.com", std::nullopt},
        HostCase {"no_scheme_path", u"example.com/x://y", std::nullopt},
        HostCase {"scheme_starting_with_digit", u"1http://a.example", std::nullopt},
        HostCase {"space_in_path", u"https://a.example/a b", std::nullopt},
        HostCase {"space_in_host", u"https://a b.example", std::nullopt},
        HostCase {"ipv6_literal", u"https://[::1]:80/", u"[::1]"},
        HostCase {"bad_ip_literal", u"https://[zz]/", std::nullopt},
        HostCase {"bracket_outside_host", u"https://a.example/[x]", std::nullopt},
        HostCase {"bad_port", u"https://a.example:8x/", std::nullopt},
        HostCase {"empty_port", u"https://a.example:/", u"a.example"},
        HostCase {"two_at_signs", u"https://u@v@a.example", std::nullopt},
        HostCase {"user_information", u"https://u:p@a.example", u"a.example"},
        HostCase {"empty_authority", u"https://", u""}, HostCase {"scheme_relative", u"//a.example/x", u"a.example"},
        HostCase {"query_and_fragment_marks", u"https://a.example?x=/y?z#f/?", u"a.example"},
        HostCase {"hash_in_fragment", u"https://a.example#a#b", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane
