/*
 * Checks both halves of the account API client: preparing a request (URL, cookie, consent, session
 * checks) and sending it, after which cookies from the answer are written back to the session
 * store. The fixture tests run coroutines against a fake server and an in-memory store. The rule
 * behind most of them is that an answer may change the stored session only while the store still
 * holds the session the request was sent for; otherwise the call throws account_session_changed
 * and the store keeps what the other operation wrote. HTTP errors are returned inside the response
 * by send, whereas refused preparation and cancellation throw.
 */
#include "web-api-test-support.h"

#include "web-api/client/quorvane-account-deletion-event-center.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

/// The in-memory store, counting loads, and able to play another operation that changes the session right after
/// a load has read it.
class InterleavingSessionStore final : public QuorvaneAccountSessionStore {
public:
    explicit InterleavingSessionStore(QuorvaneAccountSessionSnapshot snapshot)
        : m_inner(std::move(snapshot))
    {
    }

    // The order matters: the inner store is read first and changed afterwards, so the caller gets
    // a snapshot that is already out of date. That opens the gap between the client's reading of
    // the session and its conditional save.
    QCoro::Task<QuorvaneAccountSessionSnapshot> load() override
    {
        ++loadCount;
        QuorvaneAccountSessionSnapshot loaded = co_await m_inner.load();
        // The exchange empties the field before the save, so a change is played once and later
        // loads are undisturbed.
        if (auto change = std::exchange(changeAfterNextLoad, std::nullopt))
            co_await m_inner.save(std::move(*change));
        co_return loaded;
    }
    QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override { return m_inner.save(std::move(snapshot)); }
    // The comparison is left to the inner store, which already holds any change played by load, so
    // a caller that expects the older snapshot is refused.
    QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override
    {
        return m_inner.saveIfCurrent(std::move(replacement), std::move(expected));
    }
    QCoro::Task<> clear() override { return m_inner.clear(); }

    // Goes past load, so looking at the store neither raises the count nor triggers a pending
    // change.
    [[nodiscard]] QuorvaneAccountSessionSnapshot snapshot() const { return m_inner.snapshot(); }

    // Raised before the inner load is awaited, so a load that has merely begun counts too.
    int loadCount = 0;
    // Set this only after the request is prepared: preparing reads the session as well and would
    // use the change up.
    std::optional<QuorvaneAccountSessionSnapshot> changeAfterNextLoad;

private:
    QuorvaneInMemoryAccountSessionStore m_inner;
};

// Enough for building URLs. Nothing is sent through a client made here, which is why the second
// argument can be null.
QuorvaneAccountAPIClient clientForOrigin(const QString &origin)
{
    return QuorvaneAccountAPIClient(
        QUrl(origin), nullptr, std::make_shared<QuorvaneInMemoryAccountSessionStore>(), [] { return false; });
}

// Takes an optional so that both a caught error and the result of awaitFailure fit. A failed
// ASSERT leaves only this helper, not the calling test. The reason must be absent, as the errors
// checked here come from the client itself and not from a server's answer.
void expectAPIError(const std::optional<QuorvaneAPIError> &error, const QString &code, const QString &message)
{
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), code);
    EXPECT_EQ(error->message(), message);
    EXPECT_EQ(error->reason(), std::nullopt);
}

