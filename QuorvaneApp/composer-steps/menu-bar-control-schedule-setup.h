#pragma once

#include "menu-bar-schedule-picker.h"

#include "composer-steps/model/control-draft-model.h"

#include "popup-chrome/menu-bar-native-menu.h"

#include "foundation/calendar.h"
#include "foundation/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One compact row of the schedule settings: its title, its value and the choices of its menu.
struct MenuBarScheduleCompactRow {
    Q_GADGET
    QML_VALUE_TYPE(menuBarScheduleCompactRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString value MEMBER value CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarNativeMenuItem> items MEMBER items CONSTANT FINAL)
    /// "Control schedule " and the title in lower case.
    Q_PROPERTY(QString accessibilityIdentifier MEMBER accessibilityIdentifier CONSTANT FINAL)
public:
    QString id;
    QString title;
    QString value;
    QList<MenuBarNativeMenuItem> items;
    QString accessibilityIdentifier;

    friend bool operator==(const MenuBarScheduleCompactRow &, const MenuBarScheduleCompactRow &) = default;
};

/// The duration and schedule steps: an ongoing control or a timed goal, and under the chosen one the compact
/// rows of its end, days and hours. Presets are written into the draft at once; custom values and both ways of
/// ending open the schedule picker.
class MenuBarControlScheduleSetup final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the composer")
    Q_PROPERTY(bool isTimed READ isTimed NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString ongoingTitle READ ongoingTitle CONSTANT FINAL)
    Q_PROPERTY(QString ongoingDetail READ ongoingDetail CONSTANT FINAL)
    Q_PROPERTY(QString timedTitle READ timedTitle CONSTANT FINAL)
    Q_PROPERTY(QString timedDetail READ timedDetail CONSTANT FINAL)
    Q_PROPERTY(QString settingsAccessibleName READ settingsAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarScheduleCompactRow> rows READ rows NOTIFY setupChanged FINAL)
public:
    MenuBarControlScheduleSetup(ControlDraftModel *draft, const Clock &clock, Calendar calendar, QObject *parent = nullptr);

    [[nodiscard]] bool isTimed() const;
    [[nodiscard]] static QString ongoingTitle();
    [[nodiscard]] static QString ongoingDetail();
    [[nodiscard]] static QString timedTitle();
    [[nodiscard]] static QString timedDetail();
    [[nodiscard]] static QString settingsAccessibleName();
    [[nodiscard]] QList<MenuBarScheduleCompactRow> rows() const;
    [[nodiscard]] QString endsValue() const;
    [[nodiscard]] QString daysValue() const;
    [[nodiscard]] QString hoursValue() const;

    /// Always applies "from now on", also when the draft is ongoing already.
    Q_INVOKABLE void chooseOngoing();
    /// A timed goal without an end yet; nothing when the draft is timed already.
    Q_INVOKABLE void chooseTimedGoal();
    /// A menu item of a row: a preset is written, a custom choice or an end opens the picker.
    Q_INVOKABLE void chooseItem(const QString &rowId, const QString &itemId);

Q_SIGNALS:
    void setupChanged();
    /// The picker is to open on a `MenuBarSchedulePickerRoute` over `draft`.
    void schedulePickerRequested(
        quorvane::MenuBarSchedulePickerRoutes::MenuBarSchedulePickerRoute route, quorvane::ControlDraftModel *draft);

private:
    [[nodiscard]] QuorvaneControlSchedule schedule() const;
    void writeSchedule(const QuorvaneControlSchedule &schedule);
    void requestPicker(MenuBarSchedulePickerRoute route);

    QPointer<ControlDraftModel> m_draft;
    const Clock &m_clock;
    Calendar m_calendar;
};

} // namespace quorvane
