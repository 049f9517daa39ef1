/*
 * Shows the draft's lifetime and schedule as compact menu rows and applies the choices made in
 * them. The rows are rebuilt from the draft on each read, and a picked item returns to chooseItem
 * as a row id and an item id, so the ids built here and those compared there must change together.
 * Day and hour presets are written to the draft at once; end choices and custom values only ask
 * for a picker, which receives the draft model.
 */
#include "menu-bar-control-schedule-setup.h"

#include "composer-steps/menu-bar-date-pill.h"

#include "control-model/quorvane-control-day-preset.h"
#include "ledger/presets/quorvane-schedule-hours-preset.h"

#include "foundation/main-thread.h"
#include "foundation/raw-value-enum.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The order here is the order in the menus. Custom belongs to the day presets, while the hours
// menu gets its own Custom item in rows().
constexpr std::array dayPresets {QuorvaneControlDayPreset::EveryDay, QuorvaneControlDayPreset::Weekdays,
    QuorvaneControlDayPreset::Weekends, QuorvaneControlDayPreset::Custom};
constexpr std::array hoursPresets {QuorvaneScheduleHoursPreset::AllDay, QuorvaneScheduleHoursPreset::Morning,
    QuorvaneScheduleHoursPreset::OfficeHours, QuorvaneScheduleHoursPreset::Evening,
    QuorvaneScheduleHoursPreset::LateEvening};
const QString chooseText = u"Choose"_s;
const QString customId = u"custom"_s;

// The row's id is its title in lower case: "Ends" becomes "ends", which chooseItem looks for.
// Rewording or translating a title therefore breaks the routing unless the ids are separated
// first.
MenuBarScheduleCompactRow row(const QString &title, QString value, QList<MenuBarNativeMenuItem> items)
{
    return {title.toLower(), title, std::move(value), std::move(items), u"Control schedule "_s + title.toLower()};
}

} // namespace

MenuBarControlScheduleSetup::MenuBarControlScheduleSetup(
    ControlDraftModel *draft, const Clock &clock, Calendar calendar, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
    , m_clock(clock)
    , m_calendar(std::move(calendar))
{
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlScheduleSetup::setupChanged);
}

bool MenuBarControlScheduleSetup::isTimed() const
{
    // An empty duration also differs from FromNowOn, so a draft with no lifetime chosen yet counts
    // as timed and gets an "Ends" row reading "Choose".
    return m_draft && m_draft->draft().duration != QuorvaneControlLifetime::FromNowOn;
}

QString MenuBarControlScheduleSetup::ongoingTitle()
{
    return u"Ongoing"_s;
}

QString MenuBarControlScheduleSetup::ongoingDetail()
{
    return u"Remains active with no end date."_s;
}

QString MenuBarControlScheduleSetup::timedTitle()
{
    return u"Timed goal"_s;
}

QString MenuBarControlScheduleSetup::timedDetail()
{
    return u"Ends after a set duration or on a chosen date."_s;
}

QString MenuBarControlScheduleSetup::settingsAccessibleName()
{
    return u"Schedule settings"_s;
}

// A missing schedule reads as every day. Preset choices start from this value, so picking hours on
// an unset schedule stores every day with those hours.
QuorvaneControlSchedule MenuBarControlScheduleSetup::schedule() const
{
    return m_draft ? m_draft->draft().schedule.value_or(QuorvaneControlSchedule::everyDay())
                   : QuorvaneControlSchedule::everyDay();
}

QString MenuBarControlScheduleSetup::endsValue() const
{
    if (!m_draft)
        return chooseText;
    const ControlDraft &draft = m_draft->draft();
    if (!draft.duration || *draft.duration == QuorvaneControlLifetime::FromNowOn)
        return chooseText;
    // This lifetime stands for "On a date" in the menu, so the row shows the stored end date and
    // not a length of time.
    if (*draft.duration == QuorvaneControlLifetime::Next30Days) {
        if (!draft.durationEndDate)
            return chooseText;
        return MenuBarDatePillModel::abbreviatedDate(m_calendar.localDate(*draft.durationEndDate), QLocale());
    }
    // A fixed duration stored in the draft wins over the one derived from its lifetime.
    const std::optional<QuorvaneFixedDuration> duration
        = draft.fixedDuration ? draft.fixedDuration : fixedDuration(*draft.duration);
    return duration ? u"In "_s + duration->label() : chooseText;
}

QString MenuBarControlScheduleSetup::daysValue() const
{
    const QuorvaneWeekdaySet days = schedule().days;
    const QuorvaneControlDayPreset preset = matchingDays(days);
    if (preset != QuorvaneControlDayPreset::Custom)
        return title(preset);
    // Days that match no preset are shown as their letters, joined without separators in the set's
    // own order.
    QString letters;
    for (const QuorvaneWeekday day : days)
        letters += letter(day);
    return letters;
}

