/*
 * Puts each composer step into words and names the editor that belongs to it. stepSummary() works
 * from its arguments alone; the content object feeds it the current step, the live draft, the
 * partner's name and the calendar. Summaries are built on each read, so summaryChanged is what
 * tells a view to read again after the step, draft or name changes. show() also schedules the
 * focus of the name field, and showOutgoing() takes it away.
 */
#include "menu-bar-control-step-content.h"

#include "control-model/draft/override-composer-notice.h"
#include "control-model/record/website-target.h"

#include "control-model/options/quorvane-control-friction-stack-texts.h"
#include "control-model/options/quorvane-control-option-metadata.h"
#include "control-model/protection/quorvane-hardcore-mode-summary.h"
#include "control-model/summary/quorvane-control-text-builder.h"

#include "foundation/main-thread.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Step = ControlComposerStep;

QString minutesText(qint64 minutes)
{
    return QLocale().toString(minutes) + (minutes == 1 ? u" minute"_s : u" minutes"_s);
}

QString frictionSettingText(const QuorvaneControlFrictionConfiguration &configuration)
{
    const QString title = metadata(configuration.option).title;
    // Breath settings are tried first, then wait settings; a configuration with neither reads as
    // its bare title. A growing wait of 30 seconds reads as the title followed by ": 30 s, growing
    // over time".
    if (const auto *breath = configuration.settings.mindfulBreathSettings())
        return title + u": "_s + QLocale().toString(breath->breathCount)
            + (breath->breathCount == 1 ? u" breath"_s : u" breaths"_s);
    if (const auto *wait = configuration.settings.waitSettings()) {
        QString text = title + u": "_s + QLocale().toString(wait->waitSeconds) + u" s"_s;
        if (wait->increasesOverTime)
            text += u", growing over time"_s;
        return text;
    }
    return title;
}

/// The texts of the override-settings card of each method.
QStringList overrideSettingLines(const ControlDraft &draft)
{
    // The method must be set, as it is read here without a check; stepSummary() returns before the
    // call when it is not.
    const QuorvaneOverrideMethod method = *draft.unlockMethod;
    QStringList lines {composerNotice(method)};
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        lines << u"Partner code"_s << u"No extra settings for partner code."_s;
        break;
    case QuorvaneOverrideMethod::LongWait: {
        // Null both when the draft has no settings and when they belong to another method; the
        // delay then reads as 10 minutes.
        const auto *timed = draft.unlockSettings ? draft.unlockSettings->timedSessionSettings() : nullptr;
        lines << u"Unlock wait"_s << u"Choose how long to wait to override your control."_s
              << u"Delay: "_s + minutesText(timed ? timed->waitMinutes : 10);
        break;
    }
    case QuorvaneOverrideMethod::MindfulPause:
        lines << u"Unavailable override"_s << u"This override is no longer offered."_s;
        break;
    case QuorvaneOverrideMethod::NoWayOut:
        lines << u"Hard stop"_s << u"No override settings for a hard stop."_s;
        break;
    }
    return lines;
}

} // namespace

QString overrideChoiceTitle(QuorvaneOverrideMethod method)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return u"Accountability partner"_s;
    case QuorvaneOverrideMethod::LongWait:
        return u"Long wait"_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"Unavailable"_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"No way out"_s;
    }
    // Every case above returns, and there is no default label, so a compiler that warns about
    // unhandled enumerators can point here when a method is added. Getting past the switch is
    // undefined behaviour.
    Q_UNREACHABLE();
}

