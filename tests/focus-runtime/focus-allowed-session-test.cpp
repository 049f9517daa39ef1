/*
 * Tests a temporary unlock in two parts: the session value, with its stored JSON form and its URL
 * matching, and the countdown worked out from a session and a moment. Both parts use the same
 * ten-minute session with a fixed end. The moment is passed in, so no test depends on the clock.
 */
#include "focus-runtime-test-support.h"

#include "focus-runtime/unlock/allowed-session-countdown.h"
#include "focus-runtime/unlock/focus-allowed-session.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::json;
using testing_support::uuid;

const Date endsAt {7.6e8};

// The start is 7.6e8 - 600 = 759999400, the number expected in the JSON. The domains are a
// parameter so that a test can pass an empty list.
FocusAllowedSession session(QList<QString> domains = {u"news.example"_s})
{
    return FocusAllowedSession {.id = uuid(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d"),
        .startedAt = endsAt.addingSeconds(-600),
        .endsAt = endsAt,
        .controlIDs = {uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f")},
        .allowedDomains = std::move(domains),
        .sourceDomain = u"news.example"_s};
}

TEST(FocusAllowedSession, storedFormRequiresEveryKey)
{
    const FocusAllowedSession running = session();
    const Json written = Json(running);
    // Comparing text also pins the key order, the upper-case UUIDs and the key `pactIDs`, under
    // which `controlIDs` is stored.
    EXPECT_EQ(dumpJson(written),
        R"({"id":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D","startedAt":759999400.0,"endsAt":760000000.0,)"
        R"("pactIDs":["6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F"],"allowedDomains":["news.example"],"sourceDomain":"news.example"})");
    EXPECT_EQ(decodeValue<FocusAllowedSession>(written), running);
    for (const char *key : {"id", "startedAt", "endsAt", "pactIDs", "allowedDomains", "sourceDomain"}) {
        SCOPED_TRACE(key);
        // A fresh copy per pass leaves exactly one key missing.
        Json incomplete = written;
        incomplete.erase(key);
        EXPECT_THROW((void)decodeValue<FocusAllowedSession>(incomplete), DecodingError);
    }
}

TEST(FocusAllowedSession, allowsTheDomainsAndTheirSubdomainsOnly)
{
    // Scheme, letter case, port and path play no part. `badnews.example` shares the ending but has
    // no dot before it, and a bare `news.example` parses as a path without a host.
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://news.example/", true},
        {"http://LIVE.NEWS.EXAMPLE:8080/path?q=1", true},
        {"ftp://news.example/file", true},
        {"https://badnews.example/", false},
        {"https://news.example.org/", false},
        {"about:blank", false},
        {"news.example", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(session().allowsURL(QUrl(QString::fromUtf8(c.url))), c.allowed);
    }
    // `sourceDomain` alone grants nothing.
    EXPECT_FALSE(session({}).allowsURL(QUrl(u"https://news.example/"_s)));
}

TEST(AllowedSessionCountdown, roundsTheTimeLeftByUse)
{
    // With 59.2 s left, label and remaining seconds round up to 60 while the text shows 0:59.
    // Minutes never carry into hours.
    const struct {
        const char *name;
        double secondsLeft;
        const char *label;
        std::optional<QString> text;
        std::optional<qint64> remaining;
    } cases[] = {
        {"59.2 s", 59.2, "01:00", u"0:59"_s, 60},
        {"0.3 s", 0.3, "00:01", u"0:00"_s, 1},
        {"125 minutes", 125 * 60.0, "125:00", u"125:00"_s, 7500},
        {"at the end", 0.0, "00:00", std::nullopt, std::nullopt},
        {"past the end", -20.0, "00:00", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FocusAllowedSession> running = session();
        const Date date = endsAt.addingSeconds(-c.secondsLeft);
        EXPECT_EQ(AllowedSessionCountdown::label(running, date), QString::fromUtf8(c.label));
        EXPECT_EQ(AllowedSessionCountdown::text(running, date), c.text);
        EXPECT_EQ(AllowedSessionCountdown::remainingSeconds(running, date), c.remaining);
    }
    EXPECT_EQ(AllowedSessionCountdown::label(std::nullopt, endsAt), u"No unlock running"_s);
    EXPECT_EQ(AllowedSessionCountdown::text(std::nullopt, endsAt), std::nullopt);
    EXPECT_EQ(AllowedSessionCountdown::remainingSeconds(std::nullopt, endsAt), std::nullopt);
}

} // namespace
} // namespace quorvane
