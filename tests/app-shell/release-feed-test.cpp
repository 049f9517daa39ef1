/*
 * Checks version ordering, feed parsing, the choice of an offer and the rule for feed addresses,
 * all on in-memory data with no network. The offer test runs the whole path: JSON bytes become
 * entries, and the newest entry that beats the current version within the allowed channels is
 * compared by its version text. Rejected input is covered at two levels: a bad entry is dropped on
 * its own, while a bad document throws.
 */
#include "app-shell/updates/release-feed.h"

#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// An unparsable text is recorded as a failure, and then version 0 stands in so the test carries on
// instead of dereferencing an empty optional. The fallback is evaluated on every call, so "0"
// itself must always parse.
ReleaseVersion version(const QString &text)
{
    const auto parsed = ReleaseVersion::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text.toStdString();
    return parsed.value_or(*ReleaseVersion::parse(u"0"_s));
}

TEST(ReleaseVersion, ordersNumbersNumericallyAndPreReleasesFirst)
{
    // Must stay sorted, since only neighbours are compared. 0.9 before 0.10.0 and alpha.2 before
    // alpha.10 would both fail under plain text comparison.
    const char *ascending[] = {"0.9", "0.10.0", "1.0.0-alpha", "1.0.0-alpha.2", "1.0.0-alpha.10", "1.0.0-beta", "1.0.0",
        "1.0.1", "1.2", "10.0.0"};
    for (std::size_t index = 0; index + 1 < std::size(ascending); ++index) {
        SCOPED_TRACE(std::string(ascending[index]) + " < " + ascending[index + 1]);
        EXPECT_LT(version(QString::fromLatin1(ascending[index])), version(QString::fromLatin1(ascending[index + 1])));
    }
    // A missing trailing component counts as zero, so the two spellings are equal.
    EXPECT_EQ(version(u"1.2"_s), version(u"1.2.0"_s));
    // The last text is a number too large for 64 bits, which has to be refused rather than
    // wrapped.
    for (const QString &invalid :
        {u""_s, u"v1.0"_s, u"1..0"_s, u"1.0-"_s, u"1.0-beta..1"_s, u"1.a"_s, u"99999999999999999999999"_s})
        EXPECT_FALSE(ReleaseVersion::parse(invalid).has_value()) << invalid.toStdString();
}

TEST(ReleaseFeed, offersTheNewestReleaseOfTheAllowedChannels)
{
    const QByteArray feed = R"({"releases": [
        {"version": "1.1.0", "downloadPage": "https://quorvane.example/download/1.1.0"},
        {"version": "1.3.0-beta.1", "channel": "beta", "downloadPage": "https://quorvane.example/beta"},
        {"version": "1.2.0", "downloadPage": "https://quorvane.example/download/1.2.0"},
        {"version": "9.0.0", "downloadPage": "http://quorvane.example/plain"},
        {"version": "latest", "downloadPage": "https://quorvane.example/latest"},
        {"version": 12, "downloadPage": "https://quorvane.example/number"},
        {"version": "8.0.0", "channel": "nightly", "downloadPage": "https://quorvane.example/nightly"}
    ], "unknown": true})";
    const QList<ReleaseFeedEntry> entries = ReleaseFeed::parse(feed);
    // Dropped are 9.0.0 for its plain http page, "latest" because it isn't a version, and 12
    // because it isn't a string. The nightly entry stays, since channels are filtered when an
    // offer is chosen.
    ASSERT_EQ(entries.size(), 4);

    struct Case {
        const char *name;
        QString current;
        QSet<QString> channels;
        std::optional<QString> offered;
    };
    const Case cases[] = {
        {"default channel", u"1.0.0"_s, {}, u"1.2.0"_s},
        {"beta allowed", u"1.0.0"_s, {u"beta"_s}, u"1.3.0-beta.1"_s},
        {"already newest", u"1.2.0"_s, {}, std::nullopt},
        {"newer than the feed", u"9.0.0"_s, {u"beta"_s, u"nightly"_s}, std::nullopt},
        {"nightly allowed", u"1.0.0"_s, {u"nightly"_s}, u"8.0.0"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto offer = ReleaseFeed::newestOffer(entries, version(c.current), c.channels);
        // An empty optional on both sides means no offer was made and none was expected.
        EXPECT_EQ(offer ? std::optional(offer->version) : std::nullopt, c.offered);
    }
}

TEST(ReleaseFeed, rejectsWhatIsNotAFeed)
{
    // In order: no bytes, an array at the root, releases as an object, no releases key, and JSON
    // cut short.
    for (const QByteArray &body : {QByteArray(), QByteArray("[]"), QByteArray("{\"releases\": {}}"),
             QByteArray("{\"other\": []}"), QByteArray("{\"releases\": [")}) {
        SCOPED_TRACE(body.toStdString());
        try {
            (void)ReleaseFeed::parse(body);
            ADD_FAILURE() << "accepted";
        } catch (const ReleaseFeedError &error) {
            EXPECT_EQ(error.errorCase(), ReleaseFeedError::Case::InvalidFeed);
        }
    }
}

TEST(ReleaseFeed, feedAddressMustBeSecureUnlessOnLoopback)
{
    // Plain http passes for loopback hosts alone. 127.example begins like a loopback address but
    // is an ordinary host name, so a prefix match on the text would wrongly let it through.
    const std::pair<const char *, bool> cases[] = {
        {"https://quorvane.app/feed.json", true},
        {"http://quorvane.app/feed.json", false},
        {"http://127.0.0.1:8080/feed.json", true},
        {"http://[::1]:8080/feed.json", true},
        {"http://localhost/feed.json", true},
        {"http://127.example/feed.json", false},
        {"ftp://quorvane.app/feed.json", false},
        {"file:///tmp/feed.json", false},
    };
    for (const auto &[url, allowed] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(ReleaseFeed::isAllowedFeedUrl(QUrl(QString::fromLatin1(url))), allowed);
    }
}

} // namespace
} // namespace quorvane
