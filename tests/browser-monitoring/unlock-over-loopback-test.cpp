/*
 * Drives the unlock of a blocked site from end to end: a tab is blocked, the page's payload yields
 * an action URL, and actions are posted there over real loopback HTTP. The endpoint hands each
 * action to the runtime, which keeps the pending request, starts the allowed session or refuses
 * with a reason; partner codes additionally travel to the fake web API. Time comes from the
 * fixture's scheduler, so a ten-minute wait passes by advancing it. Each test has to call start()
 * before blockTab(), because the controls must be in place for a block to match.
 */
#include "unlock-flow-fixture.h"

#include "reserved-loopback-port.h"

#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

const QUuid newsControlID = uuid(u"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
const QUrl loopbackArticleURL(u"https://www.news.example/article?id=7"_s);
const QString validatePath = u"/api/v1/social/partner-code/validate"_s;

// Leaving out the partner code sends the action without one, which is itself a tested case for
// controls that require a code.
QuorvaneInterruptionActionRequest actionRequest(
    QuorvaneInterruptionActionKind kind, const QUuid &requestID, std::optional<QString> partnerCode = std::nullopt)
{
    return QuorvaneInterruptionActionRequest {.kind = kind, .requestID = requestID, .partnerCode = partnerCode};
}

class UnlockOverLoopback : public UnlockFlowFixture {
protected:
    /// The action URL the blocked page finds in its payload: the page only ever learns the endpoint from there.
    [[nodiscard]] QUrl actionURLShownFor(const FocusAllowedSessionRequest &request)
    {
        // The checks here are EXPECT and not ASSERT, because ASSERT macros return without a value
        // and so cannot be used in a function that returns a URL. A failed step therefore falls
        // through to an empty URL.
        const std::optional<QUrl> page = unlockRuntime().unlockRequests().interruptionPageURL(request);
        EXPECT_TRUE(page.has_value());
        const std::optional<QuorvaneInterruptionPayload> payload
            = page ? BlockedPageURLs::decodePayload(m_sources, *page) : std::nullopt;
        EXPECT_TRUE(payload.has_value());
        return payload ? payload->interruptionActionURL : QUrl();
    }
};

// The wait runs for 600 seconds and no session may start before its end. The test tries right
// after the beginning, at 599.5 seconds and at exactly 600, where the start must succeed.
TEST_F(UnlockOverLoopback, longWaitStartsItsSessionOnlyOnceTheWaitIsOver)
{
    start({strictControl(newsControlID, {u"news.example"_s}, QuorvaneOverrideMethod::LongWait)});
    // The log and the spy record only what happens while they exist, so both are set up before the
    // tab is blocked.
    CategoryLog log("quorvane.browser-monitoring");
    QSignalSpy started(&unlockRuntime(), &FocusRuntime::allowedSessionStarted);

    const std::optional<PendingUnlockResolution> resolution = blockTab(loopbackArticleURL);
    ASSERT_TRUE(resolution && resolution->createdRequest);
    const FocusAllowedSessionRequest request = resolution->request;
    EXPECT_EQ(request.waitDurationSeconds, 600);
    const QUrl actionURL = actionURLShownFor(request);
    EXPECT_EQ(actionURL.host(), u"127.0.0.1"_s);
    // The fixture asked for port 0, so the system chose the port, and the payload must carry the
    // one actually bound.
    EXPECT_EQ(actionURL.port(), m_server->port());

    // Used at two points of the wait, this expects the same refusal both times. The reason
    // SessionNotReady distinguishes an early start from a request that no longer exists.
    const auto stillWaiting = [&] {
        const EndpointAnswer answer
            = post(actionURL, actionRequest(QuorvaneInterruptionActionKind::StartSession, request.id));
        EXPECT_EQ(answer.status, 422);
        EXPECT_EQ(answer.response,
            QuorvaneInterruptionActionResponse::failed(
                u"the unlock is still waiting"_s, QuorvaneInterruptionFailureReason::SessionNotReady));
    };

    // Taken before the post and compared exactly afterwards, which works because the scheduler's
    // time stands still during the HTTP exchange.
    const Date began = now();
    const EndpointAnswer begun
        = post(actionURL, actionRequest(QuorvaneInterruptionActionKind::BeginTimedWait, request.id));
    EXPECT_EQ(begun.status, 200);
    const Date readyAt = began.addingSeconds(600);
    QuorvaneInterruptionActionResponse expected = QuorvaneInterruptionActionResponse::succeeded();
    // The page receives the end of the wait as a point in time, here 600 seconds after the
    // beginning, and the pending request must hold the same value.
    expected.timedWait = QuorvaneInterruptionTimedWait::endingAt(readyAt);
    EXPECT_EQ(begun.response, expected);
    // The size is asserted first because first() on an empty list is undefined.
    ASSERT_EQ(unlockRuntime().pendingUnlockRequests().size(), 1);
    EXPECT_EQ(unlockRuntime().pendingUnlockRequests().first().readyAt, readyAt);
    EXPECT_EQ(unlockRuntime().pendingUnlockRequests().first().timedWaitID, request.id);

    SCOPED_TRACE("right after the wait began");
    stillWaiting();
    // This leaves half a second of the 600, so the next attempt must still be refused.
    m_scheduler.advance(599.5);
    {
        SCOPED_TRACE("half a second before the end");
        stillWaiting();
    }
    // Beginning again from a reloaded page keeps the running wait.
    EXPECT_EQ(
        post(actionURL, actionRequest(QuorvaneInterruptionActionKind::BeginTimedWait, request.id)).response, expected);
    // Neither the handoff nor the signal may come from the refused starts or from beginning the
    // wait twice.
    EXPECT_TRUE(log.lines(u"handoff_scheduled").isEmpty());
    EXPECT_EQ(started.count(), 0);

    // 599.5 and 0.5 add up to exactly 600, so the boundary itself already counts as ready.
    m_scheduler.advance(0.5);
    const EndpointAnswer unlocked
        = post(actionURL, actionRequest(QuorvaneInterruptionActionKind::StartSession, request.id));
    EXPECT_EQ(unlocked.status, 200);
    EXPECT_EQ(unlocked.response, QuorvaneInterruptionActionResponse::succeeded());
    ASSERT_TRUE(unlockRuntime().activeSession().has_value());
    EXPECT_EQ(unlockRuntime().activeSession()->id, request.id);
    EXPECT_EQ(unlockRuntime().activeSession()->allowedDomains, QList<QString> {u"news.example"_s});
    // The session's hour is counted from the end of the wait: 600 seconds of waiting and 3600 of
    // access put its end 4200 seconds after the wait began.
    EXPECT_EQ(unlockRuntime().activeSession()->endsAt, readyAt.addingSeconds(3600));
    // Starting the session consumes the pending request, while the session takes over the
    // request's id.
    EXPECT_TRUE(unlockRuntime().pendingUnlockRequests().isEmpty());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(log.lines(u"handoff_scheduled"),
        QStringList {u"handoff_scheduled request=%1 browser=com.google.Chrome destination=returnURL"_s.arg(
            uuidString(request.id))});

    // The request is gone with its session: a second start from a stale page learns that.
    const EndpointAnswer again
        = post(actionURL, actionRequest(QuorvaneInterruptionActionKind::StartSession, request.id));
    EXPECT_EQ(again.status, 422);
    // The reason differs from the SessionNotReady of an early start, and the count below shows
    // that the stale post started nothing more.
    EXPECT_EQ(again.response.errorReason, u"pending_missing"_s);
    EXPECT_EQ(started.count(), 1);
}

// A code passes two checks: its form is checked locally, and only a full six-digit code is sent to
// the web API. A refusal at either point leaves the request pending, so the page can try again.
TEST_F(UnlockOverLoopback, partnerCodeIsCheckedByTheWebAPIBeforeTheSessionStarts)
{
    start({strictControl(newsControlID, {u"news.example"_s}, QuorvaneOverrideMethod::PartnerCode)});
    const std::optional<PendingUnlockResolution> resolution = blockTab(loopbackArticleURL);
    ASSERT_TRUE(resolution.has_value());
    const QUuid requestID = resolution->request.id;
    const QUrl actionURL = actionURLShownFor(resolution->request);

    const EndpointAnswer withoutCode
        = post(actionURL, actionRequest(QuorvaneInterruptionActionKind::StartSession, requestID));
    EXPECT_EQ(withoutCode.response,
        QuorvaneInterruptionActionResponse::failed(
            u"this unlock needs a partner code"_s, QuorvaneInterruptionFailureReason::PartnerCodeRequired));

    // A row without an answer leaves the fake API to its own handling, which refuses 111111 and
    // later accepts 482913. An empty sentCodes means that the code was turned down before any
    // request. The 429 row carries "partner_code_invalid" yet expects PartnerCodeUnverified, so
    // being rate limited must not be reported as a wrong code.
    const struct {
        const char *name;
        std::optional<testing::FakeWebApiAnswer> answer;
        QString typed;
        QuorvaneInterruptionActionResponse expected;
        QStringList sentCodes;
    } refusals[] = {
        {"too short, never sent", std::nullopt, u"48 29"_s,
            QuorvaneInterruptionActionResponse::failed(u"enter the full 6-digit code"_s), {}},
        {"look-alike digits are not digits", std::nullopt, u"\u0664\u0668\u0662\u0669\u0661\u0663"_s,
            QuorvaneInterruptionActionResponse::failed(u"enter the full 6-digit code"_s), {}},
        {"wrong code", std::nullopt, u"111 111"_s,
            QuorvaneInterruptionActionResponse::failed(
                u"That code is invalid or expired. Ask your partner for their current code."_s,
                QuorvaneInterruptionFailureReason::PartnerCodeInvalidOrExpired),
            {u"111111"_s}},
        {"no partner chosen",
            testing::FakeWebApiAnswer::errorEnvelope(403, "forbidden", "no partner", "partner_required"), u"482913"_s,
            QuorvaneInterruptionActionResponse::failed(u"Choose an accountability partner in Social first."_s,
                QuorvaneInterruptionFailureReason::AccountabilityPartnerRequired),
            {u"482913"_s}},
        {"partner gone",
            testing::FakeWebApiAnswer::errorEnvelope(
                403, "forbidden", "inactive", "partner_requires_active_connection"),
            u"482913"_s,
            QuorvaneInterruptionActionResponse::failed(
                u"Your partner’s connection is no longer active. Choose another partner in Social."_s,
                QuorvaneInterruptionFailureReason::AccountabilityPartnerInactive),
            {u"482913"_s}},
        {"too many attempts",
            testing::FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "slow down", "partner_code_invalid"),
            u"482913"_s,
            QuorvaneInterruptionActionResponse::failed(u"Too many attempts in a short time. Try again later."_s,
                QuorvaneInterruptionFailureReason::PartnerCodeUnverified),
            {u"482913"_s}},
        {"server broken", testing::FakeWebApiAnswer::raw(502, "bad gateway"), u"482913"_s,
            QuorvaneInterruptionActionResponse::failed(u"Couldn’t verify the partner code. Try again."_s,
                QuorvaneInterruptionFailureReason::PartnerCodeUnverified),
            {u"482913"_s}},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Both are cleared for each row: old requests would show up in validatedCodes(), and an
        // answer set by an earlier row would still be given to this one.
        m_webApi.clearRequests();
        m_webApi.clearAnswers();
        if (refusal.answer)
            m_webApi.setAnswer("POST", validatePath.toStdString(), *refusal.answer);
        const EndpointAnswer answer = post(actionURL,
            actionRequest(QuorvaneInterruptionActionKind::StartSessionWithPartnerCode, requestID, refusal.typed));
        EXPECT_EQ(answer.status, 422);
        EXPECT_EQ(answer.response, refusal.expected);
        EXPECT_EQ(validatedCodes(), refusal.sentCodes);
        // The later rows and the final accepted code reuse this request id, so a refusal must
        // neither drop the request nor start a session.
        EXPECT_EQ(unlockRuntime().pendingUnlockRequests().size(), 1);
        EXPECT_FALSE(unlockRuntime().activeSession().has_value());
    }

    // Without this the 502 of the last row would also answer the valid code.
    m_webApi.clearRequests();
    m_webApi.clearAnswers();
    // Seven digits typed with separators: the first six are the code.
    const EndpointAnswer accepted = post(actionURL,
        actionRequest(QuorvaneInterruptionActionKind::StartSessionWithPartnerCode, requestID, u"482-913-5"_s));
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.response, QuorvaneInterruptionActionResponse::succeeded());
    EXPECT_EQ(validatedCodes(), QStringList {u"482913"_s});
    ASSERT_TRUE(unlockRuntime().activeSession().has_value());
    EXPECT_EQ(unlockRuntime().activeSession()->id, requestID);
    // The check went out in the signed-in account's session.
    ASSERT_EQ(m_webApi.requests().size(), 1u);
    EXPECT_TRUE(m_webApi.isSessionLive(m_webApi.requests().front().header("Cookie").value_or(std::string())));
}

