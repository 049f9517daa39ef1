/*
 * Edits one part of a draft's timing on a private copy taken when the picker is built. Each edit
 * copies the working draft, changes it and hands it to `setWorking`, which signals only real
 * changes; that signal refreshes the properties and both pills. Edits made in the pills come back
 * through their signals and take the same path. `commit` reads the draft again and replaces just
 * the route's part, while closing leaves the draft as it was.
 */
#include "menu-bar-schedule-picker.h"

#include "foundation/main-thread.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Minutes since midnight: 540 is 9:00, 1020 is 17:00 and 1440 is the midnight that ends the day.
constexpr qint64 defaultStart = 540;
constexpr qint64 defaultEnd = 1020;
constexpr qint64 endOfDay = 1440;
constexpr qint64 defaultEndDays = 30;

constexpr std::array weekdays {QuorvaneWeekday::Monday, QuorvaneWeekday::Tuesday, QuorvaneWeekday::Wednesday,
    QuorvaneWeekday::Thursday, QuorvaneWeekday::Friday, QuorvaneWeekday::Saturday, QuorvaneWeekday::Sunday};

// A draft without a schedule counts as running every day, so all chips start out selected and the
// first toggle takes a day away.
QuorvaneControlSchedule scheduleOf(const ControlDraft &draft)
{
    return draft.schedule.value_or(QuorvaneControlSchedule::everyDay());
}

} // namespace

ControlDayChipItem dayChip(QuorvaneWeekday day, bool isSelected, const QLocale &locale)
{
    // Qt numbers days from Monday = 1, the order of the enumeration.
    return {day, letter(day), locale.standaloneDayName(static_cast<int>(day) + 1), isSelected};
}

// The clock is held by reference and must outlive the picker. A null draft gives an empty working
// copy. The date pill is built from `m_calendar`, which is declared before it and so already holds
// the moved calendar.
MenuBarSchedulePicker::MenuBarSchedulePicker(
    MenuBarSchedulePickerRoute route, ControlDraftModel *draft, const Clock &clock, Calendar calendar, QObject *parent)
    : QObject(parent)
    , m_route(route)
    , m_draft(draft)
    , m_clock(clock)
    , m_calendar(std::move(calendar))
    , m_working(draft ? draft->draft() : ControlDraft {})
    , m_durationPill(new MenuBarDurationPillModel(this))
    , m_endDatePill(new MenuBarDatePillModel(m_calendar, QLocale(), this))
{
    // The title is a member property without a setter, so it is written through the property
    // system.
    m_endDatePill->setProperty("title", endDateTitle());
    // Building the picker emits no `workingChanged`, so the pills need this first fill.
    updatePills();
    connect(this, &MenuBarSchedulePicker::workingChanged, this, &MenuBarSchedulePicker::updatePills);
    // The pill's units are the duration's units in the same order.
    connect(m_durationPill, &MenuBarDurationPillModel::selected, this, [this](int count, int unitIndex) {
        using Unit = QuorvaneFixedDuration::Unit;
        // The index arrives as a plain int, so it is checked before the cast to the enumeration.
        if (unitIndex >= int(Unit::Hours) && unitIndex <= int(Unit::Months))
            chooseDuration(count, static_cast<Unit>(unitIndex));
    });
    // The pill's minimum dates from the last refresh and may be a day old after midnight, so the
    // date is held to tomorrow by the clock once more.
    connect(m_endDatePill, &MenuBarDatePillModel::selectionEdited, this,
        [this](const QDateTime &selection) { setEndDate(std::max(Date::fromDateTime(selection), minimumEndDate())); });
}

QString MenuBarSchedulePicker::title(MenuBarSchedulePickerRoute route)
{
    switch (route) {
    case MenuBarSchedulePickerRoute::Days:
        return u"On these days"_s;
    case MenuBarSchedulePickerRoute::Hours:
        return u"During these hours"_s;
    case MenuBarSchedulePickerRoute::Duration:
        return u"Duration"_s;
    case MenuBarSchedulePickerRoute::EndDate:
        return u"Ends on"_s;
    }
    Q_UNREACHABLE();
}

QString MenuBarSchedulePicker::closeAccessibleName()
{
    return u"Close"_s;
}

QString MenuBarSchedulePicker::doneTitle()
{
    return u"Done"_s;
}

bool MenuBarSchedulePicker::isDoneEnabled() const
{
    switch (m_route) {
    case MenuBarSchedulePickerRoute::Days:
        return !scheduleOf(m_working).days.empty();
    case MenuBarSchedulePickerRoute::Hours:
        return isWindowValid();
    // These two values are brought into range when read or have a default, so there is always
    // something to write.
    case MenuBarSchedulePickerRoute::Duration:
    case MenuBarSchedulePickerRoute::EndDate:
        return true;
    }
    Q_UNREACHABLE();
}

QList<ControlDayChipItem> MenuBarSchedulePicker::dayChips() const
{
    const QuorvaneWeekdaySet days = scheduleOf(m_working).days;
    QList<ControlDayChipItem> chips;
    for (const QuorvaneWeekday day : weekdays)
        chips.append(dayChip(day, days.contains(day)));
    return chips;
}

