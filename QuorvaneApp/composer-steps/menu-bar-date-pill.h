#pragma once

#include "foundation/calendar.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration>

namespace quorvane {

/// One day cell of the date pill's month grid.
struct MenuBarDatePickerDay {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDatePickerDay)
    Q_PROPERTY(QDate date MEMBER date CONSTANT FINAL)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
    Q_PROPERTY(bool isInMonth MEMBER isInMonth CONSTANT FINAL)
    Q_PROPERTY(bool isSelectable MEMBER isSelectable CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
public:
    QDate date;
    QString text;
    QString accessibleName;
    bool isInMonth = false;
    bool isSelectable = false;
    bool isSelected = false;
    QColor ink;
    QColor fill;

    friend bool operator==(const MenuBarDatePickerDay &, const MenuBarDatePickerDay &) = default;
};

/// The date pill's looks and the month grid's paging names.
class MenuBarDatePillStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString previousMonthName READ previousMonthName CONSTANT FINAL)
    Q_PROPERTY(QString nextMonthName READ nextMonthName CONSTANT FINAL)
public:
    explicit MenuBarDatePillStyles(QObject *parent = nullptr);

    [[nodiscard]] static QString previousMonthName();
    [[nodiscard]] static QString nextMonthName();
};

/// The end-date pill: a title, the date between two chevrons that move it by a day, and a month grid that opens
/// from the date. Never earlier than `minimumDate`; there is no latest date. Edits are reported through
/// `selectionEdited`, and the host stores them back into `selection`.
class MenuBarDatePillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY changed FINAL)
    Q_PROPERTY(bool isDark MEMBER m_isDark NOTIFY monthChanged FINAL)
    Q_PROPERTY(QDateTime selection READ selection WRITE setSelection NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime minimumDate READ minimumDate WRITE setMinimumDate NOTIFY changed FINAL)
    Q_PROPERTY(bool canStepBackward READ canStepBackward NOTIFY changed FINAL)
    Q_PROPERTY(QString formattedSelection READ formattedSelection NOTIFY changed FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT FINAL)
    Q_PROPERTY(QString backAccessibleName READ backAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString forwardAccessibleName READ forwardAccessibleName CONSTANT FINAL)
    /// The month the grid shows; it starts at the selection's month each time the grid opens.
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged FINAL)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDatePickerDay> days READ days NOTIFY monthChanged FINAL)
    Q_PROPERTY(bool canShowPreviousMonth READ canShowPreviousMonth NOTIFY monthChanged FINAL)
public:
    explicit MenuBarDatePillModel(QObject *parent = nullptr);
    MenuBarDatePillModel(Calendar calendar, QLocale locale, QObject *parent = nullptr);

    [[nodiscard]] QDateTime selection() const { return m_selection; }
    void setSelection(const QDateTime &selection);
    [[nodiscard]] QDateTime minimumDate() const { return m_minimumDate; }
    void setMinimumDate(const QDateTime &minimumDate);

    /// Whether the selection's day starts after the minimum's day.
    [[nodiscard]] bool canStepBackward() const;
    /// Day, abbreviated month and year as the locale arranges them ("Mar 5, 2026").
    [[nodiscard]] QString formattedSelection() const;
    /// A day the way the pill shows it, for texts that name the same end date.
    [[nodiscard]] static QString abbreviatedDate(QDate day, const QLocale &locale);
    [[nodiscard]] static QString accessibleName();
    [[nodiscard]] static QString backAccessibleName();
    [[nodiscard]] static QString forwardAccessibleName();
    [[nodiscard]] QString monthTitle() const;
    [[nodiscard]] QStringList weekdaySymbols() const;
    [[nodiscard]] QList<MenuBarDatePickerDay> days() const;
    [[nodiscard]] bool canShowPreviousMonth() const;

    /// The chevrons: `days` calendar days later (or earlier), the time of day kept, never before the minimum.
    Q_INVOKABLE void stepSelection(int days);
    /// A day picked in the grid, at the selection's time of day, never before the minimum.
    Q_INVOKABLE void choose(const QDate &day);
    /// Shows the selection's month in the grid.
    Q_INVOKABLE void showSelectedMonth();
    Q_INVOKABLE void showMonth(int delta);

Q_SIGNALS:
    void changed();
    void monthChanged();
    /// The new selection, already clamped to the minimum.
    void selectionEdited(const QDateTime &selection);

private:
    [[nodiscard]] QDateTime clamped(const QDateTime &date) const;
    [[nodiscard]] QDate localDay(const QDateTime &date) const;

    Calendar m_calendar;
    QLocale m_locale;
    QString m_title;
    bool m_isDark = false;
    QDateTime m_selection;
    QDateTime m_minimumDate;
    QDate m_shownMonth;
};

/// The fixed-duration pill: "For the next", an amount stepper and a unit stepper. It holds no value of its own:
/// every change is reported whole through `selected`, and the host passes it back.
class MenuBarDurationPillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed FINAL)
    /// 0 hours, 1 days, 2 weeks, 3 months.
    Q_PROPERTY(int unitIndex READ unitIndex WRITE setUnitIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed FINAL)
    Q_PROPERTY(QString unitText READ unitText NOTIFY changed FINAL)
    /// The widest texts the two labels are sized for, so the steppers never move.
    Q_PROPERTY(QString amountPlaceholder READ amountPlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString unitPlaceholder READ unitPlaceholder CONSTANT FINAL)
    Q_PROPERTY(bool canIncreaseAmount READ canIncreaseAmount NOTIFY changed FINAL)
    Q_PROPERTY(bool canDecreaseAmount READ canDecreaseAmount NOTIFY changed FINAL)
    Q_PROPERTY(bool canIncreaseUnit READ canIncreaseUnit NOTIFY changed FINAL)
    Q_PROPERTY(bool canDecreaseUnit READ canDecreaseUnit NOTIFY changed FINAL)
    Q_PROPERTY(QString amountAccessibleName READ amountAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString unitAccessibleName READ unitAccessibleName CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] int count() const { return m_count; }
    void setCount(int count);
    [[nodiscard]] int unitIndex() const { return m_unitIndex; }
    void setUnitIndex(int index);
    [[nodiscard]] static QString title();
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] QString unitText() const;
    [[nodiscard]] static QString amountPlaceholder();
    [[nodiscard]] static QString unitPlaceholder();
    [[nodiscard]] bool canIncreaseAmount() const;
    [[nodiscard]] bool canDecreaseAmount() const;
    [[nodiscard]] bool canIncreaseUnit() const { return m_unitIndex < 3; }
    [[nodiscard]] bool canDecreaseUnit() const { return m_unitIndex > 0; }
    [[nodiscard]] static QString amountAccessibleName();
    [[nodiscard]] static QString unitAccessibleName();

    /// The amount stepper: one more or one less, within 1 and the unit's largest count.
    Q_INVOKABLE void stepAmount(int delta);
    /// The unit stepper: the next or previous unit, the amount cut down to the new unit's largest count.
    Q_INVOKABLE void stepUnit(int delta);

Q_SIGNALS:
    void changed();
    /// The whole new duration: its count and unit index.
    void selected(int count, int unitIndex);

private:
    int m_count = 1;
    int m_unitIndex = 0;
};

} // namespace quorvane
