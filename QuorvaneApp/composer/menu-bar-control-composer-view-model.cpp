/*
 * Drives a step-by-step composer that creates or edits a control, or sets one up from a challenge
 * preset. The choices live in a ControlDraftModel shared with the step editors and the summary,
 * while the current step, error text and confirmations live in m_state. After construction, state
 * changes pass through setState, which announces them and prepares a newly shown step; draft
 * changes come back through handleDraftChange, which may drop a signature or correct the step. The
 * step order is recomputed from the draft and the partner status, so it can change under the user.
 * A step opened from the summary sentence or the schedule button remembers where to return in
 * summaryEditorReturnStep. appear() must run once the composer is on screen, since it reports the
 * first step and fills its defaults.
 */
#include "menu-bar-control-composer-view-model.h"

#include "composer-steps/model/composer-logging.h"

#include "challenges/menu-bar-partner-invite-step-model.h"
#include "focus-runtime/protection/mac-control-protection-error.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "popup-chrome/view-theme.h"
#include "telemetry/control-telemetry.h"

#include "control-model/protection/quorvane-partner-code-copy.h"
#include "control-model/quorvane-fresh-control-friction-policy.h"
#include "control-model/quorvane-friction-preference.h"
#include "control-model/summary/quorvane-control-text-builder.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "telemetry/vocabulary/quorvane-telemetry-control-composer-step.h"

#include "foundation/clock.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QLocale>
#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Step = ControlComposerStep;
using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;

// Unlock and UnlockSettings are reported under the telemetry names Override and OverrideSettings.
// The switch has no default, so compilers that warn about unhandled enum values can point out a
// new step; running past the switch is undefined behaviour.
QuorvaneTelemetryControlComposerStep telemetryStep(Step step)
{
    using T = QuorvaneTelemetryControlComposerStep;
    switch (step) {
    case Step::Name:
        return T::Name;
    case Step::Duration:
        return T::Duration;
    case Step::Schedule:
        return T::Schedule;
    case Step::Scope:
        return T::Scope;
    case Step::Access:
        return T::Access;
    case Step::Friction:
        return T::Friction;
    case Step::FrictionSettings:
        return T::FrictionSettings;
    case Step::SessionLimit:
        return T::SessionLimit;
    case Step::DayLimit:
        return T::DayLimit;
    case Step::Unlock:
        return T::Override;
    case Step::UnlockSettings:
        return T::OverrideSettings;
    case Step::PartnerInvite:
        return T::PartnerInvite;
    case Step::HardcoreMode:
        return T::HardcoreMode;
    case Step::Review:
        return T::Review;
    }
    Q_UNREACHABLE();
}

// The order of the tests decides the mode: editing wins over a preset, and a preset wins over
// controls that already exist. The constructor stores the answer once, so saving the first control
// is still reported as Manual although the runtime may list a control by then.
QuorvaneTelemetryControlComposerMode composerMode(
    const MenuBarControlComposerInputs &inputs, const FocusRuntime &runtime)
{
    if (inputs.editingControl)
        return QuorvaneTelemetryControlComposerMode::Edit;
    if (inputs.challengePreset)
        return QuorvaneTelemetryControlComposerMode::Challenge;
    if (!runtime.controls().isEmpty())
        return QuorvaneTelemetryControlComposerMode::CreateAnother;
    return QuorvaneTelemetryControlComposerMode::Manual;
}

/// A new control starts from the user's last valid friction choice, else from one friction of the default pool.
ControlDraft startingDraft(const MenuBarControlComposerInputs &inputs, const FocusRuntime &runtime, Date now)
{
    // An edited control returns here, before applyDefaults, so its stored choices are not topped
    // up with defaults for new controls.
    if (inputs.editingControl)
        return ControlDraft::initFromControl(*inputs.editingControl, runtime.calendar());
    ControlDraft draft;
    if (inputs.challengePreset) {
        // A preset fills the draft by itself; the stored friction preference is consulted only in
        // the other branch.
        draft = ControlDraft::initFromChallengePreset(*inputs.challengePreset, now, runtime.calendar());
    } else {
        draft = ControlDraft::initDefault();
        const std::optional<QuorvaneFrictionPreference> &stored = runtime.frictionPreference();
        // A stored preference can be present and still fail validation. It is then ignored as a
        // whole, and the default pool with a stack count of 1 is used instead of mixing the two.
        if (stored && QuorvaneFrictionPreference::isValid(stored->configurations, stored->stackCount)) {
            const QuorvaneFrictionPreference preference
                = QuorvaneFreshControlFrictionPolicy::preference(stored->configurations, stored->stackCount);
            draft.setFrictionConfigurations(preference.configurations);
            draft.frictionStackCount = preference.stackCount;
        } else {
            draft.setFrictionConfigurations(QuorvaneControlFrictionConfiguration::defaultConfigurations());
            draft.frictionStackCount = 1;
        }
    }
    draft.applyDefaults();
    return draft;
}

// Maps a value tapped in the summary to the screen that edits it. Duration and Schedule share the
// Schedule screen, and both limits and hardcore mode open from Access, so a tap on the day limit
// leads to Access.
Step summaryEditTarget(Step step)
{
    switch (step) {
    case Step::Duration:
    case Step::Schedule:
        return Step::Schedule;
    case Step::SessionLimit:
    case Step::DayLimit:
    case Step::HardcoreMode:
        return Step::Access;
    default:
        return step;
    }
}

bool isAllowSomeTime(const ControlDraft &draft)
{
    return draft.accessModeChoice == QuorvaneControlAccessModeChoice::AllowSomeTime;
}

} // namespace

