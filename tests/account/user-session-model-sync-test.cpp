/*
 * Drives a UserSessionModel against the fake web server through its progress uploads, push
 * registration, challenge calls and identity report. Tests script the server's answers or hold its
 * requests, await the model's task, and then compare the recorded requests with the model's
 * status, error message and upload state. Session and uploads are tied together: an
 * unauthenticated or account-deleted answer signs the model out, and signing out resets the XP
 * upload state. The server belongs to the fixture and not to a model, so its request record and
 * scripted answers outlast a model built inside a loop.
 */
#include "user-session-model-test-support.h"

#include "account/acquisition/quorvane-acquisition-observation.h"
#include "ledger/streak/quorvane-streak-sync-status-store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Kind = UserSessionStatus::Kind;

// A summary with a finished day, which the streak upload needs: a default-built summary sends no
// streak request.
QuorvaneRuntimeSummary finishedDaySummary()
{
    QuorvaneRuntimeSummary summary;
    summary.currentStreak = 4;
    summary.bestStreak = 9;
    summary.lastFinalizedDayKey = u"2026-07-18"_s;
    // Grace goes over the wire as "protected", which the first test checks.
    summary.streakPhase = QuorvaneRuntimeStreakPhase::Grace;
    summary.activeControlCount = 2;
    return summary;
}

// The keys fit the fixture's clock, which stands at 2026-07-19: the week key is Monday the 13th
// and the last finished day is the 18th, the day before.
QuorvaneXPProjection projection()
{
    QuorvaneXPProjection xp;
    xp.weekKey = u"2026-07-13"_s;
    xp.currentWeekXP = 120;
    xp.allTimeXP = 900;
    xp.lastFinalizedDayKey = u"2026-07-18"_s;
    xp.recentDailyXP = {{u"2026-07-18"_s, 80}};
    return xp;
}

/// Chosen challenge records, as the challenge code would declare them.
struct TestChallengePreview {
    QString slug;
    friend bool operator==(const TestChallengePreview &, const TestChallengePreview &) = default;
};
// The slug sits inside the record's "link" object, not at its top level.
void from_json(const Json &json, TestChallengePreview &preview)
{
    requireObject(json);
    const Json &link = json.at("link");
    preview.slug = decode<QString>(link, "slug");
}
// The accept answer must carry a challenge, so the member is not optional. The model returns this
// member to its caller, not the whole struct.
struct TestAcceptChallengeData {
    TestChallengePreview challenge;
};
void from_json(const Json &json, TestAcceptChallengeData &data)
{
    requireObject(json);
    data.challenge = decode<TestChallengePreview>(json, "challenge");
}
// The claim answer may come without a challenge, which is a normal result here and reaches the
// caller as nullopt.
struct TestPendingChallengeData {
    std::optional<TestChallengePreview> challenge;
};
void from_json(const Json &json, TestPendingChallengeData &data)
{
    requireObject(json);
    data.challenge = decodeOptional<TestChallengePreview>(json, "challenge");
}

class ProgressSync : public UserSessionModelFixture {
protected:
    // Stores the session before building the model, so the status it starts with and the stored
    // session name the same account.
    std::unique_ptr<UserSessionModel> signedInModel()
    {
        return makeModel(UserSessionStatus::signedIn(storeSignedIn()));
    }
};

TEST_F(ProgressSync, uploadsStreakThenXPForTheCurrentAccount)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    QSignalSpy xpChanges(model.get(), &UserSessionModel::xpProjectionSyncStateChanged);
    EXPECT_TRUE(awaitTask(model->syncProgress(finishedDaySummary(), projection(), u"account-1"_s)));
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::synced());
    EXPECT_EQ(xpChanges.count(), 2); // syncing, synced
    EXPECT_EQ(model->streakSyncStatusText(), u"Streak synced with server just now"_s);
    // The XP upload is the last request and the streak the one before it, so these positions also
    // pin the order of the two uploads.
    const std::vector<FakeWebApiRequest> requests = m_server.requests();
    const FakeJson streak = requests.at(requests.size() - 2).json();
    EXPECT_EQ(streak.at("streakPhase"), "protected");
    EXPECT_EQ(streak.at("platform"), "desktop");
    EXPECT_EQ(requests.back().path, "/api/v1/account/xp");

    // Signing out is another account (none): the upload state starts over.
    awaitTask(model->signOut());
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::idle());
}

// Having no finished day is not a failure: the sync still returns true. It must not look like a
// streak upload either, so the text stays at "not synced" and no sync date is stored.
TEST_F(ProgressSync, streakLineSaysSyncedOnlyAfterAnUpload)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    QuorvaneRuntimeSummary noFinishedDay;
    EXPECT_TRUE(awaitTask(model->syncProgress(noFinishedDay, projection(), std::nullopt)));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/account/streak"), 0u);
    EXPECT_EQ(model->streakSyncStatusText(), u"Streak not synced with server yet"_s);
    EXPECT_EQ(QuorvaneStreakSyncStatusStore::lastSyncDate(u"account-1"_s, m_defaults.defaults()), std::nullopt);
}

