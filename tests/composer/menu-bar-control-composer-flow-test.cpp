/*
 * Drives the composer's view model as the popup would: a test shows a composer, writes whole
 * drafts into its draft model, presses the primary and back actions, then reads the step, footer,
 * signals and telemetry. Many tests begin with a site already entered, because the first step does
 * not let an empty draft through. The partner check is asynchronous: its reload sleeps on the
 * fixture's manual scheduler, so a test decides when the answer arrives by advancing virtual time
 * and then turning the event loop.
 */
#include "composer-test-support.h"

#include "control-model/quorvane-friction-preference.h"
#include "runtime-seeding.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Step = ControlComposerStep;

// The arguments are taken by value, with the scheduler as a pointer, so they live in the coroutine
// frame across the suspension. That also lets std::bind_front store the first two and leave the
// token to the composer. The sleep keeps a check running until a test moves the clock.
QCoro::Task<std::optional<QuorvaneSocialDashboard>> reloadAfterOneSecond(
    ManualScheduler *scheduler, std::optional<QuorvaneSocialDashboard> result, CancellationToken token)
{
    co_await scheduler->sleep(1.0, token);
    co_return result;
}

// Adds what the flow tests share: a composer that can already leave its first step, and a way to
// bring a started partner check to its end.
class ComposerFlow : public ComposerFixture {
protected:
    /// A new control's composer with its sites entered, shown.
    std::unique_ptr<MenuBarControlComposerViewModel> shownComposer(MenuBarControlComposerInputs inputs = {})
    {
        auto composer = makeComposer(std::move(inputs));
        // appear() comes before the draft is copied because it can change the draft itself, for
        // example by replacing an override that is no longer offered; a copy taken earlier would
        // write the old value back.
        composer->appear();
        ControlDraft draft = composer->draft();
        draft.siteInput = u"news.example"_s;
        composer->draftModel()->setDraft(draft);
        return composer;
    }

