/*
 * Drives the blocked page in headless Chromium and checks what it shows and what it sends. A
 * payload is encoded into the page's address; the page leads through the friction steps and sends
 * the chosen action to a loopback endpoint, where answerScripted() records it and replies. SetUp()
 * starts the endpoint and the browser, and a page must be opened before text(), screenshots() or a
 * click can use it. The page works in its own time, so the tests wait for a visible change before
 * they go on.
 */
#include "browser-automation-test-support.h"
#include "chromium-page.h"
#include "headless-chromium.h"
#include "running-web-service.h"

#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-urls.h"

#include "foundation/json-coding.h"
#include "foundation/manual-scheduler.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

/// What the app's endpoint received, and the answers it gives in turn (then acceptance).
struct ScriptedActions {
    QList<QuorvaneInterruptionActionRequest> received;
    std::deque<QuorvaneInterruptionActionResponse> answers;
};

// Both parameters are taken by value, so they live in the coroutine's own frame. Queued answers go
// out unchanged, and only the default success gets the request's ID here. An empty queue means
// success, so a test queues just the answers that differ.
QCoro::Task<QuorvaneInterruptionActionResponse> answerScripted(
    std::shared_ptr<ScriptedActions> script, QuorvaneInterruptionActionRequest request)
{
    script->received.append(request);
    if (script->answers.empty())
        co_return QuorvaneInterruptionActionResponse::succeeded().withRequestID(request.requestID);
    QuorvaneInterruptionActionResponse answer = script->answers.front();
    script->answers.pop_front();
    co_return answer;
}

// A dumped JSON string comes with its quotes and escapes and also serves as a JavaScript string
// literal, so it can be put straight into a script.
QString jsonText(const QString &text)
{
    return QString::fromStdString(nlohmann::json(text.toStdString()).dump());
}

