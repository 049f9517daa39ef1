/*
 * Drives the menu bar tray that asks for proof before a protected action, and checks its texts,
 * button and callbacks in each protection state. A test stores a control, builds a tray through
 * makeTray with the requirement it wants to see, calls appear, then moves the clock or presses the
 * button. The tray reaches the runtime's protection rules through callbacks, and those callbacks
 * also bump counters on the fixture, which the tests read back. Waits run on the fixture's
 * scheduler and are moved by advance, while partner codes travel to a fake web server and need the
 * real event loop to turn.
 */
#include "control-protection-fixture.h"

#include "controls/menu-bar-control-protection-tray-model.h"
#include "focus-runtime/protection/mac-control-protection-error.h"

#include <QSignalSpy>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Requirement = QuorvaneControlProtectionRequirement;
using Proof = QuorvaneControlProtectionProof;
using State = MenuBarControlProtectionTrayModel::State;
using ButtonKind = MenuBarControlProtectionTrayModel::ButtonKind;

// The fixture's callbacks name the control by this constant and never look at the one given to
// makeTray, so a tray's control has to carry this ID and be stored under it.
const QUuid trayControlID = uuid(u"7a7a7a7a-1111-4111-8111-111111111111");

// Builds the control without storing it; each test calls store itself, after any further changes.
// The angle brackets in the name are there to show that the tray escapes it before placing it in
// rich text.
Control trayControl(Date createdAt, QuorvaneOverrideMethod method)
{
    Control made = control(trayControlID, {u"news.example"_s}, someTime(30, 5), createdAt);
    made.name = u"Deep <work>"_s;
    made.unlockMethod = method;
    made.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenQuitting = true};
    return made;
}

/// A tray over the runtime's own protection rules, recording what it asks of its presenter.
class ProtectionTray : public ControlProtectionFixture {
protected:
    // Replaces the tray held by the fixture, which destroys the one before it. A reference
    // returned earlier is dangling after the next call, so finish with one tray before making
    // another.
    MenuBarControlProtectionTrayModel &makeTray(const Control &shown, const MacControlProtectedAction &action,
        const Requirement &requirement, std::optional<QString> progress = std::nullopt)
    {
        // The lambdas capture the fixture, which has to outlive the tray. The code validator is a
        // plain function that hands on the task from verifyPartnerCode; it is no coroutine itself,
        // so no suspended frame depends on the lambda object.
        MenuBarControlProtectionTrayActions actions {
            .validatePartnerCode = [this](QString code, CancellationToken token) -> QCoro::Task<> {
                return protection().verifyPartnerCode(trayControlID, std::move(code), std::move(token));
            },
            .beginWait =
                [this](qint64 seconds) {
                    // Counted before the possible throw, so a wait that fails to start still
                    // counts as a request.
                    ++waitRequests;
                    if (failsWaits)
                        throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
                    return protection().beginProtectionWait(trayControlID, seconds, now());
                },
            .onClose = [this] { ++closes; },
            .onAuthorized = [this] { ++authorizations; },
        };
        // Locale and calendar are passed in rather than taken from the machine, since the tests
        // compare whole strings such as "8:36 AM".
        tray = std::make_unique<MenuBarControlProtectionTrayModel>(shown, action, requirement, u"jane doe"_s,
            std::move(progress), std::move(actions), m_scheduler, m_scheduler,
            QLocale(QLocale::English, QLocale::UnitedStates), runtime().calendar());
        return *tray;
    }

    /// Runs the event loop until the tray's verification has ended.
    void awaitVerification()
    {
        // Reads through the tray member on each turn, so it watches the current tray and not one
        // that makeTray has replaced.
        testing::runEventLoopUntil([this] { return !tray->isValidating(); });
    }

    // As a member of the derived class it is destroyed before the base fixture, so the tray goes
    // away while the scheduler it was given still exists.
    std::unique_ptr<MenuBarControlProtectionTrayModel> tray;
    // When set, beginWait throws as if the control were not found, before the runtime is asked.
    bool failsWaits = false;
    // The counters belong to the fixture, so they keep adding up across trays within a test.
    // GoogleTest builds a new fixture for each test, which brings them back to zero.
    int waitRequests = 0;
    int closes = 0;
    int authorizations = 0;
};

