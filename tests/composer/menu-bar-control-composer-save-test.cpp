/*
 * Checks what the composer's primary action does on the review step, without any page: it stores a
 * new control, updates an edited one, refuses with a message, or sends the user to the partner
 * invite. Most tests get a composer from `reviewComposer()`, call `performPrimaryAction()`, and
 * then compare the runtime's controls, the stored snapshot, the signals and the captured
 * telemetry. The save is finished when the call returns; only the snapshot waits for the fixture's
 * scheduler.
 */
#include "composer-test-support.h"

#include "focus-runtime/protection/mac-control-protection-error.h"
#include "previews/preview-composer-opening.h"

#include "control-model/quorvane-control-protection-grant.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Step = ControlComposerStep;
using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;

// Passed to `previewComposerOpening`, it makes a composer start on the review step, so the tests
// need not walk through the steps before it.
const QString reviewArgument = u"--preview-menu-bar-pact-composer-review"_s;

class ComposerSave : public ComposerFixture {
protected:
    /// A composer shown on its review step, over a draft changed by `change`.
    std::unique_ptr<MenuBarControlComposerViewModel> reviewComposer(
        MenuBarControlComposerInputs inputs, const std::function<void(ControlDraft &)> &change)
    {
        // The preview and the dashboard given by the caller are overwritten. Without this
        // dashboard the primary action would lead to the partner invite instead of saving.
        inputs.preview = previewComposerOpening({reviewArgument});
        inputs.socialDashboard = dashboard(true);
        auto composer = makeComposer(std::move(inputs));
        composer->appear();
        // Read only after `appear()`, so that `change` works on the draft the composer opened
        // with. Fields it leaves alone keep their values.
        ControlDraft draft = composer->draft();
        change(draft);
        composer->draftModel()->setDraft(draft);
        return composer;
    }

    /// The first event of that name, from the `from`th event on.
    [[nodiscard]] QuorvaneTelemetryEvent eventNamed(QuorvaneTelemetryEventName name, qsizetype from = 0) const
    {
        const QList<QuorvaneTelemetryEvent> events = capturedEvents();
        for (qsizetype index = from; index < events.size(); ++index) {
            if (events.at(index).name == name)
                return events.at(index);
        }
        // This marks the test as failed but does not stop it, so an empty event is returned for
        // the caller to go on with.
        ADD_FAILURE() << "no event " << rawValue(name).toStdString();
        return {};
    }
};