/// The web service's blocked page in Chromium, its actions going to the app's real loopback endpoint, where a
/// script answers them in place of the focus runtime.
class BlockedPageSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORVANE_REQUIRE_HEADLESS_CHROMIUM();
        QProcessEnvironment environment;
        environment.insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, u"0"_s);
        const QString origin = m_web.origin();
        // Port 0 asks the system for a free port, so runs do not collide on a fixed one. The
        // address is known only once the server exists, which is why open() reads it from
        // interruptionActionURL().
        m_endpoint = std::make_unique<BlockedPageLocalServer>(
            0, environment, m_scheduler, [origin] { return std::optional<QString>(origin); });
        // The handler holds the script's shared pointer and not the fixture, so it keeps the list
        // of requests alive by itself.
        m_endpoint->setActionHandler([script = m_script](QuorvaneInterruptionActionRequest request) {
            return answerScripted(script, std::move(request));
        });
        m_chromium = std::make_unique<HeadlessChromium>();
    }

    /// Opens the blocked page for the payload, which gets the endpoint's action URL.
    void open(QuorvaneInterruptionPayload payload)
    {
        payload.interruptionActionURL = *m_endpoint->interruptionActionURL();
        m_payload = payload;
        const QUrl url(m_web.origin() + u"/shield/v1?payload="_s + BlockedPageURLs::encodedPayload(payload));
        m_page = std::make_unique<ChromiumPage>(m_chromium->port(), m_chromium->openTab(url));
        m_page->setViewport(1280, 900);
        // Waits for the page's script to reveal the unlock section, so later reads do not meet an
        // unfinished page. A failure here ends open() but not the test that called it.
        ASSERT_TRUE(
            m_page->waitFor(u"document.getElementById('unlock') && !document.getElementById('unlock').hidden"_s));
    }

    // textContent joins the text of nested elements without a separator, so a label and its value
    // come out as one run, such as "UnlockNo way out". It includes hidden elements, so finding a
    // text does not prove that it can be seen.
    [[nodiscard]] QString text(const QString &id)
    {
        return QString::fromStdString(
            m_page->evaluate(u"document.getElementById(%1).textContent"_s.arg(jsonText(id))).get<std::string>());
    }

    void screenshots(const QString &name)
    {
        // The wide size comes last, so the dark picture and the steps that follow are back at 1280
        // by 900, the size open() sets.
        for (const auto &[width, suffix] : {std::pair {390, u"-narrow"_s}, std::pair {1280, u"-wide"_s}}) {
            m_page->setViewport(width, width == 390 ? 844 : 900);
            m_page->saveScreenshot(QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/web-service/blocked-page-"_s + name
                + suffix + u".png"_s);
        }
        // The page follows the desktop's dark appearance through the browser.
        m_page->call("Emulation.setEmulatedMedia",
            {{"features", nlohmann::json::array({{{"name", "prefers-color-scheme"}, {"value", "dark"}}})}});
        m_page->saveScreenshot(
            QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/web-service/blocked-page-"_s + name + u"-wide-dark.png"_s);
        // An empty list ends the emulation; left on, the light pictures of later steps would come
        // out dark.
        m_page->call("Emulation.setEmulatedMedia", {{"features", nlohmann::json::array()}});
    }

    /// Waits until the step's Continue button can be pressed, then presses it.
    void continueStep() { m_page->click(u"#continue"_s); }

    // A payload with short times and no friction steps, which the tests copy and adapt. Its values
    // return in the texts they check: 12 streak days become "Keep your 12-day streak going.", and
    // Pat and Ana are looked for in the control's summary.
    [[nodiscard]] static QuorvaneInterruptionPayload normalPayload()
    {
        return QuorvaneInterruptionPayload {.requestID = QUuid(u"4B1E9B5C-1D2E-4F3A-8B7C-6D5E4F3A2B1C"_s),
            .controlID = QUuid(u"0D7C1A52-3E4F-4A6B-9C8D-1E2F3A4B5C6D"_s),
            .matchedDomain = u"video.example"_s,
            .returnURL = QUrl(u"https://video.example/watch?v=1"_s),
            .browserBundleIdentifier = u"com.google.Chrome"_s,
            .kind = QuorvaneInterruptionFlowKind::Normal,
            .unlockMethod = QuorvaneOverrideMethod::LongWait,
            .waitDurationSeconds = 2,
            .sessionMinutes = 5,
            .allowanceStatusText = u"You have 12 minutes left on video.example today."_s,
            .allowanceStatusEmphasizedText = u"12 minutes"_s,
            .accountabilityPartnerDisplayName = u"Pat"_s,
            .commitmentWitnessNames = {u"Ana"_s},
            .currentStreakDays = 12,
            .overrideReason = QuorvaneInterruptionOverrideReason::DailyLimit};
    }

    // Members are destroyed from last to first: the page goes before its browser, and the endpoint
    // before the scheduler it was given and the web service. Moving a declaration changes that
    // order.
    RunningWebService m_web;
    ManualScheduler m_scheduler {Date {7.6e8}};
    std::shared_ptr<ScriptedActions> m_script = std::make_shared<ScriptedActions>();
    std::unique_ptr<BlockedPageLocalServer> m_endpoint;
    std::unique_ptr<HeadlessChromium> m_chromium;
    std::unique_ptr<ChromiumPage> m_page;
    QuorvaneInterruptionPayload m_payload;
};