MenuBarControlStepSummary stepSummary(ControlComposerStep step, const ControlDraft &draft,
    const std::optional<QString> &partnerDisplayName, const Calendar &calendar)
{
    const QuorvaneControlSummaryInput input = draft.summaryInput();
    // An unset choice compares unequal and so counts as no time here. The access step therefore
    // tests for an unset choice before it reads this flag.
    const bool allowsSomeTime = draft.accessModeChoice == QuorvaneControlAccessModeChoice::AllowSomeTime;
    switch (step) {
    case Step::Name:
        return {};
    // Both steps share one summary, as they share one editor in editor(); the same holds for the
    // two limit steps below.
    case Step::Duration:
    case Step::Schedule:
        return {u"Duration and schedule"_s,
            {QuorvaneControlTextBuilder::durationPhrase(input, QLocale(), calendar),
                QuorvaneControlTextBuilder::scheduleText(input, QLocale())}};
    case Step::Scope: {
        QStringList domains;
        // The domains are parsed from the typed text on each call, so the summary follows the
        // input as it stands.
        for (const WebsiteTarget &site : WebsiteTarget::domainsFromSiteInput(draft.siteInput))
            domains.append(site.domain);
        return {u"Websites"_s, domains.isEmpty() ? QStringList {u"No websites added yet."_s} : domains};
    }
    case Step::Access:
        if (!draft.accessModeChoice)
            return {u"Access"_s, {u"Not chosen yet."_s}};
        if (!allowsSomeTime)
            return {u"Access"_s, {u"Allow no time"_s, u"Blocked while the control is on."_s}};
        return {u"Access"_s,
            {u"Allow some time"_s,
                QuorvaneControlTextBuilder::sessionsText(input) + u", up to "_s
                    + QuorvaneControlTextBuilder::dayLimitText(input) + u" a day"_s}};
    case Step::Friction:
        // Without allowed time there are no sessions to slow down, so the stack in the draft is
        // not read.
        if (!allowsSomeTime)
            return {u"Friction"_s, {u"No friction: no time is allowed."_s}};
        return {u"Friction"_s,
            {QuorvaneControlFrictionStackSettings::stackLabel(
                 draft.frictionStackCount, draft.effectiveFrictionConfigurations()),
                QuorvaneControlFrictionStackSettings::stackSentence(draft.frictionStackCount)}};
    case Step::FrictionSettings: {
        QStringList lines;
        for (const QuorvaneControlFrictionConfiguration &configuration : draft.effectiveFrictionConfigurations()) {
            // Frictions outside these three are skipped, and the rest keep their order in the
            // stack.
            if (configuration.option == QuorvaneControlFrictionPreset::ShortWait
                || configuration.option == QuorvaneControlFrictionPreset::MindfulBreath
                || configuration.option == QuorvaneControlFrictionPreset::Legacy60SecondWait)
                lines.append(frictionSettingText(configuration));
        }
        // Reached with an empty stack too, so the card has at least one line.
        if (lines.isEmpty())
            lines.append(u"None of these frictions has settings."_s);
        return {u"Friction settings"_s, lines};
    }
    case Step::SessionLimit:
    case Step::DayLimit:
        // Unset limits read as 5 minutes per session and 30 per day. The fallbacks are only shown;
        // the draft is not changed.
        return {u"Limits"_s,
            {u"Per session: "_s + minutesText(draft.sessionMinutes.value_or(5)),
                u"Per day: "_s + minutesText(draft.dayLimitMinutes.value_or(30)),
                u"You can start sessions until you hit your daily limit."_s}};
    case Step::Unlock:
        return {u"Override"_s, {QuorvaneControlTextBuilder::unlockText(input)}};
    case Step::UnlockSettings:
        // Leaves before the method is read, both here and in overrideSettingLines().
        if (!draft.unlockMethod)
            return {};
        return {overrideChoiceTitle(*draft.unlockMethod), overrideSettingLines(draft)};
    case Step::PartnerInvite:
        return {u"Accountability partner"_s,
            {partnerDisplayName ? *partnerDisplayName + u" accepted your invite."_s
                                : u"Invite someone you trust, then confirm they accepted."_s}};
    case Step::HardcoreMode: {
        // Both conditions are needed: the summary below reads the method without a check, so a
        // draft with a hardcore switch on but no override method still shows "Off".
        if (!draft.hardcoreMode.isAnyEnabled() || !draft.unlockMethod)
            return {u"Hardcore mode"_s, {u"Off"_s}};
        const QuorvaneHardcoreModeSummary summary = QuorvaneHardcoreModeSummary::make(draft.hardcoreMode,
            *draft.unlockMethod, draft.unlockSettings, QuorvaneControlHardcoreModePlatform::MacOS, partnerDisplayName);
        return {u"Hardcore mode"_s, {summary.detailText()}};
    }
    case Step::Review:
        return {u"Signature"_s,
            {draft.commitSignature ? u"Signed."_s : u"Not signed yet. Your signature commits you to this control."_s}};
    }
    Q_UNREACHABLE();
}