// Follows one save through all its traces: the runtime, the delayed snapshot, the signals and the
// telemetry.
TEST_F(ComposerSave, aSignedNewControlIsStoredAndReported)
{
    auto composer = reviewComposer({}, [](ControlDraft &draft) {
        draft.siteInput = u"news.example\nvideo.example"_s;
        draft.name = u"Evenings"_s;
    });
    EXPECT_EQ(composer->footer().primaryTitle, u"Commit"_s);
    EXPECT_FALSE(composer->footer().isPrimaryEnabled);
    // The trailing underscore is there because `signed` is a C++ keyword.
    ControlDraft signed_ = composer->draft();
    signed_.commitSignature = drawnSignature();
    composer->draftModel()->setDraft(signed_);
    EXPECT_TRUE(composer->footer().isPrimaryEnabled);
    // Connected after the draft is complete, so the counts cover the save alone and not the
    // changes leading up to it.
    QSignalSpy saved(composer.get(), &MenuBarControlComposerViewModel::savedControlId);
    QSignalSpy dirty(composer.get(), &MenuBarControlComposerViewModel::dirtyReported);

    composer->performPrimaryAction();

    ASSERT_EQ(runtime().controls().size(), 1);
    const Control stored = runtime().controls().constFirst();
    EXPECT_EQ(stored.name, u"Evenings"_s);
    EXPECT_EQ(stored.sites.size(), 2);
    EXPECT_EQ(stored.signature, drawnSignature());
    // The snapshot is written only once this delay has passed; before that the control is in the
    // runtime but not in the store.
    m_scheduler.advance(FocusRuntime::snapshotSaveDelay);
    const std::optional<FocusRuntimeSnapshot> snapshot = storedSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(std::any_of(snapshot->controls.cbegin(), snapshot->controls.cend(),
        [&](const Control &control) { return control.id == stored.id; }));
    ASSERT_EQ(saved.count(), 1);
    // The id is sent as text in upper case without braces, while Qt writes it in lower case, hence
    // the conversion.
    EXPECT_EQ(saved.at(0).at(0).toString(), stored.id.toString(QUuid::WithoutBraces).toUpper());
    // The save reports the composer clean exactly once, and `isDirty()` agrees with it.
    ASSERT_EQ(dirty.count(), 1);
    EXPECT_FALSE(dirty.at(0).at(0).toBool());
    EXPECT_FALSE(composer->isDirty());

    const QuorvaneTelemetryEvent completed = eventNamed(QuorvaneTelemetryEventName::ControlComposerStepCompleted);
    EXPECT_EQ(completed.properties.values.at(Key::Step), Value::token(u"review"_s));
    const QuorvaneTelemetryEvent created = eventNamed(QuorvaneTelemetryEventName::ControlCreated);
    EXPECT_EQ(created.properties.values.at(Key::CreationMode), Value::token(u"manual"_s));
    EXPECT_EQ(created.properties.values.at(Key::ComposerVersion), Value::integer(3));
    // Two sites were put in the draft, one per line, so the count is 2.
    EXPECT_EQ(created.properties.values.at(Key::ControlledTargetWebsiteCount), Value::integer(2));
}

// The draft is given no signature here and the button is enabled all the same, unlike for a new
// control. The id must survive, so the control is replaced and not added beside the old one.
TEST_F(ComposerSave, anEditedControlIsUpdatedWithoutANewSignatureOrCreationMode)
{
    const Control original = storeControl(u"news.example"_s);
    MenuBarControlComposerInputs inputs;
    inputs.editingControl = original;
    auto composer = reviewComposer(inputs, [](ControlDraft &draft) { draft.name = u"Renamed"_s; });
    EXPECT_EQ(composer->footer().primaryTitle, u"Save changes"_s);
    EXPECT_TRUE(composer->footer().isPrimaryEnabled);

    composer->performPrimaryAction();

    ASSERT_EQ(runtime().controls().size(), 1);
    EXPECT_EQ(runtime().controls().constFirst().id, original.id);
    EXPECT_EQ(runtime().controls().constFirst().name, u"Renamed"_s);
    const QuorvaneTelemetryEvent updated = eventNamed(QuorvaneTelemetryEventName::ControlUpdated);
    // Only a new control reports how it was made, so the key must be absent and not merely empty.
    EXPECT_EQ(updated.properties.values.count(Key::CreationMode), 0u);
}