TEST_F(BlockedPageSteps, runsTheFrictionStepsInOrderThenStartsTheSession)
{
    QuorvaneInterruptionPayload payload = normalPayload();
    // One step of each kind, kept short: a wait of 2 seconds, then one breath of 1 + 1 + 1 = 3
    // seconds, then a reflection and the minigame. The page has to show them in the order of this
    // list.
    payload.frictionSteps = {QuorvaneInterruptionFrictionStep::wait(2),
        QuorvaneInterruptionFrictionStep::breath(
            QuorvaneBreathExercise {.breathCount = 1, .inhaleSeconds = 1, .holdSeconds = 1, .exhaleSeconds = 1}),
        QuorvaneInterruptionFrictionStep::reflection(
            QuorvaneReflectionPrompt {.id = u"q1"_s,
                .kind = QuorvaneReflectionPrompt::Kind::Quote,
                .text = u"What you do every day matters more than what you do once in a while."_s,
                .attribution = u"Gretchen Rubin"_s,
                .source = std::nullopt},
            1),
        QuorvaneInterruptionFrictionStep::minigame()};
    open(payload);

    EXPECT_EQ(text(u"title"_s), u"video.example is blocked"_s);
    EXPECT_EQ(text(u"allowance"_s), *payload.allowanceStatusText);
    EXPECT_EQ(text(u"streak"_s), u"Keep your 12-day streak going."_s);
    EXPECT_TRUE(text(u"control"_s).contains(u"Pat"_s));
    EXPECT_TRUE(text(u"control"_s).contains(u"Ana"_s));
    EXPECT_TRUE(text(u"control"_s).contains(u"Sessions"_s));

    // The wait, pressed from the keyboard once it is over.
    EXPECT_EQ(text(u"unlock-title"_s), u"Wait a moment"_s);
    screenshots(u"step-wait"_s);
    // The button must be enabled and then focused, because a key press goes to the element that
    // has the focus.
    ASSERT_TRUE(m_page->waitFor(u"!document.getElementById('continue').disabled"_s));
    (void)m_page->evaluate(u"document.getElementById('continue').focus()"_s);
    m_page->press(u"Enter"_s);

    // The steps use the same Continue button ID, so the new title is the sign that the page has
    // moved on. Without this wait a later action could land on the step before.
    ASSERT_TRUE(
        m_page->waitFor(u"document.getElementById('unlock-title').textContent === 'Breathe with the circle'"_s));
    screenshots(u"step-breath"_s);
    m_page->click(u"#begin-breathing"_s);
    continueStep();

    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('unlock-title').textContent === 'Reflect on this'"_s));
    EXPECT_TRUE(text(u"unlock"_s).contains(u"— Gretchen Rubin"_s));
    screenshots(u"step-reflection"_s);
    continueStep();

    ASSERT_TRUE(
        m_page->waitFor(u"document.getElementById('unlock-title').textContent === 'Put the numbers in order'"_s));
    screenshots(u"step-minigame"_s);
    EXPECT_TRUE(m_page->evaluate(u"document.getElementById('continue').disabled"_s).get<bool>());
    for (int number = 1; number <= 6; ++number)
        m_page->click(u"#tile-%1"_s.arg(number));
    continueStep();

    // Nothing was sent before the session was asked for; the app's first answer is a refusal, shown as sent.
    EXPECT_TRUE(m_script->received.isEmpty());
    // Queued before the click, since an answer is taken when the request arrives. That empties the
    // queue, so the second click gets the default success: one refusal and one success make the 2
    // requests counted below.
    m_script->answers.push_back(QuorvaneInterruptionActionResponse::failed(
        u"the unlock is still waiting"_s, QuorvaneInterruptionFailureReason::SessionNotReady));
    m_page->click(u"#start-session"_s);
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('message').textContent === 'the unlock is still waiting'"_s));
    screenshots(u"step-start-refused"_s);
    m_page->click(u"#start-session"_s);
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('message').textContent.includes('has started')"_s));
    EXPECT_TRUE(m_page->evaluate(u"document.getElementById('cancel-unlock').disabled"_s).get<bool>());

    ASSERT_EQ(m_script->received.size(), 2);
    for (const QuorvaneInterruptionActionRequest &received : m_script->received)
        EXPECT_EQ(received,
            (QuorvaneInterruptionActionRequest {.kind = QuorvaneInterruptionActionKind::StartSession,
                .requestID = payload.requestID,
                .partnerCode = std::nullopt}));
}