// Turns an error code into a snake case token for telemetry. An underscore goes before each
// capital except one that would start the result: "missingName" becomes "missing_name", and
// "URLBad" becomes "u_r_l_bad". Hyphens become underscores and other characters pass through
// unchanged.
QString composerValidationRule(const QString &code)
{
    QString rule;
    for (const QChar character : code) {
        if (character == u'-') {
            rule += u'_';
        } else if (character.isUpper()) {
            if (!rule.isEmpty())
                rule += u'_';
            rule += character.toLower();
        } else {
            rule += character;
        }
    }
    return rule;
}

// composerMode reads m_inputs because the inputs parameter has already been moved from at that
// point. Members are initialised in the order the class declares them, so m_inputs has to be
// declared ahead of m_telemetryMode.
MenuBarControlComposerViewModel::MenuBarControlComposerViewModel(FocusRuntime &runtime, QuorvaneTelemetry &telemetry,
    const Clock &clock, Scheduler &scheduler, const ViewTheme &theme, MenuBarControlComposerInputs inputs,
    QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_telemetry(telemetry)
    , m_clock(clock)
    , m_inputs(std::move(inputs))
    , m_telemetryMode(composerMode(m_inputs, runtime))
{
    assertMainThread();
    ControlDraft draft = startingDraft(m_inputs, runtime, clock.now());
    // Sample choices go in before the baseline is taken, so they are part of m_initialDraft and
    // not a later difference from it.
    if (m_inputs.preview && m_inputs.preview->sampleChoices)
        m_inputs.preview->sampleChoices(draft);
    // This copy has to be made before the draft is moved into the model on the next line.
    m_initialDraft = draft;
    m_draft = new ControlDraftModel(std::move(draft), this);
    m_state.cachedSocialDashboard = m_inputs.socialDashboard;
    if (m_inputs.preview) {
        m_state.currentStep = m_inputs.preview->startingStep;
        // The return step makes a preview of HardcoreMode behave like an edit opened from Access:
        // the footer says "Done", and reconcileCurrentStep leaves the step alone.
        if (m_state.currentStep == Step::HardcoreMode)
            m_state.summaryEditorReturnStep = Step::Access;
    } else {
        // constFirst requires a non-empty list, so composerSteps has to offer at least one step
        // for a fresh draft.
        m_state.currentStep = m_draft->draft().composerSteps(false).constFirst();
    }

    // Two contents read the same draft model: one shows the current step, the other keeps the step
    // being left while the view changes over. setState updates them as a pair.
    m_stepContent = new MenuBarControlStepContent(m_draft, scheduler, runtime.calendar(), this);
    m_outgoingStepContent = new MenuBarControlStepContent(m_draft, scheduler, runtime.calendar(), this);
    m_hardcoreRow = new MenuBarControlHardcoreModeRow(m_draft, theme, scheduler, this);
    m_inlineLimits = new MenuBarControlInlineLimits(m_draft, this);
    m_stepEditors
        = new MenuBarControlStepEditors(m_draft, runtime, clock, scheduler, recentSites(), m_inputs.openUrl, this);
    m_summary = new ControlSummaryViewModel(this);
    m_summary->setCalendar(runtime.calendar());
    m_summary->setDraftModel(m_draft);
    m_summary->setEditable(true);
    m_summary->setDark(theme.isDark());
    // m_summary is the context object, so the connection ends with it and the lambda cannot run on
    // a destroyed summary.
    connect(&theme, &ViewTheme::appearanceChanged, m_summary, [this, &theme] { m_summary->setDark(theme.isDark()); });
    connect(m_summary, &ControlSummaryViewModel::editValueRequested, this,
        &MenuBarControlComposerViewModel::beginSummaryEdit);
    connect(this, &MenuBarControlComposerViewModel::stateChanged, this,
        &MenuBarControlComposerViewModel::updateSummarySteps);
    // The starting step was written straight into m_state without a signal, so the summary has to
    // be brought up to date by hand once.
    updateSummarySteps();
    // The invite model exists only when a website is supplied. sharePartnerInvite dereferences it
    // without a test, so both its direct call and its connection must stay inside this block.
    if (m_inputs.website) {
        m_partnerInviteStep = new MenuBarPartnerInviteStepModel(*m_inputs.website, telemetry, this);
        connect(this, &MenuBarControlComposerViewModel::stateChanged, this,
            &MenuBarControlComposerViewModel::sharePartnerInvite);
        sharePartnerInvite();
    }
    sharePartnerDisplayName();
    m_stepContent->show(m_state.currentStep);
    // No step has been left yet, so the outgoing content starts on the current step.
    m_outgoingStepContent->showOutgoing(m_state.currentStep);
    // Covers later arrivals at Scope. The first presentation emits no stepShown, so appear() makes
    // the same call itself.
    connect(this, &MenuBarControlComposerViewModel::stepShown, this, [this] {
        if (m_state.currentStep == Step::Scope)
            m_stepEditors->scope()->appear();
    });
    connect(m_hardcoreRow, &MenuBarControlHardcoreModeRow::configureRequested, this,
        &MenuBarControlComposerViewModel::openHardcoreSettings);
    connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlComposerViewModel::handleDraftChange);
    // The header's title and the recent sites follow the stored controls.
    connect(&runtime, &FocusRuntime::controlsChanged, this, &MenuBarControlComposerViewModel::stateChanged);
}

