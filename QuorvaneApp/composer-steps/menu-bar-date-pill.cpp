/*
 * Backs two editing pills, one for an end date with a month grid and one for a count with a unit.
 * Neither stores an edit itself: a step or a pick works out a new value and emits it, and the
 * shown value changes once the host writes it back through the setters. The date model compares
 * selection and minimum as calendar days, so their times of day don't affect what can be picked.
 * The shown month is separate state, so paging leaves the selection alone.
 */
#include "menu-bar-date-pill.h"

#include "control-model/quorvane-fixed-duration.h"
#include "popup-chrome/view-screen-looks.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The position in this array is the unit index that the properties and signals carry, so the order
// must match the documented 0 to 3. The header's `canIncreaseUnit` repeats the last index as a
// literal 3.
constexpr std::array units {QuorvaneFixedDuration::Unit::Hours, QuorvaneFixedDuration::Unit::Days,
    QuorvaneFixedDuration::Unit::Weeks, QuorvaneFixedDuration::Unit::Months};

// An index outside the array is pulled to the nearest end: -1 gives hours and 9 gives months.
QuorvaneFixedDuration::Unit unitAt(int index)
{
    return units.at(std::size_t(std::clamp(index, 0, int(units.size()) - 1)));
}

/// The locale's long date without its weekday and with the month abbreviated: "MMM d, yyyy" in US English,
/// "d. MMM yyyy" in German.
QString dayMonthYearFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes the four-letter weekday and the separators after it, up to the next d, M or y. "dddd,
    // MMMM d, yyyy" becomes "MMMM d, yyyy"; the single "d" stays because four are required.
    static const QRegularExpression weekday(u"d{4}[^dMy]*"_s);
    format.remove(weekday);
    format.replace(u"MMMM"_s, u"MMM"_s);
    return format.trimmed();
}

} // namespace

MenuBarDatePillStyles::MenuBarDatePillStyles(QObject *parent)
    : QObject(parent)
{
}

QString MenuBarDatePillStyles::previousMonthName() { return u"Previous month"_s; }
QString MenuBarDatePillStyles::nextMonthName() { return u"Next month"_s; }

MenuBarDatePillModel::MenuBarDatePillModel(QObject *parent)
    : MenuBarDatePillModel(Calendar::system(), QLocale(), parent)
{
}

MenuBarDatePillModel::MenuBarDatePillModel(Calendar calendar, QLocale locale, QObject *parent)
    : QObject(parent)
    , m_calendar(std::move(calendar))
    , m_locale(std::move(locale))
{
}

void MenuBarDatePillModel::setSelection(const QDateTime &selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    Q_EMIT changed();
}

void MenuBarDatePillModel::setMinimumDate(const QDateTime &minimumDate)
{
    if (m_minimumDate == minimumDate)
        return;
    m_minimumDate = minimumDate;
    Q_EMIT changed();
    // The minimum also decides which grid cells are selectable and whether paging back is
    // possible, and those properties listen to this signal.
    Q_EMIT monthChanged();
}

QDate MenuBarDatePillModel::localDay(const QDateTime &date) const
{
    return m_calendar.localDate(Date::fromDateTime(date));
}

bool MenuBarDatePillModel::canStepBackward() const
{
    // Compares days, not instants: with the minimum at 09:00 and the selection at 18:00 on the
    // same day there is no earlier day to step to.
    return localDay(m_selection) > localDay(m_minimumDate);
}

QString MenuBarDatePillModel::formattedSelection() const
{
    return abbreviatedDate(localDay(m_selection), m_locale);
}

QString MenuBarDatePillModel::abbreviatedDate(QDate day, const QLocale &locale)
{
    return locale.toString(day, dayMonthYearFormat(locale));
}

QString MenuBarDatePillModel::accessibleName() { return u"End date"_s; }
QString MenuBarDatePillModel::backAccessibleName() { return u"Previous day"_s; }
QString MenuBarDatePillModel::forwardAccessibleName() { return u"Next day"_s; }

QDateTime MenuBarDatePillModel::clamped(const QDateTime &date) const
{
    return m_minimumDate >= date ? m_minimumDate : date;
}

void MenuBarDatePillModel::stepSelection(int days)
{
    const std::optional<Date> moved = m_calendar.adding(CalendarUnit::Day, days, Date::fromDateTime(m_selection));
    if (!moved)
        return;
    Q_EMIT selectionEdited(clamped(moved->toDateTime()));
}

void MenuBarDatePillModel::choose(const QDate &day)
{
    // An invalid day has no usable distance from the selection, so it is ignored.
    if (!day.isValid())
        return;
    // The picked day at the selection's time of day: whole days apart, counted in the calendar.
    const qint64 offset = localDay(m_selection).daysTo(day);
    // With the selection on March 5 at 18:00, picking March 12 gives an offset of 7 and so March
    // 12 at 18:00. A day before the minimum gives a negative offset and ends up as the minimum
    // itself.
    const std::optional<Date> moved
        = m_calendar.adding(CalendarUnit::Day, offset, Date::fromDateTime(m_selection));
    if (!moved)
        return;
    Q_EMIT selectionEdited(clamped(moved->toDateTime()));
}

void MenuBarDatePillModel::showSelectedMonth()
{
    const QDate day = localDay(m_selection);
    const QDate month(day.year(), day.month(), 1);
    if (m_shownMonth == month)
        return;
    m_shownMonth = month;
    Q_EMIT monthChanged();
}

