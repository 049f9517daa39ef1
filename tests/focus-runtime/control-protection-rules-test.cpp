/*
 * Checks the rules that hold back edits of a hardened control, and the turning off of browser
 * blocking, until the control's override has been satisfied. A proof, either a finished wait or a
 * partner code accepted by the server, is turned by authorizeProtection into a grant of one hour
 * stored on the control. Edit requirements, the quit checklist, the browser guard and saving then
 * read that grant. The tests move the fixture's clock with advance and pass now() in, so the order
 * of waiting, advancing and authorizing decides each result.
 */
#include "control-protection-fixture.h"

#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/protection/mac-control-protection-error.h"
#include "focus-runtime/runtime/store/focus-runtime-persistence-error.h"

#include <QSignalSpy>

#include <string>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Requirement = QuorvaneControlProtectionRequirement;

const QUuid firstHardenedID = uuid(u"1a1a1a1a-1111-4111-8111-111111111111");
const QUuid secondHardenedID = uuid(u"2b2b2b2b-2222-4222-8222-222222222222");
const QUuid thirdHardenedID = uuid(u"3c3c3c3c-3333-4333-8333-333333333333");

// Both helpers work on the same runtime and protection object as the test body, so they see the
// state that the test has built up so far.
class ControlProtection : public ControlProtectionFixture {
protected:
    // Gives the case of the error that authorizing throws, or nullopt if it succeeds. This is a
    // real attempt and not a query: on success the control holds a grant afterwards.
    [[nodiscard]] std::optional<MacControlProtectionError::Case> authorizeError(const QUuid &id)
    {
        const std::optional<MacControlProtectionError> error
            = errorOf<MacControlProtectionError>([&] { (void)protection().authorizeProtection(id, now()); });
        return error ? std::optional(error->errorCase()) : std::nullopt;
    }
    // Returns a copy of the control as the runtime holds it now, which is how a test sees waits
    // and grants that were saved after its own Control was made. The id must exist.
    [[nodiscard]] Control live(const QUuid &id)
    {
        const QList<Control> controls = runtime().controls();
        const auto found = std::find_if(controls.begin(), controls.end(), [&](const Control &c) { return c.id == id; });
        if (found == controls.end()) {
            // ADD_FAILURE marks the test as failed without leaving it, so a default control is
            // returned for the caller to go on with.
            ADD_FAILURE() << "no control " << id.toString().toStdString();
            return {};
        }
        return *found;
    }
};