int MenuBarSchedulePicker::startMinutes() const
{
    // Binding the reference to a member of the returned schedule keeps that temporary alive until
    // the function ends.
    const auto &window = scheduleOf(m_working).timeWindow;
    return int(window ? window->startMinutes : defaultStart);
}

int MenuBarSchedulePicker::endMinutes() const
{
    const auto &window = scheduleOf(m_working).timeWindow;
    return int(window ? window->endMinutes : defaultEnd);
}

bool MenuBarSchedulePicker::isWindowValid() const
{
    const qint64 start = startMinutes();
    const qint64 end = endMinutes();
    // The window must lie within one day: 1439 to 1440 passes, while 22:00 to 6:00 (1320 to 360)
    // fails because the start isn't before the end.
    return start >= 0 && start <= endOfDay - 1 && end >= 1 && end <= endOfDay && start < end;
}

QStringList MenuBarSchedulePicker::fieldNames()
{
    return {u"hour"_s, u"minute"_s};
}

QString MenuBarSchedulePicker::windowError()
{
    return u"Choose an end time after the start time."_s;
}

QString MenuBarSchedulePicker::fromTitle()
{
    return u"From"_s;
}

QString MenuBarSchedulePicker::toTitle()
{
    return u"To"_s;
}

QuorvaneFixedDuration MenuBarSchedulePicker::duration() const
{
    // An explicit count and unit win over the lifetime. A lifetime that has no fixed duration
    // falls back to the default.
    if (m_working.fixedDuration)
        return *m_working.fixedDuration;
    if (!m_working.duration)
        return QuorvaneFixedDuration::defaultValue();
    return fixedDuration(*m_working.duration).value_or(QuorvaneFixedDuration::defaultValue());
}

Date MenuBarSchedulePicker::startOfToday() const
{
    return m_calendar.startOfDay(m_clock.now());
}

Date MenuBarSchedulePicker::minimumEndDate() const
{
    const Date today = startOfToday();
    return m_calendar.adding(CalendarUnit::Day, 1, today).value_or(today);
}

Date MenuBarSchedulePicker::endDateValue() const
{
    const Date today = startOfToday();
    const Date chosen = m_working.durationEndDate.value_or(
        m_calendar.adding(CalendarUnit::Day, defaultEndDays, today).value_or(today));
    // An end date that has already passed shows as tomorrow; the working copy itself isn't changed
    // by reading it.
    return std::max(chosen, minimumEndDate());
}

QString MenuBarSchedulePicker::endDateTitle()
{
    return u"Date"_s;
}

QList<int> MenuBarSchedulePicker::durationCountOptions() const
{
    QList<int> options;
    for (qint64 count = 1; count <= QuorvaneFixedDuration::largestCount(duration().unit); ++count)
        options.append(int(count));
    return options;
}

QString MenuBarSchedulePicker::durationUnitTitle() const
{
    return QuorvaneFixedDuration::unitLabel(duration().count, duration().unit);
}

QString MenuBarSchedulePicker::durationCountTitle()
{
    return u"For the next"_s;
}

QString MenuBarSchedulePicker::durationUnitFieldTitle()
{
    return u"Unit"_s;
}

void MenuBarSchedulePicker::toggleDay(QuorvaneWeekday day)
{
    assertMainThread();
    // A number outside the enumeration must not get into the set.
    if (day < QuorvaneWeekday::Monday || day > QuorvaneWeekday::Sunday)
        return;
    ControlDraft working = m_working;
    QuorvaneControlSchedule schedule = scheduleOf(working);
    // `erase` tells whether the day was there, which makes this a toggle. Removing the last day is
    // allowed and only disables "Done".
    if (!schedule.days.erase(day))
        schedule.days.insert(day);
    working.schedule = schedule;
    setWorking(working);
}

void MenuBarSchedulePicker::setMinute(bool isEnd, int minuteOfDay)
{
    assertMainThread();
    ControlDraft working = m_working;
    QuorvaneControlSchedule schedule = scheduleOf(working);
    const qint64 start = schedule.timeWindow ? schedule.timeWindow->startMinutes : defaultStart;
    const qint64 end = schedule.timeWindow ? schedule.timeWindow->endMinutes : defaultEnd;
    // Without a window the other side comes from the defaults: a start of 600 gives 600 to 1020.
    // Only an end of 0 is turned into 1440, since a start of 0 is a real time. A window in the
    // wrong order is still stored, so the error can show while the user goes on to the other
    // field.
    if (isEnd)
        schedule.timeWindow = QuorvaneControlTimeWindow {start, minuteOfDay == 0 ? endOfDay : minuteOfDay};
    else
        schedule.timeWindow = QuorvaneControlTimeWindow {minuteOfDay, end};
    working.schedule = schedule;
    setWorking(working);
}

