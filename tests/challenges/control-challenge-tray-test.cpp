/*
 * Checks how a control becomes a challenge link: a tray begins in Creating, and start() takes it
 * to Ready with a link or to Failed with a message, which start() does not leave again but retry()
 * can. The trays run over a fake web API and recorded telemetry, so requests and events are
 * counted as well as phases. Server answers need the event loop, so settle() comes before such a
 * result is read, while local refusals are there when start() returns. The last test drives the
 * share state alone.
 */
#include "challenge-test-support.h"

#include "../account/user-session-model-test-support.h"

#include "challenges/control-challenge-sharing.h"
#include "challenges/menu-bar-control-challenge-tray-model.h"
#include "challenges/session-control-challenge-account.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Phase = MenuBarControlChallengeTrayModel::Phase;
constexpr char createPath[] = "/api/v1/control-challenges";

/// The challenge tray of one presentation, over a session model and the fake web API, whose links live on
/// "https://quorvane.app".
class ControlChallengeTrayTest : public UserSessionModelFixture {
protected:
    std::unique_ptr<MenuBarControlChallengeTrayModel> makeTray(UserSessionModel &model, Control control = sampleControl(),
        std::optional<QuorvaneControlChallengePreview> initial = std::nullopt)
    {
        return std::make_unique<MenuBarControlChallengeTrayModel>(std::move(control),
            std::make_shared<SessionControlChallengeAccount>(model), QuorvaneOrigin(u"https://quorvane.app"),
            m_telemetry, Calendar::system(), std::move(initial));
    }

    // Tells only that creation is over, not how it ended, so callers check the phase afterwards.
    void settle(const MenuBarControlChallengeTrayModel &tray)
    {
        runEventLoopUntil([&] { return !tray.isCreating(); });
    }

    // Records with another payload are passed over. They build up over a whole test, so a later
    // case has to subtract what was there before.
    [[nodiscard]] QList<QuorvaneTelemetryEvent> events(QuorvaneTelemetryEventName name) const
    {
        QList<QuorvaneTelemetryEvent> found;
        for (const QuorvaneTelemetryRecord &record : m_recorder->records()) {
            if (const auto *captured = std::get_if<QuorvaneTelemetryRecord::Captured>(&record.payload))
                if (captured->event.name == name)
                    found.append(captured->event);
        }
        return found;
    }

    std::unique_ptr<UserSessionModel> m_model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));
};

TEST_F(ControlChallengeTrayTest, createsTheChallengeOnceAndOffersItsLink)
{
    const auto tray = makeTray(*m_model);
    QSignalSpy phases(tray.get(), &MenuBarControlChallengeTrayModel::phaseChanged);
    // Creating is also the phase before start(), so the move to Ready is the one change the spy
    // counts.
    EXPECT_EQ(tray->phase(), Phase::Creating);
    tray->start();
    settle(*tray);
    ASSERT_EQ(tray->phase(), Phase::Ready);
    EXPECT_EQ(phases.count(), 1);
    EXPECT_TRUE(tray->link().startsWith(u"https://quorvane.app/challenge/"_s));
    EXPECT_EQ(tray->shareText(),
        u"I'm challenging you to take on the \u201cEvenings\u201d screen-time commitment with me on Quorvane: "_s
            + tray->link());
    EXPECT_EQ(tray->caption(), u"Scan to copy \u201cEvenings\u201d"_s);

    ASSERT_EQ(requestsTo("POST", createPath), 1u);
    const FakeJson sent = m_server.requests().back().json().at("preset");
    EXPECT_EQ(sent.at("targets").at("domains"), FakeJson::array({"news.example", "video.example"}));
    EXPECT_EQ(sent.at("overrideSettings").at("kind"), "strictBlock");

    const QList<QuorvaneTelemetryEvent> started = events(QuorvaneTelemetryEventName::ChallengeCreationStarted);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.front().surface, QuorvaneTelemetrySurface::Social);
    EXPECT_EQ(started.front().properties.values.at(QuorvaneTelemetryPropertyKey::ControlledTargetWebsiteCount),
        QuorvaneTelemetryPropertyValue::integer(2));

    // A second start() in Ready sends nothing, while share reports are not merged: the request
    // count stays at 1 and two reports give two events.
    tray->start();
    tray->reportShareStarted();
    tray->reportShareStarted();
    EXPECT_EQ(requestsTo("POST", createPath), 1u) << "a shown challenge is reused";
    EXPECT_EQ(events(QuorvaneTelemetryEventName::ChallengeShareStarted).size(), 2);
}

