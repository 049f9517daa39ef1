#pragma once

#include "composer-steps/menu-bar-date-pill.h"
#include "composer-steps/model/control-draft-model.h"

#include "foundation/calendar.h"
#include "foundation/clock.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

namespace MenuBarSchedulePickerRoutes {
Q_NAMESPACE
QML_NAMED_ELEMENT(MenuBarSchedulePickerRoute)

/// Which part of a draft's timing the schedule picker edits.
enum class MenuBarSchedulePickerRoute { Days, Hours, Duration, EndDate };
Q_ENUM_NS(MenuBarSchedulePickerRoute)

} // namespace MenuBarSchedulePickerRoutes

using MenuBarSchedulePickerRoute = MenuBarSchedulePickerRoutes::MenuBarSchedulePickerRoute;

namespace MenuBarScheduleTimeFields {
Q_NAMESPACE
QML_NAMED_ELEMENT(MenuBarScheduleTimeField)

/// The two fields of a time card, in the order they show.
enum class MenuBarScheduleTimeField { Hour, Minute };
Q_ENUM_NS(MenuBarScheduleTimeField)

} // namespace MenuBarScheduleTimeFields

using MenuBarScheduleTimeField = MenuBarScheduleTimeFields::MenuBarScheduleTimeField;

/// The weekdays as QML names them, for the day chips.
namespace QuorvaneWeekdaysForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvane::QuorvaneWeekdays)
QML_NAMED_ELEMENT(QuorvaneWeekday)
} // namespace QuorvaneWeekdaysForeign

/// One weekday of the picker's day row.
struct ControlDayChipItem {
    Q_GADGET
    QML_VALUE_TYPE(controlDayChipItem)
    Q_PROPERTY(quorvane::QuorvaneWeekdays::QuorvaneWeekday day MEMBER day CONSTANT FINAL)
    Q_PROPERTY(QString letter MEMBER letter CONSTANT FINAL)
    /// The calendar's full name of the day, for assistive technologies.
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
public:
    QuorvaneWeekday day = QuorvaneWeekday::Monday;
    QString letter;
    QString name;
    bool isSelected = false;

    friend bool operator==(const ControlDayChipItem &, const ControlDayChipItem &) = default;
};

/// The letter and the spoken name of a weekday chip; the letters are fixed, the names follow `locale`.
[[nodiscard]] ControlDayChipItem dayChip(QuorvaneWeekday day, bool isSelected, const QLocale &locale = QLocale());

/// The small editor over the composer that changes one part of a draft's timing on a working copy: "Done" writes
/// back only that part, anything else throws the copy away.
class MenuBarSchedulePicker final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer's trays")
    Q_PROPERTY(int route READ routeValue CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString closeAccessibleName READ closeAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT FINAL)
    Q_PROPERTY(bool isDoneEnabled READ isDoneEnabled NOTIFY workingChanged FINAL)
    Q_PROPERTY(QList<quorvane::ControlDayChipItem> dayChips READ dayChips NOTIFY workingChanged FINAL)
    Q_PROPERTY(int startMinutes READ startMinutes NOTIFY workingChanged FINAL)
    Q_PROPERTY(int endMinutes READ endMinutes NOTIFY workingChanged FINAL)
    /// The time fields: hour 0 to 23 and minute, an end at the end of the day reading 0:00.
    Q_PROPERTY(QList<int> startFields READ startFields NOTIFY workingChanged FINAL)
    Q_PROPERTY(QList<int> endFields READ endFields NOTIFY workingChanged FINAL)
    Q_PROPERTY(QList<QString> fieldNames READ fieldNames CONSTANT FINAL)
    Q_PROPERTY(bool showsWindowError READ showsWindowError NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString windowError READ windowError CONSTANT FINAL)
    Q_PROPERTY(QString fromTitle READ fromTitle CONSTANT FINAL)
    Q_PROPERTY(QString toTitle READ toTitle CONSTANT FINAL)
    Q_PROPERTY(int durationCount READ durationCount NOTIFY workingChanged FINAL)
    /// A `QuorvaneFixedDuration::Unit`.
    Q_PROPERTY(int durationUnit READ durationUnit NOTIFY workingChanged FINAL)
    Q_PROPERTY(QList<int> durationCountOptions READ durationCountOptions NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString durationUnitTitle READ durationUnitTitle NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString durationCountTitle READ durationCountTitle CONSTANT FINAL)
    Q_PROPERTY(QString durationUnitFieldTitle READ durationUnitFieldTitle CONSTANT FINAL)
    Q_PROPERTY(bool canMoveEndDateBack READ canMoveEndDateBack NOTIFY workingChanged FINAL)
    Q_PROPERTY(QDate endDay READ endDay NOTIFY workingChanged FINAL)
    Q_PROPERTY(QDate minimumEndDay READ minimumEndDay NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString endDateTitle READ endDateTitle CONSTANT FINAL)
    /// The pills that edit the working duration and end date; they follow the working copy.
    Q_PROPERTY(quorvane::MenuBarDurationPillModel *durationPill READ durationPill CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDatePillModel *endDatePill READ endDatePill CONSTANT FINAL)
