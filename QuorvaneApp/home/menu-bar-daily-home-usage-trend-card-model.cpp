/*
 * Prepares the usage trend card: headline, axes, stacked columns and target chips. Four pieces of
 * state drive it, namely the data, the range, the hidden targets and the selected day, and
 * visible() combines the first three into the data that the getters draw from. Changing methods
 * send trendChanged, after which the views read the getters again. The calendar arrives with the
 * data in setData() and decides which dates count as the same day.
 */
#include "menu-bar-daily-home-usage-trend-card-model.h"

#include <QRegularExpression>

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// With fewer usage days than this the card stays hidden, since isShown() needs at least three and
// one series.
constexpr qint64 minimumUsageDays = 3;
constexpr double segmentSpacing = 2.0;
constexpr double minimumSegmentHeight = 2.0;

QString trendDurationText(double seconds)
{
    return menuBarDailyHomeDurationText(seconds, MenuBarDailyHomeDurationStyle::Compact);
}

} // namespace

MenuBarDailyHomeUsageTrendCardModel::MenuBarDailyHomeUsageTrendCardModel(const QLocale &locale, QObject *parent)
    : QObject(parent)
    , m_locale(locale)
{
}

// Nothing is cached, so each call filters the data again; a getter that needs several values
// should call this once and keep the result.
MenuBarDailyHomeUsageTrendVisibleData MenuBarDailyHomeUsageTrendCardModel::visible() const
{
    return m_data.visibleData(m_range, m_hiddenTargetIDs);
}

bool MenuBarDailyHomeUsageTrendCardModel::isShown() const
{
    return m_data.usageDayCount >= minimumUsageDays && !m_data.series.isEmpty();
}

// Returns the matching entry of shown.days, not the selected date itself, so that the caller can
// use it as a key into the per-day hashes. A selected day outside the shown range gives nothing,
// and the headline then falls back to the average.
std::optional<Date> MenuBarDailyHomeUsageTrendCardModel::focusedDay(
    const MenuBarDailyHomeUsageTrendVisibleData &shown) const
{
    if (!m_selectedDate)
        return std::nullopt;
    for (const Date day : shown.days) {
        if (m_calendar.isSameDay(day, *m_selectedDate))
            return day;
    }
    return std::nullopt;
}

bool MenuBarDailyHomeUsageTrendCardModel::hasFocusedDay() const
{
    return focusedDay(visible()).has_value();
}

QString MenuBarDailyHomeUsageTrendCardModel::averageLabel() const
{
    return u"%1-day average using "_s.arg(m_range);
}

QString MenuBarDailyHomeUsageTrendCardModel::shownTargetsSummary() const
{
    const QList<MenuBarDailyHomeUsageTrendSeries> shown = visible().series;
    // Tested before the single-target case, so a trend with one target in total reads "all" and
    // not that target's title with "only".
    if (shown.size() == m_data.series.size())
        return u"all"_s;
    if (shown.size() == 1)
        return shown.first().target.title + u" only"_s;
    return QString::number(shown.size()) + u" sites"_s;
}

// Derives a format without the year from the locale's long one, keeping its own order of weekday,
// month and day. For example, "dddd, MMMM d, yyyy" loses ", yyyy", and the shortened month then
// gives "dddd, MMM d".
QString MenuBarDailyHomeUsageTrendCardModel::weekdayMonthDayFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The year goes with what only joins it to the rest: a literal word before it ("de"), separators, and the
    // year sign after it in the CJK patterns.
    static const QRegularExpression year(uR"((\s*'[^']*')?[\s,.\-/]*y+(\s*'[^']*'|年)?)"_s);
    format.remove(year);
    // Removing the year can leave separators hanging at either end. A year-first "yyyy. MMMM d.,
    // dddd" becomes ". MMMM d., dddd", and the leading pattern then strips the ". ".
    static const QRegularExpression trailing(uR"([\s,.\-/]+$)"_s);
    format.remove(trailing);
    static const QRegularExpression leading(uR"(^[\s,.\-/]+)"_s);
    format.remove(leading);
    format.replace(u"MMMM"_s, u"MMM"_s);
    // A locale whose format held nothing but the year falls back to a fixed pattern.
    return format.isEmpty() ? u"dddd, MMM d"_s : format;
}

QString MenuBarDailyHomeUsageTrendCardModel::dateText(Date day) const
{
    return m_locale.toString(m_calendar.localDate(day), weekdayMonthDayFormat(m_locale));
}