// Feeds one control through the five requirements and compares everything the tray derives from
// them. The requirement is handed in directly, so the control's own unlock method does not decide
// the state.
TEST_F(ProtectionTray, showsEachStateWithItsDetailAndButton)
{
    const Control shown = trayControl(secondsAgo(100), QuorvaneOverrideMethod::LongWait);
    store({shown});
    // The clock stands at 8:06 AM: 1800 seconds later is 8:36 AM, and 5 hours 12 minutes later is
    // 1:18 PM the same day. For a countdown button the title is the fixed "Locked for …", while
    // the running text comes from the countdown object.
    const struct {
        const char *name;
        Requirement requirement;
        State state;
        QString detail;
        bool detailIsCard;
        bool detailAboveButton;
        ButtonKind button;
        QString buttonTitle;
        bool isEnabled;
    } cases[] = {
        {"authorized", Requirement::authorized(now().addingSeconds(1800)), State::Authorized,
            u"Authorized until 8:36 AM."_s, true, false, ButtonKind::Text, u"Continue"_s, true},
        {"no way out", Requirement::immutable(now().addingSeconds(5 * 3600 + 12 * 60)), State::Immutable,
            u"No Way Out keeps this locked until Jan 31, 2025 at 1:18 PM."_s, false, true, ButtonKind::Countdown,
            u"Locked for …"_s, false},
        {"partner code", Requirement::requiresProof(Proof::partnerCode()), State::PartnerCode, QString(), false, false,
            ButtonKind::Text, u"Verify partner code"_s, false},
        {"wait", Requirement::requiresProof(Proof::wait(600)), State::Wait,
            u"You must wait 10 minutes before you can authorize this action for one hour."_s, false, true,
            ButtonKind::Countdown, u"Locked for …"_s, false},
        {"unavailable", Requirement::unavailable(), State::Unavailable,
            u"This Override can't authorize this action. The control stays protected."_s, true, false, ButtonKind::Text,
            u"Keep control protected"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarControlProtectionTrayModel &model
            = makeTray(shown, MacControlProtectedAction::signOut(trayControlID), c.requirement, u"control 2 of 3"_s);
        model.appear();
        EXPECT_EQ(model.state(), c.state);
        EXPECT_EQ(model.detailAccessibleText(), c.detail);
        EXPECT_EQ(model.isDetailCard(), c.detailIsCard);
        EXPECT_EQ(model.isDetailInButtonGroup(), c.detailAboveButton);
        EXPECT_EQ(model.buttonKind(), c.button);
        EXPECT_EQ(model.buttonTitle(), c.buttonTitle);
        EXPECT_EQ(model.isButtonEnabled(), c.isEnabled);
        EXPECT_EQ(model.progressLabel(), u"CONTROL 2 OF 3"_s);
        // The control's name is escaped but the bold tags around it are not, so a name containing
        // markup shows as typed.
        EXPECT_EQ(model.reasonText(), u"<b>Deep &lt;work&gt;</b> is keeping sign out locked."_s);
        EXPECT_EQ(model.partnerPrompt(), u"Ask Jane D. for their 6-digit code."_s);
    }

    // The two buttons that act at once.
    makeTray(shown, MacControlProtectedAction::edit(trayControlID), Requirement::authorized(now().addingSeconds(60)))
        .activate();
    EXPECT_EQ(authorizations, 1);
    // An unavailable requirement makes the button close the tray. The authorization count has to
    // stay at the 1 left by the tray before it.
    makeTray(shown, MacControlProtectedAction::edit(trayControlID), Requirement::unavailable()).activate();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(authorizations, 1);
}

// Part minutes are dropped, so 119 seconds is still 1 minute and 120 is 2. Below a minute the text
// stays at 1 instead of falling to 0, and an hour is still spoken as 60 minutes.
TEST_F(ProtectionTray, announcesAWaitInWholeMinutes)
{
    const struct {
        qint64 seconds;
        const char *text;
    } cases[] = {{1, "wait 1 minute"}, {90, "wait 1 minute"}, {119, "wait 1 minute"}, {120, "wait 2 minutes"},
        {150, "wait 2 minutes"}, {179, "wait 2 minutes"}, {600, "wait 10 minutes"}, {3600, "wait 60 minutes"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MenuBarControlProtectionTrayModel::waitDurationText(c.seconds), QString::fromLatin1(c.text));
    }
}

// The length of the whole wait picks the style, not the time left: with 60 seconds to go, a wait
// of one hour reads "1m", while the ten-minute wait reads minutes and seconds throughout. A
// reading does not run ahead of the clock: 59.5 seconds into ten minutes, 540.5 seconds remain and
// the text is 9:01.
TEST_F(ProtectionTray, countsDownEachSecondBelowAnHourAndEachMinuteAbove)
{
    const struct {
        const char *name;
        qint64 seconds;
        std::vector<std::pair<double, std::string>> readings;
    } cases[] = {
        {"ten minutes", 600,
            {{0, "Locked for 10:00"}, {1, "Locked for 9:59"}, {59.5, "Locked for 9:01"}, {60, "Locked for 9:00"},
                {599, "Locked for 0:01"}}},
        {"one hour", 3600,
            {{0, "Locked for 60m"}, {1, "Locked for 60m"}, {60, "Locked for 59m"}, {3540, "Locked for 1m"}}},
        {"two hours", 7200,
            {{0, "Locked for 2h 0m"}, {59, "Locked for 2h 0m"}, {60, "Locked for 1h 59m"}, {3600, "Locked for 60m"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Control shown = trayControl(secondsAgo(100), QuorvaneOverrideMethod::LongWait);
        store({shown});
        MenuBarControlProtectionTrayModel &model = makeTray(shown, MacControlProtectedAction::remove(trayControlID),
            Requirement::requiresProof(Proof::wait(c.seconds)));
        model.appear();
        // An assertion that ends the test, because the readings below dereference the countdown.
        ASSERT_NE(model.countdown(), nullptr);
        const Date start = now();
        for (const auto &[offset, text] : c.readings) {
            SCOPED_TRACE(offset);
            // Offsets count from the start of the wait but advance takes a step, so the time
            // already passed is subtracted. Going from offset 1 to 59.5 moves the clock 58.5
            // seconds.
            advance(start.addingSeconds(offset).secondsSinceReference() - now().secondsSinceReference());
            EXPECT_EQ(model.countdown()->text().toStdString(), text);
        }
        advance(start.addingSeconds(double(c.seconds)).secondsSinceReference() - now().secondsSinceReference());
        EXPECT_EQ(model.buttonKind(), ButtonKind::Ready);
        EXPECT_TRUE(model.isButtonEnabled());
        model.activate();
        EXPECT_EQ(authorizations, 1);
        // Each pass expects exactly one authorization, and the counter outlives the tray.
        authorizations = 0;
    }
}

// While the lock runs, the tray only counts down and requests no wait. When the lock ends, it asks
// for a wait once by itself, and its effective requirement changes from immutable to a 600-second
// wait.
TEST_F(ProtectionTray, aNoWayOutLockReadsInHoursAndBecomesATenMinuteWaitAtItsEnd)
{
    Control shown = trayControl(secondsAgo(100), QuorvaneOverrideMethod::NoWayOut);
    store({shown});
    const Date lockEnd = now().addingSeconds(5 * 3600 + 12 * 60);
    MenuBarControlProtectionTrayModel &model
        = makeTray(shown, MacControlProtectedAction::quit(trayControlID), Requirement::immutable(lockEnd));
    model.appear();
    EXPECT_EQ(model.countdown()->text(), u"Locked for 5h 12m"_s);
    EXPECT_EQ(MenuBarControlProtectionCountdown::refreshInterval(86400), 60.0);
    EXPECT_EQ(waitRequests, 0);

    advance(5 * 3600 + 12 * 60);
    EXPECT_EQ(model.state(), State::Wait);
    EXPECT_EQ(model.effectiveRequirement(), Requirement::requiresProof(Proof::wait(600)));
    EXPECT_EQ(waitRequests, 1);
    EXPECT_EQ(model.countdown()->text(), u"Locked for 10:00"_s);

    // A lock that has already ended turns into the wait as the tray shows.
    MenuBarControlProtectionTrayModel &late
        = makeTray(shown, MacControlProtectedAction::quit(trayControlID), Requirement::immutable(secondsAgo(5)));
    late.appear();
    // No time passes here, so the change to a wait comes from the lock having ended 5 seconds
    // before the tray was built.
    advance(0);
    EXPECT_EQ(late.state(), State::Wait);
}

// A stored wait is picked up where it stands. Started 700 seconds ago for 600, it ended 100
// seconds ago and the button is ready; started 200 seconds ago, it has 400 left, shown as 6:40.
TEST_F(ProtectionTray, continuesAStoredWaitAndReportsOneThatCannotStart)
{
    Control shown = trayControl(secondsAgo(5000), QuorvaneOverrideMethod::LongWait);
    shown.storedProtectionWait = QuorvaneControlProtectionWait(secondsAgo(700), 600);
    store({shown});
    MenuBarControlProtectionTrayModel &ready = makeTray(
        shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::wait(600)));
    ready.appear();
    EXPECT_EQ(ready.buttonKind(), ButtonKind::Ready);
    EXPECT_EQ(ready.waitEndsAt(), secondsAgo(100));

    shown.storedProtectionWait = QuorvaneControlProtectionWait(secondsAgo(200), 600);
    store({shown});
    MenuBarControlProtectionTrayModel &running = makeTray(
        shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::wait(600)));
    running.appear();
    EXPECT_EQ(running.countdown()->text(), u"Locked for 6:40"_s);

    // The stored wait is still running, yet the tray reports an error: it goes through beginWait
    // even to continue a wait, and without an answer it shows no countdown and keeps the button
    // disabled.
    failsWaits = true;
    MenuBarControlProtectionTrayModel &failed = makeTray(
        shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::wait(600)));
    failed.appear();
    EXPECT_EQ(failed.errorMessage(), u"The wait couldn’t start. Try again."_s);
    EXPECT_EQ(failed.buttonKind(), ButtonKind::Text);
    EXPECT_EQ(failed.buttonTitle(), u"Locked for …"_s);
    EXPECT_FALSE(failed.isButtonEnabled());
}

// A finished wait can be used only for a while. Here 120 seconds pass after a 60-second wait has
// ended, so pressing the button authorizes nothing and starts a full new wait, ending 60 seconds
// from now.
TEST_F(ProtectionTray, aWaitThatWentStaleWhileReadyStartsAgainInsteadOfFailing)
{
    const Control shown = trayControl(secondsAgo(5000), QuorvaneOverrideMethod::LongWait);
    store({shown});
    MenuBarControlProtectionTrayModel &model = makeTray(
        shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::wait(60)));
    model.appear();
    advance(60);
    ASSERT_EQ(model.buttonKind(), ButtonKind::Ready);
    advance(120);

    model.activate();
    EXPECT_EQ(authorizations, 0);
    EXPECT_EQ(model.errorMessage(), u"The wait ran out before you continued, so it started again."_s);
    EXPECT_EQ(model.buttonKind(), ButtonKind::Countdown);
    EXPECT_EQ(model.waitEndsAt(), now().addingSeconds(60));
}

