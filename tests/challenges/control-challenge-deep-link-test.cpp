/*
 * Checks which URLs yield a challenge code and which yield nothing. The code must be the first
 * path part after the challenge host, under one of the app's own schemes.
 */
#include "challenges/control-challenge-deep-link.h"

#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(QuorvaneControlChallengeDeepLink, acceptsOnlyTwelveCodeCharactersUnderTheChallengeHost)
{
    const struct {
        const char *url;
        std::optional<QString> code;
    } cases[] = {
        {"quorvane://challenge/ABCDEFGHJKLM", u"ABCDEFGHJKLM"_s},
        {"QUORVANE://CHALLENGE/23456789WXYZ", u"23456789WXYZ"_s},
        {"quorvane-dev://challenge/ABCDEFGHJKLM", u"ABCDEFGHJKLM"_s},
        {"quorvane://challenge/ABCDEFGHJKLM/extra", u"ABCDEFGHJKLM"_s},
        {"quorvane://challenge/abcdefghjklm", std::nullopt},
        {"quorvane://challenge/ABCDEFGHJKL0", std::nullopt},
        {"quorvane://challenge/ABCDEFGHJKL1", std::nullopt},
        {"quorvane://challenge/ABCDEFGHJKLI", std::nullopt},
        {"quorvane://challenge/ABCDEFGHJKLO", std::nullopt},
        {"quorvane://challenge/ABCDEFGHJKL", std::nullopt},
        {"quorvane://challenge/ABCDEFGHJKLMN", std::nullopt},
        {"quorvane://challenge", std::nullopt},
        {"quorvane://interruption/action?requestID=ABCDEFGHJKLM", std::nullopt},
        {"https://challenge/ABCDEFGHJKLM", std::nullopt},
        {"quorvane://challenge/ABCDEF%2FHJKLM", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(QuorvaneControlChallengeDeepLink::slug(QUrl(QString::fromUtf8(c.url))), c.code);
    }
}

} // namespace
} // namespace quorvane