MenuBarControlComposerViewModel::~MenuBarControlComposerViewModel()
{
    // A partner check still waiting for the dashboard finds the composer gone and delivers nothing.
    m_partnerCheckToken.cancel();
}

// Derived values.

std::optional<QuorvaneSocialDashboard> MenuBarControlComposerViewModel::effectiveSocialDashboard() const
{
    // The result of a partner check takes precedence over a dashboard handed in from outside, and
    // the constructor's input is the last resort.
    if (m_state.refreshedSocialDashboard)
        return m_state.refreshedSocialDashboard;
    if (m_state.cachedSocialDashboard)
        return m_state.cachedSocialDashboard;
    return m_inputs.socialDashboard;
}

bool MenuBarControlComposerViewModel::hasAccountabilityPartner() const
{
    const std::optional<QuorvaneSocialDashboard> dashboard = effectiveSocialDashboard();
    return dashboard && dashboard->accountabilityPartner;
}

// Depends on both the draft and the dashboard, so either can change the answer. It feeds
// stepSequence, decides the detour after the Unlock step, and stops save() from storing a partner
// code control that has no partner.
bool MenuBarControlComposerViewModel::needsPartnerInvite() const
{
    return draft().unlockMethod == QuorvaneOverrideMethod::PartnerCode && !hasAccountabilityPartner();
}

QList<ControlComposerStep> MenuBarControlComposerViewModel::stepSequence() const
{
    // Computed afresh on each call because the draft and the partner status shape it. Positions
    // taken from an earlier list must not be carried across a draft change.
    return draft().composerSteps(needsPartnerInvite());
}

qsizetype MenuBarControlComposerViewModel::progressIndex() const
{
    // The namespace qualifier is needed: inside the class the member function of the same name
    // hides the free one.
    return quorvane::progressIndex(stepSequence(), m_state.currentStep, m_state.summaryEditorReturnStep);
}

std::optional<QString> MenuBarControlComposerViewModel::validationMessage(ControlComposerStep step) const
{
    return draft().validationMessage(step, m_clock.now(), m_runtime.calendar());
}

bool MenuBarControlComposerViewModel::isPrimaryActionEnabled() const
{
    // PartnerInvite is not validated here because its button starts the check that settles the
    // matter; it is blocked only while a check is running, which prevents a second one. The
    // Schedule screen also edits the duration, so both have to be valid.
    switch (m_state.currentStep) {
    case Step::PartnerInvite:
        return !m_state.isPartnerCheckRunning;
    case Step::Review:
        // An edited control keeps its signature; a new one is signed before it is committed.
        if (!isEditing() && !draft().commitSignature)
            return false;
        return !draft().validate(m_clock.now(), m_runtime.calendar()).has_value();
    case Step::Schedule:
        return !validationMessage(Step::Schedule) && !validationMessage(Step::Duration);
    default:
        return !validationMessage(m_state.currentStep);
    }
}

std::optional<QString> MenuBarControlComposerViewModel::partnerDisplayName() const
{
    const std::optional<QuorvaneSocialDashboard> dashboard = effectiveSocialDashboard();
    if (!dashboard || !dashboard->accountabilityPartner)
        return std::nullopt;
    return QuorvanePartnerCodeCopy::partnerName(dashboard->accountabilityPartner->name);
}

QString MenuBarControlComposerViewModel::headerTitle() const
{
    if (isEditing())
        return u"Edit control"_s;
    if (isChallengeCreation())
        return u"Set up this control"_s;
    if (!m_runtime.controls().isEmpty())
        return u"Set up another control"_s;
    return u"Set up a control"_s;
}

// Marks the capsules up to and including the current position. With index 2 and five steps the
// result is true, true, true, false, false; a negative index would leave them all false.
QList<bool> MenuBarControlComposerViewModel::progressCapsules() const
{
    const qsizetype index = progressIndex();
    QList<bool> capsules;
    const qsizetype count = stepSequence().size();
    for (qsizetype position = 0; position < count; ++position)
        capsules.append(index >= position);
    return capsules;
}

QString MenuBarControlComposerViewModel::summaryText() const
{
    return QuorvaneControlTextBuilder::sentence(draft().summaryInput(), QLocale(), m_runtime.calendar());
}

QString MenuBarControlComposerViewModel::stepTitle() const
{
    return title(m_state.currentStep);
}

QString MenuBarControlComposerViewModel::stepSubtitle() const
{
    return subtitle(m_state.currentStep);
}

// An empty result means the step has no explainer. The two label methods then return an empty
// string, and presentExplainer emits nothing.
std::optional<QuorvaneExplainerTopic> MenuBarControlComposerViewModel::explainerTopic() const
{
    switch (m_state.currentStep) {
    case Step::Access:
        return QuorvaneExplainerTopic::Access;
    case Step::Friction:
    case Step::FrictionSettings:
        return QuorvaneExplainerTopic::Friction;
    case Step::Unlock:
    case Step::UnlockSettings:
        return QuorvaneExplainerTopic::Override;
    case Step::HardcoreMode:
        return QuorvaneExplainerTopic::Hardcore;
    default:
        return std::nullopt;
    }
}

QString MenuBarControlComposerViewModel::explainerAccessibleName() const
{
    const std::optional<QuorvaneExplainerTopic> topic = explainerTopic();
    return topic ? u"About "_s + QuorvaneExplainerCopy::title(*topic) : QString();
}

QString MenuBarControlComposerViewModel::explainerIdentifier() const
{
    const std::optional<QuorvaneExplainerTopic> topic = explainerTopic();
    return topic ? QuorvaneExplainerCopy::title(*topic) + u" info"_s : QString();
}