TEST_F(ComposerSave, eachSaveFailureKeepsTheComposerOpenWithItsMessage)
{
    // The two flags choose what goes wrong. `message` is what the user reads, `outcome` what
    // telemetry reports.
    struct Case {
        const char *name;
        bool failsWrites;
        bool removesSites;
        QString message;
        QString outcome;
    };
    const Case cases[] = {
        {"validation", false, true, ControlValidationError(ControlValidationError::Case::MissingSites).message(),
            u"validation_failed"_s},
        {"persistence", true, false, u"Changes couldn’t be saved. Try again."_s, u"persistence_failed"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds record a failed save, so the second must search from here or it would find
        // the event of the first.
        const qsizetype from = capturedEvents().size();
        auto composer = reviewComposer({}, [&](ControlDraft &draft) {
            draft.siteInput = c.removesSites ? u""_s : u"news.example"_s;
            // Signed in both cases, so a missing signature cannot be the cause of the failure.
            draft.commitSignature = drawnSignature();
        });
        // Switched on only around the save and off straight after it, so the next round starts
        // with a store that works.
        m_store->failsWrites = c.failsWrites;
        QSignalSpy saved(composer.get(), &MenuBarControlComposerViewModel::saved);
        composer->performPrimaryAction();
        m_store->failsWrites = false;

        EXPECT_EQ(saved.count(), 0);
        // A failed write must not leave the control in the runtime either, or it would be in force
        // now and gone after a restart.
        EXPECT_TRUE(runtime().controls().isEmpty());
        EXPECT_EQ(composer->currentStep(), Step::Review);
        EXPECT_EQ(composer->errorMessage(), c.message);
        const QuorvaneTelemetryEvent failed = eventNamed(QuorvaneTelemetryEventName::ControlSaveFailed, from);
        EXPECT_EQ(failed.properties.values.at(Key::Outcome), Value::token(c.outcome));
        EXPECT_EQ(failed.properties.values.at(Key::Step), Value::token(u"review"_s));
    }
    // Searched from the first event on, as the round without sites was the first to run.
    const QuorvaneTelemetryEvent rule = eventNamed(QuorvaneTelemetryEventName::ControlComposerValidationFailed);
    EXPECT_EQ(rule.properties.values.at(Key::ValidationRule), Value::token(u"missing_sites"_s));
}

// Makes the same edit twice, first without a grant and then with one. After the refusal the stored
// site must be unchanged.
TEST_F(ComposerSave, aHardenedControlIsEditedOnlyUnderALiveGrant)
{
    const Control hardened = storeControl(u"news.example"_s,
        QuorvaneHardcoreMode {.hardenEditing = true, .hardenUninstall = false, .hardenQuitting = false});
    MenuBarControlComposerInputs inputs;
    inputs.editingControl = hardened;
    auto refused = reviewComposer(inputs, [](ControlDraft &draft) { draft.siteInput = u"video.example"_s; });
    refused->performPrimaryAction();
    EXPECT_EQ(refused->errorMessage(),
        MacControlProtectionError(MacControlProtectionError::Case::ProtectionNotReady).message());
    EXPECT_EQ(runtime().controls().constFirst().sites.constFirst().domain, u"news.example"_s);

    Control granted = runtime().controls().constFirst();
    // The grant starts at the fixture's current time, so it is live when the second edit is saved.
    // It is put into the runtime directly, and the composer is then opened on the granted copy.
    granted.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(now());
    runtime().applyControlMutation({granted}, granted.id, granted.id, std::nullopt, now());
    inputs.editingControl = granted;
    auto allowed = reviewComposer(inputs, [](ControlDraft &draft) { draft.siteInput = u"video.example"_s; });
    allowed->performPrimaryAction();
    EXPECT_FALSE(allowed->errorMessage());
    EXPECT_EQ(runtime().controls().constFirst().sites.constFirst().domain, u"video.example"_s);
}

// Built by hand because `reviewComposer()` would supply the dashboard whose absence matters here.
// The draft has a site and a signature, so the partner is all that is missing.
TEST_F(ComposerSave, aMissingPartnerSendsTheUserToTheInviteInsteadOfSaving)
{
    MenuBarControlComposerInputs inputs;
    inputs.preview = previewComposerOpening({reviewArgument});
    auto composer = makeComposer(inputs);
    composer->appear();
    ControlDraft draft = composer->draft();
    draft.siteInput = u"news.example"_s;
    draft.commitSignature = drawnSignature();
    composer->draftModel()->setDraft(draft);

    composer->performPrimaryAction();
    EXPECT_EQ(composer->currentStep(), Step::PartnerInvite);
    // The invite comes before the review in the flow, so the move counts as going back.
    EXPECT_EQ(composer->navigationDirection(), PopupNavigationDirection::Back);
    EXPECT_TRUE(runtime().controls().isEmpty());
}

} // namespace
} // namespace quorvane
