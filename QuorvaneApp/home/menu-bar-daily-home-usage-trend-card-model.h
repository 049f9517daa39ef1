#pragma once

#include "home/menu-bar-daily-home-usage-trend.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// One target's part of a day's bar, from the top.
struct MenuBarDailyHomeTrendSegment {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeTrendSegment)
    Q_PROPERTY(double height MEMBER height CONSTANT FINAL)
    Q_PROPERTY(int colorIndex MEMBER colorIndex CONSTANT FINAL)
public:
    double height = 0.0;
    /// The target's place in the whole trend, which fixes its colour.
    int colorIndex = 0;
    friend bool operator==(const MenuBarDailyHomeTrendSegment &, const MenuBarDailyHomeTrendSegment &) = default;
};

/// One day's column of the trend plot.
struct MenuBarDailyHomeTrendColumn {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeTrendColumn)
    Q_PROPERTY(QString dateText MEMBER dateText CONSTANT FINAL)
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT FINAL)
    Q_PROPERTY(QString hint MEMBER hint CONSTANT FINAL)
    Q_PROPERTY(bool isInFocus MEMBER isInFocus CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeTrendSegment> segments MEMBER segments CONSTANT FINAL)
public:
    /// Full weekday, abbreviated month and day: the tooltip and the accessible name.
    QString dateText;
    /// The day's total of the shown targets.
    QString valueText;
    /// "Focuses this day" or "Returns to the average".
    QString hint;
    bool isInFocus = true;
    QList<MenuBarDailyHomeTrendSegment> segments;
    friend bool operator==(const MenuBarDailyHomeTrendColumn &, const MenuBarDailyHomeTrendColumn &) = default;
};

/// A label placed along an axis: `position` is a fraction of the axis, from the top or the left.
struct MenuBarDailyHomeAxisLabel {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeAxisLabel)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(double position MEMBER position CONSTANT FINAL)
public:
    QString text;
    double position = 0.0;
    friend bool operator==(const MenuBarDailyHomeAxisLabel &, const MenuBarDailyHomeAxisLabel &) = default;
};

/// A legend chip that hides or shows its target.
struct MenuBarDailyHomeTrendChip {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeTrendChip)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(int colorIndex MEMBER colorIndex CONSTANT FINAL)
    Q_PROPERTY(bool isHidden MEMBER isHidden CONSTANT FINAL)
    Q_PROPERTY(QString helpText MEMBER helpText CONSTANT FINAL)
    Q_PROPERTY(QString accessibleValue MEMBER accessibleValue CONSTANT FINAL)
public:
    QString id;
    QString title;
    int colorIndex = 0;
    bool isHidden = false;
    QString helpText;
    /// "Shown" or "Hidden".
    QString accessibleValue;
    friend bool operator==(const MenuBarDailyHomeTrendChip &, const MenuBarDailyHomeTrendChip &) = default;
};

/// The "Trends" card: 7 or 30 days of stacked daily bars, the average or a focused day's total, and a legend that
/// hides and shows targets. Range, hidden targets and the focused day are the card's own state; a new trend keeps
/// them (hidden ids of targets that left the trend are forgotten).
class MenuBarDailyHomeUsageTrendCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the daily home's view model")
    Q_PROPERTY(bool isShown READ isShown NOTIFY trendChanged FINAL)
    Q_PROPERTY(int range READ range NOTIFY trendChanged FINAL)
    Q_PROPERTY(QList<int> rangeOptions READ rangeOptions CONSTANT FINAL)
    Q_PROPERTY(bool hasFocusedDay READ hasFocusedDay NOTIFY trendChanged FINAL)
    Q_PROPERTY(QString averageLabel READ averageLabel NOTIFY trendChanged FINAL)
    Q_PROPERTY(QString shownTargetsSummary READ shownTargetsSummary NOTIFY trendChanged FINAL)
    Q_PROPERTY(QString focusedDateText READ focusedDateText NOTIFY trendChanged FINAL)
    Q_PROPERTY(QString headlineValue READ headlineValue NOTIFY trendChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeAxisLabel> valueAxis READ valueAxis NOTIFY trendChanged FINAL)
    Q_PROPERTY(bool showsAverageLine READ showsAverageLine NOTIFY trendChanged FINAL)
    /// From the top of the plot, as a fraction of its height.
    Q_PROPERTY(double averageLinePosition READ averageLinePosition NOTIFY trendChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeTrendColumn> columns READ columns NOTIFY trendChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeAxisLabel> dayAxis READ dayAxis NOTIFY trendChanged FINAL)
    Q_PROPERTY(int columnSpacing READ columnSpacing NOTIFY trendChanged FINAL)
    Q_PROPERTY(int barPadding READ barPadding NOTIFY trendChanged FINAL)
    Q_PROPERTY(int dayAxisFontSize READ dayAxisFontSize NOTIFY trendChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeTrendChip> chips READ chips NOTIFY trendChanged FINAL)