MenuBarControlComposerFooterState MenuBarControlComposerViewModel::footer() const
{
    const Step step = m_state.currentStep;
    const bool isSummaryEdit = m_state.summaryEditorReturnStep.has_value();
    const bool isScheduleScreen = step == Step::Duration || step == Step::Schedule;
    MenuBarControlComposerFooterState footer;
    // The order of these tests matters. The schedule screens and PartnerInvite come before the
    // summary edit test, so they keep their own titles even when opened from the summary, while
    // another step opened that way reads "Done".
    if (isScheduleScreen)
        footer.primaryTitle = u"Next"_s;
    else if (step == Step::PartnerInvite)
        footer.primaryTitle = m_state.isPartnerCheckRunning ? u"Checking..."_s : u"Ready, they're in"_s;
    else if (isSummaryEdit)
        footer.primaryTitle = u"Done"_s;
    else if (step == Step::Review)
        footer.primaryTitle = isEditing() ? u"Save changes"_s : u"Commit"_s;
    else
        footer.primaryTitle = u"Next"_s;
    footer.isPrimaryEnabled = isPrimaryActionEnabled();

    // On Scope outside a summary edit, the schedule button takes the place of Back. The first-step
    // layout additionally requires a new control, because an edited one also has Delete and
    // possibly Discard to show.
    footer.isFirstStepLayout = step == Step::Scope && !isSummaryEdit && !isEditing();
    footer.showsEditSchedule = step == Step::Scope && !isSummaryEdit;
    footer.showsBack = !footer.showsEditSchedule && !isScheduleScreen;
    footer.showsDiscard = isEditing() && !isSummaryEdit && isDirty();
    footer.isDiscardEnabled = !m_state.isConfirmingDiscard;
    footer.discardOpacity = m_state.isConfirmingDiscard ? 0.5 : 1.0;
    footer.showsDelete = isEditing() && !isSummaryEdit;
    footer.isDeleteEnabled = !m_state.isConfirmingDelete;
    // refreshPartnerInvite clears partnerStatus when a check starts, so the alternative appears
    // after a check has reported no partner and disappears again while the next one runs.
    footer.showsPartnerInviteAlternative
        = step == Step::PartnerInvite && m_state.partnerStatus.has_value() && !hasAccountabilityPartner();
    return footer;
}

QList<WebsiteTarget> MenuBarControlComposerViewModel::recentSites() const
{
    // A copy, because sorting must not reorder the runtime's own list.
    QList<Control> controls = m_runtime.controls();
    // Newest first by last commit, with the creation time standing in for a control that has no
    // commit time. The stable sort keeps controls with equal times in the runtime's order, so the
    // result does not shift between calls.
    std::stable_sort(controls.begin(), controls.end(), [](const Control &a, const Control &b) {
        return a.storedLastCommittedAt.value_or(a.createdAt) > b.storedLastCommittedAt.value_or(b.createdAt);
    });
    QList<WebsiteTarget> sites;
    // A domain is kept where it is first met, which after the sort is in the most recently
    // committed control. If the newer control has a.com and b.com and the older one c.com and
    // a.com, the list is a.com, b.com, c.com.
    QSet<QString> kept;
    for (const Control &control : std::as_const(controls)) {
        for (const WebsiteTarget &site : control.sites) {
            if (kept.contains(site.domain))
                continue;
            kept.insert(site.domain);
            sites.append(site);
        }
    }
    return sites;
}

// State changes.

void MenuBarControlComposerViewModel::setState(State next)
{
    // Callers copy m_state, change the copy and pass it here, so that several fields change
    // together under one signal. Writing to m_state directly would skip the signals, the telemetry
    // and the step preparation below.
    assertMainThread();
    // An equal state returns without signals, so callers may reset fields that are already clear
    // without causing needless updates.
    if (next == m_state)
        return;
    // Both values have to be taken before the move, which overwrites the old step. They also stay
    // fixed if a slot below calls setState again.
    const bool isNewStep = next.currentStep != m_state.currentStep;
    const Step previousStep = m_state.currentStep;
    m_state = std::move(next);
    // Runs before the contents change step and before stateChanged, so listeners find the partner
    // name that matches the new state.
    sharePartnerDisplayName();
    if (isNewStep) {
        m_outgoingStepContent->showOutgoing(previousStep);
        m_stepContent->show(m_state.currentStep);
    }
    Q_EMIT stateChanged();
    if (isNewStep) {
        Q_EMIT stepShown();
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerStepViewed, m_state.currentStep);
        // Comes last because it can change the draft, which leads to handleDraftChange and
        // possibly a nested setState. By then the step has been announced and reported.
        prepareCurrentStep();
    }
}

void MenuBarControlComposerViewModel::sharePartnerDisplayName()
{
    const std::optional<QString> name = partnerDisplayName();
    m_stepContent->setPartnerDisplayName(name);
    m_outgoingStepContent->setPartnerDisplayName(name);
    m_hardcoreRow->setPartnerDisplayName(name);
}

void MenuBarControlComposerViewModel::sharePartnerInvite()
{
    const std::optional<QuorvaneSocialDashboard> dashboard = effectiveSocialDashboard();
    // Without a dashboard there is no link to show, so the model receives an empty optional and
    // not an empty string.
    m_partnerInviteStep->setInviteLink(dashboard ? std::optional(dashboard->socialLink) : std::nullopt);
    m_partnerInviteStep->setRefreshing(m_state.isPartnerCheckRunning);
    m_partnerInviteStep->setStatusMessage(m_state.partnerStatus);
}