// The runtime is destroyed while the web API still holds the code check. The endpoint belongs to
// the fixture and outlives it, so the waiting page must get a proper answer and not a dropped
// connection.
TEST_F(UnlockOverLoopback, pageStillHearsBackWhenTheRuntimeEndsDuringTheCodeCheck)
{
    start({strictControl(newsControlID, {u"news.example"_s}, QuorvaneOverrideMethod::PartnerCode)});
    const std::optional<PendingUnlockResolution> resolution = blockTab(loopbackArticleURL);
    ASSERT_TRUE(resolution.has_value());
    const QUrl actionURL = actionURLShownFor(resolution->request);
    // Holding has to be set up before the post, otherwise the check could finish before the
    // runtime is gone.
    m_webApi.holdRequests("POST", validatePath.toStdString());

    // The request is built by hand because post() waits for the reply, which cannot arrive while
    // the check is held.
    QNetworkRequest request(actionURL);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setRawHeader("Origin", websiteOrigin);
    const Json body(actionRequest(
        QuorvaneInterruptionActionKind::StartSessionWithPartnerCode, resolution->request.id, u"482913"_s));
    std::unique_ptr<QNetworkReply> reply(m_pageNetwork->post(request, QByteArray::fromStdString(dumpJson(body))));
    // Waiting for the held request makes sure that the runtime ends in the middle of the check and
    // not before it was sent.
    testing::runEventLoopUntil([&] { return m_webApi.heldRequestCount() == 1; });

    // The order matters: the runtime goes first and the web API is released afterwards, so its
    // answer finds no runtime to start a session.
    m_runtime.reset();
    m_webApi.releaseHeldRequests();
    testing::runEventLoopUntil([&] { return reply->isFinished(); });
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 422);
    EXPECT_EQ(decodeValue<QuorvaneInterruptionActionResponse>(parseJson(reply->readAll().toStdString())),
        QuorvaneInterruptionActionResponse::failed(u"focus is no longer running"_s));
}