TEST_F(ControlProtection, editRequirementFollowsHardenedEditingActivityAndOverride)
{
    const QuorvaneHardcoreMode editing {.hardenEditing = true};
    const QuorvaneHardcoreMode quittingOnly {.hardenQuitting = true};
    // Created 7200 seconds ago with a lifetime of one hour, so it ended 3600 seconds ago and has
    // nothing left to protect.
    Control ended = hardenedControl(uuid(u"00000000-0000-4000-8000-000000000005"), u"Ended"_s, secondsAgo(7200),
        QuorvaneOverrideMethod::PartnerCode, editing);
    ended.duration = QuorvaneControlLifetime::Next1Hour;
    Control deselected = hardenedControl(uuid(u"00000000-0000-4000-8000-000000000006"), u"Off"_s, secondsAgo(60),
        QuorvaneOverrideMethod::PartnerCode, editing);
    deselected.storedIsSelectedForEnforcement = false;
    Control noMode = hardenedControl(
        uuid(u"00000000-0000-4000-8000-000000000007"), u"Plain"_s, secondsAgo(60), QuorvaneOverrideMethod::PartnerCode);
    // The fixture hardens both editing and quitting by default, so the mode has to be removed by
    // hand to get a control without one.
    noMode.storedHardcoreMode.reset();
    // No way out would make this control immutable in its first day, so the expected authorized
    // result shows that a live grant is considered ahead of the override method.
    Control granted = hardenedControl(uuid(u"00000000-0000-4000-8000-000000000008"), u"Granted"_s, secondsAgo(60),
        QuorvaneOverrideMethod::NoWayOut, editing);
    granted.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(secondsAgo(30));
    const struct {
        const char *name;
        Control control;
        // Three kinds of answer, or nullopt where editing is free. A session of 30 minutes becomes
        // a wait of 1800 seconds, and a long wait without settings falls back to 600. No way out
        // is immutable until 86400 seconds after creation, which for a control made 60 seconds ago
        // is 86340 seconds from now.
        std::optional<Requirement> expected;
    } cases[] = {
        {"partner code",
            hardenedControl(uuid(u"00000000-0000-4000-8000-000000000001"), u"P"_s, secondsAgo(60),
                QuorvaneOverrideMethod::PartnerCode, editing),
            Requirement::requiresProof(QuorvaneControlProtectionProof::partnerCode())},
        {"long wait of 30 minutes",
            hardenedControl(uuid(u"00000000-0000-4000-8000-000000000002"), u"L"_s, secondsAgo(60),
                QuorvaneOverrideMethod::LongWait, editing, QuorvaneOverrideSettings::timedSession(30)),
            Requirement::requiresProof(QuorvaneControlProtectionProof::wait(1800))},
        {"no way out in its first day",
            hardenedControl(uuid(u"00000000-0000-4000-8000-000000000003"), u"N"_s, secondsAgo(60),
                QuorvaneOverrideMethod::NoWayOut, editing),
            Requirement::immutable(secondsAgo(60).addingSeconds(86400))},
        {"retired mindful pause asks for the long wait",
            hardenedControl(uuid(u"00000000-0000-4000-8000-000000000004"), u"M"_s, secondsAgo(60),
                QuorvaneOverrideMethod::MindfulPause, editing),
            Requirement::requiresProof(QuorvaneControlProtectionProof::wait(600))},
        {"ended lifetime", ended, std::nullopt},
        {"not selected", deselected, std::nullopt},
        {"no hardcore mode", noMode, std::nullopt},
        {"only quitting hardened",
            hardenedControl(uuid(u"00000000-0000-4000-8000-000000000009"), u"Q"_s, secondsAgo(60),
                QuorvaneOverrideMethod::PartnerCode, quittingOnly),
            std::nullopt},
        {"live grant", granted, Requirement::authorized(secondsAgo(30).addingSeconds(3600))},
    };
    // The controls are stored together in one list, so each lookup must find its own control by id
    // and must not be swayed by the others.
    QList<Control> all;
    for (const auto &c : cases)
        all.append(c.control);
    store(all);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(protection().editProtectionRequirement(c.control.id, now()), c.expected);
    }
    // An unknown id has no requirement and is no error here, unlike in beginProtectionWait, which
    // throws for it.
    EXPECT_EQ(
        protection().editProtectionRequirement(uuid(u"ffffffff-0000-4000-8000-000000000000"), now()), std::nullopt);
}

// A stored wait is kept if it has the requested length and is younger than three times that
// length; otherwise a new one starts now. For 600 seconds the limit is 1800: an age of 1799 keeps
// the old start, an age of 1800 replaces it. Keeping the start means that asking again does not
// set the countdown back.
TEST_F(ControlProtection, waitsStartOnceAndAreReusedUntilStale)
{
    Control waiting = hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait);
    store({waiting});
    const struct {
        const char *name;
        std::optional<QuorvaneControlProtectionWait> stored;
        qint64 requested;
        QuorvaneControlProtectionWait expected;
        // Whether the call may write to the store; returning a kept wait must not cause a write.
        bool saves;
    } cases[] = {
        {"nothing stored", std::nullopt, 600, {now(), 600}, true},
        {"zero seconds floor at one", std::nullopt, 0, {now(), 1}, true},
        {"negative seconds floor at one", std::nullopt, -30, {now(), 1}, true},
        {"counting down is kept", QuorvaneControlProtectionWait(secondsAgo(10), 600), 600, {secondsAgo(10), 600},
            false},
        {"ready and one second before stale is kept", QuorvaneControlProtectionWait(secondsAgo(1799), 600), 600,
            {secondsAgo(1799), 600}, false},
        {"stale after three lengths is replaced", QuorvaneControlProtectionWait(secondsAgo(1800), 600), 600,
            {now(), 600}, true},
        {"another length is replaced", QuorvaneControlProtectionWait(secondsAgo(10), 60), 600, {now(), 600}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        waiting.storedProtectionWait = c.stored;
        // Puts back this row's wait, wiping out what the previous row left. It has to come before
        // the write count is read, or its own write could be taken for one made by
        // beginProtectionWait.
        store({waiting});
        const int writesBefore = m_store->writeCount;
        const QuorvaneControlProtectionWait wait
            = protection().beginProtectionWait(firstHardenedID, c.requested, now());
        EXPECT_EQ(wait, c.expected);
        // The returned wait must also be the one on the live control, since authorizing later
        // works from the stored state.
        EXPECT_EQ(live(firstHardenedID).storedProtectionWait, c.expected);
        EXPECT_EQ(m_store->writeCount > writesBefore, c.saves);
    }
    const std::optional<MacControlProtectionError> missing = errorOf<MacControlProtectionError>(
        [&] { (void)protection().beginProtectionWait(uuid(u"ffffffff-0000-4000-8000-000000000000"), 600, now()); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->errorCase(), MacControlProtectionError::Case::ControlNotFound);
}

TEST_F(ControlProtection, aWaitAuthorisesFromItsEndUntilThreeLengthsAndTheGrantLastsAnHour)
{
    store({hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait)});
    // Kept because now() moves with each advance, while the expected expiry below is counted from
    // this start.
    const Date started = now();
    (void)protection().beginProtectionWait(firstHardenedID, 600, now());

    // One second short of 600 is refused, and the refused attempt must leave the wait in place,
    // because the next second completes it.
    advance(599);
    EXPECT_EQ(authorizeError(firstHardenedID), MacControlProtectionError::Case::ProtectionNotReady);
    advance(1);
    const Control granted = protection().authorizeProtection(firstHardenedID, now());
    EXPECT_EQ(granted.storedProtectionGrant,
        (QuorvaneControlProtectionGrant {.grantedAt = now(), .expiresAt = now().addingSeconds(3600)}));
    // Authorizing uses the wait up, so one wait cannot give a second grant.
    EXPECT_EQ(granted.storedProtectionWait, std::nullopt);

    const struct {
        // Seconds after the grant. The end is exclusive: at 3599 the grant still holds, until 600
        // + 3600 = 4200 seconds after the wait began, and at 3600 the proof is asked for again.
        double offset;
        std::optional<Requirement> expected;
    } grantWindow[] = {
        {3599, Requirement::authorized(started.addingSeconds(600 + 3600))},
        {3600, Requirement::requiresProof(QuorvaneControlProtectionProof::wait(600))},
    };
    const Date grantedAt = now();
    for (const auto &c : grantWindow) {
        SCOPED_TRACE(c.offset);
        // The later moment is passed in as an argument and the clock stays put, so both rows look
        // at the same stored grant.
        EXPECT_EQ(
            protection().editProtectionRequirement(firstHardenedID, grantedAt.addingSeconds(c.offset)), c.expected);
    }

    // Once the grant has run out, a wait left three lengths after its start no longer counts.
    advance(3600);
    (void)protection().beginProtectionWait(firstHardenedID, 600, now());
    advance(1800);
    EXPECT_EQ(authorizeError(firstHardenedID), MacControlProtectionError::Case::ProtectionNotReady);
}