void MenuBarControlComposerViewModel::setSocialDashboard(std::optional<QuorvaneSocialDashboard> dashboard)
{
    State next = m_state;
    // An empty dashboard does not erase the cached one, so a partner already known stays known
    // when the caller temporarily has nothing to offer.
    if (dashboard)
        next.cachedSocialDashboard = dashboard;
    m_inputs.socialDashboard = std::move(dashboard);
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::handleDraftChange(const ControlDraft &previous)
{
    // A copy and not a reference, because the setDraft call below replaces the model's draft while
    // this method still compares against the values it was called for.
    const ControlDraft current = draft();
    Q_EMIT dirtyReported(isDirty());
    clearResolvedError();
    if (!isEditing() && current.commitSignature) {
        // A signature commits to the whole control: only renaming keeps it.
        ControlDraft probe = previous;
        // Copying the new name and signature into the previous draft leaves a difference only if
        // something else changed. Renaming gives an equal probe and keeps the signature, and so
        // does the act of signing; moving sessionMinutes from 5 to 10 makes them differ and drops
        // it.
        probe.name = current.name;
        probe.commitSignature = current.commitSignature;
        if (probe != current) {
            ControlDraft unsigned_ = current;
            unsigned_.commitSignature.reset();
            // If this raises draftChanged again, the nested call finds no signature, skips this
            // block and so cannot loop.
            m_draft->setDraft(std::move(unsigned_));
        }
    }
    // The access mode and the unlock method are the two choices after which the current step or
    // the chosen method is checked again; other edits leave the step where it is.
    if (previous.accessModeChoice != current.accessModeChoice || previous.unlockMethod != current.unlockMethod)
        reconcileCurrentStep();
    // Needed even when m_state is unchanged, since the footer, the progress and the summary text
    // are derived from the draft.
    Q_EMIT stateChanged();
}

void MenuBarControlComposerViewModel::reconcileCurrentStep()
{
    // A step opened from the summary may lie outside the sequence, so it is not moved under the
    // user. finishSummaryEdit chooses a valid place to return to.
    if (m_state.summaryEditorReturnStep)
        return;
    const QList<Step> sequence = stepSequence();
    if (!sequence.contains(m_state.currentStep)) {
        State next = m_state;
        // When the current step has dropped out of the sequence, the user lands on its last step.
        next.currentStep = sequence.constLast();
        setState(std::move(next));
    }
    const QList<QuorvaneOverrideMethod> offered = offeredOverrideMethods();
    // The draft is read after the possible setState above, because showing a new step can fill in
    // defaults, including the unlock method.
    const std::optional<QuorvaneOverrideMethod> method = draft().unlockMethod;
    if (method && !offered.contains(*method)) {
        ControlDraft changed = draft();
        // Method and settings change together, so settings of a withdrawn method never stay behind
        // with its replacement. With nothing on offer both are cleared.
        if (offered.isEmpty()) {
            changed.unlockMethod.reset();
            changed.unlockSettings.reset();
        } else {
            changed.unlockMethod = offered.constFirst();
            changed.unlockSettings = QuorvaneOverrideSettings::defaultSettings(offered.constFirst());
        }
        m_draft->setDraft(std::move(changed));
    }
}

// Gives the shown step usable defaults. Each block acts only when the value it tests is unset, so
// coming back to a step keeps the user's choices and running this twice does no harm.
void MenuBarControlComposerViewModel::prepareCurrentStep()
{
    ControlDraft changed = draft();
    switch (m_state.currentStep) {
    case Step::Duration:
        if (!changed.duration)
            changed.setLifetime(QuorvaneControlLifetime::FromNowOn, m_clock.now(), m_runtime.calendar());
        break;
    case Step::Schedule:
        if (!changed.schedule)
            changed.schedule = QuorvaneControlSchedule::everyDay();
        break;
    case Step::Access:
        if (!changed.accessModeChoice)
            changed.setAccessModeChoice(QuorvaneControlAccessModeChoice::AllowSomeTime);
        break;
    case Step::Friction:
    case Step::FrictionSettings:
        // Friction applies only to the mode that allows some time. Choosing the preset alone is
        // not enough: the pool, the stack count and a constant wait of 10 seconds are set with it
        // to give a complete starting point.
        if (isAllowSomeTime(changed) && !changed.friction) {
            changed.setFriction(QuorvaneControlFrictionPreset::Random);
            changed.frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
            changed.frictionStackCount = 1;
            changed.frictionWaitSeconds = 10;
            changed.frictionWaitIncreasesOverTime = false;
        }
        break;
    case Step::SessionLimit:
    case Step::DayLimit:
        // Either limit step fills both limits, so the session of 5 minutes and the day limit of 30
        // are in place together whichever is reached first. A limit already chosen is kept.
        if (isAllowSomeTime(changed)) {
            if (!changed.sessionMinutes)
                changed.sessionMinutes = 5;
            if (!changed.dayLimitMinutes)
                changed.dayLimitMinutes = 30;
        }
        break;
    case Step::Unlock:
        // With no partner known, this default makes needsPartnerInvite return true, so merely
        // showing the Unlock step can alter the step sequence. Settings that already exist are
        // left as they are.
        if (!changed.unlockMethod) {
            changed.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
            if (!changed.unlockSettings)
                changed.unlockSettings = QuorvaneOverrideSettings::partnerCode();
        }
        break;
    default:
        break;
    }
    m_draft->setDraft(std::move(changed));
}

void MenuBarControlComposerViewModel::clearResolvedError()
{
    // An error stays while the current step is still invalid. Since only a draft change leads
    // here, a failed save also keeps its message until the user edits something.
    if (!m_state.errorMessage || validationMessage(m_state.currentStep))
        return;
    State next = m_state;
    next.errorMessage.reset();
    setState(std::move(next));
}

// Used for jumps that do not follow the sequence, such as the detour to PartnerInvite. It clears
// the error because that message belonged to the step being left.
void MenuBarControlComposerViewModel::moveToStep(PopupNavigationDirection direction, ControlComposerStep step)
{
    State next = m_state;
    next.navigationDirection = direction;
    next.currentStep = step;
    next.errorMessage.reset();
    next.isConfirmingDiscard = false;
    setState(std::move(next));
}

// Differs from moveToStep only in leaving errorMessage in place; clearResolvedError removes it at
// the next draft change that finds the step valid.
void MenuBarControlComposerViewModel::moveInSequence(PopupNavigationDirection direction, ControlComposerStep step)
{
    State next = m_state;
    next.navigationDirection = direction;
    next.currentStep = step;
    next.isConfirmingDiscard = false;
    setState(std::move(next));
}

// Actions.

void MenuBarControlComposerViewModel::appear()
{
    assertMainThread();
    if (m_state.currentStep == Step::Scope)
        m_stepEditors->scope()->appear();
    // May be called again when the composer reappears, and the flag keeps the opening events from
    // being sent twice. The first step is reported here because setState reports only a change of
    // step.
    if (!m_hasTrackedPresentation) {
        m_hasTrackedPresentation = true;
        m_telemetry.surfaceViewed(QuorvaneTelemetrySurface::ControlComposer);
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerStarted, std::nullopt);
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerStepViewed, m_state.currentStep);
    }
    // Reconciling comes first, so that the defaults go to the step that is actually kept.
    reconcileCurrentStep();
    prepareCurrentStep();
    Q_EMIT dirtyReported(isDirty());
}

