/*
 * Checks which controls stand in the way of quitting the app and when such a control can be given
 * a temporary grant. Tests store hand-made controls whose dates are set relative to the fixture's
 * clock, read the checklist of requirements, and ask for an authorization. A grant succeeds only
 * if the control's requirement is met at that moment, and it is saved together with the control.
 * The accepted and refused cases sit close to the same limits from both sides, so changing a limit
 * means changing both tables.
 */
#include "control-protection-fixture.h"

#include "focus-runtime/protection/mac-control-protection-error.h"
#include "focus-runtime/runtime/store/focus-runtime-persistence-error.h"

#include <QSignalSpy>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Ordered by their text, so that a sort by anything else shows.
const QUuid earliestID = uuid(u"0a0a0a0a-1111-4111-8111-111111111111");
// The two tie controls are created at the same moment, so their ids alone decide which comes
// first.
const QUuid tieFirstID = uuid(u"9f9f9f9f-2222-4222-8222-222222222222");
const QUuid tieSecondID = uuid(u"a0a0a0a0-3333-4333-8333-333333333333");
const QUuid offScheduleID = uuid(u"b1b1b1b1-4444-4444-8444-444444444444");
const QUuid latestID = uuid(u"c2c2c2c2-5555-4555-8555-555555555555");
// Serves as the active control even where no stored control has it. The refusal test also uses it
// as the unknown id, so its list must not contain it.
const QUuid otherID = uuid(u"d3d3d3d3-6666-4666-8666-666666666666");

/// A control in force every day that hardens quitting, overridden by `method`.
Control hardened(const QUuid &id, Date createdAt, QuorvaneOverrideMethod method,
    std::optional<QuorvaneOverrideSettings> settings = std::nullopt)
{
    Control made = control(id, {u"news.example"_s}, someTime(30, 5), createdAt);
    made.unlockMethod = method;
    // Without settings a long wait falls back to 600 seconds; a timed session of 30 minutes gives
    // 1800, as the checklist test shows.
    made.unlockSettings = std::move(settings);
    // Only quitting is hardened; the other flags keep their defaults.
    made.storedHardcoreMode = QuorvaneHardcoreMode {.hardenQuitting = true};
    return made;
}

/// A requirement as one readable line, so that a mismatch says what was expected.
std::string describe(const QuorvaneControlProtectionRequirement &requirement)
{
    const auto at = [](const std::optional<Date> &date) {
        return date ? std::to_string(date->secondsSinceReference()) : std::string("none");
    };
    // Covers the known kinds without a default branch, so a compiler can warn when a kind is
    // added. The return after the switch is for values outside the enumeration.
    switch (requirement.kind()) {
    case QuorvaneControlProtectionRequirement::Kind::Authorized:
        return "authorized until " + at(requirement.date());
    case QuorvaneControlProtectionRequirement::Kind::Immutable:
        return "immutable until " + at(requirement.date());
    case QuorvaneControlProtectionRequirement::Kind::RequiresProof:
        // A proof that carries a number of seconds is a wait. One without is described as the
        // partner's code.
        if (const std::optional<qint64> seconds = requirement.proof()->waitSeconds())
            return "wait " + std::to_string(*seconds);
        return "partner code";
    case QuorvaneControlProtectionRequirement::Kind::Unavailable:
        return "unavailable";
    }
    return "unknown";
}

std::string authorizedUntil(Date date)
{
    // Goes through the same formatting as the actual value, so the two texts can differ only in
    // the requirement itself.
    return describe(QuorvaneControlProtectionRequirement::authorized(date));
}

class QuitProtection : public ControlProtectionFixture {
protected:
    /// Saves `controls` with `otherID` as the active control.
    void store(const QList<Control> &controls) { ControlProtectionFixture::store(controls, otherID); }

    /// Has the fake server accept the partner's code for `id`, as the protection tray's verification does.
    void verifyPartnerCode(const QUuid &id)
    {
        // Waits for the task to finish, so the code counts as verified when this returns. It needs
        // only the id: the grant test calls it before the control is stored.
        testing::awaitTask(protection().verifyPartnerCode(id, QString::fromLatin1(m_server.partnerCode), {}));
    }
};

