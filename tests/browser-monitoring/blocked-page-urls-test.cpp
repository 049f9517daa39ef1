/*
 * Pins down how addresses of the blocked page are built, read back and refused, along with the
 * website's success and preview pages and the app's own action links. The tests describe where a
 * base address may come from with sources(), take a ready-made request from pendingRequest() and
 * feed them through the static functions of BlockedPageURLs. FixedActionURL supplies the local
 * endpoint that goes into the payload, and a ManualScheduler supplies the moment. Since the
 * expected values use the same actionURL and clock.now(), a payload built directly can be compared
 * with one that travelled through an address.
 */
#include "browser-monitoring-test-support.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"

#include "foundation/manual-scheduler.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::uuid;

// Shared by FixedActionURL and by the direct calls to payload(); if the two used different
// addresses, the round-trip comparison would fail.
const QUrl actionURL(u"http://127.0.0.1:48211/interruption/action"_s);

// Answers with whatever url holds, so a test can take the endpoint away by setting it to nullopt,
// and counts how often it was asked.
class FixedActionURL final : public InterruptionActionURLSource {
public:
    std::optional<QUrl> url = actionURL;
    int calls = 0;
    std::optional<QUrl> interruptionActionURL() override
    {
        // Counted before the answer is known, so a request that yields nothing still shows up as a
        // call.
        ++calls;
        return url;
    }
};

BlockedPageURLSources sources(
    QStringList arguments = {}, QString blockWebsite = {}, QString websiteOrigin = u"https://quorvane.example"_s)
{
    QProcessEnvironment environment;
    // Null means the variable is not set at all, while an empty string is inserted as an empty
    // variable. The case "empty environment is skipped" needs that difference; isEmpty() here
    // would turn it into a second plain website-origin case.
    if (!blockWebsite.isNull())
        environment.insert(u"QUORVANE_BLOCK_WEBSITE"_s, blockWebsite);
    return BlockedPageURLSources {
        .arguments = std::move(arguments), .environment = environment, .websiteOrigin = std::move(websiteOrigin)};
}

// A normal request whose parts agree with each other: the wait of 15 seconds appears as the
// duration, as the friction step and as the distance from createdAt to readyAt. A test that
// changes one of them has to decide what the others should say.
FocusAllowedSessionRequest pendingRequest(Date now)
{
    FocusAllowedSessionRequest request;
    request.id = uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D");
    request.createdAt = now;
    request.controlID = uuid(u"1A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D");
    request.sourceControlIDs = {request.controlID};
    request.matchedDomain = u"news.example"_s;
    request.returnURL = QUrl(u"https://news.example/world?page=2"_s);
    request.browserBundleIdentifier = u"com.google.Chrome"_s;
    request.waitDurationSeconds = 15;
    request.sessionMinutes = 5;
    request.frictionSteps = {QuorvaneInterruptionFrictionStep::wait(15)};
    request.readyAt = now.addingSeconds(15);
    return request;
}

TEST(BlockedPageURLs, baseURLComesFromTheFirstSourcePresent)
{
    const struct {
        const char *name;
        BlockedPageURLSources sources;
        std::optional<QUrl> base;
    } cases[] = {
        {"website origin", sources(), QUrl(u"https://quorvane.example"_s)},
        {"environment", sources({}, u"http://localhost:3000/pages/"_s), QUrl(u"http://localhost:3000/pages/"_s)},
        {"empty environment is skipped", sources({}, u""_s), QUrl(u"https://quorvane.example"_s)},
        {"blocked-page argument before environment",
            sources({u"--blocked-page-website-url=https://b.example/x"_s}, u"http://localhost:3000"_s),
            QUrl(u"https://b.example/x"_s)},
        {"website-origin argument wins wherever it stands",
            sources({u"--blocked-page-website-url=https://b.example"_s, u"--website-origin=https://a.example"_s}),
            QUrl(u"https://a.example"_s)},
        {"first of two", sources({u"--website-origin=https://a.example"_s, u"--website-origin=https://c.example"_s}),
            QUrl(u"https://a.example"_s)},
        {"scheme in capitals", sources({u"--website-origin=HTTPS://a.example"_s}), QUrl(u"https://a.example"_s)},
        {"bad override disables, no fallback",
            sources({u"--website-origin=ftp://a.example"_s, u"--blocked-page-website-url=https://b.example"_s}),
            std::nullopt},
        {"no host", sources({}, u"https:///path"_s), std::nullopt},
        {"user name", sources({u"--blocked-page-website-url=https://me@b.example"_s}), std::nullopt},
        {"password", sources({u"--blocked-page-website-url=https://me:pw@b.example"_s}), std::nullopt},
        {"not a URL", sources({}, u"quorvane example"_s), std::nullopt},
        {"no website origin", sources({}, {}, QString()), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockedPageURLs::baseURL(c.sources), c.base);
    }
}