// Filtering comes before the cut to six: "48 29-13" has eight characters, and cutting first would
// leave only 4829. Digits of other scripts are dropped even though Unicode classes them as digits,
// which is why the mixed case keeps just 93.
TEST_F(ProtectionTray, keepsOnlyTheFirstSixAsciiDigitsAndClearsTheError)
{
    const struct {
        const char *name;
        QString typed;
        QString kept;
    } cases[] = {
        {"spaces and hyphens", u"48 29-13"_s, u"482913"_s},
        {"letters", u"a4b8c2"_s, u"482"_s},
        {"seventh digit dropped", u"4829137"_s, u"482913"_s},
        {"other scripts' digits", u"٤٨٢9１3"_s, u"93"_s},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarControlProtectionTrayModel::filteredPartnerCode(c.typed), c.kept);
    }

    const Control shown = trayControl(secondsAgo(100), QuorvaneOverrideMethod::PartnerCode);
    store({shown});
    MenuBarControlProtectionTrayModel &model = makeTray(
        shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::partnerCode()));
    model.appear();
    model.setPartnerCodeText(u"12345"_s);
    EXPECT_FALSE(model.isButtonEnabled());
    model.setPartnerCodeText(u"000000"_s);
    EXPECT_TRUE(model.isButtonEnabled());
    model.activate();
    // Checked before the event loop runs: the press itself switches the title and disables the
    // button, so a second press cannot start another check meanwhile.
    EXPECT_EQ(model.buttonTitle(), u"Checking…"_s);
    EXPECT_FALSE(model.isButtonEnabled());
    awaitVerification();
    EXPECT_EQ(model.errorMessage(), u"That code is invalid or expired. Ask your partner for their current code."_s);
    EXPECT_EQ(model.partnerCode(), u"000000"_s);
    // Attached after the error has appeared, so the single signal counted below is the one that
    // clears it. A refused code stays in the field, and editing it is what removes the message.
    QSignalSpy errorChanged(&model, &MenuBarControlProtectionTrayModel::errorMessageChanged);
    model.setPartnerCodeText(u"00000"_s);
    EXPECT_EQ(model.errorMessage(), QString());
    EXPECT_EQ(errorChanged.count(), 1);
}