MenuBarControlStepContent::MenuBarControlStepContent(
    ControlDraftModel *draft, Scheduler &scheduler, Calendar calendar, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
    , m_scheduler(scheduler)
    , m_calendar(std::move(calendar))
{
    // The connection drops the previous draft that the signal carries, as the summary is built
    // from the current one. Without a draft there is nothing to follow, and summary() stays empty.
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlStepContent::summaryChanged);
}

void MenuBarControlStepContent::show(ControlComposerStep step)
{
    assertMainThread();
    const bool isNewStep = step != m_step;
    // The step is stored before the signals go out, so a listener that reads the summary gets the
    // new step's words.
    m_step = step;
    if (isNewStep) {
        Q_EMIT stepChanged();
        Q_EMIT summaryChanged();
    }
    // The focus waits until the step has slid in; leaving the step first cancels it.
    m_focusTask.cancel();
    // Dropping the focus first means that showing the same step again makes it go false and then
    // true, so a view hears of it afresh.
    setNameFocused(false);
    if (showsLargeNameField() || showsLabelledNameField())
        m_focusTask = m_scheduler.runAfter(nameFocusDelay, [this] { setNameFocused(true); });
}

void MenuBarControlStepContent::showOutgoing(ControlComposerStep step)
{
    assertMainThread();
    m_focusTask.cancel();
    setNameFocused(false);
    // Checked only after the focus is gone, so a step that slides out loses it even when it is
    // already the current one.
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
    Q_EMIT summaryChanged();
}

void MenuBarControlStepContent::setPartnerDisplayName(std::optional<QString> name)
{
    // An absent name differs from an empty one: without a name the partner step shows the
    // invitation text, with one it says that the partner accepted.
    if (name == m_partnerDisplayName)
        return;
    m_partnerDisplayName = std::move(name);
    Q_EMIT summaryChanged();
}

MenuBarControlStepContent::StepEditor MenuBarControlStepContent::editor(ControlComposerStep step)
{
    // As the cases are listed without a default label, a new step needs its own decision here and
    // in stepSummary().
    switch (step) {
    case Step::Scope:
        return StepEditor::Scope;
    case Step::Duration:
    case Step::Schedule:
        return StepEditor::Schedule;
    case Step::SessionLimit:
    case Step::DayLimit:
        return StepEditor::Limits;
    case Step::Friction:
        return StepEditor::Friction;
    case Step::FrictionSettings:
        return StepEditor::FrictionSettings;
    case Step::UnlockSettings:
        return StepEditor::UnlockSettings;
    case Step::Review:
        return StepEditor::Signature;
    // The access step's limits hang under its "Allow some time" choice.
    case Step::Access:
    case Step::Name:
    case Step::Unlock:
    case Step::PartnerInvite:
    case Step::HardcoreMode:
        return StepEditor::None;
    }
    Q_UNREACHABLE();
}

MenuBarControlStepSummary MenuBarControlStepContent::summary() const
{
    if (!m_draft)
        return {};
    // The draft is read at the time of the call, so a caller that keeps the result holds a
    // snapshot.
    return stepSummary(m_step, m_draft->draft(), m_partnerDisplayName, m_calendar);
}

QString MenuBarControlStepContent::summaryAccessibleName() const
{
    const MenuBarControlStepSummary words = summary();
    // Title and lines become one sentence chain, such as "Access: Allow no time. Blocked while the
    // control is on."
    return words.title + u": "_s + words.lines.join(u". "_s);
}

void MenuBarControlStepContent::setNameFocused(bool isFocused)
{
    // show() and showOutgoing() clear the focus each time they run; this check keeps those calls
    // silent when it was already off.
    if (isFocused == m_isNameFocused)
        return;
    m_isNameFocused = isFocused;
    Q_EMIT isNameFocusedChanged();
}

QString MenuBarControlStepContent::largeNamePrompt()
{
    return u"optional name"_s;
}

QString MenuBarControlStepContent::reviewNameLabel()
{
    return u"Control name (optional)"_s;
}

QString MenuBarControlStepContent::reviewNamePlaceholder()
{
    return u"e.g. Social media limit"_s;
}

QString MenuBarControlStepContent::nameAccessibleName()
{
    return u"Control name, optional"_s;
}

} // namespace quorvane
