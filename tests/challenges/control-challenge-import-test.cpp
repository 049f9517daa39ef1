/*
 * Runs the challenge import against a fake web API and a signed-in session, from a stored link
 * code to the imported challenge. An import looks the code up and offers it, and only the user's
 * consent sends the accept request, followed by a claim that fetches the accepted challenge. With
 * no stored code it goes straight to the claim. The tests watch the requests sent, the three
 * signals and the stored code, which has to survive whatever can be tried again. Work is
 * asynchronous, so most steps start a run and then settle.
 */
#include "challenge-test-support.h"

#include "../account/user-session-model-test-support.h"

#include "account/user-session-model-support.h"
#include "challenges/control-challenge-import.h"
#include "challenges/session-control-challenge-account.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

constexpr char code[] = "ABCDEFGHJKLM";
// The paths contain the code above, so changing one means changing all of them.
constexpr char previewPath[] = "/api/v1/control-challenges/ABCDEFGHJKLM/preview";
constexpr char acceptPath[] = "/api/v1/control-challenges/ABCDEFGHJKLM/accept";
constexpr char claimPath[] = "/api/v1/control-challenges/pending/claim";

/// An import over a signed-in session model and the fake web API, with the link's code stored as the shell stores it.
class ControlChallengeImportTest : public UserSessionModelFixture {
protected:
    ControlChallengeImportTest()
    {
        // Both challenges are known to the server, but neither is waiting to be claimed until a
        // test sets it pending.
        m_server.addChallenge(code, samplePresetJson());
        m_server.addChallenge("OTHERCHALLNG", samplePresetJson());
    }

    void storeCode(const QString &stored = QString::fromLatin1(code))
    {
        // Uses the key constant of the import itself, so the test and the code under test cannot
        // drift apart.
        m_defaults.defaults().set(pendingControlChallengeDefaultsKey.toString(), DefaultsValue::string(stored));
    }

    [[nodiscard]] std::optional<QString> storedCode()
    {
        return m_defaults.defaults().string(pendingControlChallengeDefaultsKey.toString());
    }

    // Relies on the call before it having marked the import as running. If that happened later,
    // this could return before the work began.
    void settle()
    {
        runEventLoopUntil([this] { return !m_import.isRunning(); });
    }

    // Order matters here: the account keeps a reference to the model, and the spies watch the
    // import, so each is declared after what it depends on and destroyed before it.
    std::unique_ptr<UserSessionModel> m_model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));
    ControlChallengeImport m_import {m_defaults.defaults(), std::make_shared<SessionControlChallengeAccount>(*m_model)};
    QSignalSpy m_imported {&m_import, &ControlChallengeImport::imported};
    QSignalSpy m_failed {&m_import, &ControlChallengeImport::failed};
    QSignalSpy m_dismissRequests {&m_import, &ControlChallengeImport::dismissRequested};
};

TEST_F(ControlChallengeImportTest, showsTheChallengeAndAcceptsNothingUntilTheUserAgrees)
{
    storeCode();
    // Drops whatever setting up the session may have sent, so the counts below cover this import
    // alone.
    m_server.clearRequests();
    m_import.importPending();
    settle();
    ASSERT_TRUE(m_import.hasInvitation());
    EXPECT_EQ(m_import.invitation()->link.slug, QString::fromLatin1(code));
    EXPECT_EQ(m_import.invitation()->summary.name, u"Evenings"_s);
    EXPECT_EQ(requestsTo("GET", previewPath), 1u);
    EXPECT_EQ(requestsTo("POST", acceptPath), 0u);
    EXPECT_EQ(requestsTo("POST", claimPath), 0u);
    EXPECT_EQ(m_imported.count() + m_failed.count(), 0);

    // Accepting is followed by a claim, and the claim has to find this same code waiting for the
    // import to succeed.
    m_server.setPendingChallenge(std::string(code));
    m_import.acceptInvitation();
    // The run is marked as started before acceptInvitation returns. That is what lets the two
    // calls below be turned away without the event loop turning in between.
    EXPECT_TRUE(m_import.isRunning());
    m_import.acceptInvitation();
    m_import.retry();
    settle();
    EXPECT_EQ(requestsTo("POST", acceptPath), 1u) << "presses while a run is under way are ignored";
    ASSERT_EQ(m_imported.count(), 1);
    // The signal carries a shared pointer to the preview, so it is checked for null before the
    // slug is read.
    const auto claimed = m_imported.at(0).at(0).value<std::shared_ptr<const QuorvaneControlChallengePreview>>();
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->link.slug, QString::fromLatin1(code));
    EXPECT_FALSE(m_import.hasInvitation());
    EXPECT_EQ(storedCode(), std::nullopt);
}

TEST_F(ControlChallengeImportTest, aDeclinedChallengeIsForgottenWithoutARequest)
{
    storeCode();
    m_import.importPending();
    settle();
    ASSERT_TRUE(m_import.hasInvitation());
    // Cleared after the lookup, so the empty list at the end speaks for the dismissal alone.
    m_server.clearRequests();
    m_import.dismissInvitation();
    EXPECT_FALSE(m_import.hasInvitation());
    EXPECT_EQ(storedCode(), std::nullopt);
    EXPECT_TRUE(m_server.requests().empty());
}