public:
    static constexpr double plotHeight = 136.0;

    explicit MenuBarDailyHomeUsageTrendCardModel(const QLocale &locale = QLocale(), QObject *parent = nullptr);
    /// The locale's long date pattern without its year and with the month abbreviated: the full weekday, the short
    /// month and the day number in the locale's own order ("dddd, MMM d" in American English).
    [[nodiscard]] static QString weekdayMonthDayFormat(const QLocale &locale);

    /// Usage on three days or more, and at least one target.
    [[nodiscard]] bool isShown() const;
    /// 7 or 30 days.
    [[nodiscard]] int range() const { return m_range; }
    [[nodiscard]] static QList<int> rangeOptions() { return {7, 30}; }
    [[nodiscard]] bool hasFocusedDay() const;
    /// "7-day average using ".
    [[nodiscard]] QString averageLabel() const;
    /// "all", "<title> only" or "<n> sites".
    [[nodiscard]] QString shownTargetsSummary() const;
    [[nodiscard]] QString focusedDateText() const;
    /// The average, or the focused day's total.
    [[nodiscard]] QString headlineValue() const;
    [[nodiscard]] QList<MenuBarDailyHomeAxisLabel> valueAxis() const;
    [[nodiscard]] bool showsAverageLine() const;
    [[nodiscard]] double averageLinePosition() const;
    [[nodiscard]] QList<MenuBarDailyHomeTrendColumn> columns() const;
    [[nodiscard]] QList<MenuBarDailyHomeAxisLabel> dayAxis() const;
    [[nodiscard]] int columnSpacing() const { return m_range == 7 ? 7 : 2; }
    [[nodiscard]] int barPadding() const { return m_range == 7 ? 2 : 0; }
    [[nodiscard]] int dayAxisFontSize() const { return m_range == 7 ? 10 : 9; }
    [[nodiscard]] QList<MenuBarDailyHomeTrendChip> chips() const;
    [[nodiscard]] const std::optional<Date> &selectedDate() const { return m_selectedDate; }
    [[nodiscard]] const QSet<QString> &hiddenTargetIDs() const { return m_hiddenTargetIDs; }

    /// Clears the focused day, then shows the range; the chosen range again only clears the day.
    Q_INVOKABLE void selectRange(int days);
    /// Focuses the shown day at `index`, or returns to the average when it is the focused one.
    Q_INVOKABLE void toggleDay(int index);
    Q_INVOKABLE void clearSelectedDay();
    Q_INVOKABLE void toggleTarget(const QString &id);

    /// A new trend, its days in `calendar`; hidden ids of targets that left it are forgotten.
    void setData(MenuBarDailyHomeUsageTrendData data, const Calendar &calendar);

Q_SIGNALS:
    void trendChanged();

private:
    [[nodiscard]] MenuBarDailyHomeUsageTrendVisibleData visible() const;
    [[nodiscard]] std::optional<Date> focusedDay(const MenuBarDailyHomeUsageTrendVisibleData &visible) const;
    [[nodiscard]] int colorIndex(const QString &targetID) const;
    [[nodiscard]] QString dateText(Date day) const;

    QLocale m_locale;
    Calendar m_calendar = Calendar::system();
    MenuBarDailyHomeUsageTrendData m_data;
    int m_range = 7;
    QSet<QString> m_hiddenTargetIDs;
    std::optional<Date> m_selectedDate;
};

} // namespace quorvane
