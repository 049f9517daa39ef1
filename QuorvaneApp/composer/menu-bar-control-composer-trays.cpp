/*
 * Holds which composer trays are open and the draft each one works on. The open functions set that
 * state and emit traysChanged, from which QML reads everything again; dismiss() clears all of it
 * together. Drafts are held through QPointer, so they are watched but not owned, while the
 * schedule picker is a child of this object.
 */
#include "menu-bar-control-composer-trays.h"

#include "composer-steps/menu-bar-schedule-picker.h"

#include "control-model/prompts/quorvane-accountability-copy.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlComposerTrays::MenuBarControlComposerTrays(
    const Clock &clock, Calendar calendar, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_calendar(std::move(calendar))
{
}

QString MenuBarControlComposerTrays::hardcoreTitle()
{
    return u"Hardcore mode"_s;
}

QString MenuBarControlComposerTrays::doneTitle()
{
    return u"Done"_s;
}

QString MenuBarControlComposerTrays::reminderHeadline()
{
    return QuorvaneAccountabilityCopy::followThroughBoost();
}

QList<MenuBarAccountabilityReminderParagraph> MenuBarControlComposerTrays::reminderParagraphs()
{
    QList<MenuBarAccountabilityReminderParagraph> paragraphs;
    for (const QuorvaneExplainerParagraph &paragraph :
        QuorvaneAccountabilityCopy::explainerParagraphs(QuorvanePlatform::Macos))
        paragraphs.append({paragraph.lead, paragraph.explanation,
            u"<b>"_s + paragraph.lead.toHtmlEscaped() + u"</b> "_s + paragraph.explanation.toHtmlEscaped()});
    return paragraphs;
}

QString MenuBarControlComposerTrays::reminderAcceptTitle()
{
    return u"Okay, use accountability partner"_s;
}

MenuBarSchedulePicker *MenuBarControlComposerTrays::schedulePicker() const
{
    return m_schedulePicker;
}

QString MenuBarControlComposerTrays::reminderKeepTitle() const
{
    // The title names the chosen method, so it is empty while no reminder is open.
    if (!m_reminderMethod)
        return {};
    return u"No, keep "_s + overrideChoiceTitle(*m_reminderMethod);
}

void MenuBarControlComposerTrays::openHardcoreSettings(ControlDraftModel *draft)
{
    assertMainThread();
    if (!draft)
        return;
    m_hardcoreDraft = draft;
    // The tray closes with the composer whose draft it shows.
    connect(draft, &QObject::destroyed, this, &MenuBarControlComposerTrays::dismiss, Qt::UniqueConnection);
    Q_EMIT traysChanged();
}

void MenuBarControlComposerTrays::presentAccountabilityReminder(QuorvaneOverrideMethod method, ControlDraftModel *draft)
{
    assertMainThread();
    const QPointer<ControlDraftModel> guarded(draft);
    // Captures a guarded pointer, not the raw one: the draft may be destroyed while the reminder
    // waits for an answer, and accepting then does nothing.
    m_partnerContinuation = [guarded] {
        if (guarded)
            guarded->restorePartnerCode();
    };
    m_reminderMethod = method;
    Q_EMIT traysChanged();
}

void MenuBarControlComposerTrays::openSchedulePicker(MenuBarSchedulePickerRoute route, ControlDraftModel *draft)
{
    assertMainThread();
    m_scheduleDraft = draft;
    m_schedulePickerRoute = route;
    // Each opening edits a fresh copy of the draft as it is now.
    if (m_schedulePicker)
        m_schedulePicker->deleteLater();
    m_schedulePicker = new MenuBarSchedulePicker(route, draft, m_clock, m_calendar, this);
    connect(m_schedulePicker, &MenuBarSchedulePicker::closeRequested, this, &MenuBarControlComposerTrays::dismiss);
    Q_EMIT traysChanged();
}

void MenuBarControlComposerTrays::dismiss()
{
    assertMainThread();
    // Read before the fields are cleared, so a call with nothing open emits no signal.
    const bool wasOpen = m_schedulePickerRoute || m_scheduleDraft || m_hardcoreDraft
        || m_reminderMethod || m_partnerContinuation;
    m_schedulePickerRoute.reset();
    m_scheduleDraft.clear();
    // Deleted later, not at once, because this function can be running inside the picker's own
    // closeRequested signal.
    if (m_schedulePicker)
        m_schedulePicker->deleteLater();
    m_schedulePicker.clear();
    m_hardcoreDraft.clear();
    m_reminderMethod.reset();
    m_partnerContinuation = nullptr;
    if (wasOpen)
        Q_EMIT traysChanged();
}

void MenuBarControlComposerTrays::acceptAccountabilityReminder()
{
    // Taken out first because dismiss() drops the stored continuation. It runs last, when the
    // trays are already closed, and a second call finds nothing to run.
    const std::function<void()> continuation = std::exchange(m_partnerContinuation, nullptr);
    dismiss();
    if (continuation)
        continuation();
}

} // namespace quorvane