TEST_F(QuitProtection, checklistHoldsActiveQuittingControlsByCreationThenIdText)
{
    // Friday 08:06 in Berlin: before the working hours of the weekday schedule.
    const QuorvaneControlSchedule workHours = QuorvaneControlSchedule::weekdayWorkHours();
    // Guards the setup: if the schedule were active now, the off-schedule control would prove
    // nothing.
    ASSERT_FALSE(workHours.isActive(now(), runtime().calendar()));

    Control offSchedule = hardened(offScheduleID, secondsAgo(300), QuorvaneOverrideMethod::PartnerCode);
    // Still expected in the checklist: being outside its hours does not lift a control's
    // protection of quitting.
    offSchedule.schedule = workHours;
    // This control and the next ones that must be left out have ids that sort before the listed
    // ones, and all but the last are also created earlier. One that slipped in would change the
    // size and usually shift every entry.
    Control editingOnly = hardened(
        uuid(u"01010101-7777-4777-8777-777777777777"), secondsAgo(2000), QuorvaneOverrideMethod::PartnerCode);
    // Hardens editing and uninstalling but not quitting, which is not enough to be listed.
    editingOnly.storedHardcoreMode = QuorvaneHardcoreMode {.hardenEditing = true, .hardenUninstall = true};
    Control noHardcore = hardened(
        uuid(u"02020202-7777-4777-8777-777777777777"), secondsAgo(2000), QuorvaneOverrideMethod::PartnerCode);
    noHardcore.storedHardcoreMode.reset();
    Control deselected = hardened(
        uuid(u"03030303-7777-4777-8777-777777777777"), secondsAgo(2000), QuorvaneOverrideMethod::PartnerCode);
    deselected.storedIsSelectedForEnforcement = false;
    // Created 7200 seconds ago with a lifetime of one hour, so it ended 3600 seconds ago.
    Control ended = hardened(
        uuid(u"04040404-7777-4777-8777-777777777777"), secondsAgo(7200), QuorvaneOverrideMethod::PartnerCode);
    ended.duration = QuorvaneControlLifetime::Next1Hour;
    // Created 60 seconds in the future, so it is not in force yet.
    const Control notYetCreated = hardened(
        uuid(u"05050505-7777-4777-8777-777777777777"), now().addingSeconds(60), QuorvaneOverrideMethod::PartnerCode);
    Control granted = hardened(latestID, secondsAgo(100), QuorvaneOverrideMethod::MindfulPause);
    // Started 60 seconds ago and lasting 3600, the grant has 3540 seconds left. A control with a
    // live grant stays in the list, shown as authorized.
    granted.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(secondsAgo(60));

    // Stored out of order on purpose: the ten controls follow neither creation date nor id, and
    // the second tie control comes before the first.
    store({granted, editingOnly, hardened(tieSecondID, secondsAgo(500), QuorvaneOverrideMethod::NoWayOut), noHardcore,
        offSchedule, deselected,
        hardened(
            earliestID, secondsAgo(1000), QuorvaneOverrideMethod::LongWait, QuorvaneOverrideSettings::timedSession(30)),
        ended, hardened(tieFirstID, secondsAgo(500), QuorvaneOverrideMethod::LongWait), notYetCreated});

    const QList<MacControlProtectionChecklistItem> checklist = protection().quitProtectionChecklist(now());
    const QList<Control> live = runtime().controls();

    // The five that remain, oldest first. The waits are 30 minutes times 60 and the default 600
    // seconds, and the locked control stays immutable for 86400 seconds from its creation 500
    // seconds ago.
    const struct {
        QUuid id;
        std::string requirement;
    } expected[] = {
        {earliestID, "wait 1800"},
        {tieFirstID, "wait 600"},
        {tieSecondID, describe(QuorvaneControlProtectionRequirement::immutable(secondsAgo(500).addingSeconds(86400)))},
        {offScheduleID, "partner code"},
        {latestID, authorizedUntil(secondsAgo(60).addingSeconds(3600))},
    };
    // Has to stop the test on a mismatch, as the loop indexes `expected` by the checklist's size.
    ASSERT_EQ(checklist.size(), std::size(expected));
    for (qsizetype index = 0; index < checklist.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(checklist[index].id(), expected[index].id);
        EXPECT_EQ(describe(checklist[index].requirement), expected[index].requirement);
        // The item must carry the live control in full, not just its id, so it is looked up and
        // compared as a whole.
        const auto stored = std::find_if(
            live.cbegin(), live.cend(), [&](const Control &candidate) { return candidate.id == expected[index].id; });
        ASSERT_NE(stored, live.cend());
        EXPECT_EQ(checklist[index].control, *stored);
    }

    // Before the first control existed nothing protects quitting.
    EXPECT_TRUE(protection().quitProtectionChecklist(secondsAgo(1001)).isEmpty());
}

