/*
 * Keeps a snapshot of one control as read from the focus runtime, from which the page's getters
 * derive the control's texts and its action row. `refresh` rebuilds the whole snapshot when the
 * controls or the session change, and again at the next moment when time alone could alter it;
 * `refreshHistory` replaces just the history when day records change. Both emit `changed` only if
 * the snapshot differs. The delete confirmation flag stands outside the snapshot, so no refresh
 * resets it.
 */
#include "controls/menu-bar-control-details-view-model.h"

#include "controls/menu-bar-controls-list-rows.h"
#include "controls/menu-bar-stored-control-summary.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "composer/editors/control-summary-view.h"
#include "control-model/draft/control-draft.h"
#include "control-model/quorvane-control-lifetime-policy.h"

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace quorvane {

// The clock and the scheduler are kept as references and must outlive this object. The runtime
// sits in a `QPointer`, which turns null when the runtime is destroyed, hence the null checks
// below.
MenuBarControlDetailsViewModel::MenuBarControlDetailsViewModel(FocusRuntime &runtime, QUuid controlId,
    const Clock &clock, Scheduler &scheduler, const ViewTheme &theme, QLocale locale, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_controlId(controlId)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_locale(std::move(locale))
    , m_summary(MenuBarStoredControlSummary::make(
          MenuBarStoredControlSummary::Place::Details, theme, m_locale, runtime.calendar(), this))
{
    connect(&runtime, &FocusRuntime::controlsChanged, this, &MenuBarControlDetailsViewModel::refresh);
    connect(&runtime, &FocusRuntime::activeSessionChanged, this, &MenuBarControlDetailsViewModel::refresh);
    connect(&runtime, &FocusRuntime::dayRecordsChanged, this, &MenuBarControlDetailsViewModel::refreshHistory);
    refresh();
}

// Only exactly 1 takes the singular, so an empty list reads "0 websites selected".
QString MenuBarControlDetailsViewModel::sitesCountText(qsizetype count)
{
    if (count == 1)
        return u"1 website selected"_s;
    return QString::number(count) + u" websites selected"_s;
}

// The end is exclusive: a session ending exactly at `now` no longer counts as active.
bool MenuBarControlDetailsViewModel::isSessionActive(FocusRuntime &runtime, const QUuid &controlId, Date now)
{
    const std::optional<FocusAllowedSession> session = runtime.activeSession();
    return session && now < session->endsAt && session->controlIDs.contains(controlId);
}

void MenuBarControlDetailsViewModel::refresh()
{
    // `std::tuple` deduces value types here, so this holds copies of the old state and not
    // references that would follow the changes below.
    const auto before = std::tuple(m_control, m_history, m_isCompleted, m_isSessionActive);
    const Date now = m_clock.now();
    std::optional<Control> control;
    if (m_runtime) {
        const QList<Control> controls = m_runtime->controls();
        const auto found = std::find_if(
            controls.begin(), controls.end(), [&](const Control &candidate) { return candidate.id == m_controlId; });
        // The match is copied out because the list it points into ends with this block.
        if (found != controls.end())
            control = *found;
    }
    m_control = control;
    // A refresh may come from a signal before the timer is due; the old timer must go first, also
    // when the control has vanished and no new one is set.
    m_nextChange.cancel();
    if (m_control) {
        const Calendar &calendar = m_runtime->calendar();
        // Needs `m_control` already set, since `scheduledDayKeys` dereferences it.
        m_history = MenuBarControlHistorySummary::make(
            *m_control, m_runtime->activity().dayRecords, scheduledDayKeys(now, calendar));
        m_isCompleted = MenuBarControlsListRows::isCompleted(*m_control, now, calendar);
        m_isSessionActive = isSessionActive(*m_runtime, m_controlId, now);
        m_summary->setDraft(ControlDraft::initFromControl(*m_control, calendar));
        // What time alone changes: the session's end, the control's end and the next day (one more kept day).
        std::optional<Date> next = calendar.adding(CalendarUnit::Day, 1, calendar.startOfDay(now));
        // Keeps the earliest moment strictly after `now`; a past or present one would make the
        // refresh fire again at once. At 10:00, with a session ending at 10:25 and the control at
        // 18:00, the session's end beats both 18:00 and midnight, so the timer runs for 1500
        // seconds.
        const auto consider = [&](std::optional<Date> moment) {
            if (moment && *moment > now && (!next || *moment < *next))
                next = moment;
        };
        // The dereference relies on `isSessionActive` having just found a session in the runtime.
        if (m_isSessionActive)
            consider(m_runtime->activeSession()->endsAt);
        if (!m_isCompleted)
            consider(QuorvaneControlLifetimePolicy::endDate(m_control->duration, m_control->durationEndDate,
                m_control->createdAt, m_control->fixedDuration, calendar));
        if (next) {
            m_nextChange = m_scheduler.runAfter(
                next->secondsSinceReference() - now.secondsSinceReference(), [this] { refresh(); });
        }
    } else {
        // No timer is set on this path: without a control, passing time changes nothing shown
        // here.
        m_history = {};
        m_isCompleted = false;
        m_isSessionActive = false;
    }
    if (std::tuple(m_control, m_history, m_isCompleted, m_isSessionActive) != before)
        Q_EMIT changed();
}

// Leaves the timer and the other fields alone, as day records affect neither. After midnight it
// still counts correctly, because the cached day keys are checked against the current day.
void MenuBarControlDetailsViewModel::refreshHistory()
{
    if (!m_runtime || !m_control)
        return;
    const MenuBarControlHistorySummary history = MenuBarControlHistorySummary::make(
        *m_control, m_runtime->activity().dayRecords, scheduledDayKeys(m_clock.now(), m_runtime->calendar()));
    // Usually true, since just granted sessions and over-limit unlocks feed the history, while
    // counted usage does not.
    if (history == m_history)
        return;
    m_history = history;
    Q_EMIT changed();
}

// Requires `m_control` to be set. The returned reference points into the cache and holds only
// until the next call that rebuilds it.
const QList<QString> &MenuBarControlDetailsViewModel::scheduledDayKeys(Date now, const Calendar &calendar)
{
    const Date today = calendar.startOfDay(now);
    const QByteArray timeZone = calendar.timeZone().id();
    // The zone is compared besides `today` because two zones can share the current offset, and so
    // the same start of day, yet differ on earlier days.
    if (!m_scheduledDays || m_scheduledDays->today != today || m_scheduledDays->timeZone != timeZone
        || !(m_scheduledDays->control == *m_control)) {
        m_scheduledDays = ScheduledDays {.control = *m_control,
            .today = today,
            .timeZone = timeZone,
            .keys = MenuBarControlHistorySummary::scheduledDayKeys(*m_control, now, calendar)};
    }
    return m_scheduledDays->keys;
}

QString MenuBarControlDetailsViewModel::controlIdText() const
{
    return m_controlId.toString(QUuid::WithoutBraces);
}

QString MenuBarControlDetailsViewModel::completedText() const
{
    return u"Completed"_s;
}

QString MenuBarControlDetailsViewModel::completedSymbol() const
{
    return u"checkmark.circle.fill"_s;
}

bool MenuBarControlDetailsViewModel::hasSignature() const
{
    return m_control && m_control->signature.has_value();
}

QString MenuBarControlDetailsViewModel::signedByLabel() const
{
    return u"signed by:"_s;
}

QString MenuBarControlDetailsViewModel::dateLabel() const
{
    return u"date:"_s;
}

// A control without a stored commit time counts as signed when it was created.
Date MenuBarControlDetailsViewModel::signedAt() const
{
    return m_control ? m_control->storedLastCommittedAt.value_or(m_control->createdAt) : Date {};
}

// The locale supplies the month's name, but the order of the parts is fixed by the pattern. The
// day is the one in the calendar's local time.
QString MenuBarControlDetailsViewModel::signedDateText() const
{
    if (!m_control || !m_runtime)
        return {};
    return m_locale.toString(m_runtime->calendar().localDate(signedAt()), u"MMM d, yyyy"_s);
}

QString MenuBarControlDetailsViewModel::signatureAccessibleText() const
{
    return u"Signed by you. Last updated "_s + signedDateText();
}

QString MenuBarControlDetailsViewModel::sitesCountText() const
{
    return sitesCountText(m_control ? m_control->sites.size() : 0);
}

QStringList MenuBarControlDetailsViewModel::siteDomains() const
{
    QStringList domains;
    if (m_control) {
        for (const WebsiteTarget &site : m_control->sites)
            domains.append(site.domain);
    }
    return domains;
}

// Adds one entry for each site, even an empty one when both names are empty, so that indexes stay
// in step with `siteDomains`. A blank display name falls back to the domain: "  " with
// "example.com" gives "E".
QStringList MenuBarControlDetailsViewModel::siteInitials() const
{
    QStringList initials;
    if (m_control) {
        for (const WebsiteTarget &site : m_control->sites) {
            const QString name = site.displayName.trimmed().isEmpty() ? site.domain : site.displayName.trimmed();
            initials.append(name.left(1).toUpper());
        }
    }
    return initials;
}

QString MenuBarControlDetailsViewModel::commitmentText() const
{
    return u"You’ve kept your commitment for %1 days."_s.arg(m_history.daysMet);
}

// The order decides when several states hold. An open confirmation covers everything else, and a
// completed control offers a restart even while a session for it is still running.
MenuBarControlDetailsViewModel::ActionArea MenuBarControlDetailsViewModel::actionArea() const
{
    if (m_isConfirmingDelete)
        return ActionArea::DeleteConfirmation;
    if (m_isCompleted)
        return ActionArea::Restart;
    if (m_isSessionActive)
        return ActionArea::SessionActive;
    return ActionArea::Challenge;
}

QString MenuBarControlDetailsViewModel::restartTitle() const
{
    return u"Restart"_s;
}

QString MenuBarControlDetailsViewModel::restartSymbol() const
{
    return u"arrow.clockwise"_s;
}

QString MenuBarControlDetailsViewModel::challengeTitle() const
{
    return u"Challenge a friend"_s;
}

QString MenuBarControlDetailsViewModel::challengeSymbol() const
{
    return u"person.2.wave.2.fill"_s;
}

QString MenuBarControlDetailsViewModel::stopSessionTitle() const
{
    return u"Stop session early"_s;
}

QString MenuBarControlDetailsViewModel::deleteTitle() const
{
    return u"Delete this control?"_s;
}

QString MenuBarControlDetailsViewModel::deleteMessage() const
{
    return u"This permanently removes the control from this computer."_s;
}

QString MenuBarControlDetailsViewModel::deleteHoldActionTitle() const
{
    return u"Delete control"_s;
}

QString MenuBarControlDetailsViewModel::deleteHoldTitle() const
{
    return u"Hold to delete"_s;
}

QString MenuBarControlDetailsViewModel::keepTitle() const
{
    return u"Don’t delete"_s;
}

// Changes the flag alone; nothing is deleted here. A repeated call emits nothing.
void MenuBarControlDetailsViewModel::beginDeleteConfirmation()
{
    if (m_isConfirmingDelete)
        return;
    m_isConfirmingDelete = true;
    Q_EMIT changed();
}

// The early return keeps page changes with no open confirmation from emitting `changed`.
void MenuBarControlDetailsViewModel::cancelDeleteConfirmation()
{
    if (!m_isConfirmingDelete)
        return;
    m_isConfirmingDelete = false;
    Q_EMIT changed();
}

} // namespace quorvane
