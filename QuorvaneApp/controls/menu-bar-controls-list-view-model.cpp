/*
 * Turns the runtime's controls into cards and keeps them current. One pass of refresh() sorts and
 * converts the controls, hands the rows to the list model and books the next pass for the earliest
 * end among the cards not yet completed. It runs at construction, on each controlsChanged signal
 * and when that booked call fires, so edits and the passing of time take the same path.
 */
#include "controls/menu-bar-controls-list-view-model.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "control-model/quorvane-control-lifetime-policy.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlsListViewModel::MenuBarControlsListViewModel(FocusRuntime &runtime, const Clock &clock,
    Scheduler &scheduler, const ViewTheme &theme, QLocale locale, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_rows(new MenuBarControlsListRows(theme, std::move(locale), runtime.calendar(), this))
{
    connect(&runtime, &FocusRuntime::controlsChanged, this, &MenuBarControlsListViewModel::refresh);
    refresh();
}

void MenuBarControlsListViewModel::refresh()
{
    // Read before setRows(), because isEmpty() looks at the row model; compared again at the end,
    // so the signal goes out only when the list becomes empty or stops being so.
    const bool wasEmpty = isEmpty();
    // One reading of the clock serves sorting, completion and the delay, so a control cannot count
    // as active in one step and completed in the next.
    const Date now = m_clock.now();
    QList<MenuBarControlsListRow> rows;
    std::optional<Date> nextEnd;
    // Stored order, not display order: when A of [A, B] completes, its card moves but the ids stay
    // [A, B], so the comparison below gives false. An added control gives true.
    QList<QUuid> storedIds;
    if (m_runtime) {
        for (const Control &control : m_runtime->controls())
            storedIds.append(control.id);
        const Calendar &calendar = m_runtime->calendar();
        for (const Control &control : MenuBarControlsListRows::sorted(m_runtime->controls(), now, calendar)) {
            rows.append(MenuBarControlsListRows::row(control, now, calendar));
            // A completed control must not set the next end: a past end would give a delay of 0,
            // and each refresh would book another at once.
            if (rows.last().isCompleted)
                continue;
            const std::optional<Date> end = QuorvaneControlLifetimePolicy::endDate(
                control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
            // Keeps the earliest end: with ends 300 s and 120 s away, 120 s wins. A control
            // without an end changes nothing.
            if (end && (!nextEnd || *end < *nextEnd))
                nextEnd = end;
        }
    }
    // Set before the rows change, so the view reads it when it places the cards.
    setAnimatesCardChanges(storedIds != m_storedIds);
    m_storedIds = std::move(storedIds);
    m_rows->setRows(std::move(rows));
    // A running timed goal turns completed by the clock alone: look again when the first of them ends.
    m_nextCompletion.cancel();
    if (nextEnd) {
        const TimeInterval delay = nextEnd->secondsSinceReference() - now.secondsSinceReference();
        m_nextCompletion = m_scheduler.runAfter(std::max(delay, 0.0), [this] { refresh(); });
    }
    if (isEmpty() != wasEmpty)
        Q_EMIT isEmptyChanged();
}

void MenuBarControlsListViewModel::setAnimatesCardChanges(bool animates)
{
    if (animates == m_animatesCardChanges)
        return;
    m_animatesCardChanges = animates;
    Q_EMIT animatesCardChangesChanged();
}

QString MenuBarControlsListViewModel::emptyTitle() const
{
    return u"Create your first control"_s;
}

QString MenuBarControlsListViewModel::emptyText() const
{
    return u"Choose the sites you'd like to use less, then set limits and friction for your future self."_s;
}

QString MenuBarControlsListViewModel::newControlTitle() const
{
    return u"New control"_s;
}

QString MenuBarControlsListViewModel::newControlSymbol() const
{
    return u"plus.circle.fill"_s;
}

QString MenuBarControlsListViewModel::openControlName() const
{
    return u"Open control"_s;
}

QString MenuBarControlsListViewModel::restartSymbol() const
{
    return u"arrow.clockwise"_s;
}

} // namespace quorvane