// A grant lasts as long as each of these waits. The first control is granted at 3600 seconds and
// runs out at 7200, just when the second wait is done. Without a walk that remembers finished
// steps, the first control would be pending again at that moment and the checklist could not be
// completed.
TEST_F(ControlProtection, aWalkOverTwoHourLongWaitsFinishes)
{
    const auto hourWait = QuorvaneOverrideSettings::timedSession(60);
    store({hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait,
               {.hardenQuitting = true}, hourWait),
        hardenedControl(secondHardenedID, u"Evenings"_s, secondsAgo(8000), QuorvaneOverrideMethod::LongWait,
            {.hardenQuitting = true}, hourWait)});
    // The returned id must be kept, since endProtectionWalk needs it to end this walk.
    const QUuid walk = protection().beginProtectionWalk();

    for (const QUuid &id : {firstHardenedID, secondHardenedID}) {
        // The item must be asked for afresh each time round, because authorizing a control is what
        // moves the list on. The control created first comes first.
        const std::optional<MacControlProtectionChecklistItem> next = protection().nextPendingQuitProtectionItem(now());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->id(), id);
        EXPECT_EQ(next->requirement, Requirement::requiresProof(QuorvaneControlProtectionProof::wait(3600)));
        (void)protection().beginProtectionWait(id, 3600, now());
        advance(3600);
        (void)protection().authorizeProtection(id, now());
    }
    // The first grant has run out by now, yet the walk holds it: nothing is pending and browser blocking may go.
    EXPECT_FALSE(live(firstHardenedID).storedProtectionGrant->isActive(now()));
    EXPECT_EQ(protection().nextPendingQuitProtectionItem(now()), std::nullopt);
    QSignalSpy lastError(&runtime(), &FocusRuntime::lastErrorMessageChanged);
    // Safari is included first so that leaving it out is a real change that has to pass the guard.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, true, now());
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Safari, false, now());
    EXPECT_FALSE(runtime().includedBrowserIds().contains(u"com.apple.Safari"_s));
    EXPECT_EQ(lastError.count(), 0);

    // Once the walk is over, the expired grant counts for nothing again.
    protection().endProtectionWalk(walk);
    const std::optional<MacControlProtectionChecklistItem> after = protection().nextPendingQuitProtectionItem(now());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->id(), firstHardenedID);
}