TEST(AccountAPIClientURL, endpointPathJoinsTheOriginPath)
{
    // Slashes at the end of the origin's path are dropped and a run at its start shrinks to one,
    // while doubled slashes inside stay: //edge//v2// with /api/v1/x gives /edge//v2/api/v1/x. A
    // query on the origin survives and moves behind the joined path.
    constexpr struct {
        const char *origin;
        const char *path;
        const char *url;
    } cases[] = {
        {"http://127.0.0.1:8080", "/api/v1/account/me", "http://127.0.0.1:8080/api/v1/account/me"},
        {"https://api.example.com/", "/api/v1/account/me", "https://api.example.com/api/v1/account/me"},
        {"https://api.example.com/edge/", "/api/v1/account/me", "https://api.example.com/edge/api/v1/account/me"},
        {"https://api.example.com//edge//v2//", "/api/v1/x", "https://api.example.com/edge//v2/api/v1/x"},
        {"https://api.example.com:8443/edge?region=eu", "/api/v1/x",
            "https://api.example.com:8443/edge/api/v1/x?region=eu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.origin);
        // Compares the encoded form, which is what would go over the wire.
        EXPECT_EQ(clientForOrigin(QString::fromLatin1(c.origin)).endpointURL(QString::fromLatin1(c.path)).toEncoded(),
            QByteArray(c.url));
    }
}

TEST(AccountAPIClientURL, pathWithoutLeadingSlashOrBrokenOriginIsRefused)
{
    // A path without its slash, an empty path and an origin whose IPv6 bracket is never closed all
    // end in the same error, so a caller cannot tell from it which part was bad.
    for (const auto &[origin, path] : {std::pair {u"https://api.example.com"_s, u"api/v1/account/me"_s},
             std::pair {u"https://api.example.com"_s, QString()},
             std::pair {u"http://[::1"_s, u"/api/v1/account/me"_s}}) {
        SCOPED_TRACE(origin.toStdString() + " " + path.toStdString());
        try {
            (void)clientForOrigin(origin).endpointURL(path);
            ADD_FAILURE() << "accepted";
        } catch (const QuorvaneAPIError &error) {
            expectAPIError(error, u"invalid_request"_s, u"request path is invalid"_s);
        }
    }
}

TEST(AccountAPIClientURL, pathSegmentIsEncodedAsOneSegment)
{
    // Characters that would end or split the segment are escaped, and the percent sign is too, so
    // that 100% becomes 100%25 and is not read as an escape. Other text is escaped by its UTF-8
    // bytes: ü is C3 BC and becomes %C3%BC. Punctuation that a path segment may hold stays as it
    // is.
    const struct {
        QString segment;
        QString encoded;
    } cases[] = {
        {u"invite7"_s, u"invite7"_s},
        {u"a/b"_s, u"a%2Fb"_s},
        {u"a?b#c"_s, u"a%3Fb%23c"_s},
        {u"100%"_s, u"100%25"_s},
        {u"a b"_s, u"a%20b"_s},
        {u"grüße"_s, u"gr%C3%BC%C3%9Fe"_s},
        {u"it's:@!$&'()*+,;=~"_s, u"it's:@!$&'()*+,;=~"_s},
        {u"..."_s, u"..."_s},
        {u"../x"_s, u"..%2Fx"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.segment.toStdString());
        EXPECT_EQ(QuorvaneAccountAPIClient::encodePathSegment(c.segment), c.encoded);
    }
}

TEST(AccountAPIClientURL, emptyDotAndUnencodableSegmentsAreRefused)
{
    // Escaping cannot rescue these. Dots need no escape, and URL handling resolves "." and ".." as
    // steps in the path; an empty text would leave no segment; a lone surrogate such as U+D800 has
    // no UTF-8 form.
    for (const QString &segment : {QString(), u"."_s, u".."_s, QString(QChar(0xD800))}) {
        SCOPED_TRACE(segment.toStdString());
        try {
            (void)QuorvaneAccountAPIClient::encodePathSegment(segment);
            ADD_FAILURE() << "accepted";
        } catch (const QuorvaneAPIError &error) {
            expectAPIError(error, u"invalid_request"_s, u"path component is invalid"_s);
        }
    }
}

class AccountAPIClientPreparation : public WebApiClientFixture { };

TEST_F(AccountAPIClientPreparation, badSlugFailsBeforeTheSessionIsRead)
{
    const auto store = std::make_shared<InterleavingSessionStore>(QuorvaneAccountSessionSnapshot {});
    const QuorvaneAccountAPIClient apiClient = clientWith(store);
    for (const QString &slug : {QString(), u".."_s}) {
        const auto error = awaitFailure<QuorvaneAPIError>(apiClient.makeAcceptControlChallengeRequest(slug, {}));
        expectAPIError(error, u"invalid_request"_s, u"path component is invalid"_s);
    }
    // The error alone would not show the order. A count of zero proves the slug is checked before
    // the store is touched, so moving the load forward would fail here.
    EXPECT_EQ(store->loadCount, 0);
}

TEST_F(AccountAPIClientPreparation, noCookieFieldWithoutAStoredCookie)
{
    // An absent cookie and a present but empty one are separate states of the optional, and both
    // must lead to no header.
    for (const std::optional<QString> &cookieHeader : {std::optional<QString>(), std::optional<QString>(QString())}) {
        awaitTask(m_store->save({cookieHeader, u"installation"_s, std::nullopt, std::nullopt}));
        const QuorvaneAccountAPIRequest request = awaitTask(client().makeAccountMeRequest({}));
        EXPECT_EQ(request.header("Cookie"), std::nullopt);
        EXPECT_EQ(request.timeout, 60.0);
        // An empty stored cookie travels as no cookie at all, which is not a change of session.
        const QuorvaneOwnedAccountResponse response = awaitTask(client().send(request, std::nullopt, {}));
        ASSERT_TRUE(response.error);
        EXPECT_EQ(response.error->code(), u"unauthenticated"_s);
        // The server's record is checked as well, since a header missing from the prepared request
        // does not prove that none was added on sending.
        EXPECT_EQ(m_server.requests().back().header("Cookie"), std::nullopt);
    }
}

TEST_F(AccountAPIClientPreparation, expectedSessionMustStillBeStored)
{
    const QuorvaneAccountSessionSnapshot signedIn = signIn();
    QuorvaneAccountSessionSnapshot stale = signedIn;
    // Only the cookie differs while the account stays the same, so a check of the account ID alone
    // would let this through.
    stale.cookieHeader = u"quorvane_session=old"_s;
    const auto error = awaitFailure<QuorvaneAPIError>(client().makeSocialSignInRequest(
        {QuorvaneAccountProvider::Apple, {u"token"_s}, QuorvanePlatform::Macos}, stale, {}));
    expectAPIError(error, u"account_session_changed"_s, u"the User session changed before the operation could start"_s);

    // With the snapshot that is really stored, preparation succeeds and the cookie goes into the
    // header as Latin-1 bytes.
    const QuorvaneAccountAPIRequest request = awaitTask(client().makeDeleteAccountRequest({}, signedIn, {}));
    EXPECT_EQ(request.header("Cookie"), signedIn.cookieHeader->toLatin1());
}

TEST_F(AccountAPIClientPreparation, accountBoundRequestNeedsThatAccountsCookie)
{
    const QuorvaneAccountSessionSnapshot signedIn = signIn();
    QuorvaneAccountSessionSnapshot withoutCookie = signedIn;
    // Sets an empty text, not nullopt, so the optional still has a value and the client has to
    // look at its content.
    withoutCookie.cookieHeader = QString();

    // Each pair breaks one half of the rule: first a valid cookie belonging to account-1 while
    // account-2 is expected, then the right account without a cookie to prove it.
    for (const auto &[stored, expectedAccount] :
        {std::pair {signedIn, u"account-2"_s}, std::pair {withoutCookie, u"account-1"_s}}) {
        awaitTask(m_store->save(stored));
        const auto error = awaitFailure<QuorvaneAPIError>(
            client().makeAcquisitionRequest({QuorvanePlatform::Macos, std::nullopt, true}, expectedAccount, {}));
        expectAPIError(error, u"account_session_mismatch"_s,
            u"the authenticated session does not belong to the expected account"_s);
        // The streak request takes another route into preparation, and an otherwise empty body
        // must not get it past the same check.
        const auto streakError
            = awaitFailure<QuorvaneAPIError>(client().makePublishStreakRequest({}, expectedAccount, std::nullopt, {}));
        ASSERT_TRUE(streakError);
        EXPECT_EQ(streakError->code(), u"account_session_mismatch"_s);
    }
    // All refusals happened during preparation, so nothing reached the server.
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(AccountAPIClientPreparation, publicationWithoutAccountGoesOutSignedOut)
{
    const QuorvaneAccountAPIRequest request
        = awaitTask(client().makePublishStreakRequest({}, std::nullopt, std::nullopt, {}));
    // Nobody is signed in and no account is expected, so the absent cookie is no mismatch here,
    // unlike in the test above.
    EXPECT_EQ(request.header("Cookie"), std::nullopt);
    EXPECT_EQ(request.method, QByteArray("PUT"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
}

TEST_F(AccountAPIClientPreparation, consentIsTheOneAskedWhenPrepared)
{
    // The consent is read while preparing and kept in the request. It changes to true before
    // sending, so a client that asked again at that point would send "true" and fail.
    setAnalyticsSharing(false);
    const QuorvaneAccountAPIRequest request = awaitTask(client().makePartnerCodeRequest({}));
    setAnalyticsSharing(true);
    (void)awaitTask(client().send(request, std::nullopt, {}));
    EXPECT_EQ(m_server.requests().back().header("X-Quorvane-Analytics-Consent"), "false");
}

TEST_F(AccountAPIClientPreparation, dashboardQueryHasItsItemsInOrder)
{
    const QuorvaneAccountAPIRequest withoutDay = awaitTask(
        client().makeSocialDashboardRequest(QuorvaneAccountAPIPlatform::Mobile, u"2026-07-13"_s, std::nullopt, {}));
    // The absent day leaves out its whole query item instead of sending an empty one, and the
    // pagination item is there though no argument asks for it. Comparing the full text fixes the
    // order of the items.
    EXPECT_EQ(withoutDay.url.query(QUrl::FullyEncoded),
        u"platform=mobile&currentWeekKey=2026-07-13&leaderboardPagination=cursor-v1"_s);
    EXPECT_EQ(withoutDay.body, std::nullopt);
    // There is no body, so no content type is announced either.
    EXPECT_EQ(withoutDay.header("Content-Type"), std::nullopt);
}

class AccountAPIClientSend : public WebApiClientFixture {
protected:
    // Saves a second time because the cached account is added after signIn. With it in the store,
    // a test can see whether saving a new cookie drops the other members.
    QuorvaneAccountSessionSnapshot signInWithCachedAccount()
    {
        QuorvaneAccountSessionSnapshot snapshot = signIn();
        QuorvaneAccountMeData account;
        account.user.id = u"account-1"_s;
        account.user.name = u"Kiri Tamsen"_s;
        snapshot.cachedAccount = account;
        awaitTask(m_store->save(snapshot));
        return snapshot;
    }
};

TEST_F(AccountAPIClientSend, rotatedCookieIsSavedOntoTheSendingSession)
{
    const QuorvaneAccountSessionSnapshot before = signInWithCachedAccount();
    // From here on the server replaces the session cookie when it answers and stops accepting the
    // old one.
    m_server.setRotatesSessions(true);

    const QuorvaneOwnedAccountResponse response
        = awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));

    EXPECT_EQ(response.error, std::nullopt);
    ASSERT_TRUE(response.session.cookieHeader);
    // Only the cookie may change; the three checks after this one show that the rest of the
    // session is carried over.
    EXPECT_NE(response.session.cookieHeader, before.cookieHeader);
    EXPECT_EQ(response.session.installationID, before.installationID);
    EXPECT_EQ(response.session.accountID, before.accountID);
    EXPECT_EQ(response.session.cachedAccount, before.cachedAccount);
    // The returned session is the stored one, so a caller can go on with it without loading again.
    EXPECT_EQ(m_store->snapshot(), response.session);
    // The old cookie is dead by now, so failing to save the new one would leave the user signed
    // out.
    EXPECT_FALSE(m_server.isSessionLive(before.cookieHeader->toStdString()));

    // The next request goes out with the rotated cookie, which the server accepts.
    const QuorvaneOwnedAccountResponse next
        = awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
    EXPECT_EQ(next.error, std::nullopt);
    EXPECT_EQ(m_server.requests().back().header("Cookie"), response.session.cookieHeader->toStdString());
}

TEST_F(AccountAPIClientSend, sessionChangedDuringTheRequestIsNeverOverwritten)
{
    // The account must exist on the server before one of the cases below opens a session for it.
    m_server.addAccount({"account-2", "Ora", "ora@example.com"});
    struct Case {
        const char *name;
        /// What another operation stores while the request is in flight.
        std::function<QuorvaneAccountSessionSnapshot(const QuorvaneAccountSessionSnapshot &)> change;
        // The account the request is bound to; nullopt leaves it unbound, so the changed session
        // itself has to be noticed.
        std::optional<QString> expectedAccountID;
    };
    const Case cases[] = {
        {"sign-out", [](const auto &) { return QuorvaneAccountSessionSnapshot {}; }, std::nullopt},
        {"sign-out keeping the installation",
            [](const auto &session) {
                return QuorvaneAccountSessionSnapshot {
                    std::nullopt, session.installationID, std::nullopt, std::nullopt};
            },
            std::nullopt},
        {"another account signed in",
            [this](const auto &session) {
                // Runs only when the case's change is applied, so the second account's session is
                // opened while the first request is held.
                return QuorvaneAccountSessionSnapshot {QString::fromStdString(m_server.createSession("account-2")),
                    session.installationID, u"account-2"_s, std::nullopt};
            },
            u"account-1"_s},
        {"same cookie, other account",
            [](const auto &session) {
                // The cookie stays equal and only the account differs, so comparing cookies alone
                // would miss this case.
                QuorvaneAccountSessionSnapshot changed = session;
                changed.accountID = u"account-2"_s;
                return changed;
            },
            u"account-1"_s},
    };
    // Makes the held answer carry a new cookie. Without one, an unchanged store could simply mean
    // there was nothing to save.
    m_server.setRotatesSessions(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in anew each round, because the previous round left its own change in the store.
        const QuorvaneAccountSessionSnapshot session = signIn();
        m_server.holdRequests("PUT", "/api/v1/account/streak");
        const QuorvaneAccountAPIRequest request
            = awaitTask(client().makePublishStreakRequest({}, c.expectedAccountID, std::nullopt, {}));
        AwaitedTask<QuorvaneOwnedAccountResponse> sending(client().send(request, c.expectedAccountID, {}));
        // Once the server holds the request, it is known to have left with the old session.
        // Changing the store earlier would test a different moment.
        runEventLoopUntil([this] { return m_server.heldRequestCount() == 1; });

        const QuorvaneAccountSessionSnapshot changed = c.change(session);
        // The order is the point of the test: the store changes first and the answer is released
        // afterwards.
        awaitTask(m_store->save(changed));
        m_server.releaseHeldRequests();

        try {
            (void)sending.result();
            ADD_FAILURE() << "the answer was applied";
        } catch (const QuorvaneAPIError &error) {
            expectAPIError(
                error, u"account_session_changed"_s, u"the account session changed while the request was in flight"_s);
        }
        // The other operation's session must survive in full, not merely keep its cookie.
        EXPECT_EQ(m_store->snapshot(), changed);
    }
}

TEST_F(AccountAPIClientSend, sessionChangedWhileTheAnswerIsAppliedIsNeverOverwritten)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    // Covers a later moment than the test above: the change lands after the client has read the
    // store to apply the answer, which holding a request cannot time.
    const auto store = std::make_shared<InterleavingSessionStore>(session);
    const QuorvaneAccountAPIClient apiClient = clientWith(store);
    m_server.setRotatesSessions(true);
    const QuorvaneAccountAPIRequest request = awaitTask(apiClient.makeAccountMeRequest({}));

    const QuorvaneAccountSessionSnapshot interloper {std::nullopt, session.installationID, std::nullopt, std::nullopt};
    // Set after the request is prepared, so the load it follows belongs to send.
    store->changeAfterNextLoad = interloper;
    const auto error = awaitFailure<QuorvaneAPIError>(apiClient.send(request, std::nullopt, {}));
    // The message differs from the in-flight one: the session that was read still matched, and
    // only the conditional save was refused.
    expectAPIError(
        error, u"account_session_changed"_s, u"the account session changed while the response was being applied"_s);
    EXPECT_EQ(store->snapshot(), interloper);
}

TEST_F(AccountAPIClientSend, errorAnswersArriveInTheResult)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    const std::string path = "/api/v1/account/me";
    // The status alone decides. At 299 even a body with an error envelope is a success, while 300
    // is an error although its body names none. An error body that cannot be read becomes
    // invalid_response, whatever the status.
    const struct {
        const char *name;
        FakeWebApiAnswer answer;
        std::optional<QuorvaneAPIError> error;
    } cases[] = {
        {"server error with reason",
            FakeWebApiAnswer::errorEnvelope(
                400, "partner_code_invalid", "code is invalid", "partner_code_invalid_or_expired"),
            QuorvaneAPIError(u"partner_code_invalid"_s, u"code is invalid"_s, u"partner_code_invalid_or_expired"_s)},
        {"rate limited", FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "slow down"),
            QuorvaneAPIError(u"rate_limited"_s, u"slow down"_s)},
        {"unreadable error", FakeWebApiAnswer::raw(500, "<html>busy</html>", "text/html"),
            QuorvaneAPIError(u"invalid_response"_s, u"request failed with an unreadable error response"_s)},
        {"empty error", FakeWebApiAnswer::raw(502, ""),
            QuorvaneAPIError(u"invalid_response"_s, u"request failed with an unreadable error response"_s)},
        {"300 is an error", FakeWebApiAnswer::success(Json::object(), 300),
            QuorvaneAPIError(u"invalid_response"_s, u"request failed with an unreadable error response"_s)},
        {"299 is a success", FakeWebApiAnswer::errorEnvelope(299, "odd", "still fine"), std::nullopt},
        {"success that is no envelope", FakeWebApiAnswer::raw(200, "not json"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setAnswer("GET", path, c.answer);
        const QuorvaneOwnedAccountResponse response
            = awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
        EXPECT_EQ(response.error, c.error);
        // The raw body is handed over for errors too, so a caller can still look at it.
        EXPECT_EQ(response.data, QByteArray::fromStdString(c.answer.body));
        // These answers set no cookie, so the session comes back as it was.
        EXPECT_EQ(response.session, session);
    }
    // Only the caller's decoding sees that a success body is no envelope.
    const QByteArray body
        = awaitTask(client().successData(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
    // The answer from the last row is still in force, so the body is "not json". It fails as a
    // DecodingError, not as an API error.
    EXPECT_THROW((void)QuorvaneAccountAPIClient::decodeData<QuorvaneAccountMeData>(body), DecodingError);
}

TEST_F(AccountAPIClientSend, errorAnswerCookiesAreMergedToo)
{
    signIn();
    FakeWebApiAnswer answer = FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "session expired");
    // Max-Age=0 tells the client to drop the session cookie, and the next header adds a different
    // one. The merge has to apply both.
    answer.headers.emplace_back("Set-Cookie", "quorvane_session=; Path=/; Max-Age=0");
    answer.headers.emplace_back("Set-Cookie", "region=eu; Path=/");
    m_server.setAnswer("GET", "/api/v1/account/me", answer);

    const QuorvaneOwnedAccountResponse response
        = awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->code(), u"unauthenticated"_s);
    // Starting from the signed-in cookie, the removal and the addition leave region=eu alone, so
    // even a failed request can end the stored login.
    EXPECT_EQ(response.session.cookieHeader, u"region=eu"_s);
    EXPECT_EQ(m_store->snapshot(), response.session);
    // successData raises the same error.
    const auto error = awaitFailure<QuorvaneAPIError>(
        client().successData(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), u"unauthenticated"_s);
}

TEST_F(AccountAPIClientSend, deletedAccountIsPublishedWithTheStoredAccountID)
{
    // Holds optionals because an event may come without an account: nullopt is an entry of its own
    // and not a missing event.
    std::vector<std::optional<QString>> published;
    const auto subscription = m_deletionEvents.events(
        [&published](const std::optional<QString> &accountID) { published.push_back(accountID); });
    m_server.setAnswer("GET", "/api/v1/account/me", FakeWebApiAnswer::accountDeleted());

    signIn();
    QuorvaneOwnedAccountResponse response
        = awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->code(), u"account_deleted"_s);

    // A cookie is stored but no account ID, so the second event has to go out with nullopt instead
    // of being dropped or reusing account-1.
    awaitTask(m_store->save({u"quorvane_session=anonymous"_s, std::nullopt, std::nullopt, std::nullopt}));
    response = awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, {}));
    ASSERT_TRUE(response.error);

    // The events need not have arrived when send returns, so the loop runs until both are in
    // before the order is compared.
    runEventLoopUntil([&] { return published.size() == 2; });
    EXPECT_EQ(published, (std::vector<std::optional<QString>> {u"account-1"_s, std::nullopt}));
}

TEST_F(AccountAPIClientSend, cancelledRequestLeavesTheSessionAlone)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    // With rotation on, an answer that was applied after the cancellation would show as a changed
    // cookie.
    m_server.setRotatesSessions(true);
    m_server.holdRequests("GET", "/api/v1/account/me");
    const CancellationToken token;
    AwaitedTask<QuorvaneOwnedAccountResponse> sending(
        client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, token));
    // Waits until the server has the request, so the cancellation hits it in flight and not before
    // it was sent.
    runEventLoopUntil([this] { return m_server.heldRequestCount() == 1; });
    token.cancel();
    EXPECT_THROW((void)sending.result(), CancelledError);
    m_server.releaseHeldRequests();
    EXPECT_EQ(m_store->snapshot(), session);

    // The token stays cancelled. Preparation gets a token of its own and still succeeds, so the
    // exception comes from send, and the equal count shows that it never reached the server.
    const std::size_t sent = m_server.requestCount();
    EXPECT_THROW((void)awaitTask(client().send(awaitTask(client().makeAccountMeRequest({})), std::nullopt, token)),
        CancelledError);
    EXPECT_EQ(m_server.requestCount(), sent);
}

} // namespace
} // namespace quorvane::testing
