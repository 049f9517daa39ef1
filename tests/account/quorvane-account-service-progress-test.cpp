/*
 * Checks how the account service publishes progress, passes social and challenge answers through,
 * and reports acquisition. Most tests sign in against a fake server, await one service call and
 * then inspect either the decoded result or the last request body. The record types declared first
 * stand for callers' own types, which the service receives as template arguments. The acquisition
 * tests add their own defaults, where the observed launch and the account it belongs to persist
 * from one report to the next.
 */
#include "account-test-support.h"
#include "account/acquisition/quorvane-acquisition-observation.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// Social records as the social code would declare them; the service passes them through.
struct TestProfile {
    QString id;
    friend bool operator==(const TestProfile &, const TestProfile &) = default;
};
void from_json(const Json &json, TestProfile &profile)
{
    requireObject(json);
    profile.id = decode<QString>(json, "id");
}
struct TestPartnerData {
    std::optional<TestProfile> accountabilityPartner;
};
// A null partner becomes an empty optional, which is how the answer to clearing the partner is
// read.
void from_json(const Json &json, TestPartnerData &data)
{
    requireObject(json);
    data.accountabilityPartner = decodeOptional<TestProfile>(json, "accountabilityPartner");
}
struct TestDashboard {
    TestProfile currentUser;
};
void from_json(const Json &json, TestDashboard &dashboard)
{
    requireObject(json);
    dashboard.currentUser = decode<TestProfile>(json, "currentUser");
}
// Mirrors the answer's data object. The service is instantiated with this wrapper and returns only
// the dashboard inside it; the other data types with a single member work the same way.
struct TestDashboardData {
    TestDashboard dashboard;
};
void from_json(const Json &json, TestDashboardData &data)
{
    requireObject(json);
    data.dashboard = decode<TestDashboard>(json, "dashboard");
}
struct TestDashboardRequest {
    QuorvaneAccountAPIPlatform platform = QuorvaneAccountAPIPlatform::Desktop;
    QString currentWeekKey;
    std::optional<QString> currentDayKey;
};
struct TestConnection {
    QString id;
    QString status;
};
void from_json(const Json &json, TestConnection &connection)
{
    requireObject(json);
    connection.id = decode<QString>(json, "id");
    connection.status = decode<QString>(json, "status");
}
struct TestHideData {
    TestConnection connection;
};
void from_json(const Json &json, TestHideData &data)
{
    requireObject(json);
    data.connection = decode<TestConnection>(json, "connection");
}
struct TestPreview {
    QString slug;
};
// The slug sits one level down, so {"link":{"slug":"x"}} gives x.
void from_json(const Json &json, TestPreview &preview)
{
    requireObject(json);
    preview.slug = decode<QString>(json.at("link"), "slug");
}
struct TestChallengeData {
    TestPreview challenge;
};
void from_json(const Json &json, TestChallengeData &data)
{
    requireObject(json);
    data.challenge = decode<TestPreview>(json, "challenge");
}
struct TestPendingData {
    std::optional<TestPreview> challenge;
};
void from_json(const Json &json, TestPendingData &data)
{
    requireObject(json);
    data.challenge = decodeOptional<TestPreview>(json, "challenge");
}
struct TestPreset {
    QString name;
};
void to_json(Json &json, const TestPreset &preset)
{
    json = Json::object();
    json["name"] = preset.name.toStdString();
}

// The finalized day key is what makes the summary publishable, since a default summary produces no
// request. The phase can be varied for the mapping test.
QuorvaneRuntimeSummary summaryWithFinishedDay(QuorvaneRuntimeStreakPhase phase = QuorvaneRuntimeStreakPhase::Active)
{
    QuorvaneRuntimeSummary summary;
    summary.currentStreak = 3;
    summary.bestStreak = 7;
    summary.lastFinalizedDayKey = u"2026-07-18"_s;
    summary.streakPhase = phase;
    summary.activeControlCount = 2;
    return summary;
}