TEST(BlockedPageURLs, pagePathSitsUnderTheBasePath)
{
    // Slashes at the seams must not pile up: a base path of "/app/" and one of "//app" both give
    // "/app/shield/v1", and a bare "/" adds nothing. Deeper paths such as "/a/b" are kept whole.
    const struct {
        const char16_t *base;
        const char16_t *path;
    } cases[] = {
        {u"https://q.example", u"/shield/v1"},
        {u"https://q.example/", u"/shield/v1"},
        {u"https://q.example/app/", u"/app/shield/v1"},
        {u"https://q.example//app", u"/app/shield/v1"},
        {u"https://q.example/a/b", u"/a/b/shield/v1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.base).toStdString());
        EXPECT_EQ(BlockedPageURLs::pagePath(QUrl(QString::fromUtf16(c.base))), QString::fromUtf16(c.path));
    }
}

TEST(BlockedPageURLs, pageURLKeepsTheBase64PayloadUnescaped)
{
    ManualScheduler clock(Date {7.0e8});
    FixedActionURL action;
    FocusAllowedSessionRequest request = pendingRequest(clock.now());
    // Find an allowance text that makes the Base64 hold all three of "+", "/" and "=": "~~~" encodes as "fn5+",
    // "???" as "Pz8/", and the padding follows the length.
    std::optional<QString> encoded;
    // Base64 turns each group of three bytes into four characters, and where the text falls within
    // those groups depends on what precedes it. A run of five or more equal characters covers a
    // whole group at any offset, so six tildes and seven question marks suffice. The extra letters
    // in front and behind vary the total length, which decides whether padding appears.
    for (int shift = 0; shift < 3 && !encoded; ++shift) {
        for (int tail = 0; tail < 3 && !encoded; ++tail) {
            request.allowanceStatusText = QString(shift, u'a') + u"~~~~~~???????"_s + QString(tail, u'b');
            const QString candidate = BlockedPageURLs::encodedPayload(
                BlockedPageURLs::payload(request, actionURL, {.sharesAnalytics = false}, clock.now()));
            // Once a candidate fits, both loop conditions end the search before the text is
            // changed again. The request therefore still holds the text that produced encoded, and
            // pageURL below has to encode the same one.
            if (candidate.contains(u'+') && candidate.contains(u'/') && candidate.endsWith(u'='))
                encoded = candidate;
        }
    }
    // Stops the test here if no combination fitted, because encoded is dereferenced below.
    ASSERT_TRUE(encoded.has_value());

    const auto url = BlockedPageURLs::pageURL(
        sources(), action, clock, request, BlockedPagePresentation {.sharesAnalytics = false});
    ASSERT_TRUE(url.has_value());
    // In the fully encoded form an escaped payload would show up as %2B, %2F or %3D, so this
    // equality proves that the three characters went in as they are.
    EXPECT_EQ(url->toString(QUrl::FullyEncoded),
        u"https://quorvane.example/shield/v1?payload="_s + *encoded + u"&telemetry=disabled"_s);
    // The default form decodes some escapes for display. Both forms being equal means the address
    // can be handed on as text either way without changing the payload.
    EXPECT_EQ(url->toString(), url->toString(QUrl::FullyEncoded));
    EXPECT_EQ(action.calls, 1);

    // What a browser hands back decodes to what was sent.
    const QUrl readBack(url->toString(QUrl::FullyEncoded));
    // Comparing the optional result with a plain payload demands both that decoding succeeds and
    // that the fields match.
    EXPECT_EQ(BlockedPageURLs::decodePayload(sources(), readBack),
        BlockedPageURLs::payload(request, actionURL, {.sharesAnalytics = false}, clock.now()));
    EXPECT_EQ(BlockedPageURLs::requestID(sources(), readBack), request.id);
}

TEST(BlockedPageURLs, telemetryMarkersFollowAnalyticsSharing)
{
    ManualScheduler clock(Date {7.0e8});
    FixedActionURL action;
    const FocusAllowedSessionRequest request = pendingRequest(clock.now());
    // Exactly at the length limit; one more character makes the id unacceptable.
    const QString id128(128, u'x');
    // With sharing on, the query carries no marker and a usable id goes into the fragment, which
    // browsers do not send to the server. An id of 129 characters or one with a dot is dropped
    // whole, neither shortened nor escaped, and the page is still built. With sharing off, the
    // query says so and the id is left out even though it is well formed.
    const struct {
        const char *name;
        bool shares;
        std::optional<QString> userID;
        const char16_t *queryTail;
        std::optional<QString> fragment;
    } cases[] = {
        {"shared with id", true, u"user_1-A"_s, u"", u"telemetry_user_id=user_1-A"_s},
        {"shared with 128 characters", true, id128, u"", u"telemetry_user_id="_s + id128},
        {"shared with 129 characters", true, id128 + u'x', u"", std::nullopt},
        {"shared with a dot", true, u"user.1"_s, u"", std::nullopt},
        {"shared without id", true, std::nullopt, u"", std::nullopt},
        {"not shared", false, u"user_1"_s, u"&telemetry=disabled", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = BlockedPageURLs::pageURL(
            sources(), action, clock, request, {.sharesAnalytics = c.shares, .telemetryUserID = c.userID});
        ASSERT_TRUE(url.has_value());
        // An empty tail matches any query, so for the shared cases it is the next check that
        // proves the marker is absent.
        EXPECT_TRUE(url->query().endsWith(QString::fromUtf16(c.queryTail)));
        EXPECT_EQ(url->query().contains(u"telemetry="_s), !c.shares);
        // Compared through hasFragment() because a bare "#" would also give an empty fragment
        // text.
        EXPECT_EQ(url->hasFragment(), c.fragment.has_value());
        if (c.fragment) {
            EXPECT_EQ(url->fragment(QUrl::FullyEncoded), *c.fragment);
        }
    }
}

TEST(BlockedPageURLs, noPageWithoutBaseOrEndpoint)
{
    ManualScheduler clock(Date {7.0e8});
    FixedActionURL action;
    const FocusAllowedSessionRequest request = pendingRequest(clock.now());
    EXPECT_EQ(
        BlockedPageURLs::pageURL(sources({u"--website-origin=file:///x"_s}), action, clock, request, {}), std::nullopt);
    // The base address is settled first: without one, the endpoint is not even asked for. The
    // count then rises to 1 when the base is fine and the endpoint itself is missing.
    EXPECT_EQ(action.calls, 0);
    action.url = std::nullopt;
    EXPECT_EQ(BlockedPageURLs::pageURL(sources(), action, clock, request, {}), std::nullopt);
    EXPECT_EQ(action.calls, 1);
}

TEST(BlockedPageURLs, waitShownFollowsTheRequestsKindAndMethod)
{
    const Date now {7.0e8};
    // The stored wait and the ready moment are set separately, so a case can have a wait of 0 and
    // still lie some seconds before it is ready.
    const auto overLimit = [now](QuorvaneOverrideMethod method, qint64 wait, double readyIn) {
        FocusAllowedSessionRequest request = pendingRequest(now);
        request.kind = QuorvaneInterruptionFlowKind::OverLimit;
        request.unlockMethod = method;
        request.waitDurationSeconds = wait;
        request.readyAt = now.addingSeconds(readyIn);
        return request;
    };
    // A timedWaitID equal to the request's own id marks the long wait as begun; the case before it
    // in the table has the same numbers but leaves that field alone.
    FocusAllowedSessionRequest started = overLimit(QuorvaneOverrideMethod::LongWait, 600, 600);
    started.timedWaitID = started.id;
    // An empty QuorvaneInterruptionTimedWait and nullopt mean different things: the first is a
    // long wait that has no end yet, the second a request without a timed wait. A long wait of 0
    // seconds belongs to the second kind.
    const struct {
        const char *name;
        FocusAllowedSessionRequest request;
        qint64 waitShown;
        std::optional<QuorvaneInterruptionTimedWait> timedWait;
    } cases[] = {
        {"normal", pendingRequest(now), 15, std::nullopt},
        {"long wait not begun", overLimit(QuorvaneOverrideMethod::LongWait, 600, 600), 600,
            QuorvaneInterruptionTimedWait {}},
        {"long wait begun", started, 600, QuorvaneInterruptionTimedWait::endingAt(now.addingSeconds(600))},
        {"partner code, 2.2 s to go", overLimit(QuorvaneOverrideMethod::PartnerCode, 0, 2.2), 3, std::nullopt},
        {"mindful pause, ready", overLimit(QuorvaneOverrideMethod::MindfulPause, 0, -4), 0, std::nullopt},
        {"long wait of 0 seconds", overLimit(QuorvaneOverrideMethod::LongWait, 0, 0.5), 1, std::nullopt},
        {"corrupt ready moment", overLimit(QuorvaneOverrideMethod::NoWayOut, 0, 1e300),
            std::numeric_limits<qint64>::max(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QuorvaneInterruptionPayload payload = BlockedPageURLs::payload(c.request, actionURL, {}, now);
        // C++ leaves the conversion of a double outside the integer's range undefined, so the
        // remaining time must be limited before it is converted. A ready moment 1e300 seconds away
        // therefore gives the largest qint64.
        EXPECT_EQ(payload.waitDurationSeconds, c.waitShown);
        EXPECT_EQ(payload.timedWait, c.timedWait);
    }
    // Checks the unit apart from the table, where both sides come from endingAt(): the end is in
    // milliseconds since the Unix epoch, so seconds are multiplied by 1000.
    EXPECT_EQ(QuorvaneInterruptionTimedWait::endingAt(now.addingSeconds(600)).endsAtEpochMilliseconds,
        (now.unixSeconds() + 600) * 1000.0);
}

TEST(BlockedPageURLs, payloadCarriesTheRequestAndThePresentation)
{
    const Date now {7.0e8};
    FocusAllowedSessionRequest request = pendingRequest(now);
    // pendingRequest() sets no witnesses; without a name here the comparison below could not tell
    // a copied list from a forgotten one.
    request.commitmentWitnessNames = {u"Ola"_s};
    const QuorvaneInterruptionPayload payload = BlockedPageURLs::payload(request, actionURL,
        {.partnerName = u"Jane"_s,
            .currentStreakDays = 4,
            .overrideReason = QuorvaneInterruptionOverrideReason::DailyLimit},
        now);
    EXPECT_EQ(payload.requestID, request.id);
    EXPECT_EQ(payload.controlID, request.controlID);
    EXPECT_EQ(payload.returnURL, request.returnURL);
    EXPECT_EQ(payload.interruptionActionURL, actionURL);
    EXPECT_EQ(payload.frictionSteps, request.frictionSteps);
    EXPECT_EQ(payload.commitmentWitnessNames, request.commitmentWitnessNames);
    // The presentation calls this partnerName, while the payload carries it under a longer name.
    EXPECT_EQ(payload.accountabilityPartnerDisplayName, u"Jane"_s);
    EXPECT_EQ(payload.currentStreakDays, 4);
    EXPECT_EQ(payload.overrideReason, QuorvaneInterruptionOverrideReason::DailyLimit);
}

TEST(BlockedPageURLs, decodingReadsOnlyOurOwnPages)
{
    ManualScheduler clock(Date {7.0e8});
    FixedActionURL action;
    const FocusAllowedSessionRequest request = pendingRequest(clock.now());
    // The arrow needs a value: the default sources give a base and action still has its URL, so a
    // page is built.
    const QString page = BlockedPageURLs::pageURL(sources(), action, clock, request, {})->toString(QUrl::FullyEncoded);
    // The bare payload, to be placed under other hosts, ports and paths. Those cases then differ
    // from a good page in the address alone.
    const QString encoded
        = BlockedPageURLs::encodedPayload(BlockedPageURLs::payload(request, actionURL, {}, clock.now()));

    // Differs from the good request in nothing but the return address, so a refusal can be traced
    // to that field.
    FocusAllowedSessionRequest unsafe = request;
    unsafe.returnURL = QUrl(u"javascript:alert(1)"_s);
    const QString unsafeEncoded
        = BlockedPageURLs::encodedPayload(BlockedPageURLs::payload(unsafe, actionURL, {}, clock.now()));

    // Scheme, host, port and path must be those of the configured website, though a trailing slash
    // and capitals in the host make no difference. The Base64 is read strictly: "e30=" is the
    // encoding of "{}", which decodes but lacks a payload's fields, whereas "e30" already fails
    // for want of padding. The line break goes in after eight characters, between two groups of
    // four, and must be refused although QByteArray::fromBase64 skips such characters by default.
    const struct {
        const char *name;
        QString url;
        bool decodes;
    } cases[] = {
        {"as built", page, true},
        {"trailing slash", u"https://quorvane.example/shield/v1/?payload="_s + encoded, true},
        {"host in capitals", u"https://QUORVANE.example/shield/v1?payload="_s + encoded, true},
        {"other host", u"https://other.example/shield/v1?payload="_s + encoded, false},
        {"other port", u"https://quorvane.example:8443/shield/v1?payload="_s + encoded, false},
        {"other scheme", u"http://quorvane.example/shield/v1?payload="_s + encoded, false},
        {"other path", u"https://quorvane.example/shield/v2?payload="_s + encoded, false},
        {"no payload", u"https://quorvane.example/shield/v1?telemetry=disabled"_s, false},
        {"payload without value", u"https://quorvane.example/shield/v1?payload"_s, false},
        {"line break in Base64",
            u"https://quorvane.example/shield/v1?payload="_s + encoded.left(8) + u"%0A"_s + encoded.mid(8), false},
        {"Base64 without padding", u"https://quorvane.example/shield/v1?payload=e30"_s, false},
        {"not a payload", u"https://quorvane.example/shield/v1?payload=e30="_s, false},
        {"return URL not on the web", u"https://quorvane.example/shield/v1?payload="_s + unsafeEncoded, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockedPageURLs::decodePayload(sources(), QUrl(c.url)).has_value(), c.decodes);
    }
}

TEST(BlockedPageURLs, otherPagesOfTheWebsite)
{
    // A port, a path with a trailing slash and a fragment together, so that each later line shows
    // which of them survives.
    const auto base = sources({u"--blocked-page-website-url=https://q.example:8443/app/#keep"_s});
    EXPECT_EQ(
        BlockedPageURLs::successURL(base, true)->toString(), u"https://q.example:8443/app/shield/v1/success#keep"_s);
    // The marker has to go into the query, ahead of the base's own fragment; appended to the
    // finished text it would become part of "#keep".
    EXPECT_EQ(BlockedPageURLs::successURL(base, false)->toString(),
        u"https://q.example:8443/app/shield/v1/success?telemetry=disabled#keep"_s);
    // The origin is the scheme, host and port alone, so "/app/" and "#keep" fall away. When the
    // base is refused, as with mailto:, there is no origin either.
    EXPECT_EQ(BlockedPageURLs::websiteOrigin(base), u"https://q.example:8443"_s);
    EXPECT_EQ(BlockedPageURLs::websiteOrigin(sources()), u"https://quorvane.example"_s);
    EXPECT_EQ(BlockedPageURLs::websiteOrigin(sources({u"--website-origin=mailto:a@b.example"_s})), std::nullopt);

    // Random has no page of its own and previews as the plain wait, like Legacy60SecondWait.
    const struct {
        QuorvaneControlFrictionPreset option;
        const char16_t *query;
    } previews[] = {
        {QuorvaneControlFrictionPreset::MindfulBreath, u"preview=friction&friction=breath"},
        {QuorvaneControlFrictionPreset::FactsAndQuotes, u"preview=friction&friction=reflection"},
        {QuorvaneControlFrictionPreset::Legacy60SecondWait, u"preview=friction&friction=wait"},
        {QuorvaneControlFrictionPreset::Random, u"preview=friction&friction=wait"},
    };
    for (const auto &p : previews) {
        SCOPED_TRACE(rawValue(p.option).toStdString());
        EXPECT_EQ(BlockedPageURLs::frictionPreviewURL(sources(), p.option)->toString(),
            u"https://quorvane.example/shield/v1?"_s + QString::fromUtf16(p.query));
    }
    // The minigame preview draws its challenge by chance, so single results cannot be predicted.
    // With even odds, 64 draws miss one of the two with a probability of 2 to the power of -63.
    // Comparing whole sets also fails on a challenge that is not listed.
    QSet<QString> challenges;
    for (int draw = 0; draw < 64; ++draw)
        challenges.insert(
            BlockedPageURLs::frictionPreviewURL(sources(), QuorvaneControlFrictionPreset::Minigame)->query());
    EXPECT_EQ(challenges,
        (QSet<QString> {u"preview=friction&friction=minigame&challenge=paint"_s,
            u"preview=friction&friction=minigame&challenge=puzzle"_s}));
}

TEST(BlockedPageURLs, actionURLsAreReadStrictly)
{
    // Lower case on purpose: the expected requests are built from the same UUID in capitals, so
    // the id must be read without regard to case.
    const QString id = u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d"_s;
    const auto action = [](QuorvaneInterruptionActionKind kind, std::optional<QString> code = std::nullopt) {
        return QuorvaneInterruptionActionRequest {
            .kind = kind, .requestID = uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"), .partnerCode = code};
    };
    // Capitals are accepted in the scheme and host but not in the path or the kind. Unknown items
    // and repeated values are refused, and a partner code must be there exactly when the kind asks
    // for one. An item without "=" counts as absent: a bare "kind" beside a real one does no harm,
    // but a bare "partnerCode" leaves the code missing. Escapes are decoded without trimming, so
    // "%2012-34%2056" becomes " 12-34 56".
    const struct {
        const char *name;
        QString url;
        std::optional<QuorvaneInterruptionActionRequest> request;
    } cases[] = {
        {"begin wait", u"quorvane://interruption/action?requestID="_s + id + u"&kind=beginTimedWait"_s,
            action(QuorvaneInterruptionActionKind::BeginTimedWait)},
        {"scheme and host in capitals", u"QUORVANE://Interruption/action?kind=cancelUnlock&requestID="_s + id,
            action(QuorvaneInterruptionActionKind::CancelUnlock)},
        {"partner code kept as typed",
            u"quorvane://interruption/action?kind=startSessionWithPartnerCode&requestID="_s + id
                + u"&partnerCode=%2012-34%2056"_s,
            action(QuorvaneInterruptionActionKind::StartSessionWithPartnerCode, u" 12-34 56"_s)},
        {"valueless duplicate ignored", u"quorvane://interruption/action?kind&kind=startSession&requestID="_s + id,
            action(QuorvaneInterruptionActionKind::StartSession)},
        {"path in capitals", u"quorvane://interruption/Action?kind=startSession&requestID="_s + id, std::nullopt},
        {"other host", u"quorvane://challenge/action?kind=startSession&requestID="_s + id, std::nullopt},
        {"other scheme", u"https://interruption/action?kind=startSession&requestID="_s + id, std::nullopt},
        {"no query", u"quorvane://interruption/action"_s, std::nullopt},
        {"partner code with start", u"quorvane://interruption/action?kind=startSession&partnerCode=1&requestID="_s + id,
            std::nullopt},
        {"missing partner code", u"quorvane://interruption/action?kind=startSessionWithPartnerCode&requestID="_s + id,
            std::nullopt},
        {"two partner codes",
            u"quorvane://interruption/action?kind=startSessionWithPartnerCode&partnerCode=1&partnerCode=2&requestID="_s
                + id,
            std::nullopt},
        {"valueless partner code",
            u"quorvane://interruption/action?kind=startSessionWithPartnerCode&partnerCode&requestID="_s + id,
            std::nullopt},
        {"other item", u"quorvane://interruption/action?kind=startSession&requestID="_s + id + u"&x=1"_s, std::nullopt},
        {"kind in other case", u"quorvane://interruption/action?kind=StartSession&requestID="_s + id, std::nullopt},
        {"two kinds", u"quorvane://interruption/action?kind=startSession&kind=cancelUnlock&requestID="_s + id,
            std::nullopt},
        {"request id not a UUID", u"quorvane://interruption/action?kind=startSession&requestID=42"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockedPageURLs::parseActionURL(QUrl(c.url)), c.request);
    }
    // Uses the first case of the table, which must therefore stay a valid action URL. requestID()
    // takes such links as well as blocked pages, and gives nullopt for an address that is neither.
    EXPECT_EQ(BlockedPageURLs::requestID(sources(), QUrl(cases[0].url)), uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"));
    EXPECT_EQ(BlockedPageURLs::requestID(sources(), QUrl(u"https://news.example/"_s)), std::nullopt);
}

} // namespace
} // namespace quorvane
