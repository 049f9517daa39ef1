#include "qt-printers.h"
#include "web-api/hosts/quorvane-origin.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Case = QuorvaneOriginError::Case;

TEST(QuorvaneOrigin, acceptsAndNormalisesOrigins)
{
    const struct {
        QString input;
        QString origin;
    } cases[] = {
        {u"  HTTPS://API.Example.COM:443/ \n"_s, u"https://api.example.com"_s},
        {u"https://api.example.com"_s, u"https://api.example.com"_s},
        {u"https://api.example.com:8443"_s, u"https://api.example.com:8443"_s},
        {u"https://api.example.com:80"_s, u"https://api.example.com:80"_s},
        {u"https://api.example.com:"_s, u"https://api.example.com"_s},
        {u"http://localhost:80"_s, u"http://localhost"_s},
        {u"http://LOCALHOST:443"_s, u"http://localhost:443"_s},
        {u"http://127.0.0.1:3000/"_s, u"http://127.0.0.1:3000"_s},
        {u"http://127.255.10.1"_s, u"http://127.255.10.1"_s},
        {u"http://[::1]:8080"_s, u"http://[::1]:8080"_s},
        {u"https://[2001:db8::1]"_s, u"https://[2001:db8::1]"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        try {
            const QuorvaneOrigin origin(c.input);
            EXPECT_EQ(origin.absoluteString(), c.origin);
            EXPECT_EQ(origin.url().path(), QString());
        } catch (const QuorvaneOriginError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
    EXPECT_EQ(QuorvaneOrigin(u"https://API.example.com:443"_s), QuorvaneOrigin(u"https://api.example.com/"_s));
}

TEST(QuorvaneOrigin, refusesEachFaultWithItsOwnError)
{
    const struct {
        QString input;
        Case errorCase;
        std::optional<QString> payload;
        QString message;
    } cases[] = {
        {u""_s, Case::Empty, std::nullopt, u"origin must not be empty"_s},
        {u" \t\n "_s, Case::Empty, std::nullopt, u"origin must not be empty"_s},
        {u" https://exa mple.com "_s, Case::Invalid, u" https://exa mple.com "_s,
            u"origin is not a valid URL:  https://exa mple.com "_s},
        {u"https://host:port"_s, Case::Invalid, u"https://host:port"_s,
            u"origin is not a valid URL: https://host:port"_s},
        {u"https://[::1"_s, Case::Invalid, u"https://[::1"_s, u"origin is not a valid URL: https://[::1"_s},
        {u"https://bücher.example"_s, Case::Invalid, u"https://bücher.example"_s,
            u"origin is not a valid URL: https://bücher.example"_s},
        {u"https://example.com:70000"_s, Case::Invalid, u"https://example.com:70000"_s,
            u"origin is not a valid URL: https://example.com:70000"_s},
        {u"api.example.com"_s, Case::UnsupportedScheme, std::nullopt,
            u"origin must use http or https, not a missing scheme"_s},
        {u"//api.example.com"_s, Case::UnsupportedScheme, std::nullopt,
            u"origin must use http or https, not a missing scheme"_s},
        {u"FTP://files.example.com"_s, Case::UnsupportedScheme, u"FTP"_s, u"origin must use http or https, not FTP"_s},
        {u"example.com:8080"_s, Case::UnsupportedScheme, u"example.com"_s,
            u"origin must use http or https, not example.com"_s},
        {u"https://"_s, Case::MissingHost, std::nullopt, u"origin must include a host"_s},
        {u"https:api.example.com"_s, Case::MissingHost, std::nullopt, u"origin must include a host"_s},
        {u"https://user@"_s, Case::MissingHost, std::nullopt, u"origin must include a host"_s},
        {u"https://user@api.example.com"_s, Case::CredentialsNotAllowed, std::nullopt,
            u"origin must not include credentials"_s},
        {u"https://user:secret@api.example.com/app"_s, Case::CredentialsNotAllowed, std::nullopt,
            u"origin must not include credentials"_s},
        {u"https://@api.example.com"_s, Case::CredentialsNotAllowed, std::nullopt,
            u"origin must not include credentials"_s},
        {u"https://api.example.com/app"_s, Case::PathNotAllowed, u"/app"_s, u"origin must not include a path: /app"_s},
        {u"https://api.example.com//"_s, Case::PathNotAllowed, u"//"_s, u"origin must not include a path: //"_s},
        {u"https://api.example.com/app?x=1"_s, Case::PathNotAllowed, u"/app"_s,
            u"origin must not include a path: /app"_s},
        {u"https://api.example.com?"_s, Case::QueryNotAllowed, std::nullopt, u"origin must not include a query"_s},
        {u"https://api.example.com/?a=b#c"_s, Case::QueryNotAllowed, std::nullopt,
            u"origin must not include a query"_s},
        {u"https://api.example.com#"_s, Case::FragmentNotAllowed, std::nullopt,
            u"origin must not include a fragment"_s},
        {u"http://api.example.com"_s, Case::InsecureScheme, u"api.example.com"_s,
            u"origin must use https unless its host is a loopback address: api.example.com"_s},
        {u"http://127.1"_s, Case::InsecureScheme, u"127.1"_s,
            u"origin must use https unless its host is a loopback address: 127.1"_s},
        {u"http://127.0.0.1.example.com"_s, Case::InsecureScheme, u"127.0.0.1.example.com"_s,
            u"origin must use https unless its host is a loopback address: 127.0.0.1.example.com"_s},
        {u"http://10.0.0.1:8080"_s, Case::InsecureScheme, u"10.0.0.1"_s,
            u"origin must use https unless its host is a loopback address: 10.0.0.1"_s},
        {u"http://[::2]"_s, Case::InsecureScheme, u"[::2]"_s,
            u"origin must use https unless its host is a loopback address: [::2]"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        try {
            const QuorvaneOrigin origin(c.input);
            ADD_FAILURE() << "accepted as " << origin.absoluteString().toStdString();
        } catch (const QuorvaneOriginError &error) {
            EXPECT_EQ(error, QuorvaneOriginError(c.errorCase, c.payload));
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

} // namespace
} // namespace quorvane