struct GrantCase {
    const char *name;
    // A plain function pointer, so the makers cannot capture anything. They take the time as an
    // argument because the cases are created before any fixture and its clock exist.
    Control (*make)(Date now);

    // Found by googletest through the argument's namespace, so a failing case is printed by name
    // and not as raw bytes.
    friend void PrintTo(const GrantCase &grantCase, std::ostream *os) { *os << grantCase.name; }
};

class QuitProtectionGrant : public QuitProtection, public ::testing::WithParamInterface<GrantCase> { };

TEST_P(QuitProtectionGrant, storesOneHourGrantAndClearsTheStep)
{
    Control protecting = GetParam().make(now());
    // Only the partner case needs outside proof; the others carry their wait or grant in the
    // control itself.
    if (protecting.unlockMethod == QuorvaneOverrideMethod::PartnerCode)
        verifyPartnerCode(protecting.id);
    // Created before every case's control, so it stays first in the checklist, still pending.
    const Control bystander = hardened(otherID, now().addingSeconds(-200000), QuorvaneOverrideMethod::PartnerCode);
    store({bystander, protecting});
    // Counted after the setup's own save, so a rise can come only from the authorization.
    const int writesBefore = m_store->writeCount;
    QSignalSpy controlsChanged(&runtime(), &FocusRuntime::controlsChanged);

    const Control granted = protection().authorizeProtection(protecting.id, now());

    // Starts from the original and changes just the grant and the wait. Comparing whole controls
    // then shows that nothing else was touched.
    Control expected = protecting;
    expected.storedProtectionGrant
        = QuorvaneControlProtectionGrant {.grantedAt = now(), .expiresAt = now().addingSeconds(3600)};
    // The wait is used up by the grant. Left in place, it could serve as proof a second time.
    expected.storedProtectionWait.reset();
    EXPECT_EQ(granted, expected);
    EXPECT_EQ(runtime().controls(), (QList<Control> {bystander, expected}));
    EXPECT_EQ(runtime().activeControlID(), otherID);
    EXPECT_EQ(controlsChanged.count(), 1);
    // Asks only that something was written, since the number of writes a save takes is not part of
    // the rule.
    EXPECT_GT(m_store->writeCount, writesBefore);
    const std::optional<FocusRuntimeSnapshot> stored = storedSnapshot();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->controls, (QList<Control> {bystander, expected}));

    const QList<MacControlProtectionChecklistItem> checklist = protection().quitProtectionChecklist(now());
    ASSERT_EQ(checklist.size(), 2);
    EXPECT_EQ(checklist[1].id(), protecting.id);
    EXPECT_EQ(describe(checklist[1].requirement), authorizedUntil(now().addingSeconds(3600)));
    // The grant covers one control: the bystander still has its own step to clear.
    EXPECT_EQ(describe(checklist[0].requirement), "partner code");
}

