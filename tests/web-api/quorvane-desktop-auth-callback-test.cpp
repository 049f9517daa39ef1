#include "foundation/json-coding.h"
#include "qt-printers.h"
#include "web-api/models/quorvane-desktop-auth-callback.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Result = QuorvaneDesktopAuthCallback::Result;

TEST(QuorvaneDesktopAuthCallback, parsesOnlyTheAppsSignInURL)
{
    const struct {
        QString url;
        std::optional<QuorvaneDesktopAuthCallback> callback;
    } cases[] = {
        {u"quorvane://auth/account?result=success&state=abc"_s,
            QuorvaneDesktopAuthCallback {u"abc"_s, Result::Success}},
        {u"quorvane://auth/account?state=abc&result=success"_s,
            QuorvaneDesktopAuthCallback {u"abc"_s, Result::Success}},
        {u"quorvane://auth/account/?result=auth_error"_s,
            QuorvaneDesktopAuthCallback {std::nullopt, Result::AuthError}},
        {u"quorvane://auth/%61ccount?result=unavailable&state"_s,
            QuorvaneDesktopAuthCallback {std::nullopt, Result::Unavailable}},
        {u"quorvane://auth/account?result=success&state=&state=later"_s,
            QuorvaneDesktopAuthCallback {u""_s, Result::Success}},
        {u"quorvane://auth/account?other=1&state=a%20b%2Bc&result=success&result=auth_error"_s,
            QuorvaneDesktopAuthCallback {u"a b+c"_s, Result::Success}},
        {u"quorvane://auth/account?result=ok&result=success"_s, std::nullopt},
        {u"quorvane://auth/account?result=&state=abc"_s, std::nullopt},
        {u"quorvane://auth/account?result&state=abc"_s, std::nullopt},
        {u"quorvane://auth/account?state=abc"_s, std::nullopt},
        {u"quorvane://auth/account"_s, std::nullopt},
        {u"quorvane://auth/account/x?result=success"_s, std::nullopt},
        {u"quorvane://login/account?result=success"_s, std::nullopt},
        {u"quorvane://AUTH/account?result=success"_s, std::nullopt},
        {u"QUORVANE://auth/account?result=success"_s, std::nullopt},
        {u"quorvane-dev://auth/account?result=success"_s, std::nullopt},
        {u"/auth/account?result=success"_s, std::nullopt},
        {u"quorvane://auth/account?result=SUCCESS"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(QuorvaneDesktopAuthCallback::parse(c.url), c.callback);
    }
    EXPECT_EQ(QuorvaneDesktopAuthCallback::parse(QUrl(u"quorvane://auth/account?result=success&state=s1"_s)),
        (QuorvaneDesktopAuthCallback {u"s1"_s, Result::Success}));
}

} // namespace
} // namespace quorvane