// Equals 2026-07-19T12:00:00Z, the text the request bodies are compared with.
const Date updatedAt = Date::fromUnixSeconds(1'784'462'400.0);

class AccountServiceProgress : public AccountServiceFixture { };

TEST_F(AccountServiceProgress, streakPhaseIsSentByTheFixedTable)
{
    // Five runtime phases fold into three sent ones: None, Active and Neutral all go out as
    // Building, and Grace becomes Protected.
    const struct {
        QuorvaneRuntimeStreakPhase runtime;
        QuorvaneStreakPhase sent;
    } cases[] = {{QuorvaneRuntimeStreakPhase::None, QuorvaneStreakPhase::Building},
        {QuorvaneRuntimeStreakPhase::Active, QuorvaneStreakPhase::Building},
        {QuorvaneRuntimeStreakPhase::Neutral, QuorvaneStreakPhase::Building},
        {QuorvaneRuntimeStreakPhase::Grace, QuorvaneStreakPhase::Protected},
        {QuorvaneRuntimeStreakPhase::Broken, QuorvaneStreakPhase::Broken}};
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.runtime).toStdString());
        const auto request = QuorvaneAccountService::makePublishStreakRequest(
            summaryWithFinishedDay(c.runtime), QuorvaneAccountAPIPlatform::Desktop, updatedAt);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->streakPhase, c.sent);
        EXPECT_EQ(request->clientUpdatedAt, updatedAt);
    }
    // A default summary has no finished day, so there is no request to build.
    EXPECT_EQ(QuorvaneAccountService::makePublishStreakRequest({}, QuorvaneAccountAPIPlatform::Desktop, updatedAt),
        std::nullopt);
}

TEST_F(AccountServiceProgress, streakWithoutFinishedDaySendsNothing)
{
    signIn();
    // False means nothing was published. The request count confirms that the server was not
    // contacted, even though the session is valid.
    EXPECT_FALSE(
        awaitTask(service().publishStreak({}, QuorvaneAccountAPIPlatform::Desktop, updatedAt, u"account-1"_s, {})));
    EXPECT_EQ(m_server.requestCount(), 0u);
    EXPECT_TRUE(awaitTask(service().publishStreak(
        summaryWithFinishedDay(), QuorvaneAccountAPIPlatform::Desktop, updatedAt, u"account-1"_s, {})));
    const FakeJson body = m_server.requests().back().json();
    // The runtime's active control count of 2 travels under the name activePactCount.
    EXPECT_EQ(body.at("activePactCount"), 2);
    EXPECT_EQ(body.at("clientUpdatedAt"), "2026-07-19T12:00:00Z");
}

TEST_F(AccountServiceProgress, progressOfAnotherAccountIsNeverSent)
{
    signIn();
    // The session belongs to account-1, so progress labelled account-2 is refused with an error.
    // The zero request count at the end covers every call in this test, so the refusals happen
    // before anything is sent.
    const auto streak = awaitFailure<QuorvaneAPIError>(service().publishStreak(
        summaryWithFinishedDay(), QuorvaneAccountAPIPlatform::Desktop, updatedAt, u"account-2"_s, {}));
    ASSERT_TRUE(streak);
    EXPECT_EQ(streak->code(), u"account_session_mismatch"_s);
    const auto xp = awaitFailure<QuorvaneAPIError>(
        service().publishXPProjection(QuorvaneXPProjection {}, updatedAt, u"account-2"_s, {}));
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->code(), u"account_session_mismatch"_s);

    // The identifier matches this time, but the session has an empty cookie header, which is also
    // refused without a request.
    QuorvaneAccountSessionSnapshot cookieless;
    cookieless.accountID = u"account-1"_s;
    cookieless.cookieHeader = QString();
    awaitTask(m_store->save(cookieless));
    EXPECT_TRUE(awaitFailure<QuorvaneAPIError>(service().publishStreak(
        summaryWithFinishedDay(), QuorvaneAccountAPIPlatform::Desktop, updatedAt, u"account-1"_s, {})));
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(AccountServiceProgress, xpOfAPhoneProjectionIsSentAsMobile)
{
    signIn();
    QuorvaneXPProjection projection;
    projection.platform = QuorvanePlatform::Ios;
    projection.weekKey = u"2026-07-13"_s;
    // Deliberately differs from updatedAt: the body must carry the time passed to the call, not
    // the one inside the projection.
    projection.clientUpdatedAt = Date::fromUnixSeconds(1.0);
    awaitTask(service().publishXPProjection(projection, updatedAt, u"account-1"_s, {}));
    const FakeJson body = m_server.requests().back().json();
    // The projection's Ios platform is translated to mobile in the body.
    EXPECT_EQ(body.at("platform"), "mobile");
    EXPECT_EQ(body.at("currentWeekKey"), "2026-07-13");
    EXPECT_EQ(body.at("clientUpdatedAt"), "2026-07-19T12:00:00Z");
}

