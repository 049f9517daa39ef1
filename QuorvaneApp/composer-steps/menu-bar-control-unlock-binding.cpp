/*
 * Reads and writes the unlock method and its waiting time in a control's draft. The free functions
 * work on a plain draft, and the step class applies them to the shared draft model for QML. Its
 * texts and symbol are derived from the draft on each read and not cached, so any reported draft
 * change is passed on as unlockChanged, even one to another field.
 */
#include "menu-bar-control-unlock-binding.h"

#include "composer-steps/model/menu-bar-control-step-content.h"

#include "control-model/draft/override-composer-notice.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

qint64 unlockWaitMinutes(const ControlDraft &draft)
{
    // The method is checked first, so settings in a draft without a method are ignored. Missing
    // settings, or ones that hold no timed session, also lead to the default.
    if (!draft.unlockMethod)
        return QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes;
    const QuorvaneTimedSessionUnlockSettings *timed
        = draft.unlockSettings ? draft.unlockSettings->timedSessionSettings() : nullptr;
    return timed ? timed->waitMinutes : QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes;
}

void setUnlockWaitMinutes(ControlDraft &draft, qint64 minutes)
{
    // Method and settings are replaced together, so choosing a wait turns a draft with another
    // method into a LongWait one, and unlockWaitMinutes reads the same minutes back.
    draft.unlockMethod = QuorvaneOverrideMethod::LongWait;
    draft.unlockSettings = QuorvaneOverrideSettings::timedSession(minutes);
}

QString unlockDelayTitle(qint64 minutes)
{
    // Only whole hours are shortened: 120 gives "2h", while 90 stays "90m".
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + u"h"_s;
    return QString::number(minutes) + u"m"_s;
}

MenuBarControlUnlockSettingsStep::MenuBarControlUnlockSettingsStep(ControlDraftModel *draft, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
{
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlUnlockSettingsStep::unlockChanged);
}

bool MenuBarControlUnlockSettingsStep::hasMethod() const
{
    return m_draft && m_draft->draft().unlockMethod.has_value();
}

QString MenuBarControlUnlockSettingsStep::symbolName() const
{
    if (!hasMethod())
        return {};
    // hasMethod has already ruled out a null model and an empty method, so both can be
    // dereferenced. A newly added method needs its own case here, or it would run into
    // Q_UNREACHABLE, which is undefined behaviour in release builds.
    switch (*m_draft->draft().unlockMethod) {
    case QuorvaneOverrideMethod::PartnerCode:
        return u"person.badge.key.fill"_s;
    case QuorvaneOverrideMethod::LongWait:
        return u"timer"_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"info.circle"_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"lock.fill"_s;
    }
    Q_UNREACHABLE();
}

QString MenuBarControlUnlockSettingsStep::title() const
{
    return hasMethod() ? overrideChoiceTitle(*m_draft->draft().unlockMethod) : QString();
}

QString MenuBarControlUnlockSettingsStep::detail() const
{
    return hasMethod() ? composerNotice(*m_draft->draft().unlockMethod) : QString();
}

bool MenuBarControlUnlockSettingsStep::hasWaitMinutes() const
{
    return hasMethod() && *m_draft->draft().unlockMethod == QuorvaneOverrideMethod::LongWait;
}

int MenuBarControlUnlockSettingsStep::waitMinutes() const
{
    return m_draft ? int(unlockWaitMinutes(m_draft->draft())) : int(QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes);
}

QString MenuBarControlUnlockSettingsStep::delayLabel()
{
    return u"Delay"_s;
}

QList<int> MenuBarControlUnlockSettingsStep::waitMinuteOptions()
{
    QList<int> options;
    // waitMinuteTitles walks the same options in the same order, so one index fits both lists.
    for (const qint64 minutes : QuorvaneTimedSessionUnlockSettings::waitMinuteOptions)
        options.append(int(minutes));
    return options;
}

QStringList MenuBarControlUnlockSettingsStep::waitMinuteTitles()
{
    QStringList titles;
    for (const qint64 minutes : QuorvaneTimedSessionUnlockSettings::waitMinuteOptions)
        titles.append(unlockDelayTitle(minutes));
    return titles;
}

void MenuBarControlUnlockSettingsStep::setWaitMinutes(int minutes)
{
    assertMainThread();
    if (!m_draft)
        return;
    // A copy is edited and set back as a whole, so the draft's other fields keep their values.
    ControlDraft draft = m_draft->draft();
    setUnlockWaitMinutes(draft, minutes);
    m_draft->setDraft(draft);
}

} // namespace quorvane