void MenuBarSchedulePicker::setTimeField(bool isEnd, MenuBarScheduleTimeField field, int value)
{
    QList<int> fields = isEnd ? endFields() : startFields();
    switch (field) {
    case MenuBarScheduleTimeField::Hour:
        fields[0] = value;
        break;
    case MenuBarScheduleTimeField::Minute:
        fields[1] = value;
        break;
    default:
        // QML may hand over any number as the field.
        return;
    }
    // Both fields are joined again, so an end of 17:00 with the hour set to 18 gives 18 * 60 + 0 =
    // 1080. An end of 1440 reads as 0 and 0, so setting its minute to 30 gives 0:30.
    setMinute(isEnd, fields[0] * 60 + fields[1]);
}

void MenuBarSchedulePicker::chooseDuration(int count, QuorvaneFixedDuration::Unit unit)
{
    assertMainThread();
    ControlDraft working = m_working;
    working.setFixedDuration(count, unit, m_clock.now(), m_calendar);
    setWorking(working);
}

void MenuBarSchedulePicker::chooseDurationUnit(QuorvaneFixedDuration::Unit unit)
{
    // The count is cut before the unit changes, as the old count may be larger than the new unit
    // allows.
    chooseDuration(int(std::min(duration().count, QuorvaneFixedDuration::largestCount(unit))), unit);
}

void MenuBarSchedulePicker::chooseDurationCount(int count)
{
    const qint64 largest = QuorvaneFixedDuration::largestCount(duration().unit);
    chooseDuration(int(std::clamp<qint64>(count, 1, largest)), duration().unit);
}

void MenuBarSchedulePicker::moveEndDate(int days)
{
    // Steps from the date on show, which may be the default or tomorrow, rather than from the
    // stored one.
    const std::optional<Date> moved = m_calendar.adding(CalendarUnit::Day, days, endDateValue());
    if (moved)
        setEndDate(std::max(*moved, minimumEndDate()));
}

// Stores the date as given; the callers in this class raise it to tomorrow first.
void MenuBarSchedulePicker::setEndDate(Date date)
{
    assertMainThread();
    ControlDraft working = m_working;
    working.durationEndDate = date;
    setWorking(working);
}

void MenuBarSchedulePicker::setEndDay(const QDate &day)
{
    if (!day.isValid())
        return;
    setEndDate(std::max(m_calendar.startOfDay(day), minimumEndDate()));
}

void MenuBarSchedulePicker::commit()
{
    assertMainThread();
    if (!isDoneEnabled())
        return;
    // The draft model may be gone by now; then nothing is written, but the picker still asks to
    // close.
    if (m_draft) {
        // Starts from the draft as it is now, not from the working copy, so changes made to other
        // parts while the picker was open are kept.
        ControlDraft draft = m_draft->draft();
        const Date now = m_clock.now();
        switch (m_route) {
        case MenuBarSchedulePickerRoute::Days:
            // Takes the days from the working copy and the time window from the draft.
            draft.schedule = QuorvaneControlSchedule {
                scheduleOf(m_working).days, draft.schedule ? draft.schedule->timeWindow : std::nullopt};
            break;
        case MenuBarSchedulePickerRoute::Hours:
            // The reverse of the days route: the draft keeps its days. If the fields were never
            // touched, the hours on show, 540 to 1020, are written.
            draft.schedule = QuorvaneControlSchedule {scheduleOf(draft).days,
                scheduleOf(m_working).timeWindow.value_or(QuorvaneControlTimeWindow {defaultStart, defaultEnd})};
            break;
        case MenuBarSchedulePickerRoute::Duration: {
            // Written even when nothing was changed, so "Done" confirms the duration on show. It
            // is applied with the time of the commit, not the time of opening.
            const QuorvaneFixedDuration chosen = duration();
            draft.setFixedDuration(chosen.count, chosen.unit, now, m_calendar);
            break;
        }
        case MenuBarSchedulePickerRoute::EndDate: {
            const Date shown = endDateValue();
            draft.setLifetime(QuorvaneControlLifetime::Next30Days, now, m_calendar);
            // Tomorrow is worked out again: the picker may have stayed open past midnight.
            const Date today = m_calendar.startOfDay(now);
            // Set after `setLifetime`, so this date is the one the draft ends up with. If the
            // picker showed March 6 and it is now March 6, March 7 is written.
            draft.durationEndDate = std::max(m_calendar.adding(CalendarUnit::Day, 1, today).value_or(today), shown);
            break;
        }
        }
        m_draft->setDraft(draft);
    }
    Q_EMIT closeRequested();
}

void MenuBarSchedulePicker::close()
{
    Q_EMIT closeRequested();
}

void MenuBarSchedulePicker::updatePills()
{
    // The pills' setters emit `changed`, not the edit signals that the picker listens to, so this
    // refresh can't start another edit.
    m_durationPill->setUnitIndex(durationUnit());
    m_durationPill->setCount(durationCount());
    m_endDatePill->setMinimumDate(minimumEndDate().toDateTime());
    m_endDatePill->setSelection(endDateValue().toDateTime());
}

void MenuBarSchedulePicker::setWorking(ControlDraft working)
{
    // An edit that changes nothing, such as choosing the same count again, sends no signal and
    // leaves the pills alone.
    if (working == m_working)
        return;
    m_working = std::move(working);
    Q_EMIT workingChanged();
}

} // namespace quorvane