TEST_F(AccountServiceProgress, socialAndChallengeAnswersPassThrough)
{
    signIn();
    const TestDashboard dashboard = awaitTask(service().loadSocialDashboard<TestDashboardData>(
        TestDashboardRequest {QuorvaneAccountAPIPlatform::Desktop, u"2026-07-13"_s, std::nullopt}, {}));
    EXPECT_EQ(dashboard.currentUser.id, u"account-1"_s);

    EXPECT_EQ(awaitTask(service().setAccountabilityPartner<TestPartnerData>(std::nullopt, {})), std::nullopt);
    // Clearing the partner sends the field with an explicit null; at would fail if the field were
    // left out.
    EXPECT_TRUE(m_server.requests().back().json().at("partnerUserId").is_null());
    EXPECT_EQ(awaitTask(service().setAccountabilityPartner<TestPartnerData>(u"account-9"_s, {})),
        TestProfile {u"account-9"_s});

    // The space in the identifier has to survive the way to the server and back.
    const TestConnection hidden = awaitTask(service().hideConnection<TestHideData>(u"connection 1"_s, {}));
    EXPECT_EQ(hidden.id, u"connection 1"_s);
    EXPECT_EQ(hidden.status, u"hidden"_s);

    const TestPreview created
        = awaitTask(service().createControlChallenge<TestChallengeData>(TestPreset {u"Evenings"_s}, {}));
    EXPECT_EQ(m_server.requests().back().json(), (FakeJson {{"preset", {{"name", "Evenings"}}}}));
    // Having nothing pending is a normal result, an empty optional, and not an error. The server
    // is then given the created slug so that the second claim finds one.
    EXPECT_EQ(awaitTask(service().claimPendingControlChallenge<TestPendingData>({})), std::nullopt);
    m_server.setPendingChallenge(created.slug.toStdString());
    EXPECT_EQ(awaitTask(service().claimPendingControlChallenge<TestPendingData>({}))->slug, created.slug);
}