void MenuBarDatePillModel::showMonth(int delta)
{
    // Only paging back has a limit; later months are open because there is no latest date.
    if (delta < 0 && !canShowPreviousMonth())
        return;
    // The month is an invalid date until the grid is first shown, and adding months to an invalid
    // date would leave it invalid.
    if (!m_shownMonth.isValid())
        showSelectedMonth();
    // The stored day is the 1st, which exists in each month, so paging never shortens the date.
    m_shownMonth = m_shownMonth.addMonths(delta);
    Q_EMIT monthChanged();
}

bool MenuBarDatePillModel::canShowPreviousMonth() const
{
    const QDate minimum = localDay(m_minimumDate);
    const QDate shown = m_shownMonth.isValid() ? m_shownMonth : localDay(m_selection);
    // Both sides are reduced to the 1st of their month. With a minimum of March 20, April can page
    // back to March, but March can't page back further.
    return QDate(shown.year(), shown.month(), 1) > QDate(minimum.year(), minimum.month(), 1);
}

QString MenuBarDatePillModel::monthTitle() const
{
    const QDate shown = m_shownMonth.isValid() ? m_shownMonth : localDay(m_selection);
    return m_locale.toString(shown, u"MMMM yyyy"_s);
}

QStringList MenuBarDatePillModel::weekdaySymbols() const
{
    QStringList symbols;
    const int first = int(m_locale.firstDayOfWeek());
    // Qt numbers the days from Monday = 1 to Sunday = 7. For a week that starts on Sunday, i = 0
    // gives 6 % 7 + 1 = 7 and i = 1 gives 7 % 7 + 1 = 1, so Monday follows.
    for (int i = 0; i < 7; ++i)
        symbols.append(m_locale.standaloneDayName((first - 1 + i) % 7 + 1, QLocale::NarrowFormat));
    return symbols;
}

QList<MenuBarDatePickerDay> MenuBarDatePillModel::days() const
{
    const QDate shown = m_shownMonth.isValid() ? m_shownMonth : localDay(m_selection);
    const QDate first(shown.year(), shown.month(), 1);
    // The number of cells before the 1st. A month starting on Wednesday in a Sunday-first week
    // gives (3 - 7 + 7) % 7 = 3; adding 7 keeps the remainder from going negative.
    const int leading = (first.dayOfWeek() - int(m_locale.firstDayOfWeek()) + 7) % 7;
    const QDate minimum = localDay(m_minimumDate);
    const QDate selected = localDay(m_selection);
    const MenuBarDatePillLook look = MenuBarDatePillLook::make(m_isDark);
    QList<MenuBarDatePickerDay> cells;
    // Six full weeks hold the longest case, 6 leading cells plus 31 days, and keep the grid the
    // same height for each month.
    for (int i = 0; i < 42; ++i) {
        const QDate day = first.addDays(i - leading);
        MenuBarDatePickerDay cell {.date = day,
            .text = m_locale.toString(day.day()),
            .accessibleName = m_locale.toString(day, QLocale::LongFormat),
            .isInMonth = day.month() == first.month(),
            .isSelectable = day >= minimum,
            .isSelected = day == selected,
            .ink = {},
            .fill = {}};
        // The order sets the priority: a selected day keeps its own ink even outside the month,
        // and a day before the minimum looks disabled even inside it.
        cell.ink = cell.isSelected ? look.selectedDayInk
            : !cell.isSelectable   ? look.disabledChevron
            : cell.isInMonth       ? look.ink
                                   : look.weekdayInk;
        cell.fill = cell.isSelected ? look.selectedDayFill : QColor(Qt::transparent);
        cells.append(cell);
    }
    return cells;
}

void MenuBarDurationPillModel::setCount(int count)
{
    if (m_count == count)
        return;
    m_count = count;
    Q_EMIT changed();
}

void MenuBarDurationPillModel::setUnitIndex(int index)
{
    if (m_unitIndex == index)
        return;
    m_unitIndex = index;
    Q_EMIT changed();
}

QString MenuBarDurationPillModel::title() { return u"For the next"_s; }
QString MenuBarDurationPillModel::amountPlaceholder() { return u"00"_s; }
QString MenuBarDurationPillModel::unitPlaceholder() { return u"months"_s; }
QString MenuBarDurationPillModel::amountAccessibleName() { return u"Amount"_s; }
QString MenuBarDurationPillModel::unitAccessibleName() { return u"Unit"_s; }

QString MenuBarDurationPillModel::amountText() const
{
    return QLocale().toString(m_count);
}

QString MenuBarDurationPillModel::unitText() const
{
    return QuorvaneFixedDuration::unitLabel(m_count, unitAt(m_unitIndex));
}

bool MenuBarDurationPillModel::canIncreaseAmount() const
{
    return m_count < QuorvaneFixedDuration::largestCount(unitAt(m_unitIndex));
}

bool MenuBarDurationPillModel::canDecreaseAmount() const
{
    return m_count > 1;
}

void MenuBarDurationPillModel::stepAmount(int delta)
{
    const int largest = int(QuorvaneFixedDuration::largestCount(unitAt(m_unitIndex)));
    // At either limit the clamped count equals the current one, so nothing is reported.
    const int next = std::clamp(m_count + delta, 1, largest);
    if (next == m_count)
        return;
    Q_EMIT selected(next, m_unitIndex);
}

void MenuBarDurationPillModel::stepUnit(int delta)
{
    const int next = std::clamp(m_unitIndex + delta, 0, int(units.size()) - 1);
    if (next == m_unitIndex)
        return;
    // The count has to fit the new unit before it is reported, because count and unit go out
    // together in one signal.
    const int largest = int(QuorvaneFixedDuration::largestCount(unitAt(next)));
    Q_EMIT selected(std::min(m_count, largest), next);
}

} // namespace quorvane