QString MenuBarControlScheduleSetup::hoursValue() const
{
    const std::optional<QuorvaneControlTimeWindow> window = schedule().timeWindow;
    // The lookup takes the window even when it is empty, so a missing window can still match a
    // preset. The text is empty only if there is neither a match nor a window.
    if (const auto preset = matchingScheduleHoursPreset(window))
        return displayText(*preset);
    return window ? window->rangeLabel(QLocale()) : QString();
}

QList<MenuBarScheduleCompactRow> MenuBarControlScheduleSetup::rows() const
{
    QList<MenuBarScheduleCompactRow> result;
    if (!m_draft)
        return result;
    const ControlDraft &draft = m_draft->draft();
    if (isTimed()) {
        // Either source ticks "After a duration". With no duration of any kind, neither item is
        // ticked.
        const bool hasFixedDuration
            = draft.fixedDuration || (draft.duration && fixedDuration(*draft.duration).has_value());
        result.append(row(u"Ends"_s, endsValue(),
            {{u"duration"_s, u"After a duration"_s, u"clock"_s, hasFixedDuration},
                {u"date"_s, u"On a date"_s, u"calendar"_s,
                    draft.duration == QuorvaneControlLifetime::Next30Days}}));
    }
    // Short-lived drafts get no day or hour rows, so the list ends here, with the "Ends" row if
    // the draft is timed.
    if (draft.summaryInput().isShortLived())
        return result;

    const QuorvaneControlDayPreset currentDays = matchingDays(schedule().days);
    QList<MenuBarNativeMenuItem> dayItems;
    for (const QuorvaneControlDayPreset preset : dayPresets)
        dayItems.append({rawValue(preset), title(preset), u"calendar"_s, preset == currentDays});
    result.append(row(u"Days"_s, daysValue(), dayItems));

    const std::optional<QuorvaneScheduleHoursPreset> currentHours = matchingScheduleHoursPreset(schedule().timeWindow);
    QList<MenuBarNativeMenuItem> hourItems;
    for (const QuorvaneScheduleHoursPreset preset : hoursPresets)
        hourItems.append({displayText(preset), displayText(preset), u"clock"_s, preset == currentHours});
    hourItems.append({customId, u"Custom"_s, u"slider.horizontal.3"_s, !currentHours});
    result.append(row(u"Hours"_s, hoursValue(), hourItems));
    return result;
}

void MenuBarControlScheduleSetup::chooseOngoing()
{
    assertMainThread();
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    draft.setLifetime(QuorvaneControlLifetime::FromNowOn, m_clock.now(), m_calendar);
    m_draft->setDraft(draft);
}

void MenuBarControlScheduleSetup::chooseTimedGoal()
{
    assertMainThread();
    // Without the isTimed check, choosing the timed goal again would clear the duration or date
    // already picked.
    if (!m_draft || isTimed())
        return;
    ControlDraft draft = m_draft->draft();
    draft.clearLifetime();
    m_draft->setDraft(draft);
}

void MenuBarControlScheduleSetup::chooseItem(const QString &rowId, const QString &itemId)
{
    assertMainThread();
    if (rowId == u"ends") {
        if (itemId == u"duration")
            requestPicker(MenuBarSchedulePickerRoute::Duration);
        else if (itemId == u"date")
            requestPicker(MenuBarSchedulePickerRoute::EndDate);
        // Returns for unknown item ids too; the lifetime stays untouched until the picker changes
        // it.
        return;
    }
    if (rowId == u"days") {
        // Handled before the loop because dayPresets also lists Custom, which has no fixed days to
        // write and needs the picker.
        if (itemId == customId) {
            requestPicker(MenuBarSchedulePickerRoute::Days);
            return;
        }
        for (const QuorvaneControlDayPreset preset : dayPresets) {
            if (rawValue(preset) == itemId) {
                // Starts from the current schedule, so only the days change: choosing weekdays
                // keeps an existing time window.
                QuorvaneControlSchedule changed = schedule();
                changed.days = days(preset);
                writeSchedule(changed);
            }
        }
        return;
    }
    if (rowId == u"hours") {
        if (itemId == customId) {
            requestPicker(MenuBarSchedulePickerRoute::Hours);
            return;
        }
        for (const QuorvaneScheduleHoursPreset preset : hoursPresets) {
            if (displayText(preset) == itemId) {
                // The reverse of the days case: the window is replaced and the chosen days are
                // kept.
                QuorvaneControlSchedule changed = schedule();
                changed.timeWindow = timeWindow(preset);
                writeSchedule(changed);
            }
        }
    }
}

// Copies the whole draft and swaps its schedule, leaving the other fields as they were. The null
// check matters because schedule() returns a default even without a draft, so a choice can get
// this far.
void MenuBarControlScheduleSetup::writeSchedule(const QuorvaneControlSchedule &schedule)
{
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    draft.schedule = schedule;
    m_draft->setDraft(draft);
}

// Nothing is emitted once the draft is gone, so receivers are not handed a null model.
void MenuBarControlScheduleSetup::requestPicker(MenuBarSchedulePickerRoute route)
{
    if (m_draft)
        Q_EMIT schedulePickerRequested(route, m_draft);
}

} // namespace quorvane