// A failure to listen is not final: the error stays visible while the port is taken, and asking
// for the page again after it is free succeeds.
TEST_F(UnlockOverLoopback, portInUseIsShownUntilTheEndpointListens)
{
    // Held throughout, so that no other test takes the port once the occupant lets it go.
    const testing::ReservedLoopbackPort reserved;
    const quint16 port = reserved.port();
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, port));
    // This must come before start(), since unlockRuntime() makes an endpoint on a free port when
    // none is set.
    m_server = makeServer(port);
    start({strictControl(newsControlID, {u"news.example"_s}, QuorvaneOverrideMethod::LongWait)});
    // Blocking still creates the request although the endpoint cannot listen; only the page's URL
    // is unavailable.
    const std::optional<PendingUnlockResolution> resolution = blockTab(loopbackArticleURL);
    ASSERT_TRUE(resolution.has_value());

    EXPECT_EQ(unlockRuntime().unlockRequests().interruptionPageURL(resolution->request), std::nullopt);
    ASSERT_TRUE(m_server->startupError().has_value());
    EXPECT_EQ(unlockRuntime().lastErrorMessage(), m_server->startupError()->message());
    // The message names the port, so the user can tell which one is occupied.
    EXPECT_TRUE(unlockRuntime().lastErrorMessage()->contains(QString::number(port)));

    occupant.close();
    // The same pending request now gets its URL without a new block or a new runtime, and the
    // earlier error message is cleared with it.
    EXPECT_TRUE(unlockRuntime().unlockRequests().interruptionPageURL(resolution->request).has_value());
    EXPECT_EQ(unlockRuntime().lastErrorMessage(), std::nullopt);
}

} // namespace
} // namespace quorvane