public:
    MenuBarSchedulePicker(MenuBarSchedulePickerRoute route, ControlDraftModel *draft, const Clock &clock,
        Calendar calendar, QObject *parent = nullptr);

    [[nodiscard]] MenuBarSchedulePickerRoute route() const { return m_route; }
    [[nodiscard]] int routeValue() const { return static_cast<int>(m_route); }
    [[nodiscard]] static QString title(MenuBarSchedulePickerRoute route);
    [[nodiscard]] QString title() const { return title(m_route); }
    [[nodiscard]] static QString closeAccessibleName();
    [[nodiscard]] static QString doneTitle();
    [[nodiscard]] const ControlDraft &working() const { return m_working; }
    [[nodiscard]] MenuBarDurationPillModel *durationPill() const { return m_durationPill; }
    [[nodiscard]] MenuBarDatePillModel *endDatePill() const { return m_endDatePill; }

    [[nodiscard]] bool isDoneEnabled() const;
    [[nodiscard]] QList<ControlDayChipItem> dayChips() const;
    /// The working window's start and end; 540 and 1020 while it has none.
    [[nodiscard]] int startMinutes() const;
    [[nodiscard]] int endMinutes() const;
    /// Start at most 23:59, end from 0:01 to the end of the day, start before end; no window is valid.
    [[nodiscard]] bool isWindowValid() const;
    [[nodiscard]] QList<int> startFields() const { return {startMinutes() / 60 % 24, startMinutes() % 60}; }
    [[nodiscard]] QList<int> endFields() const { return {endMinutes() / 60 % 24, endMinutes() % 60}; }
    /// The spoken names of the hour and the minute field.
    [[nodiscard]] static QStringList fieldNames();
    [[nodiscard]] bool showsWindowError() const { return m_route == MenuBarSchedulePickerRoute::Hours && !isWindowValid(); }
    [[nodiscard]] static QString windowError();
    [[nodiscard]] static QString fromTitle();
    [[nodiscard]] static QString toTitle();
    /// The working fixed duration, else the working lifetime's, else one hour.
    [[nodiscard]] QuorvaneFixedDuration duration() const;
    [[nodiscard]] int durationCount() const { return int(duration().count); }
    [[nodiscard]] int durationUnit() const { return static_cast<int>(duration().unit); }
    /// The start of tomorrow.
    [[nodiscard]] Date minimumEndDate() const;
    /// The working end date, 30 days from the start of today without one, never before tomorrow.
    [[nodiscard]] Date endDateValue() const;
    [[nodiscard]] QDate endDay() const { return m_calendar.localDate(endDateValue()); }
    [[nodiscard]] QDate minimumEndDay() const { return m_calendar.localDate(minimumEndDate()); }
    [[nodiscard]] static QString endDateTitle();
    /// 1 to the unit's largest count.
    [[nodiscard]] QList<int> durationCountOptions() const;
    [[nodiscard]] QString durationUnitTitle() const;
    [[nodiscard]] static QString durationCountTitle();
    [[nodiscard]] static QString durationUnitFieldTitle();
    [[nodiscard]] bool canMoveEndDateBack() const { return endDay() > minimumEndDay(); }

    Q_INVOKABLE void toggleDay(quorvane::QuorvaneWeekdays::QuorvaneWeekday day);
    /// A time field changed: `minuteOfDay` is 60 × hour + minute; an end at midnight means the end of the day.
    Q_INVOKABLE void setMinute(bool isEnd, int minuteOfDay);
    /// One time field changed; the other field keeps its value.
    Q_INVOKABLE void setTimeField(
        bool isEnd, quorvane::MenuBarScheduleTimeFields::MenuBarScheduleTimeField field, int value);
    void chooseDuration(int count, QuorvaneFixedDuration::Unit unit);
    /// Another unit lowers the count to that unit's largest first.
    void chooseDurationUnit(QuorvaneFixedDuration::Unit unit);
    Q_INVOKABLE void chooseDurationCount(int count);
    /// Moves the end by whole days, never before tomorrow.
    Q_INVOKABLE void moveEndDate(int days);
    void setEndDate(Date date);
    /// The day the date editor shows; its time is the start of that day.
    Q_INVOKABLE void setEndDay(const QDate &day);
    /// "Done": writes the route's part into the draft, then asks to close.
    Q_INVOKABLE void commit();
    /// The close button: nothing is written.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void workingChanged();
    void closeRequested();

private:
    [[nodiscard]] Date startOfToday() const;
    void setWorking(ControlDraft working);
    void updatePills();

    MenuBarSchedulePickerRoute m_route;
    QPointer<ControlDraftModel> m_draft;
    const Clock &m_clock;
    Calendar m_calendar;
    ControlDraft m_working;
    MenuBarDurationPillModel *m_durationPill = nullptr;
    MenuBarDatePillModel *m_endDatePill = nullptr;
};

} // namespace quorvane
