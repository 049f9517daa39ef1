/*
 * Checks how Set-Cookie fields from a response are merged into the stored cookie header of a
 * session snapshot, and how snapshots compare and convert to JSON. The merge tests pass in a fixed
 * time, so expiry does not depend on the clock. A merge returns a new snapshot, which the tests
 * hold against the one they started from.
 */
#include "web-api-test-support.h"

#include "web-api/client/quorvane-account-session-headers.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Fields = QList<std::pair<QByteArray, QByteArray>>;

// The expiry cases sit on both sides of this moment: 12:00:00 already deletes the cookie, 12:00:01
// still keeps it.
const Date now = *parseIso8601(u"2026-07-19T12:00:00Z");

// An updated cookie is removed wherever it stood and appended at the end. With a=1; b=2; a=3
// stored, setting a=4 drops both old entries and gives b=2; a=4.
TEST(QuorvaneAccountSessionHeaders, mergeAppliesSetCookieInOrder)
{
    // For stored and merged, std::nullopt means no cookie header at all, which is also the result
    // when the last cookie is deleted.
    const struct {
        const char *name;
        std::optional<QString> stored;
        Fields fields;
        std::optional<QString> merged;
    } cases[] = {
        {"first cookie", std::nullopt, {{"Set-Cookie", "a=1"}}, u"a=1"_s},
        {"set again moves to the end", u"a=1; b=2"_s, {{"Set-Cookie", "a=3; Path=/; HttpOnly"}}, u"b=2; a=3"_s},
        {"max-age 0 deletes", u"a=1"_s, {{"Set-Cookie", "a=; Max-Age=0"}}, std::nullopt},
        {"negative max-age deletes", u"a=1; b=2"_s, {{"Set-Cookie", "a=x; Max-Age=-5"}}, u"b=2"_s},
        {"max-age beats expires", u"a=1"_s, {{"Set-Cookie", "a=2; Max-Age=60; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}},
            u"a=2"_s},
        {"unreadable max-age leaves expires", u"a=1"_s,
            {{"Set-Cookie", "a=2; Max-Age=abc; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}}, std::nullopt},
        {"empty max-age counts as none", u"a=1"_s,
            {{"Set-Cookie", "a=2; Max-Age=; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}}, std::nullopt},
        {"expires equal to now deletes", u"a=1"_s, {{"Set-Cookie", "a=2; Expires=Sun, 19 Jul 2026 12:00:00 GMT"}},
            std::nullopt},
        {"expires later keeps", u"a=1"_s, {{"Set-Cookie", "a=2; expires=Sunday, 19-Jul-26 12:00:01 GMT"}}, u"a=2"_s},
        {"asctime expiry", u"a=1"_s, {{"Set-Cookie", "a=2; Expires=Sun Jul  19 11:59:59 2026"}}, std::nullopt},
        {"unknown date format keeps", u"a=1"_s, {{"Set-Cookie", "a=2; Expires=yesterday"}}, u"a=2"_s},
        {"lower-case field name and several fields", u"a=1"_s, {{"set-cookie", "b=2"}, {"SET-COOKIE", "c=3"}},
            u"a=1; b=2; c=3"_s},
        {"later update of one response wins", std::nullopt, {{"Set-Cookie", "a=1"}, {"Set-Cookie", "a=2"}}, u"a=2"_s},
        {"commas join cookies but not dates", std::nullopt,
            {{"Set-Cookie", "a=1; Expires=Wed, 21 Oct 2037 07:28:00 GMT, b=2; Path=/"}}, u"a=1; b=2"_s},
        {"comma before a non-token stays inside", std::nullopt, {{"Set-Cookie", "a=1, not token=2"}},
            u"a=1, not token=2"_s},
        {"empty value is kept", u"a=1"_s, {{"Set-Cookie", "b="}}, u"a=1; b="_s},
        {"duplicates of an updated name go", u"a=1; b=2; a=3"_s, {{"Set-Cookie", "a=4"}}, u"b=2; a=4"_s},
        {"stored header is rewritten cleanly", u"lone; a = 1 ;; b=2"_s, {{"Set-Cookie", "c=3"}}, u"a=1; b=2; c=3"_s},
        {"other fields are ignored", u"a=1"_s, {{"Cookie", "b=2"}, {"Set-Cookie2", "c=3"}}, u"a=1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Installation and account IDs are filled in so that the checks below can show that a
        // merge leaves them alone.
        const QuorvaneAccountSessionSnapshot snapshot {c.stored, u"installation"_s, u"account-1"_s, std::nullopt};
        const QuorvaneAccountSessionSnapshot merged = QuorvaneAccountSessionHeaders::merge(snapshot, c.fields, now);
        EXPECT_EQ(merged.cookieHeader, c.merged);
        EXPECT_EQ(merged.installationID, snapshot.installationID);
        EXPECT_EQ(merged.accountID, snapshot.accountID);
    }
}

// When no field yields a usable cookie, the stored header is not even tidied: the entry without a
// value and the extra spaces stay. The table above shows the same kind of header being rewritten
// once a valid cookie arrives.
TEST(QuorvaneAccountSessionHeaders, unreadableSetCookieLeavesTheSnapshotAsItWas)
{
    const QuorvaneAccountSessionSnapshot snapshot {u"lone;  a = 1"_s, std::nullopt, std::nullopt, std::nullopt};
    // The values cover a missing equals sign, names with a space, an at sign or non-ASCII bytes, a
    // leading semicolon, and an empty field.
    for (const QByteArray &value : {QByteArray("noequals"), QByteArray("bad name=1"), QByteArray("a@b=1"),
             QByteArray("caf\xc3\xa9=1"), QByteArray("; a=1"), QByteArray("")}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(QuorvaneAccountSessionHeaders::merge(snapshot, {{"Set-Cookie", value}}, now), snapshot);
    }
}

TEST(QuorvaneAccountSessionSnapshot, equalityAndJSON)
{
    QuorvaneAccountSessionSnapshot snapshot {
        std::nullopt, u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s, std::nullopt, std::nullopt};
    const QuorvaneJSONCoder stored(DateEncoding::SecondsSinceReference);
    // Unset fields are left out of the JSON; reading accepts a missing key, an explicit null and
    // unknown keys alike.
    EXPECT_EQ(stored.encode(snapshot), QByteArray(R"({"installationID":"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"})"));
    EXPECT_EQ(stored.decode<QuorvaneAccountSessionSnapshot>("{}"), QuorvaneAccountSessionSnapshot {});
    EXPECT_EQ(stored.decode<QuorvaneAccountSessionSnapshot>(R"({"cookieHeader":null,"other":1})"),
        QuorvaneAccountSessionSnapshot {});

    QuorvaneAccountSessionSnapshot withAccount = snapshot;
    withAccount.cachedAccount = QuorvaneAccountMeData {};
    EXPECT_NE(withAccount, snapshot);
    // The half second has to survive encoding and decoding, or the round trip below would not
    // compare equal.
    withAccount.cachedAccount->createdAt = Date {806155800.5};
    EXPECT_EQ(stored.decode<QuorvaneAccountSessionSnapshot>(stored.encode(withAccount)), withAccount);

    // The same text in two Unicode forms, one with a single é and one with e plus a combining
    // accent. They differ in length, 6 against 7 UTF-16 units, yet must compare equal.
    EXPECT_EQ((QuorvaneAccountSessionSnapshot {u"a=caf\u00e9"_s, std::nullopt, std::nullopt, std::nullopt}),
        (QuorvaneAccountSessionSnapshot {u"a=cafe\u0301"_s, std::nullopt, std::nullopt, std::nullopt}));
    // An account ID alone does not make a snapshot count as filled, but an installation ID does,
    // as the next check shows.
    EXPECT_TRUE((QuorvaneAccountSessionSnapshot {u""_s, std::nullopt, u"account-1"_s, std::nullopt}.isEmpty()));
    EXPECT_FALSE(snapshot.isEmpty());
}

} // namespace
} // namespace quorvane