QString MenuBarDailyHomeUsageTrendCardModel::focusedDateText() const
{
    const std::optional<Date> day = focusedDay(visible());
    return day ? dateText(*day) : QString();
}

QString MenuBarDailyHomeUsageTrendCardModel::headlineValue() const
{
    const MenuBarDailyHomeUsageTrendVisibleData shown = visible();
    if (const std::optional<Date> day = focusedDay(shown))
        return trendDurationText(static_cast<double>(shown.totalSecondsByDay.value(*day)));
    return trendDurationText(shown.averageSeconds);
}

QList<MenuBarDailyHomeAxisLabel> MenuBarDailyHomeUsageTrendCardModel::valueAxis() const
{
    const double maximum = visible().axisMaximumSeconds;
    QList<MenuBarDailyHomeAxisLabel> labels;
    // Five labels run from the maximum at position 0, the top, down to zero at position 1. A
    // maximum of 7200 seconds gives 7200, 5400, 3600, 1800 and 0.
    for (int index = 0; index <= 4; ++index) {
        labels.append({menuBarDailyHomeDurationText(maximum * (4 - index) * 0.25, MenuBarDailyHomeDurationStyle::Axis),
            index * 0.25});
    }
    return labels;
}

bool MenuBarDailyHomeUsageTrendCardModel::showsAverageLine() const
{
    return !m_selectedDate && visible().averageSeconds > 0;
}

double MenuBarDailyHomeUsageTrendCardModel::averageLinePosition() const
{
    const MenuBarDailyHomeUsageTrendVisibleData shown = visible();
    // Positions count from the top, so the share is subtracted from 1: an average of 1800 on an
    // axis of 7200 lies at 0.75. The clamp keeps an average above the maximum on the plot.
    return std::clamp(1.0 - shown.averageSeconds / shown.axisMaximumSeconds, 0.0, 1.0);
}

// The index comes from the full series list, not the visible one, so hiding a target does not
// recolour the others. chips() uses the same numbering, which keeps chip and segment colours
// matched.
int MenuBarDailyHomeUsageTrendCardModel::colorIndex(const QString &targetID) const
{
    for (qsizetype index = 0; index < m_data.series.size(); ++index) {
        if (m_data.series.at(index).id() == targetID)
            return static_cast<int>(index);
    }
    return 0;
}

QList<MenuBarDailyHomeTrendColumn> MenuBarDailyHomeUsageTrendCardModel::columns() const
{
    const MenuBarDailyHomeUsageTrendVisibleData shown = visible();
    QList<MenuBarDailyHomeTrendColumn> columns;
    for (const Date day : shown.days) {
        const bool isSelected = m_selectedDate && m_calendar.isSameDay(*m_selectedDate, day);
        MenuBarDailyHomeTrendColumn column {.dateText = dateText(day),
            .valueText = trendDurationText(static_cast<double>(shown.totalSecondsByDay.value(day))),
            .hint = isSelected ? u"Returns to the average"_s : u"Focuses this day"_s,
            .isInFocus = !m_selectedDate || isSelected,
            .segments = {}};
        const QHash<QString, qint64> seconds = shown.secondsByDay.value(day);
        QList<std::pair<QString, qint64>> drawn;
        for (const MenuBarDailyHomeUsageTrendSeries &series : shown.series) {
            // Targets without use that day are left out before the gaps are counted; otherwise
            // they would take up spacing and be drawn at the minimum height.
            if (const qint64 value = seconds.value(series.id()); value > 0)
                drawn.append({series.id(), value});
        }
        // The gaps come off the height first, so a day at the axis maximum fills the bar exactly.
        const double available
            = std::max(0.0, plotHeight - segmentSpacing * static_cast<double>(std::max<qsizetype>(0, drawn.size() - 1)));
        // Three drawn targets have two gaps, so 4 points come off the plot height before the rest
        // is shared out in proportion to the axis maximum. Very short use is raised to 2 points so
        // that it stays visible.
        for (const auto &[id, value] : std::as_const(drawn)) {
            column.segments.append({std::max(minimumSegmentHeight,
                                        available * static_cast<double>(value) / shown.axisMaximumSeconds),
                colorIndex(id)});
        }
        columns.append(column);
    }
    return columns;
}