// The same two waits as above, but driven through the quit coordinator, which has to hold the walk
// itself: the test starts none.
TEST_F(ControlProtection, aQuitAttemptOverTwoHourLongWaitsReachesItsConfirmation)
{
    const auto hourWait = QuorvaneOverrideSettings::timedSession(60);
    store({hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait,
               {.hardenQuitting = true}, hourWait),
        hardenedControl(secondHardenedID, u"Evenings"_s, secondsAgo(8000), QuorvaneOverrideMethod::LongWait,
            {.hardenQuitting = true}, hourWait)});
    MacAppQuitCoordinator coordinator(&protection(), [] {});

    coordinator.beginConfirmation(now());
    EXPECT_EQ(coordinator.protectionStepCount(), 2);
    for (const QUuid &id : {firstHardenedID, secondHardenedID}) {
        // An ASSERT, since a wait begun for any control but the pending one would make the later
        // steps meaningless.
        ASSERT_EQ(coordinator.pendingProtectionControlID(), id);
        (void)protection().beginProtectionWait(id, 3600, now());
        advance(3600);
        // The test does not call authorizeProtection here, so this one call has to turn the
        // finished wait into a completed step and bring up the next control.
        coordinator.completeProtectionStep(id, now());
    }
    EXPECT_EQ(coordinator.pendingProtectionControlID(), std::nullopt);
    EXPECT_TRUE(coordinator.hasPendingConfirmation());
    // The attempt's walk ended with its last step.
    EXPECT_EQ(protection().nextPendingQuitProtectionItem(now())->id(), firstHardenedID);
}

TEST_F(ControlProtection, theBrowserGuardRefusesWhileAStepIsPendingAndSaysSoOnce)
{
    // Both browsers are included before the fixture builds its protection object, which it does on
    // the first call of protection(). The bare call below makes sure that it exists before a
    // browser is turned off.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Brave, true, now());
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Opera, true, now());
    // With nothing hardened the change goes through and nothing is said.
    (void)protection();
    QSignalSpy lastError(&runtime(), &FocusRuntime::lastErrorMessageChanged);
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Brave, false, now());
    EXPECT_FALSE(runtime().includedBrowserIds().contains(u"com.brave.Browser"_s));
    EXPECT_EQ(lastError.count(), 0);

    // The partner code has not been verified, so from here on a step is pending.
    store({hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::Opera, false, now());
    runtime().browserEnforcement().stopMonitoring(now());
    EXPECT_TRUE(runtime().includedBrowserIds().contains(u"com.operasoftware.Opera"_s));
    // Two refusals, of leaving out Opera and of stopping the monitoring, but one signal: the
    // second sets the same message, and an unchanged message is not announced again.
    EXPECT_EQ(lastError.count(), 1);
    EXPECT_EQ(runtime().lastErrorMessage(),
        u"Harden quitting requires authorization before turning off browser blocking or pausing monitoring."_s);
}

TEST_F(ControlProtection, partnerCodesAreVerifiedByTheServerAndAuthoriseOnce)
{
    store({hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});

    // Only ASCII digits are sent; Arabic-Indic or full-width digits never leave the app.
    for (const QString &malformed : {u"48291"_s, u"4829133"_s, u"48291a"_s, u"٤٨٢٩١٣"_s, u"４８２９１３"_s}) {
        SCOPED_TRACE(malformed.toStdString());
        // Each sample breaks the form in one way: five digits, seven digits, a letter, or six
        // digits from another script.
        const auto error = testing::awaitFailure<MacControlProtectionError>(
            protection().verifyPartnerCode(firstHardenedID, malformed, {}));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), MacControlProtectionError::Case::MalformedPartnerCode);
    }
    // No request at all has arrived, so the form is checked before the network is used.
    EXPECT_EQ(m_server.requestCount(), 0u);

    // Six ASCII digits pass the form check, so this wrong code does reach the server, and the
    // error is the server's own.
    const auto refused
        = testing::awaitFailure<QuorvaneAPIError>(protection().verifyPartnerCode(firstHardenedID, u"000000"_s, {}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason(), u"partner_code_invalid_or_expired"_s);
    EXPECT_FALSE(protection().hasVerifiedPartnerCode(firstHardenedID));
    EXPECT_EQ(authorizeError(firstHardenedID), MacControlProtectionError::Case::ProtectionNotReady);

    testing::awaitTask(protection().verifyPartnerCode(firstHardenedID, QString::fromLatin1(m_server.partnerCode), {}));
    const std::vector<testing::FakeWebApiRequest> requests = m_server.requests();
    // The refused code and the accepted one make two requests; the malformed ones added none. The
    // ASSERT also guards the use of back() below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().path, "/api/v1/social/partner-code/validate");
    EXPECT_EQ(requests.back().json(), testing::FakeJson({{"code", m_server.partnerCode}}));
    EXPECT_EQ(protection().authorizeProtection(firstHardenedID, now()).storedProtectionGrant,
        QuorvaneControlProtectionGrant::startingAt(now()));

    // The verification is used up: once the grant has run out, a new code is needed.
    advance(3600);
    // Without a new code the earlier verification must not count again, even though the same
    // protection object is still in use.
    EXPECT_EQ(authorizeError(firstHardenedID), MacControlProtectionError::Case::ProtectionNotReady);
}