// Each case meets its requirement narrowly, most of them on the exact second, so a limit that
// shifts by one shows up here.
INSTANTIATE_TEST_SUITE_P(RequirementMet, QuitProtectionGrant,
    ::testing::Values(
        GrantCase {"partner_code_without_wait",
            [](Date now) { return hardened(latestID, now.addingSeconds(-100), QuorvaneOverrideMethod::PartnerCode); }},
        GrantCase {"wait_just_ready",
            [](Date now) {
                Control made = hardened(latestID, now.addingSeconds(-5000), QuorvaneOverrideMethod::LongWait);
                // A wait of 600 seconds begun 600 seconds ago is ready on the exact second. The
                // refusal test has the same wait at 599.
                made.storedProtectionWait = QuorvaneControlProtectionWait(now.addingSeconds(-600), 600);
                return made;
            }},
        GrantCase {"wait_about_to_go_stale",
            [](Date now) {
                Control made = hardened(latestID, now.addingSeconds(-5000), QuorvaneOverrideMethod::LongWait,
                    QuorvaneOverrideSettings::timedSession(5));
                // Five minutes are 300 seconds, so at 899 the wait has been ready for 599 and
                // still counts. In the refusal test a wait that has been ready for 1200 seconds is
                // stale.
                made.storedProtectionWait = QuorvaneControlProtectionWait(now.addingSeconds(-899), 300);
                return made;
            }},
        GrantCase {"no_way_out_after_its_lock",
            [](Date now) {
                Control made = hardened(latestID, now.addingSeconds(-90000), QuorvaneOverrideMethod::NoWayOut);
                // The lock lasts 86400 seconds from the last commit and has just run out. From
                // then on the control can be authorized through a finished wait, like one with a
                // long wait.
                made.storedLastCommittedAt = now.addingSeconds(-86400);
                made.storedProtectionWait = QuorvaneControlProtectionWait(now.addingSeconds(-600), 600);
                return made;
            }},
        GrantCase {"live_grant_is_renewed",
            [](Date now) {
                Control made = hardened(latestID, now.addingSeconds(-5000), QuorvaneOverrideMethod::MindfulPause);
                // The grant has one second left and that alone allows renewal: the wait below it
                // has run for only 10 of its 600 seconds.
                made.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(now.addingSeconds(-3599));
                made.storedProtectionWait = QuorvaneControlProtectionWait(now.addingSeconds(-10), 600);
                return made;
            }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuitProtection, refusesWhatIsNotSatisfiedAndSavesNothing)
{
    const auto withWait = [this](QUuid id, double startedAgo, qint64 seconds) {
        Control made = hardened(id, secondsAgo(5000), QuorvaneOverrideMethod::LongWait);
        made.storedProtectionWait = QuorvaneControlProtectionWait(secondsAgo(startedAgo), seconds);
        return made;
    };
    Control immutable
        = hardened(uuid(u"e5000000-0000-4000-8000-000000000005"), secondsAgo(90000), QuorvaneOverrideMethod::NoWayOut);
    // One second short of the 86400 the lock lasts. The wait below is complete, so the lock is the
    // only reason for the refusal.
    immutable.storedLastCommittedAt = secondsAgo(86399);
    immutable.storedProtectionWait = QuorvaneControlProtectionWait(secondsAgo(600), 600);
    Control unavailable = hardened(
        uuid(u"e6000000-0000-4000-8000-000000000006"), secondsAgo(5000), QuorvaneOverrideMethod::MindfulPause);
    // Ends exactly now, and a grant no longer counts at its last second. This method offers no
    // other proof, so nothing can renew it.
    unavailable.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(secondsAgo(3600));
    const Control noWait
        = hardened(uuid(u"e4000000-0000-4000-8000-000000000004"), secondsAgo(5000), QuorvaneOverrideMethod::LongWait);
    // Its code was never verified: the caller's word is not enough.
    const Control unverifiedPartner = hardened(
        uuid(u"e7000000-0000-4000-8000-000000000007"), secondsAgo(5000), QuorvaneOverrideMethod::PartnerCode);
    // The order is fixed, because the cases below pick these by index. The first wait is one
    // second short, the second was ready 1200 seconds ago, and the third has run its full 60
    // seconds although the control asks for 600.
    const QList<Control> controls {withWait(uuid(u"e1000000-0000-4000-8000-000000000001"), 599, 600),
        withWait(uuid(u"e2000000-0000-4000-8000-000000000002"), 1800, 600),
        withWait(uuid(u"e3000000-0000-4000-8000-000000000003"), 60, 60), noWait, immutable, unavailable,
        unverifiedPartner};
    store(controls);
    const std::optional<FocusRuntimeSnapshot> storedBefore = storedSnapshot();
    ASSERT_TRUE(storedBefore);
    // Taken after the setup is stored, so any write counted later would come from a refused
    // authorization.
    const int writesBefore = m_store->writeCount;
    QSignalSpy controlsChanged(&runtime(), &FocusRuntime::controlsChanged);

    const struct {
        const char *name;
        QUuid id;
        MacControlProtectionError::Case expected;
    } cases[] = {
        {"unknown_control", otherID, MacControlProtectionError::Case::ControlNotFound},
        {"wait_still_counting_down", controls[0].id, MacControlProtectionError::Case::ProtectionNotReady},
        {"wait_gone_stale", controls[1].id, MacControlProtectionError::Case::ProtectionNotReady},
        {"wait_of_another_length", controls[2].id, MacControlProtectionError::Case::ProtectionNotReady},
        {"no_wait_started", controls[3].id, MacControlProtectionError::Case::ProtectionNotReady},
        {"no_way_out_still_locked", controls[4].id, MacControlProtectionError::Case::ProtectionNotReady},
        {"mindful_pause_after_grant_ended", controls[5].id, MacControlProtectionError::Case::ProtectionNotReady},
        {"partner_code_not_verified", controls[6].id, MacControlProtectionError::Case::ProtectionNotReady},
    };
    // The cases share one runtime, so the checks after the loop cover all refusals together.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MacControlProtectionError> error
            = errorOf<MacControlProtectionError>([&] { (void)protection().authorizeProtection(c.id, now()); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), c.expected);
    }

    EXPECT_EQ(runtime().controls(), controls);
    EXPECT_EQ(controlsChanged.count(), 0);
    // An unchanged count also rules out a save that wrote the same content again, which comparing
    // snapshots could not show.
    EXPECT_EQ(m_store->writeCount, writesBefore);
    EXPECT_EQ(storedSnapshot()->controls, storedBefore->controls);
}

TEST_F(QuitProtection, failedSaveLeavesTheStepPending)
{
    const Control protecting = hardened(latestID, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode);
    store({protecting});
    verifyPartnerCode(latestID);
    // Writes start to fail only after the control is stored and the code verified, so the grant is
    // ready in every respect but the save.
    m_store->failsWrites = true;

    const std::optional<FocusRuntimePersistenceError> error
        = errorOf<FocusRuntimePersistenceError>([&] { (void)protection().authorizeProtection(latestID, now()); });

    ASSERT_TRUE(error);
    // The failure arrives as a persistence error and not as a protection error, which tells the
    // caller that the proof itself was accepted.
    EXPECT_EQ(error->errorCase(), FocusRuntimePersistenceError::Case::SaveNotConfirmed);
    EXPECT_EQ(runtime().controls(), QList<Control> {protecting});
    EXPECT_EQ(storedSnapshot()->controls, QList<Control> {protecting});
    const QList<MacControlProtectionChecklistItem> checklist = protection().quitProtectionChecklist(now());
    ASSERT_EQ(checklist.size(), 1);
    EXPECT_EQ(describe(checklist[0].requirement), "partner code");
}

TEST_F(QuitProtection, outlivedRuntimeOffersNoChecklistAndNoGrant)
{
    store({hardened(latestID, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});
    // Shows that there was something to list, so the empty result below comes from the missing
    // runtime.
    ASSERT_EQ(protection().quitProtectionChecklist(now()).size(), 1);

    // Destroys the runtime while the protection object lives on, so each of its calls has to cope
    // with the runtime being gone.
    m_runtime.reset();

    EXPECT_TRUE(protection().quitProtectionChecklist(now()).isEmpty());
    const std::optional<MacControlProtectionError> error
        = errorOf<MacControlProtectionError>([&] { (void)protection().authorizeProtection(latestID, now()); });
    ASSERT_TRUE(error);
    // With no runtime there are no controls to search, so the error is the same as for an unknown
    // id.
    EXPECT_EQ(error->errorCase(), MacControlProtectionError::Case::ControlNotFound);
}

} // namespace
} // namespace quorvane