QList<MenuBarDailyHomeAxisLabel> MenuBarDailyHomeUsageTrendCardModel::dayAxis() const
{
    const QList<Date> days = visible().days;
    // The longer range labels weekly steps, then index 29 instead of 28, so that the last of 30
    // days carries a label.
    const QList<qsizetype> indices
        = m_range == 7 ? QList<qsizetype> {0, 1, 2, 3, 4, 5, 6} : QList<qsizetype> {0, 7, 14, 21, 29};
    QList<MenuBarDailyHomeAxisLabel> labels;
    for (const qsizetype index : indices) {
        // A trend shorter than the range leaves the missing labels out.
        if (index >= days.size())
            continue;
        const QDate date = m_calendar.localDate(days.at(index));
        // QDate and QLocale both number weekdays from 1 for Monday to 7 for Sunday, so the number
        // passes straight through.
        const QString text = m_range == 7 ? m_locale.standaloneDayName(date.dayOfWeek(), QLocale::NarrowFormat)
                                          : QString::number(date.day());
        // Adding a half puts the label at the middle of its column: the first of seven days lies
        // at 0.5 / 7, about 0.07.
        labels.append({text, (static_cast<double>(index) + 0.5) / static_cast<double>(days.size())});
    }
    return labels;
}

QList<MenuBarDailyHomeTrendChip> MenuBarDailyHomeUsageTrendCardModel::chips() const
{
    QList<MenuBarDailyHomeTrendChip> chips;
    // Hidden targets keep their chip, since the chip is what shows them again.
    for (qsizetype index = 0; index < m_data.series.size(); ++index) {
        const MenuBarDailyHomeUsageTrendTarget &target = m_data.series.at(index).target;
        const bool isHidden = m_hiddenTargetIDs.contains(target.id);
        chips.append({target.id, target.title, static_cast<int>(index), isHidden,
            (isHidden ? u"Show "_s : u"Hide "_s) + target.title, isHidden ? u"Hidden"_s : u"Shown"_s});
    }
    return chips;
}

void MenuBarDailyHomeUsageTrendCardModel::selectRange(int days)
{
    assertMainThread();
    if (!rangeOptions().contains(days))
        return;
    // Choosing the current range again still has an effect while a day is selected: it clears that
    // day and returns to the average.
    if (days == m_range && !m_selectedDate)
        return;
    m_selectedDate.reset();
    m_range = days;
    Q_EMIT trendChanged();
}

void MenuBarDailyHomeUsageTrendCardModel::toggleDay(int index)
{
    assertMainThread();
    // The index refers to the visible days, in the same order as columns(), so a column's position
    // can be passed in directly. One out of range is ignored.
    const QList<Date> days = visible().days;
    if (index < 0 || index >= days.size())
        return;
    const Date day = days.at(index);
    if (m_selectedDate && m_calendar.isSameDay(*m_selectedDate, day))
        m_selectedDate.reset();
    else
        m_selectedDate = day;
    Q_EMIT trendChanged();
}

void MenuBarDailyHomeUsageTrendCardModel::clearSelectedDay()
{
    assertMainThread();
    if (!m_selectedDate)
        return;
    m_selectedDate.reset();
    Q_EMIT trendChanged();
}

void MenuBarDailyHomeUsageTrendCardModel::toggleTarget(const QString &id)
{
    assertMainThread();
    // QSet::remove() returns true if the ID was present, so one call both tests and shows a hidden
    // target; otherwise the ID is added and the target hidden.
    if (!m_hiddenTargetIDs.remove(id))
        m_hiddenTargetIDs.insert(id);
    Q_EMIT trendChanged();
}

void MenuBarDailyHomeUsageTrendCardModel::setData(MenuBarDailyHomeUsageTrendData data, const Calendar &calendar)
{
    QStringList oldIDs;
    for (const MenuBarDailyHomeUsageTrendSeries &series : std::as_const(m_data.series))
        oldIDs.append(series.id());
    QSet<QString> newIDs;
    QStringList orderedNewIDs;
    for (const MenuBarDailyHomeUsageTrendSeries &series : std::as_const(data.series)) {
        newIDs.insert(series.id());
        orderedNewIDs.append(series.id());
    }
    // The time zone counts as well as the data, because the same moments can fall on different
    // days in another zone. This comparison has to come before the move below, which empties the
    // argument.
    if (data == m_data && calendar.timeZone() == m_calendar.timeZone())
        return;
    // IDs that have left the series are forgotten, so a target that disappears and later returns
    // starts out shown. Targets still present stay hidden, and the range and selected day are not
    // touched.
    if (orderedNewIDs != oldIDs)
        m_hiddenTargetIDs.intersect(newIDs);
    m_data = std::move(data);
    m_calendar = calendar;
    Q_EMIT trendChanged();
}

} // namespace quorvane