void MenuBarControlComposerViewModel::performPrimaryAction()
{
    assertMainThread();
    const Step step = m_state.currentStep;
    // Review skips the step check below: saveControl refuses an invalid draft by throwing, and
    // save() turns that into the message shown.
    if (step == Step::Review && !m_state.summaryEditorReturnStep) {
        save();
        return;
    }
    if (const std::optional<QString> message = validationMessage(step)) {
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerValidationFailed, step,
            {{Key::ValidationRule, Value::token(u"step_incomplete"_s)}});
        State next = m_state;
        next.errorMessage = message;
        setState(std::move(next));
        return;
    }
    // Returns without moving. The check is asynchronous, and runPartnerCheck moves on later if it
    // finds a partner.
    if (step == Step::PartnerInvite) {
        refreshPartnerInvite(true);
        return;
    }
    if (!m_state.summaryEditorReturnStep) {
        const QList<Step> sequence = stepSequence();
        // The next step follows the current position, so index 2 leads to entry 3. The bounds test
        // turns a press on the last entry into no action instead of an invalid access.
        const qsizetype position = progressIndex() + 1;
        if (position < 0 || position >= sequence.size())
            return;
        // Sent before the move, so the completed event of this step precedes the viewed event that
        // setState sends for the next one.
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerStepCompleted, step);
        moveInSequence(PopupNavigationDirection::Forward, sequence.at(position));
        return;
    }
    // Choosing a partner code from the summary without a partner leads to the invite first.
    // summaryEditorReturnStep stays set, so the edit still ends where it began.
    if (step == Step::Unlock && needsPartnerInvite())
        moveToStep(PopupNavigationDirection::Forward, Step::PartnerInvite);
    else
        finishSummaryEdit();
}

// In the normal sequence Back moves one step, and on the first step it becomes a cancel request.
// During a summary edit it finishes the edit, validation included, so an invalid value holds the
// user on the step; from PartnerInvite it returns to Unlock with the edit still open.
void MenuBarControlComposerViewModel::performBackAction()
{
    assertMainThread();
    if (!m_state.summaryEditorReturnStep) {
        const qsizetype index = progressIndex();
        if (index <= 0) {
            requestCancel();
            return;
        }
        moveInSequence(PopupNavigationDirection::Back, stepSequence().at(index - 1));
        return;
    }
    if (m_state.currentStep == Step::PartnerInvite)
        moveToStep(PopupNavigationDirection::Back, Step::Unlock);
    else
        finishSummaryEdit();
}