TEST_F(AccountServiceProgress, partnerCodeCountsOnlyWhenValidated)
{
    signIn();
    // There is no result to compare: a valid code passes by completing without an exception, and a
    // wrong one raises an error with a reason.
    awaitTask(service().validatePartnerCode(QString::fromLatin1(FakeWebApiServer::partnerCode), {}));
    const auto refused = awaitFailure<QuorvaneAPIError>(service().validatePartnerCode(u"000000"_s, {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason(), u"partner_code_invalid_or_expired"_s);
}

// The acquisition report.

class AcquisitionReport : public AccountServiceFixture {
protected:
    UserDefaults &defaults() { return m_defaults.defaults(); }

    // Goes through the best-effort call, so a failed report does not throw here; tests look at the
    // request or the output instead.
    void report(const QString &accountID)
    {
        awaitTask(service().syncAcquisition(accountID, QuorvanePlatform::Macos, defaults(), {}));
    }

    // Needs at least one request to have been made, since it takes the last one.
    [[nodiscard]] FakeJson lastReport() const { return m_server.requests().back().json(); }

    // Lives as long as the test, so which account owns the launch is remembered across several
    // reports and sign-ins.
    TemporaryDefaults m_defaults;
    const Date firstLaunch = Date::fromUnixSeconds(1'784'000'000.0);
};

TEST_F(AcquisitionReport, anUnobservedLaunchIsNeverRecorded)
{
    // A launch marked as not observed leaves no trace, so it cannot block the real one. Once an
    // observed launch is stored, a later one does not replace it.
    QuorvaneAcquisitionObservation::recordLaunch(defaults(), firstLaunch, false);
    EXPECT_EQ(QuorvaneAcquisitionObservation::firstObservedLaunch(defaults()), std::nullopt);
    QuorvaneAcquisitionObservation::recordLaunch(defaults(), firstLaunch, true);
    QuorvaneAcquisitionObservation::recordLaunch(defaults(), Date::fromUnixSeconds(1'790'000'000.0), true);
    EXPECT_EQ(QuorvaneAcquisitionObservation::firstObservedLaunch(defaults()), firstLaunch);
}

TEST_F(AcquisitionReport, onlyTheFirstObservedAccountGetsTheLaunch)
{
    // The second account must be known to the server before the test can sign in with it.
    m_server.addAccount(FakeWebApiAccount {"account-2", "Ana Ferreira", "ana@example.com"});
    signIn();
    report(u"account-1"_s);
    EXPECT_FALSE(lastReport().contains("firstObservedLaunchAt"));
    // A report without an observed launch does not bind the account either, so the launch is still
    // free to be claimed.
    EXPECT_FALSE(defaults().contains(QuorvaneAcquisitionObservation::userKey.toString()));

    QuorvaneAcquisitionObservation::recordLaunch(defaults(), firstLaunch, true);
    // The first report after the launch was recorded claims it for account-1. The time
    // 1,784,000,000 goes out as 2026-07-14T03:33:20Z.
    report(u"account-1"_s);
    EXPECT_EQ(lastReport().at("firstObservedLaunchAt"), "2026-07-14T03:33:20Z");

    signIn("account-2");
    report(u"account-2"_s);
    // Account-2 reports without the launch, and its report does not take over the claim: account-1
    // sends the launch again after signing back in.
    EXPECT_FALSE(lastReport().contains("firstObservedLaunchAt"));
    signIn("account-1");
    report(u"account-1"_s);
    EXPECT_TRUE(lastReport().contains("firstObservedLaunchAt"));
}

TEST_F(AcquisitionReport, carriesTheAnalyticsChoice)
{
    signIn();
    report(u"account-1"_s);
    // With no choice stored, sharing counts as enabled; only the stored false below turns it off.
    EXPECT_EQ(lastReport().at("analyticsEnabled"), true);
    defaults().set(QuorvaneAnalyticsSharing::defaultsKey.toString(), DefaultsValue::boolean(false));
    report(u"account-1"_s);
    EXPECT_EQ(lastReport().at("analyticsEnabled"), false);
    EXPECT_EQ(lastReport().at("platform"), "macos");
}

TEST_F(AcquisitionReport, bestEffortFailurePrintsOneLine)
{
    signIn();
    // The request itself succeeds but says nothing was recorded. The direct call turns that into
    // an invalid_response error, while the best-effort call swallows the error and prints one
    // line.
    m_server.setAnswer(
        "POST", "/api/v1/account/acquisition", FakeWebApiAnswer::success(FakeJson {{"recorded", false}}));
    const auto refused = awaitFailure<QuorvaneAPIError>(
        service().recordAcquisition(u"account-1"_s, QuorvanePlatform::Macos, std::nullopt, true, defaults(), {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), u"invalid_response"_s);
    EXPECT_EQ(refused->message(), u"Acquisition was not recorded"_s);

    ::testing::internal::CaptureStdout();
    report(u"account-1"_s);
    // Reading the captured output also ends the capture, which is why the next check starts its
    // own.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "acquisition_sync_unavailable\n");

    // Drops the requests made so far, so that the final count concerns only the call without an
    // account.
    m_server.clearRequests();
    ::testing::internal::CaptureStdout();
    // Without an account there is nothing to report: no request and no printed line, unlike a
    // failure.
    awaitTask(service().syncAcquisition(std::nullopt, QuorvanePlatform::Macos, defaults(), {}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(m_server.requestCount(), 0u);
}

} // namespace
} // namespace quorvane::testing