TEST_F(ControlProtection, presentationNamesTheChecklistAndItsSharedExpiry)
{
    EXPECT_EQ(protection().quitProtectionPresentation(now()), std::nullopt);
    const QuorvaneHardcoreMode quitting {.hardenQuitting = true};
    // Stored out of order on purpose: the checklist sorts by creation, oldest first, so ages of
    // 300, 200 and 100 seconds give Work, Evenings, Late.
    store({hardenedControl(thirdHardenedID, u"Late"_s, secondsAgo(100), QuorvaneOverrideMethod::LongWait, quitting),
        hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(300), QuorvaneOverrideMethod::LongWait, quitting),
        hardenedControl(secondHardenedID, u"Evenings"_s, secondsAgo(200), QuorvaneOverrideMethod::LongWait, quitting)});
    // A fixed locale keeps the wording and the 12-hour clock in the expected texts independent of
    // the machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    std::optional<MacQuitProtectionPresentation> presentation = protection().quitProtectionPresentation(now());
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->applicableControlNames, (QStringList {u"Work"_s, u"Evenings"_s, u"Late"_s}));
    EXPECT_EQ(presentation->effectiveGrantExpiry, std::nullopt);
    EXPECT_EQ(presentation->summary(english, runtime().calendar()),
        u"Protected by Work +2 more controls. Your Override is required for each control."_s);

    // The grants end at different times; the shared expiry is the earliest, and only once all three hold one.
    const QList<QUuid> order {firstHardenedID, secondHardenedID, thirdHardenedID};
    for (qsizetype index = 0; index < order.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(protection().nextPendingQuitProtectionItem(now())->id(), order[index]);
        // As long as one control is without a grant there is no shared expiry, even after the
        // first and second have theirs.
        EXPECT_EQ(protection().quitProtectionPresentation(now())->effectiveGrantExpiry, std::nullopt);
        (void)protection().beginProtectionWait(order[index], 600, now());
        advance(600);
        (void)protection().authorizeProtection(order[index], now());
    }
    // The presentation is a snapshot, so the one taken before the grants has to be replaced.
    presentation = protection().quitProtectionPresentation(now());
    // The grants were given 600, 1200 and 1800 seconds after the start and it is now 1800, so the
    // first is 1200 seconds old and has 2400 left.
    const Date firstExpiry = now().addingSeconds(-1200 + 3600);
    EXPECT_EQ(presentation->effectiveGrantExpiry, firstExpiry);
    EXPECT_TRUE(presentation->isAuthorized());
    // The test starts at 07:06:40 UTC; the first grant ends 70 minutes later, 09:16 in Berlin.
    EXPECT_EQ(presentation->statusText(english, runtime().calendar()), u"Authorized until 9:16 AM."_s);
}

TEST_F(ControlProtection, theRuntimeRefusesToSaveAnEditOfAProtectedControl)
{
    const Control protectedControl
        = hardenedControl(firstHardenedID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode);
    store({protectedControl});
    // The draft carries no change, so the refusal below comes from the protection and not from
    // what was edited.
    const ControlDraft draft = ControlDraft::initFromControl(protectedControl, runtime().calendar());

    const std::optional<MacControlProtectionError> refused
        = errorOf<MacControlProtectionError>([&] { (void)runtime().controlEditing().saveControl(draft, protectedControl); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorCase(), MacControlProtectionError::Case::ProtectionNotReady);
    // The refused save must leave the list exactly as it was.
    EXPECT_EQ(runtime().controls(), QList<Control> {protectedControl});

    testing::awaitTask(protection().verifyPartnerCode(firstHardenedID, QString::fromLatin1(m_server.partnerCode), {}));
    (void)protection().authorizeProtection(firstHardenedID, now());
    // The live control is passed rather than protectedControl, which was made before the grant and
    // does not carry it.
    EXPECT_NO_THROW((void)runtime().controlEditing().saveControl(draft, live(firstHardenedID)));
}

} // namespace
} // namespace quorvane