    // Lets a partner check finish: virtual time moves exactly as far as reloadAfterOneSecond()
    // sleeps, then the event loop handles what the wake-up queued.
    void runPartnerCheck()
    {
        m_scheduler.advance(1.0);
        // Several turns, because a resumed coroutine may queue further work that a single pass
        // does not reach.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    }
};

TEST_F(ComposerFlow, stepSequenceFollowsAccessOverrideAndPartner)
{
    struct Case {
        const char *name;
        QuorvaneControlAccessModeChoice access;
        QuorvaneOverrideMethod method;
        bool hasPartner;
        QList<Step> steps;
    };
    // In these rows Friction appears only when some time is allowed, and PartnerInvite only for
    // PartnerCode without a partner. The first two rows differ in hasPartner alone: six steps
    // without a partner, five with one.
    const Case cases[] = {
        {"partner_code_without_partner", QuorvaneControlAccessModeChoice::AllowSomeTime,
            QuorvaneOverrideMethod::PartnerCode, false,
            {Step::Scope, Step::Access, Step::Friction, Step::Unlock, Step::PartnerInvite, Step::Review}},
        {"partner_code_with_partner", QuorvaneControlAccessModeChoice::AllowSomeTime,
            QuorvaneOverrideMethod::PartnerCode, true,
            {Step::Scope, Step::Access, Step::Friction, Step::Unlock, Step::Review}},
        {"no_time_long_wait", QuorvaneControlAccessModeChoice::AllowNoTime, QuorvaneOverrideMethod::LongWait, false,
            {Step::Scope, Step::Access, Step::Unlock, Step::Review}},
        {"some_time_no_way_out", QuorvaneControlAccessModeChoice::AllowSomeTime, QuorvaneOverrideMethod::NoWayOut,
            false, {Step::Scope, Step::Access, Step::Friction, Step::Unlock, Step::Review}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarControlComposerInputs inputs;
        inputs.socialDashboard = dashboard(c.hasPartner);
        auto composer = shownComposer(inputs);
        ControlDraft draft = composer->draft();
        draft.setAccessModeChoice(c.access);
        draft.unlockMethod = c.method;
        draft.unlockSettings = QuorvaneOverrideSettings::defaultSettings(c.method);
        composer->draftModel()->setDraft(draft);

        EXPECT_EQ(composer->stepSequence(), c.steps);
        QList<bool> firstOnly(c.steps.size(), false);
        firstOnly[0] = true;
        EXPECT_EQ(composer->progressCapsules(), firstOnly);
    }
}

// Without a dashboard, the default draft walks the six-step sequence that includes PartnerInvite.
// The table goes forward to that step and back again, so each row is the state after its action
// and depends on the rows before it.
TEST_F(ComposerFlow, nextAndBackWalkTheSequenceWithTitlesAndProgress)
{
    auto composer = shownComposer();
    QSignalSpy cancels(composer.get(), &MenuBarControlComposerViewModel::cancelRequested);
    using enum PopupNavigationDirections::PopupNavigationDirection;
    struct Move {
        const char *action;
        Step step;
        PopupNavigationDirection direction;
        qsizetype progress;
        const char *primaryTitle;
        bool showsBack;
    };
    // progress is the step's index in the sequence, from 0 for Scope to 4 for PartnerInvite.
    // Access and Friction are reached from both sides, so the direction has to come from the move
    // and not from the step.
    const Move moves[] = {
        {"next", Step::Access, Forward, 1, "Next", true},
        {"next", Step::Friction, Forward, 2, "Next", true},
        {"back", Step::Access, Back, 1, "Next", true},
        {"next", Step::Friction, Forward, 2, "Next", true},
        {"next", Step::Unlock, Forward, 3, "Next", true},
        {"next", Step::PartnerInvite, Forward, 4, "Ready, they're in", true},
        {"back", Step::Unlock, Back, 3, "Next", true},
        {"back", Step::Friction, Back, 2, "Next", true},
        {"back", Step::Access, Back, 1, "Next", true},
        {"back", Step::Scope, Back, 0, "Next", false},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(std::string(move.action) + " to " + rawValue(move.step).toStdString());
        if (std::string_view(move.action) == "next")
            composer->performPrimaryAction();
        else
            composer->performBackAction();
        EXPECT_EQ(composer->currentStep(), move.step);
        EXPECT_EQ(composer->navigationDirection(), move.direction);
        EXPECT_EQ(composer->progressIndex(), move.progress);
        EXPECT_EQ(composer->footer().primaryTitle, QString::fromUtf8(move.primaryTitle));
        EXPECT_EQ(composer->footer().showsBack, move.showsBack);
    }
    EXPECT_TRUE(composer->footer().isFirstStepLayout);
    EXPECT_TRUE(composer->footer().showsEditSchedule);
    EXPECT_EQ(cancels.count(), 0);
    // Back on the first step has no step to return to and asks to cancel instead; the ten moves
    // before must not have done so.
    composer->performBackAction();
    EXPECT_EQ(cancels.count(), 1);
}

// Uses makeComposer() directly, because shownComposer() would already have entered the site whose
// absence is tested here.
TEST_F(ComposerFlow, anIncompleteStepKeepsTheUserThereUntilItIsFixed)
{
    auto composer = makeComposer();
    composer->appear();
    composer->performPrimaryAction();

    EXPECT_EQ(composer->currentStep(), Step::Scope);
    ASSERT_TRUE(composer->errorMessage());
    EXPECT_FALSE(composer->footer().isPrimaryEnabled);
    const QuorvaneTelemetryEvent failed = capturedEvents().constLast();
    EXPECT_EQ(failed.name, QuorvaneTelemetryEventName::ControlComposerValidationFailed);
    EXPECT_EQ(failed.properties.values.at(QuorvaneTelemetryPropertyKey::ValidationRule),
        QuorvaneTelemetryPropertyValue::token(u"step_incomplete"_s));
    EXPECT_EQ(failed.properties.values.at(QuorvaneTelemetryPropertyKey::Step),
        QuorvaneTelemetryPropertyValue::token(u"scope"_s));

    // Changing the draft is enough to clear the error and enable the primary action again; no
    // second press is needed to re-check the step.
    ControlDraft draft = composer->draft();
    draft.siteInput = u"news.example"_s;
    composer->draftModel()->setDraft(draft);
    EXPECT_FALSE(composer->errorMessage());
    EXPECT_TRUE(composer->footer().isPrimaryEnabled);
}

TEST_F(ComposerFlow, summaryEditsReturnToTheStepTheyStartedFrom)
{
    auto composer = shownComposer();
    for (int step = 0; step < 3; ++step)
        composer->performPrimaryAction();
    ASSERT_EQ(composer->currentStep(), Step::Unlock);

    // DayLimit is edited on Access. Progress stays at 3, the index of Unlock, although Access has
    // index 1, and the primary title becomes Done.
    composer->beginSummaryEdit(Step::DayLimit);
    EXPECT_EQ(composer->currentStep(), Step::Access);
    EXPECT_EQ(composer->summaryEditorReturnStep(), Step::Unlock);
    EXPECT_EQ(composer->navigationDirection(), PopupNavigationDirection::Back);
    EXPECT_EQ(composer->progressIndex(), 3);
    EXPECT_EQ(composer->footer().primaryTitle, u"Done"_s);
    EXPECT_FALSE(composer->footer().showsEditSchedule);

    // Starting an edit from inside an edit does not nest: the return step stays Unlock rather than
    // becoming Access. Schedule is outside the six-step sequence, so the index is -1 and no
    // capsule is lit.
    composer->beginSummaryEdit(Step::Duration);
    EXPECT_EQ(composer->currentStep(), Step::Schedule);
    EXPECT_EQ(composer->summaryEditorReturnStep(), Step::Unlock);
    EXPECT_EQ(composer->progressIndex(), -1);
    EXPECT_EQ(composer->progressCapsules(), QList<bool>(6, false));
    EXPECT_EQ(composer->footer().primaryTitle, u"Next"_s);
    EXPECT_FALSE(composer->footer().showsBack);

    composer->beginSummaryEdit(Step::Schedule);
    EXPECT_EQ(composer->currentStep(), Step::Schedule);

    composer->performPrimaryAction();
    EXPECT_EQ(composer->currentStep(), Step::Unlock);
    EXPECT_EQ(composer->navigationDirection(), PopupNavigationDirection::Forward);
    EXPECT_FALSE(composer->summaryEditorReturnStep());
}

// appear() may be called again while the composer lives. Both calls together give two dirty
// reports but a single pair of telemetry events, so a repeated call does not count as a second
// start.
TEST_F(ComposerFlow, theFirstStepIsPreparedAndReportedOnce)
{
    auto composer = makeComposer();
    QSignalSpy dirty(composer.get(), &MenuBarControlComposerViewModel::dirtyReported);
    composer->appear();
    composer->appear();

    EXPECT_EQ(composer->currentStep(), Step::Scope);
    EXPECT_EQ(composer->navigationDirection(), PopupNavigationDirection::Forward);
    EXPECT_FALSE(composer->isConfirmingDiscard());
    ASSERT_EQ(dirty.count(), 2);
    EXPECT_EQ(dirty.at(0).at(0).toBool(), false);
    EXPECT_EQ(composerEventNames(), (QStringList {u"control_composer_started"_s, u"control_composer_step_viewed"_s}));
    const QuorvaneTelemetryEvent started = capturedEvents().constFirst();
    EXPECT_EQ(started.surface, QuorvaneTelemetrySurface::ControlComposer);
    EXPECT_EQ(started.properties.values.count(QuorvaneTelemetryPropertyKey::Step), 0u);
    EXPECT_EQ(started.properties.values.at(QuorvaneTelemetryPropertyKey::CreationMode),
        QuorvaneTelemetryPropertyValue::token(u"manual"_s));
    EXPECT_EQ(started.properties.values.at(QuorvaneTelemetryPropertyKey::ComposerVersion),
        QuorvaneTelemetryPropertyValue::integer(3));
}

// A signature commits to the content of a new control, so changing a site or the access mode
// removes it while a new name leaves it. For a control being edited, even a changed site keeps it.
TEST_F(ComposerFlow, aSignatureSurvivesRenamingButNoOtherChange)
{
    struct Case {
        const char *name;
        bool isEditing;
        void (*change)(ControlDraft &);
        bool keepsSignature;
    };
    const Case cases[] = {
        {"rename_new", false, [](ControlDraft &d) { d.name = u"Evenings"_s; }, true},
        {"site_new", false, [](ControlDraft &d) { d.siteInput = u"video.example"_s; }, false},
        {"access_new", false,
            [](ControlDraft &d) { d.setAccessModeChoice(QuorvaneControlAccessModeChoice::AllowNoTime); }, false},
        {"site_edit", true, [](ControlDraft &d) { d.siteInput = u"video.example"_s; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarControlComposerInputs inputs;
        if (c.isEditing)
            inputs.editingControl = storeControl(u"news.example"_s);
        auto composer = shownComposer(inputs);
        // The trailing underscore is there because signed is a C++ keyword.
        ControlDraft signed_ = composer->draft();
        signed_.commitSignature = drawnSignature();
        composer->draftModel()->setDraft(signed_);
        ASSERT_TRUE(composer->draft().commitSignature);

        ControlDraft changed = composer->draft();
        c.change(changed);
        composer->draftModel()->setDraft(changed);
        EXPECT_EQ(composer->draft().commitSignature.has_value(), c.keepsSignature);
    }
}

// Cancelling a new control closes at once, even with a site entered. For an edited control it
// depends on the draft: an unchanged one closes, a changed one asks first.
TEST_F(ComposerFlow, cancellingAskBeforeDroppingAnEditedControlsChanges)
{
    auto creating = shownComposer();
    QSignalSpy closedAtOnce(creating.get(), &MenuBarControlComposerViewModel::cancelRequested);
    creating->requestCancel();
    EXPECT_EQ(closedAtOnce.count(), 1);
    EXPECT_FALSE(creating->isConfirmingDiscard());

    MenuBarControlComposerInputs inputs;
    inputs.editingControl = storeControl(u"news.example"_s);
    auto editing = makeComposer(inputs);
    editing->appear();
    QSignalSpy cancels(editing.get(), &MenuBarControlComposerViewModel::cancelRequested);
    QSignalSpy discards(editing.get(), &MenuBarControlComposerViewModel::discardRequested);
    editing->requestCancel();
    EXPECT_EQ(cancels.count(), 1);

    ControlDraft changed = editing->draft();
    changed.siteInput = u"video.example"_s;
    editing->draftModel()->setDraft(changed);
    EXPECT_TRUE(editing->footer().showsDiscard);
    // With a change pending, the same call opens the confirmation instead of emitting
    // cancelRequested, so the count stays at 1.
    editing->requestCancel();
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_TRUE(editing->isConfirmingDiscard());
    EXPECT_FALSE(editing->footer().isDiscardEnabled);
    EXPECT_EQ(editing->footer().discardOpacity, 0.5);

    editing->keepEditing();
    EXPECT_FALSE(editing->isConfirmingDiscard());
    EXPECT_TRUE(editing->footer().isDiscardEnabled);
    EXPECT_EQ(editing->draft().siteInput, u"video.example"_s);

    // The question has to be opened again, since keepEditing() closed it. Confirming emits one
    // discardRequested and records the abandonment last, marked as an edit and without a step.
    editing->requestCancel();
    editing->confirmDiscard();
    EXPECT_EQ(discards.count(), 1);
    const QuorvaneTelemetryEvent abandoned = capturedEvents().constLast();
    EXPECT_EQ(abandoned.name, QuorvaneTelemetryEventName::ControlComposerAbandoned);
    EXPECT_EQ(abandoned.properties.values.count(QuorvaneTelemetryPropertyKey::Step), 0u);
    EXPECT_EQ(abandoned.properties.values.at(QuorvaneTelemetryPropertyKey::CreationMode),
        QuorvaneTelemetryPropertyValue::token(u"edit"_s));
}

// The two confirmations are not symmetric: opening the delete one closes the discard one, but
// opening the discard one leaves the delete one open, and a step change closes only the discard
// one.
TEST_F(ComposerFlow, theDeleteConfirmationOutlastsStepChangesAndTheDiscardOneDoesNot)
{
    MenuBarControlComposerInputs inputs;
    inputs.editingControl = storeControl(u"news.example"_s);
    auto composer = makeComposer(inputs);
    composer->appear();
    QSignalSpy deletes(composer.get(), &MenuBarControlComposerViewModel::deleteRequested);
    ControlDraft changed = composer->draft();
    changed.name = u"Evenings"_s;
    composer->draftModel()->setDraft(changed);

    composer->requestCancel();
    composer->presentDeleteConfirmation();
    EXPECT_TRUE(composer->isConfirmingDelete());
    EXPECT_FALSE(composer->isConfirmingDiscard());
    EXPECT_FALSE(composer->footer().isDeleteEnabled);

    composer->requestCancel();
    EXPECT_TRUE(composer->isConfirmingDiscard());
    composer->performPrimaryAction();
    EXPECT_EQ(composer->currentStep(), Step::Access);
    EXPECT_FALSE(composer->isConfirmingDiscard());
    EXPECT_TRUE(composer->isConfirmingDelete());

    composer->confirmDelete();
    EXPECT_EQ(deletes.count(), 1);
    composer->cancelDelete();
    EXPECT_FALSE(composer->isConfirmingDelete());
}

// AllowNoTime removes Friction from the sequence while the composer stands on it. The draft write
// alone moves it to Review, not to the neighbouring Access or Unlock.
TEST_F(ComposerFlow, aStepThatLeavesTheSequenceMovesToReview)
{
    auto composer = shownComposer();
    composer->performPrimaryAction();
    composer->performPrimaryAction();
    ASSERT_EQ(composer->currentStep(), Step::Friction);

    ControlDraft draft = composer->draft();
    draft.setAccessModeChoice(QuorvaneControlAccessModeChoice::AllowNoTime);
    composer->draftModel()->setDraft(draft);
    EXPECT_EQ(composer->currentStep(), Step::Review);
}

// A stored control can hold an override that is not offered any more. Opening it replaces the
// override with PartnerCode, and since the draft then differs from the stored control, the
// composer reports itself as changed before the user has touched anything.
TEST_F(ComposerFlow, anOverrideNoLongerOfferedIsReplacedWhenTheComposerOpens)
{
    Control old = storeControl(u"news.example"_s);
    old.unlockMethod = QuorvaneOverrideMethod::MindfulPause;
    old.unlockSettings = QuorvaneOverrideSettings::mindfulPause(30);
    runtime().applyControlMutation({old}, old.id, old.id, std::nullopt, now());
    MenuBarControlComposerInputs inputs;
    inputs.editingControl = runtime().controls().constFirst();
    auto composer = makeComposer(inputs);
    QSignalSpy dirty(composer.get(), &MenuBarControlComposerViewModel::dirtyReported);
    composer->appear();

    EXPECT_EQ(composer->draft().unlockMethod, QuorvaneOverrideMethod::PartnerCode);
    ASSERT_FALSE(dirty.isEmpty());
    EXPECT_TRUE(dirty.constLast().at(0).toBool());
}

TEST_F(ComposerFlow, aNewControlStartsFromTheLastValidFrictionChoice)
{
    auto fresh = makeComposer();
    EXPECT_EQ(fresh->draft().frictionStackCount, 1);
    EXPECT_EQ(fresh->draft().frictionConfigurations, QuorvaneControlFrictionConfiguration::defaultConfigurations());

    // Two configurations but a stack count of 3, so a mix-up of list length and count would fail.
    const QList<QuorvaneControlFrictionConfiguration> chosen {
        {QuorvaneControlFrictionPreset::ShortWait, QuorvaneControlFrictionSettings::wait(30)},
        {QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(3)}};
    runtime().applyControlMutation(
        runtime().controls(), runtime().activeControlID(), std::nullopt, QuorvaneFrictionPreference {chosen, 3}, now());
    auto remembered = makeComposer();
    EXPECT_EQ(remembered->draft().frictionStackCount, 3);
    EXPECT_EQ(remembered->draft().frictionConfigurations, chosen);
    EXPECT_EQ(remembered->headerTitle(), u"Set up a control"_s);
}

TEST_F(ComposerFlow, thePartnerCheckConfirmsThePartnerOrAsksToWait)
{
    struct Case {
        const char *name;
        bool hasPartner;
        Step step;
        const char *status;
        bool showsAlternative;
    };
    const Case cases[] = {
        {"accepted", true, Step::Review, "Partner confirmed. You can continue.", false},
        {"waiting", false, Step::PartnerInvite, "Still waiting. Have them accept it, then try again.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarControlComposerInputs inputs;
        inputs.reloadSocialDashboard = std::bind_front(&reloadAfterOneSecond, &m_scheduler, dashboard(c.hasPartner));
        auto composer = shownComposer(std::move(inputs));
        for (int step = 0; step < 4; ++step)
            composer->performPrimaryAction();
        ASSERT_EQ(composer->currentStep(), Step::PartnerInvite);

        // The first press starts the check; the second lands while it runs and must not end it.
        composer->performPrimaryAction();
        composer->performPrimaryAction();
        EXPECT_TRUE(composer->isPartnerCheckRunning());
        EXPECT_EQ(composer->footer().primaryTitle, u"Checking..."_s);
        EXPECT_FALSE(composer->footer().isPrimaryEnabled);

        runPartnerCheck();
        EXPECT_FALSE(composer->isPartnerCheckRunning());
        EXPECT_EQ(composer->currentStep(), c.step);
        EXPECT_EQ(composer->partnerInviteStatusMessage(), QString::fromUtf8(c.status));
        EXPECT_EQ(composer->footer().showsPartnerInviteAlternative, c.showsAlternative);
    }
}

// The reload outlives the composer that started it: its sleep ends after the view model has been
// destroyed, and the result must reach nobody.
TEST_F(ComposerFlow, aPartnerCheckOutlivedByItsComposerDeliversNothing)
{
    MenuBarControlComposerInputs inputs;
    inputs.reloadSocialDashboard = std::bind_front(&reloadAfterOneSecond, &m_scheduler, dashboard(true));
    auto composer = shownComposer(std::move(inputs));
    for (int step = 0; step < 5; ++step)
        composer->performPrimaryAction();
    ASSERT_TRUE(composer->isPartnerCheckRunning());
    const qsizetype events = capturedEvents().size();

    // The composer has to go before time moves. The dashboard has a partner, so a result that was
    // still handled would lead on to Review and could show up as an extra event.
    composer.reset();
    runPartnerCheck();
    EXPECT_EQ(capturedEvents().size(), events);
}

// The newer control's sites come first, in the order they were typed, then those of the older one
// that have not appeared yet: b.example, shared.example, then a.example, with the second
// shared.example skipped.
TEST_F(ComposerFlow, recentSitesListEachDomainOnceNewestCommitFirst)
{
    storeControl(u"a.example\nshared.example"_s);
    // Separates the two commits by a minute of virtual time; with equal times, newest first would
    // decide nothing.
    m_scheduler.advance(60);
    storeControl(u"b.example\nshared.example"_s);
    auto composer = makeComposer();

    QStringList domains;
    for (const WebsiteTarget &site : composer->recentSites())
        domains.append(site.domain);
    EXPECT_EQ(domains, (QStringList {u"b.example"_s, u"shared.example"_s, u"a.example"_s}));
    EXPECT_EQ(composer->headerTitle(), u"Set up another control"_s);
    EXPECT_EQ(composer->telemetryMode(), QuorvaneTelemetryControlComposerMode::CreateAnother);
}

} // namespace
} // namespace quorvane