// One way an accepted challenge can end: what the server does, which signal follows and whether
// the link's code stays stored.
struct OutcomeCase {
    const char *name;
    /// Set up on the server before the user accepts the shown challenge.
    std::function<void(FakeWebApiServer &)> server;
    // At most one of the three signals is expected. Nothing means that none of them is sent.
    enum class Shown { Composer, Failure, Dismissed, Nothing } shown;
    // Left empty in a Failure case when the message is not pinned down. The retry flag is still
    // checked.
    std::optional<MacControlChallengeImportFailure> failure;
    // For a failure this is also the expected canRetry, since trying again needs the code. A 404
    // gives false for both, and the user's own challenge gives true for both.
    bool keepsCode;
};

TEST_F(ControlChallengeImportTest, eachOutcomeOfAnAcceptedChallengeKeepsOrRemovesTheCode)
{
    using Shown = OutcomeCase::Shown;
    // In "another challenge claimed" the accept succeeds, but the claim returns OTHERCHALLNG
    // instead of the code agreed to. That must be a retryable failure and not an import of the
    // wrong challenge.
    const OutcomeCase cases[] = {
        {"claimed", [](FakeWebApiServer &s) { s.setPendingChallenge(std::string(code)); }, Shown::Composer,
            std::nullopt, false},
        {"nothing pending", [](FakeWebApiServer &) {}, Shown::Dismissed, std::nullopt, true},
        {"another challenge claimed", [](FakeWebApiServer &s) { s.setPendingChallenge("OTHERCHALLNG"); },
            Shown::Failure, MacControlChallengeImportFailure {u"This challenge couldn\u2019t load. Try again."_s, true},
            true},
        {"gone",
            [](FakeWebApiServer &s) {
                s.setAnswer("POST", acceptPath, FakeWebApiAnswer::errorEnvelope(404, "not_found", "gone"));
            },
            Shown::Failure, MacControlChallengeImportFailure {u"This challenge is no longer available."_s, false},
            false},
        {"forbidden",
            [](FakeWebApiServer &s) {
                s.setAnswer("POST", acceptPath, FakeWebApiAnswer::errorEnvelope(403, "forbidden", "no"));
            },
            Shown::Failure, MacControlChallengeImportFailure {u"This challenge can\u2019t be accepted."_s, false},
            false},
        {"own challenge",
            [](FakeWebApiServer &s) {
                // The fourth argument marks the conflict as the user's own challenge, which has
                // its own message and keeps the code.
                s.setAnswer("POST", acceptPath,
                    FakeWebApiAnswer::errorEnvelope(409, "conflict", "own", "control_challenge_owner"));
            },
            Shown::Failure,
            MacControlChallengeImportFailure {
                u"This is your challenge. Share it with someone you want to challenge."_s, true},
            true},
        {"server trouble", [](FakeWebApiServer &s) { s.setAnswer("POST", acceptPath, FakeWebApiAnswer::raw(502, "")); },
            Shown::Failure, std::nullopt, true},
        {"session expired",
            [](FakeWebApiServer &s) {
                // An expired session is no failure of the challenge, so no signal is sent and both
                // offer and code wait for the next sign-in.
                s.setAnswer("POST", acceptPath, FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "who"));
            },
            Shown::Nothing, std::nullopt, true},
    };
    for (const OutcomeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so answers, the pending challenge and the spies are reset,
        // or an earlier case would count in a later one.
        m_server.clearAnswers();
        m_server.setPendingChallenge(std::nullopt);
        m_imported.clear();
        m_failed.clear();
        m_dismissRequests.clear();
        storeCode();
        m_import.importPending();
        settle();
        ASSERT_TRUE(m_import.hasInvitation());
        // Applied after the lookup has succeeded, so the case affects only the accept and claim
        // that follow.
        c.server(m_server);
        m_import.acceptInvitation();
        settle();

        EXPECT_EQ(m_imported.count(), c.shown == Shown::Composer ? 1 : 0);
        EXPECT_EQ(m_dismissRequests.count(), c.shown == Shown::Dismissed ? 1 : 0);
        // Stops the test on a wrong count, because the first entry is read just below.
        ASSERT_EQ(m_failed.count(), c.shown == Shown::Failure ? 1 : 0);
        if (c.shown == Shown::Failure) {
            const auto failure = m_failed.at(0).at(0).value<MacControlChallengeImportFailure>();
            if (c.failure) {
                EXPECT_EQ(failure, *c.failure);
            }
            EXPECT_EQ(failure.canRetry, c.keepsCode);
        }
        EXPECT_EQ(storedCode().has_value(), c.keepsCode);
        // Only an expired session leaves the offer on screen, to be accepted after signing in again.
        EXPECT_EQ(m_import.hasInvitation(), c.shown == Shown::Nothing);
        // Clears the offer and code that an expired session leaves behind.
        m_import.dismissInvitation();
    }
}