TEST_F(ProgressSync, refusesOtherAccountsAndSigningOut)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const struct {
        const char *name;
        UserSessionStatus status;
        // The account the caller believes is signed in. With nullopt there is no such condition,
        // so the last two rows are refused because of their status alone.
        std::optional<QString> expected;
    } cases[] = {{"another expected account", UserSessionStatus::signedIn(account), u"account-2"_s},
        {"signing out", UserSessionStatus::signingOut(account), std::nullopt},
        {"signed out", UserSessionStatus::signedOut(), std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests made by storeSignedIn, so the zero count below covers only what this
        // row's model sends.
        m_server.clearRequests();
        const std::unique_ptr<UserSessionModel> model = makeModel(c.status);
        EXPECT_FALSE(awaitTask(model->syncProgress(finishedDaySummary(), projection(), c.expected)));
        // The push device names no account: only the status decides.
        if (c.status.kind() != Kind::SignedIn) {
            awaitTask(
                model->registerPushNotificationDevice(u"ab12"_s, QuorvanePushNotificationEnvironment::Production));
        }
        EXPECT_EQ(m_server.requestCount(), 0u);
    }
}

// The streak goes first, so its 401 ends the session before the XP upload gets its turn. The
// sign-out clears the stored cookie, and exactly one telemetry reset shows that it ran once.
TEST_F(ProgressSync, unauthenticatedStreakSignsOutOnceAndSkipsXP)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    m_server.setAnswer("PUT", "/api/v1/account/streak",
        FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "sign in to continue"));
    EXPECT_FALSE(awaitTask(model->syncProgress(finishedDaySummary(), projection(), std::nullopt)));
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(requestsTo("PUT", "/api/v1/account/xp"), 0u);
    EXPECT_EQ(telemetryResetCount(), 1);
    EXPECT_EQ(stored().cookieHeader, std::nullopt);
}

TEST_F(ProgressSync, failedXPUploadShowsTheSyncSentence)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    const QString sentence = u"Your progress couldn’t sync. Try again."_s;
    m_server.setAnswer("PUT", "/api/v1/account/xp", FakeWebApiAnswer::raw(500, "oops"));
    EXPECT_FALSE(awaitTask(model->syncXPProjection(projection(), std::nullopt)));
    EXPECT_EQ(model->errorMessage(), sentence);
    // After a 500 the account stays signed in, and the state carries the same sentence as
    // errorMessage. The 401 below takes the other path, where the state keeps the message from the
    // server's envelope.
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::failed(sentence));

    m_server.setAnswer(
        "PUT", "/api/v1/account/xp", FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "sign in to continue"));
    EXPECT_FALSE(awaitTask(model->syncXPProjection(projection(), std::nullopt)));
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    // Signed out meanwhile, the state keeps the server's own words for the record.
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::failed(u"sign in to continue"_s));
}

// The sentence a failed sync left, in Settings among other places, goes once a sync works again.
TEST_F(ProgressSync, theSyncSentenceClearsAtTheNextSuccessfulSync)
{
    const struct {
        const char *name;
        const char *method;
        const char *path;
    } failures[] = {
        {"xp upload", "PUT", "/api/v1/account/xp"},
        {"push registration", "PUT", "/api/v1/account/push-notification-device"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        // A new model for each row, so that a sentence left by the row before cannot satisfy the
        // assertion.
        const std::unique_ptr<UserSessionModel> model = signedInModel();
        m_server.setAnswer(failure.method, failure.path, FakeWebApiAnswer::raw(500, "oops"));
        (void)awaitTask(model->syncXPProjection(projection(), std::nullopt));
        // In the first row this registration succeeds after the XP upload has failed, and the
        // sentence must survive it. In the second row the upload succeeds and this call is the one
        // that leaves the sentence.
        awaitTask(model->registerPushNotificationDevice(u"ab12"_s, QuorvanePushNotificationEnvironment::Production));
        ASSERT_EQ(model->errorMessage(), u"Your progress couldn’t sync. Try again."_s);

        // Restores the normal answers for the syncs below and also for the next row, which scripts
        // its own failure.
        m_server.clearAnswers();
        // Created after the failure, so the count covers only the clearing: one signal at the
        // first successful sync and none at the second.
        QSignalSpy changes(model.get(), &UserSessionModel::errorMessageChanged);
        EXPECT_TRUE(awaitTask(model->syncXPProjection(projection(), std::nullopt)));
        EXPECT_EQ(model->errorMessage(), std::nullopt);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(awaitTask(model->syncXPProjection(projection(), std::nullopt)));
        EXPECT_EQ(changes.count(), 1) << "nothing left to clear";
    }
}

TEST_F(ProgressSync, xpUploadWhoseAccountLeftEndsIdle)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    m_server.holdRequests("PUT", "/api/v1/account/xp");
    // Starts the upload without waiting for it, so the test can act while the request is under
    // way.
    AwaitedTask<bool> upload(model->syncXPProjection(projection(), std::nullopt));
    // Signing out only after the server holds the request makes sure that the account leaves in
    // the middle of the upload and not before it.
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::syncing());
    awaitTask(model->signOut());
    // The answer arrives after its account has gone. The upload then reports false, and the state
    // must stay idle instead of turning to synced or failed.
    m_server.releaseHeldRequests();
    EXPECT_FALSE(upload.result());
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::idle());
}