TEST_F(ControlChallengeTrayTest, aFailureWaitsForTryAgainAndReportsTheStartOnce)
{
    const struct {
        const char *name;
        FakeWebApiAnswer answer;
        QString message;
    } cases[] = {
        {"rate limited", FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "slow down"),
            u"Too many attempts in a short time. Try again later."_s},
        {"server trouble", FakeWebApiAnswer::raw(500, "oops"), u"The challenge link couldn\u2019t be created. Try again."_s},
        {"a link off the website",
            FakeWebApiAnswer::success({{"challenge",
                {{"link", {{"slug", "ABCDEFGHJKLM"}, {"url", "https://quorvane.app.evil.example/challenge/ABCDEFGHJKLM"}}},
                    {"challenger", {{"id", "u"}, {"name", "Kiri"}}}, {"preset", samplePresetJson()},
                    {"summary", {{"name", "Evenings"}, {"details", FakeJson::array()}}}}}}),
            u"The challenge link couldn\u2019t be created. Try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Events of earlier cases are still recorded, so the check uses a difference: a failed
        // attempt and its retry together add one.
        const qsizetype startsBefore = events(QuorvaneTelemetryEventName::ChallengeCreationStarted).size();
        m_server.setAnswer("POST", createPath, c.answer);
        const auto tray = makeTray(*m_model);
        tray->start();
        settle(*tray);
        ASSERT_EQ(tray->phase(), Phase::Failed);
        EXPECT_EQ(tray->failureMessage(), c.message);
        EXPECT_TRUE(tray->canRetry());
        EXPECT_TRUE(tray->link().isEmpty());
        tray->start();
        EXPECT_EQ(tray->phase(), Phase::Failed) << "no automatic retry";

        m_server.clearAnswers();
        tray->retry();
        // The phase changes before retry() returns; only the answer needs the event loop.
        EXPECT_EQ(tray->phase(), Phase::Creating);
        settle(*tray);
        EXPECT_EQ(tray->phase(), Phase::Ready);
        EXPECT_EQ(events(QuorvaneTelemetryEventName::ChallengeCreationStarted).size() - startsBefore, 1);
    }
}

TEST_F(ControlChallengeTrayTest, sendsNothingSignedOutForAnUnshareableControlOrAnExistingChallenge)
{
    const std::unique_ptr<UserSessionModel> signedOut = makeModel(UserSessionStatus::signedOut());
    const auto withoutAccount = makeTray(*signedOut);
    // No settle() is needed, as without an account the failure is set inside start(). Trying again
    // gives the same message and adds no second start event.
    withoutAccount->start();
    EXPECT_EQ(withoutAccount->failureMessage(), u"Sign in to share a control challenge."_s);
    withoutAccount->retry();
    EXPECT_EQ(withoutAccount->failureMessage(), u"Sign in to share a control challenge."_s);
    EXPECT_EQ(events(QuorvaneTelemetryEventName::ChallengeCreationStarted).size(), 1);

    Control breaths = sampleControl();
    // Six breaths at 11 seconds make 66, beyond the 60 a preset can carry, so shareablePreset()
    // gives nothing. The tray offers no retry, as another attempt would meet the same control.
    breaths.openingRule = QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
        QuorvaneControlFrictionPreset::MindfulBreath, 66, 6,
        QList {QuorvaneControlFrictionConfiguration {.option = QuorvaneControlFrictionPreset::MindfulBreath,
            .settings = QuorvaneControlFrictionSettings::mindfulBreath(6)}},
        1, 10, 30));
    EXPECT_EQ(ControlChallengeSharing::shareablePreset(breaths, Calendar::system()), std::nullopt);
    const auto unshareable = makeTray(*m_model, breaths);
    unshareable->start();
    EXPECT_EQ(unshareable->phase(), Phase::Failed);
    EXPECT_FALSE(unshareable->canRetry());
    EXPECT_TRUE(unshareable->failureMessage().startsWith(u"This control can\u2019t be shared"_s));

    // Given a challenge whose link is on the website, the tray is Ready before start(), and
    // start() keeps that link.
    const auto existing = makeTray(*m_model, sampleControl(), samplePreview());
    EXPECT_EQ(existing->phase(), Phase::Ready);
    existing->start();
    EXPECT_EQ(existing->link(), u"https://quorvane.app/challenge/ABCDEFGHJKLM"_s);

    // This tray is not started, so it shows what construction alone makes of the given challenge.
    // The count of zero below covers the other trays of this test too.
    const auto foreign = makeTray(*m_model, sampleControl(), samplePreview(u"ABCDEFGHJKLM"_s, u"http://evil.example"_s));
    EXPECT_EQ(foreign->phase(), Phase::Creating) << "a given challenge with a foreign link is not shown";
    EXPECT_EQ(requestsTo("POST", createPath), 0u);
}

TEST(QuorvaneControlChallengeShareState, notifiesOnlyRealChangesAndCreatesNothingOnceFailed)
{
    QuorvaneControlChallengeShareState state;
    QSignalSpy challenges(&state, &QuorvaneControlChallengeShareState::challengeChanged);
    QSignalSpy errors(&state, &QuorvaneControlChallengeShareState::errorMessageChanged);
    int calls = 0;
    // Without co_await or co_return this is an ordinary function, which throws when it is called
    // and not when its task is awaited. create() therefore has to make the call where it can catch
    // the error.
    const auto failing = [&calls]() -> QCoro::Task<QuorvaneControlChallengePreview> {
        ++calls;
        throw QuorvaneAPIError(u"rate_limited"_s, u"slow"_s);
    };
    awaitTask(state.create(true, failing));
    // The stored error blocks this second attempt, so calls stays at 1.
    awaitTask(state.create(true, failing));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(state.errorMessage(), u"Too many attempts in a short time. Try again later."_s);
    // The first clear changes the message and the second finds it empty, so only one signal is
    // added to that of the failure, making 2.
    state.clearError();
    state.clearError();
    EXPECT_EQ(errors.count(), 2);

    const auto succeeding = []() -> QCoro::Task<QuorvaneControlChallengePreview> { co_return samplePreview(); };
    // With the error cleared the request runs. The error count stays at 2, because no message was
    // left to change.
    awaitTask(state.create(true, succeeding));
    EXPECT_EQ(state.challenge(), samplePreview());
    EXPECT_EQ(challenges.count(), 1);
    EXPECT_EQ(errors.count(), 2);
    awaitTask(state.create(false, succeeding));
    EXPECT_EQ(challenges.count(), 1);
}

} // namespace
} // namespace quorvane::testing