TEST_F(BlockedPageSteps, sendsThePartnerCodeAsTypedAndAStartedTimedWaitCountsDown)
{
    QuorvaneInterruptionPayload payload = normalPayload();
    payload.kind = QuorvaneInterruptionFlowKind::OverLimit;
    payload.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    open(payload);
    // A control that allows no time speaks of how long an unlock lasts, not of sessions it does not have.
    EXPECT_FALSE(text(u"control"_s).contains(u"Sessions"_s));
    EXPECT_TRUE(text(u"control"_s).contains(u"An unlock lasts"_s));
    // The code has to reach the app with its leading and inner spaces, so the page may neither
    // trim nor regroup it.
    m_page->fillIn(u"#partner-code"_s, u" 12 34 56"_s);
    m_page->click(u"#unlock-with-code"_s);
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('message').textContent.includes('has started')"_s));
    ASSERT_EQ(m_script->received.size(), 1);
    EXPECT_EQ(m_script->received.front().kind, QuorvaneInterruptionActionKind::StartSessionWithPartnerCode);
    EXPECT_EQ(m_script->received.front().partnerCode, u" 12 34 56"_s);

    // A wait begun in another tab: the page counts down to its end before offering the session.
    payload.unlockMethod = QuorvaneOverrideMethod::LongWait;
    payload.waitDurationSeconds = 600;
    // 540 of the 600 seconds remain, as if the wait had begun a minute ago. The end is taken from
    // the real clock, because the browser counts by its own time and not by the manual scheduler.
    payload.timedWait = QuorvaneInterruptionTimedWait::endingAt(
        Date::fromDateTime(QDateTime::currentDateTimeUtc()).addingSeconds(540.0));
    open(payload);
    EXPECT_EQ(text(u"unlock-title"_s), u"Waiting"_s);
    EXPECT_TRUE(m_page->evaluate(u"document.getElementById('start-session').disabled"_s).get<bool>());
    // The countdown starts near 9:00. Accepting 8 or 9 minutes leaves about a minute for the page
    // to load and the check to run.
    ASSERT_TRUE(m_page->waitFor(u"/^[89]:[0-9]{2}$/.test(document.querySelector('.countdown').textContent)"_s));
    screenshots(u"timed-wait-countdown"_s);
}

TEST_F(BlockedPageSteps, aControlWithNoWayOutSaysOnlyWhatHoldsForIt)
{
    const struct {
        const char *name;
        std::optional<QuorvaneInterruptionOverrideReason> reason;
        QString reasonText;
    } cases[] = {
        {"daily-limit", QuorvaneInterruptionOverrideReason::DailyLimit,
            u"Today\u2019s time on this site is used up."_s},
        {"full-block", QuorvaneInterruptionOverrideReason::FullBlock,
            u"The site stays closed while the control is in force."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneInterruptionPayload payload = normalPayload();
        payload.kind = QuorvaneInterruptionFlowKind::OverLimit;
        payload.unlockMethod = QuorvaneOverrideMethod::NoWayOut;
        payload.overrideReason = c.reason;
        open(payload);
        // No unlock, so no length of one; and no end that a control which never ends would not have.
        EXPECT_TRUE(text(u"control"_s).startsWith(u"UnlockNo way out"_s)) << text(u"control"_s).toStdString();
        EXPECT_FALSE(text(u"control"_s).contains(u"lasts"_s));
        EXPECT_EQ(text(u"no-way-out"_s), u"This control can\u2019t be unlocked. "_s + c.reasonText);
        // The button must be missing altogether, not just disabled as it is during a countdown.
        EXPECT_TRUE(m_page->evaluate(u"document.getElementById('start-session') === null"_s).get<bool>());
        screenshots(u"no-way-out-"_s + QString::fromLatin1(c.name));
    }
}

TEST_F(BlockedPageSteps, refusesALinkWhoseActionsWouldLeaveThisComputer)
{
    QuorvaneInterruptionPayload payload = normalPayload();
    payload.interruptionActionURL = QUrl(u"http://127.0.0.1:9/interruption/action"_s);
    // Cut to 20 characters, the payload is incomplete, so the page calls it damaged even though
    // the address put into it was a loopback one.
    const QUrl url(m_web.origin() + u"/shield/v1?payload="_s + BlockedPageURLs::encodedPayload(payload).left(20));
    payload.interruptionActionURL = QUrl(u"https://collector.example/interruption/action"_s);
    // This payload is complete; its action address, which lies outside this computer, is what
    // makes the page refuse it.
    const QUrl foreign(m_web.origin() + u"/shield/v1?payload="_s + BlockedPageURLs::encodedPayload(payload));
    for (const QUrl &broken : {url, foreign}) {
        SCOPED_TRACE(broken.toString().left(80).toStdString());
        // open() is not used, because it would overwrite the action URL and wait for an unlock
        // section that stays hidden here.
        m_page = std::make_unique<ChromiumPage>(m_chromium->port(), m_chromium->openTab(broken));
        ASSERT_TRUE(m_page->waitFor(u"document.getElementById('title').textContent.includes('damaged')"_s));
        EXPECT_TRUE(
            m_page->evaluate(u"document.getElementById('unlock').hidden && document.getElementById('leave').hidden"_s)
                .get<bool>());
    }
    EXPECT_TRUE(m_script->received.isEmpty());
}

} // namespace

} // namespace quorvane::testing