TEST_F(ProgressSync, registersThePushDeviceAsDesktop)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    awaitTask(model->registerPushNotificationDevice(u"ab12"_s, QuorvanePushNotificationEnvironment::Development));
    const FakeWebApiRequest request = m_server.requests().back();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.json(), (FakeJson {{"platform", "desktop"}, {"environment", "development"}, {"token", "ab12"}}));
    EXPECT_EQ(model->errorMessage(), std::nullopt);

    // A failed registration shows the same sentence as a failed progress upload.
    m_server.setAnswer("PUT", "/api/v1/account/push-notification-device", FakeWebApiAnswer::raw(500, "oops"));
    awaitTask(model->registerPushNotificationDevice(u"ab12"_s, QuorvanePushNotificationEnvironment::Development));
    EXPECT_EQ(model->errorMessage(), u"Your progress couldn’t sync. Try again."_s);
}

TEST_F(ProgressSync, challengeCallsPassRecordsAndFailuresThrough)
{
    m_server.addChallenge("CHALLENGE001", FakeJson {{"name", "Evenings"}});
    m_server.setPendingChallenge("CHALLENGE001");
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    EXPECT_EQ(awaitTask(model->acceptChallenge<TestAcceptChallengeData>(u"CHALLENGE001"_s)).slug, u"CHALLENGE001"_s);
    EXPECT_EQ(awaitTask(model->claimPendingChallenge<TestPendingChallengeData>())->slug, u"CHALLENGE001"_s);
    // The first claim uses up the pending challenge, so a second one finds none and returns an
    // empty result instead of failing.
    EXPECT_EQ(awaitTask(model->claimPendingChallenge<TestPendingChallengeData>()), std::nullopt);
    // An ordinary failure goes to the caller with the server's code and leaves both errorMessage
    // and the sign-in untouched.
    const auto missing = awaitFailure<QuorvaneAPIError>(model->acceptChallenge<TestAcceptChallengeData>(u"GONE"_s));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), u"not_found"_s);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(model->status().kind(), Kind::SignedIn);

    // A deleted account is the failure that the model also acts on itself: the caller still gets
    // the error, but the model signs out as well.
    m_server.setAnswer("POST", "/api/v1/control-challenges/CHALLENGE001/accept", FakeWebApiAnswer::accountDeleted());
    const auto deleted
        = awaitFailure<QuorvaneAPIError>(model->acceptChallenge<TestAcceptChallengeData>(u"CHALLENGE001"_s));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->code(), u"account_deleted"_s);
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    // The signed-out status no longer names an account, so the deleted one's ID is kept
    // separately.
    EXPECT_EQ(model->deletedAccountID(), u"account-1"_s);
}

TEST_F(ProgressSync, identitySyncReportsOnlyTheCurrentAccount)
{
    const std::unique_ptr<UserSessionModel> model = signedInModel();
    // Puts a launch on record in the model's own defaults before any report is made. The time is
    // 2026-07-14 03:33:20 UTC, about five days before the fixture's clock.
    QuorvaneAcquisitionObservation::recordLaunch(m_defaults.defaults(), Date::fromUnixSeconds(1'784'000'000.0), true);
    QuorvaneAccountUser other;
    other.id = u"account-2"_s;
    // Neither a user other than the current one nor a missing user may cause a report, so the
    // count is still zero after both calls.
    awaitTask(model->syncAccountIdentity(other));
    awaitTask(model->syncAccountIdentity(std::nullopt));
    EXPECT_EQ(requestsTo("POST", "/api/v1/account/acquisition"), 0u);

    awaitTask(model->syncAccountIdentity(model->currentUser()));
    ASSERT_EQ(requestsTo("POST", "/api/v1/account/acquisition"), 1u);
    const FakeJson report = m_server.requests().back().json();
    // This report names the platform "macos", whereas the streak and push requests say "desktop".
    EXPECT_EQ(report.at("platform"), "macos");
    EXPECT_TRUE(report.contains("firstObservedLaunchAt"));
    EXPECT_EQ(report.at("analyticsEnabled"), true);
}

} // namespace
} // namespace quorvane::testing