// Cases without a prepared answer let the fake server judge the code itself. The others show that
// the message follows the kind of error and that the server's own wording, such as "slow down", is
// not displayed. Keep the accepted case last: all cases ask the same protection object about the
// same control ID, so an earlier success could still count when a later refusal is checked.
TEST_F(ProtectionTray, verifiesThePartnerCodeWithTheServer)
{
    const Control shown = trayControl(secondsAgo(100), QuorvaneOverrideMethod::PartnerCode);
    store({shown});
    const struct {
        const char *name;
        std::optional<testing::FakeWebApiAnswer> answer;
        QString code;
        QString message;
        int authorized;
    } cases[] = {
        {"refused", std::nullopt, u"111111"_s,
            u"That code is invalid or expired. Ask your partner for their current code."_s, 0},
        {"unreadable answer", testing::FakeWebApiAnswer::raw(200, "not an envelope"), u"111111"_s,
            u"Couldn’t verify the partner code. Try again."_s, 0},
        {"rate limited", testing::FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "slow down"), u"111111"_s,
            u"Too many attempts in a short time. Try again later."_s, 0},
        {"no partner", testing::FakeWebApiAnswer::errorEnvelope(409, "conflict", "no", "partner_required"), u"111111"_s,
            u"Choose an accountability partner in Social first."_s, 0},
        {"accepted", std::nullopt, QString::fromLatin1(m_server.partnerCode), QString(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            m_server.queueAnswer("POST", "/api/v1/social/partner-code/validate", *c.answer);
        authorizations = 0;
        MenuBarControlProtectionTrayModel &model = makeTray(
            shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::partnerCode()));
        model.appear();
        model.setPartnerCodeText(c.code);
        model.activate();
        awaitVerification();
        EXPECT_EQ(model.errorMessage(), c.message);
        EXPECT_EQ(authorizations, c.authorized);
        EXPECT_EQ(protection().hasVerifiedPartnerCode(trayControlID), c.authorized == 1);
    }
}

