/*
 * Keeps a composer's draft and announces its changes. Each setter copies the draft, edits the copy
 * and hands it to setDraft(), so a change of several fields reaches listeners as one signal and a
 * change to nothing as none.
 */
#include "control-draft-model.h"

#include "foundation/main-thread.h"

namespace quorvane {

ControlDraftModel::ControlDraftModel(ControlDraft draft, QObject *parent)
    : QObject(parent)
    , m_draft(std::move(draft))
{
}

void ControlDraftModel::setDraft(ControlDraft draft)
{
    assertMainThread();
    if (draft == m_draft)
        return;
    // The new draft is in place before the signal goes out, so a listener that reads draft() gets
    // it and can compare it with `previous`.
    ControlDraft previous = std::exchange(m_draft, std::move(draft));
    Q_EMIT draftChanged(previous);
}

void ControlDraftModel::setName(const QString &name)
{
    ControlDraft changed = m_draft;
    changed.name = name;
    setDraft(std::move(changed));
}

void ControlDraftModel::setSessionLimit(int minutes)
{
    ControlDraft changed = m_draft;
    changed.sessionMinutes = minutes;
    // A session of 45 with a daily limit of 30 raises the day to 45; an unset daily limit stays
    // unset.
    if (changed.dayLimitMinutes && *changed.dayLimitMinutes < minutes)
        changed.dayLimitMinutes = minutes;
    setDraft(std::move(changed));
}

void ControlDraftModel::setDailyLimit(int minutes)
{
    ControlDraft changed = m_draft;
    changed.dayLimitMinutes = minutes;
    if (changed.sessionMinutes && *changed.sessionMinutes > minutes)
        changed.sessionMinutes = minutes;
    setDraft(std::move(changed));
}

void ControlDraftModel::setHardenEditing(bool isOn)
{
    ControlDraft changed = m_draft;
    changed.hardcoreMode.hardenEditing = isOn;
    setDraft(std::move(changed));
}

void ControlDraftModel::setHardenQuitting(bool isOn)
{
    ControlDraft changed = m_draft;
    changed.hardcoreMode.hardenQuitting = isOn;
    setDraft(std::move(changed));
}

void ControlDraftModel::restorePartnerCode()
{
    ControlDraft changed = m_draft;
    // Method and settings change in one write, so no listener sees one without the other.
    changed.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    changed.unlockSettings = QuorvaneOverrideSettings::partnerCode();
    setDraft(std::move(changed));
}

} // namespace quorvane