TEST_F(ControlChallengeImportTest, retryLooksTheChallengeUpAgainOrAcceptsWhatTheUserAgreedTo)
{
    storeCode();
    // The lookup itself fails here, before the user has agreed to anything.
    m_server.setAnswer("GET", previewPath, FakeWebApiAnswer::raw(503, ""));
    m_import.importPending();
    settle();
    ASSERT_EQ(m_failed.count(), 1);
    EXPECT_TRUE(m_failed.at(0).at(0).value<MacControlChallengeImportFailure>().canRetry);
    EXPECT_EQ(storedCode(), QString::fromLatin1(code));

    m_server.clearAnswers();
    m_server.clearRequests();
    m_import.retry();
    settle();
    EXPECT_TRUE(m_import.hasInvitation()) << "a retry of a challenge not yet agreed to offers it again";
    EXPECT_EQ(requestsTo("POST", acceptPath), 0u);

    // Failing the claim and not the accept leaves a challenge the user has agreed to but not
    // received. The retry has to remember that consent.
    m_server.setAnswer("POST", claimPath, FakeWebApiAnswer::raw(503, ""));
    m_import.acceptInvitation();
    settle();
    ASSERT_EQ(m_failed.count(), 2);
    m_server.clearAnswers();
    m_server.setPendingChallenge(std::string(code));
    // Cleared so that the absence of a lookup is judged on the retry alone.
    m_server.clearRequests();
    m_import.retry();
    settle();
    EXPECT_EQ(requestsTo("GET", previewPath), 0u) << "an agreed challenge is accepted again without asking";
    EXPECT_EQ(m_imported.count(), 1);
    EXPECT_EQ(storedCode(), std::nullopt);

    // There is no settle after this call, so the request to close has to be sent before retry
    // returns.
    m_import.retry();
    EXPECT_EQ(m_dismissRequests.count(), 1) << "no code left: the tray closes";
}

TEST_F(ControlChallengeImportTest, withoutALinkOnlyAChallengeAcceptedOnTheWebsiteIsClaimed)
{
    const struct {
        const char *name;
        // Empty means no link was opened, and the import can only claim. The check at the end of
        // each case proves that storage is empty again for the next.
        std::optional<QString> stored;
        std::function<void(FakeWebApiServer &)> server;
        int imported;
    } cases[] = {
        {"accepted on the website", std::nullopt, [](FakeWebApiServer &s) { s.setPendingChallenge(std::string(code)); },
            1},
        {"nothing waiting", std::nullopt, [](FakeWebApiServer &) {}, 0},
        {"claim fails quietly", std::nullopt,
            [](FakeWebApiServer &s) { s.setAnswer("POST", claimPath, FakeWebApiAnswer::raw(500, "")); }, 0},
        {"a stored code outside the alphabet is dropped", u"abc/../x"_s, [](FakeWebApiServer &) {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearAnswers();
        m_server.setPendingChallenge(std::nullopt);
        m_server.clearRequests();
        m_imported.clear();
        if (c.stored)
            storeCode(*c.stored);
        c.server(m_server);
        m_import.importPending();
        settle();
        EXPECT_EQ(m_imported.count(), c.imported);
        // A claim the user did not ask for must stay silent even when the server answers 500.
        EXPECT_EQ(m_failed.count(), 0);
        EXPECT_FALSE(m_import.hasInvitation());
        EXPECT_EQ(storedCode(), std::nullopt);
        // None of these cases had the user's consent in the app, so no accept request may appear,
        // whatever else was sent.
        for (const FakeWebApiRequest &request : m_server.requests())
            EXPECT_EQ(request.path.find("/accept"), std::string::npos);
    }
}

// A cold start from a link: signing in has already started the quiet claim when the link's code is stored.
TEST_F(ControlChallengeImportTest, aLinkStoredWhileTheClaimRunsIsLookedUpRightAfter)
{
    // Holding the claim keeps the first import running while the link's code arrives.
    m_server.holdRequests("POST", claimPath);
    m_import.importPending();
    // The claim must have reached the server before the code is stored. Otherwise the first import
    // might find the code itself and the overlap would not be tested.
    ASSERT_TRUE(runEventLoopUntil([this] { return m_server.heldRequestCount() == 1; }));
    // Made of permitted characters but never added to the server, so it passes the code check and
    // its lookup fails.
    storeCode(u"ZZZZZZZZZZZZ"_s);
    // This call comes during a run and must be remembered, not dropped as a second accept would
    // be.
    m_import.importPending();
    m_server.releaseHeldRequests();
    // A code that names no challenge says so, as it does for a link handed to a running app.
    ASSERT_TRUE(runEventLoopUntil([this] { return m_failed.count() == 1 && !m_import.isRunning(); }));
    EXPECT_EQ(m_imported.count(), 0);
    EXPECT_FALSE(m_import.hasInvitation());
    // The failure alone does not show which request caused it, so the lookup of the new code is
    // searched for by its path.
    bool lookedUp = false;
    for (const FakeWebApiRequest &request : m_server.requests())
        lookedUp = lookedUp || request.path == "/api/v1/control-challenges/ZZZZZZZZZZZZ/preview";
    EXPECT_TRUE(lookedUp);
}

} // namespace
} // namespace quorvane::testing