void MenuBarControlComposerViewModel::requestCancel()
{
    assertMainThread();
    // Only unsaved changes to an existing control ask for confirmation. A new control closes at
    // once, even if choices have been made.
    if (!isEditing() || !isDirty()) {
        Q_EMIT cancelRequested();
        return;
    }
    State next = m_state;
    next.errorMessage.reset();
    next.isConfirmingDiscard = true;
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::beginSummaryEdit(ControlComposerStep step)
{
    assertMainThread();
    const Step target = summaryEditTarget(step);
    if (target == m_state.currentStep)
        return;
    State next = m_state;
    // The first return step is kept when one edit leads to another. Going from Review to Access
    // and from there to Schedule still returns to Review.
    if (!next.summaryEditorReturnStep)
        next.summaryEditorReturnStep = m_state.currentStep;
    next.navigationDirection = PopupNavigationDirection::Back;
    next.currentStep = target;
    next.errorMessage.reset();
    next.isConfirmingDiscard = false;
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::beginScheduleEdit()
{
    // Going through the summary edit path records the current step, so the user returns to Scope
    // and not to whatever follows Schedule.
    beginSummaryEdit(Step::Schedule);
}

void MenuBarControlComposerViewModel::updateSummarySteps()
{
    // While a value is edited from the sentence, the values up to the step the user left stay reachable.
    m_summary->setHighlightedStep(static_cast<int>(m_state.currentStep));
    m_summary->setProgressStep(static_cast<int>(m_state.summaryEditorReturnStep.value_or(m_state.currentStep)));
}

void MenuBarControlComposerViewModel::finishSummaryEdit()
{
    if (!m_state.summaryEditorReturnStep)
        return;
    std::optional<QString> message = validationMessage(m_state.currentStep);
    // The Schedule screen also edits the duration, so its error would go unnoticed if only the
    // step's own check ran. The schedule message comes first when both are invalid.
    if (!message && m_state.currentStep == Step::Schedule)
        message = validationMessage(Step::Duration);
    if (message) {
        State next = m_state;
        next.errorMessage = message;
        setState(std::move(next));
        return;
    }
    const Step returnStep = *m_state.summaryEditorReturnStep;
    State next = m_state;
    next.summaryEditorReturnStep.reset();
    // The edit may have changed the access mode or unlock method and so removed the step the user
    // came from. Access is then the fallback.
    const bool isReturnInSequence = stepSequence().contains(returnStep);
    next.navigationDirection = PopupNavigationDirection::Forward;
    next.currentStep = isReturnInSequence ? returnStep : Step::Access;
    next.errorMessage.reset();
    next.isConfirmingDiscard = false;
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::keepEditing()
{
    State next = m_state;
    next.isConfirmingDiscard = false;
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::confirmDiscard()
{
    trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerAbandoned, std::nullopt);
    Q_EMIT discardRequested();
}

void MenuBarControlComposerViewModel::presentDeleteConfirmation()
{
    if (!isEditing())
        return;
    // Opening the delete confirmation closes the discard one, so the two questions are not shown
    // together from here.
    State next = m_state;
    next.isConfirmingDelete = true;
    next.isConfirmingDiscard = false;
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::cancelDelete()
{
    State next = m_state;
    next.isConfirmingDelete = false;
    setState(std::move(next));
}

void MenuBarControlComposerViewModel::confirmDelete()
{
    // Only asks for the deletion; the receiver of the signal has to carry it out.
    if (isEditing())
        Q_EMIT deleteRequested();
}

void MenuBarControlComposerViewModel::presentExplainer()
{
    if (const std::optional<QuorvaneExplainerTopic> topic = explainerTopic())
        Q_EMIT explainerRequested(*topic);
}

void MenuBarControlComposerViewModel::openHardcoreSettings()
{
    if (!m_hardcoreRow->isOffered())
        return;
    // Passes the live draft model and not a copy, so changes made through it reach this composer
    // by draftChanged.
    Q_EMIT hardcoreSettingsRequested(m_draft);
}

void MenuBarControlComposerViewModel::save()
{
    // The partner can be missing even on Review, so this is tested again before anything is
    // stored, and the user is sent back to the invite.
    if (needsPartnerInvite()) {
        moveToStep(PopupNavigationDirection::Back, Step::PartnerInvite);
        return;
    }
    // Step and draft are captured up front, so the events, the stored control and the new baseline
    // all refer to the same moment even if a slot changes them during the save.
    const Step step = m_state.currentStep;
    const ControlDraft saving = draft();
    try {
        const Control stored = m_runtime.controlEditing().saveControl(saving, m_inputs.editingControl);
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerStepCompleted, step);
        // Read before editingControl is replaced below, so the choice between the updated and
        // created events rests on how the save began.
        const bool wasEditing = isEditing();
        trackComposerEvent(
            wasEditing ? QuorvaneTelemetryEventName::ControlUpdated : QuorvaneTelemetryEventName::ControlCreated,
            std::nullopt, telemetryControl(stored).eventProperties(), !wasEditing);
        // The saved draft becomes the new baseline. It is set before the signals go out, so
        // listeners that ask about unsaved changes compare against it.
        m_initialDraft = saving;
        if (wasEditing)
            m_inputs.editingControl = stored;
        Q_EMIT stateChanged();
        Q_EMIT dirtyReported(false);
        Q_EMIT saved(stored);
        // The id goes out as uppercase text without braces, so {1a2b...} is sent as 1A2B...;
        // receivers that compare ids as text need the same form.
        Q_EMIT savedControlId(stored.id.toString(QUuid::WithoutBraces).toUpper());
        return;
    } catch (const ControlValidationError &error) {
        // A refused draft sends two events: the failed save, and the exact rule as a token made by
        // composerValidationRule. The step does not change, so the message appears where the user
        // pressed the button.
        trackComposerEvent(QuorvaneTelemetryEventName::ControlSaveFailed, step,
            {{Key::Outcome, Value::token(u"validation_failed"_s)}});
        trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerValidationFailed, step,
            {{Key::ValidationRule, Value::token(composerValidationRule(error.code()))}});
        logWarning(lcComposer(), "save_refused", {{"code", error.code()}});
        State next = m_state;
        next.errorMessage = error.message();
        setState(std::move(next));
    } catch (const MacControlProtectionError &error) {
        // Retrying cannot lift a protection: its own sentence says what stands in the way.
        trackComposerEvent(QuorvaneTelemetryEventName::ControlSaveFailed, step,
            {{Key::Outcome, Value::token(u"persistence_failed"_s)}});
        logWarning(lcComposer(), "save_refused", {{"code", error.code()}});
        State next = m_state;
        next.errorMessage = error.message();
        setState(std::move(next));
    } catch (const std::exception &error) {
        // Only this general case also sends the exception itself to telemetry, because the two
        // handlers above cover expected refusals. The user sees a fixed sentence instead of the
        // exception's own text.
        trackComposerEvent(QuorvaneTelemetryEventName::ControlSaveFailed, step,
            {{Key::Outcome, Value::token(u"persistence_failed"_s)}});
        m_telemetry.captureException(
            error, u"control_save_failed"_s, u"control_save"_s, QuorvaneTelemetrySurface::ControlComposer);
        logWarning(lcComposer(), "save_failed");
        State next = m_state;
        next.errorMessage = u"Changes couldn’t be saved. Try again."_s;
        setState(std::move(next));
    }
}

void MenuBarControlComposerViewModel::refreshPartnerInvite(bool advancesWhenConfirmed)
{
    // One check at a time: a second request is dropped, and with it its advancesWhenConfirmed
    // value.
    if (m_state.isPartnerCheckRunning)
        return;
    State next = m_state;
    next.isPartnerCheckRunning = true;
    next.partnerStatus.reset();
    // The running state is published before the check starts, so the button already reads
    // "Checking..." and is disabled even if the reload finishes at once.
    setState(std::move(next));
    m_partnerCheckToken.cancel();
    // A fresh token is needed because a cancelled one would stop the new check as well. An older
    // check keeps its own cancelled token and can no longer deliver.
    m_partnerCheckToken = CancellationToken {};
    m_partnerCheck = runPartnerCheck(advancesWhenConfirmed, m_partnerCheckToken);
}

// The token is taken by value so that the coroutine frame holds its own while m_partnerCheckToken
// is replaced. A reference parameter would follow the member, or outlive it.
QCoro::Task<> MenuBarControlComposerViewModel::runPartnerCheck(bool advancesWhenConfirmed, CancellationToken token)
{
    QPointer self {this};
    std::optional<QuorvaneSocialDashboard> dashboard;
    try {
        // Without a reload function the dashboard stays empty, and the result is decided by the
        // one already known.
        if (m_inputs.reloadSocialDashboard)
            dashboard = co_await m_inputs.reloadSocialDashboard(token);
    } catch (const CancelledError &) {
        co_return;
    } catch (const std::exception &) {
        // A failed reload counts as one that found no partner.
        if (self)
            logWarning(lcComposer(), "partner_check_failed");
    }
    // The composer may have been destroyed during the wait, so self has to be tested before a
    // member is touched. The token test drops the result of a check that was cancelled but still
    // returned normally.
    if (!self || token.isCancelled())
        co_return;
    // The state is copied after the wait, not before it, so changes made in the meantime are not
    // overwritten.
    State next = m_state;
    // A reload that brought nothing leaves the earlier dashboards in place, so a known partner
    // still counts.
    if (dashboard) {
        next.refreshedSocialDashboard = dashboard;
        next.cachedSocialDashboard = dashboard;
    }
    next.isPartnerCheckRunning = false;
    // Reads from next because m_state does not hold the new dashboard yet;
    // effectiveSocialDashboard would still answer with the old one.
    const std::optional<QuorvaneSocialDashboard> &effective
        = next.refreshedSocialDashboard ? next.refreshedSocialDashboard : next.cachedSocialDashboard;
    const bool hasPartner = effective && effective->accountabilityPartner;
    next.partnerStatus = hasPartner ? u"Partner confirmed. You can continue."_s
                                    : u"Still waiting. Have them accept it, then try again."_s;
    // Has to come before moving on: the steps that follow ask needsPartnerInvite, which sees the
    // new partner only once the state is stored.
    setState(std::move(next));
    if (hasPartner && advancesWhenConfirmed)
        continueAfterPartnerInvite();
}

void MenuBarControlComposerViewModel::continueAfterPartnerInvite()
{
    trackComposerEvent(QuorvaneTelemetryEventName::ControlComposerStepCompleted, Step::PartnerInvite);
    // Review is named directly instead of being counted from progressIndex, because the confirmed
    // partner has already made needsPartnerInvite false and so changed what stepSequence is built
    // from.
    if (!m_state.summaryEditorReturnStep)
        moveToStep(PopupNavigationDirection::Forward, Step::Review);
    else
        finishSummaryEdit();
}

void MenuBarControlComposerViewModel::trackComposerEvent(QuorvaneTelemetryEventName event,
    std::optional<ControlComposerStep> step, QuorvaneTelemetryProperties extra, bool carriesCreationMode)
{
    QuorvaneTelemetryProperties properties = std::move(extra);
    // The common keys are written after the extra ones and replace equal keys, so a caller cannot
    // override the version or the step. Events without a step leave that key out.
    properties.values.insert_or_assign(Key::ComposerVersion, Value::integer(composerVersion));
    if (carriesCreationMode)
        properties.values.insert_or_assign(Key::CreationMode, Value::token(m_telemetryMode));
    if (step)
        properties.values.insert_or_assign(Key::Step, Value::token(telemetryStep(*step)));
    m_telemetry.capture(event, QuorvaneTelemetrySurface::ControlComposer, properties);
}

void MenuBarControlComposerViewModel::requestAccountabilityReminder(QuorvaneOverrideMethod method)
{
    Q_EMIT accountabilityReminderRequested(method, m_draft);
}

} // namespace quorvane