// Uses the code the server accepts, so the missing authorization and proof at the end come from
// closing the tray and not from a refusal.
TEST_F(ProtectionTray, aVerificationThatAnswersAfterTheTrayClosedShowsNothing)
{
    const Control shown = trayControl(secondsAgo(100), QuorvaneOverrideMethod::PartnerCode);
    store({shown});
    m_server.holdRequests("POST", "/api/v1/social/partner-code/validate");
    MenuBarControlProtectionTrayModel &model = makeTray(
        shown, MacControlProtectedAction::remove(trayControlID), Requirement::requiresProof(Proof::partnerCode()));
    model.appear();
    model.setPartnerCodeText(QString::fromLatin1(m_server.partnerCode));
    model.activate();
    // Closing has to happen while the request is under way, so the test waits until the server is
    // holding it.
    testing::runEventLoopUntil([this] { return m_server.heldRequestCount() == 1; });
    QSignalSpy errorChanged(&model, &MenuBarControlProtectionTrayModel::errorMessageChanged);

    model.close();
    EXPECT_EQ(closes, 1);
    m_server.releaseHeldRequests();
    testing::runEventLoopUntil([this] { return m_server.heldRequestCount() == 0; });
    // Gives a late reply one more chance to be delivered; otherwise the checks below could pass
    // merely because nothing had arrived yet.
    QCoreApplication::processEvents();

    EXPECT_EQ(authorizations, 0);
    EXPECT_EQ(errorChanged.count(), 0);
    EXPECT_FALSE(protection().hasVerifiedPartnerCode(trayControlID));
}

} // namespace
} // namespace quorvane
