#pragma once

#include "composer-steps/menu-bar-schedule-picker.h"
#include "composer-steps/model/control-draft-model.h"

#include "control-model/quorvane-override-method.h"

#include "foundation/calendar.h"
#include "foundation/clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

/// One paragraph of the accountability reminder: its bold lead and what follows.
struct MenuBarAccountabilityReminderParagraph {
    Q_GADGET
    QML_VALUE_TYPE(menuBarAccountabilityReminderParagraph)
    Q_PROPERTY(QString lead MEMBER lead CONSTANT FINAL)
    Q_PROPERTY(QString explanation MEMBER explanation CONSTANT FINAL)
    /// The lead in bold, then the explanation, as escaped styled text.
    Q_PROPERTY(QString styledText MEMBER styledText CONSTANT FINAL)
public:
    QString lead;
    QString explanation;
    QString styledText;

    friend bool operator==(
        const MenuBarAccountabilityReminderParagraph &, const MenuBarAccountabilityReminderParagraph &)
        = default;
};

/// The trays a composer opens over the whole popup: the hardcore mode settings, the accountability-partner
/// reminder and the schedule picker. The popup owns them and closes them all before it navigates or opens a tray
/// of its own. Each tray edits the composer's own draft through a guarded handle, so a change shows in the
/// composer at once and nothing is written once the composer is gone.
class MenuBarControlComposerTrays final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(bool isHardcoreSettingsPresented READ isHardcoreSettingsPresented NOTIFY traysChanged FINAL)
    /// The composer's draft that the hardcore mode rows write into; null while the tray is closed.
    Q_PROPERTY(quorvane::ControlDraftModel *hardcoreDraft READ hardcoreDraft NOTIFY traysChanged FINAL)
    Q_PROPERTY(bool isSchedulePickerPresented READ isSchedulePickerPresented NOTIFY traysChanged FINAL)
    Q_PROPERTY(QString hardcoreTitle READ hardcoreTitle CONSTANT FINAL)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT FINAL)
    Q_PROPERTY(bool isAccountabilityReminderPresented READ isAccountabilityReminderPresented NOTIFY traysChanged FINAL)
    Q_PROPERTY(QString reminderHeadline READ reminderHeadline CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarAccountabilityReminderParagraph> reminderParagraphs READ reminderParagraphs
            CONSTANT FINAL)
    Q_PROPERTY(QString reminderAcceptTitle READ reminderAcceptTitle CONSTANT FINAL)
    Q_PROPERTY(QString reminderKeepTitle READ reminderKeepTitle NOTIFY traysChanged FINAL)
    /// The schedule picker's page as a `MenuBarSchedulePickerRoute` value, -1 while it is closed.
    Q_PROPERTY(int schedulePickerRoute READ schedulePickerRoute NOTIFY traysChanged FINAL)
    Q_PROPERTY(quorvane::ControlDraftModel *scheduleDraft READ scheduleDraft NOTIFY traysChanged FINAL)
    /// The schedule picker of the open route, made afresh from the draft each time it opens; null while closed.
    Q_PROPERTY(quorvane::MenuBarSchedulePicker *schedulePicker READ schedulePicker NOTIFY traysChanged FINAL)
public:
    MenuBarControlComposerTrays(const Clock &clock, Calendar calendar, QObject *parent = nullptr);

    [[nodiscard]] bool isHardcoreSettingsPresented() const { return !m_hardcoreDraft.isNull(); }
    [[nodiscard]] ControlDraftModel *hardcoreDraft() const { return m_hardcoreDraft; }
    /// The picker shows a route only over a draft.
    [[nodiscard]] bool isSchedulePickerPresented() const { return m_schedulePickerRoute && m_scheduleDraft; }
    [[nodiscard]] static QString hardcoreTitle();
    [[nodiscard]] static QString doneTitle();
    [[nodiscard]] bool isAccountabilityReminderPresented() const { return m_reminderMethod.has_value(); }
    [[nodiscard]] std::optional<QuorvaneOverrideMethod> reminderMethod() const { return m_reminderMethod; }
    [[nodiscard]] bool hasPartnerContinuation() const { return bool(m_partnerContinuation); }
    [[nodiscard]] static QString reminderHeadline();
    [[nodiscard]] static QList<MenuBarAccountabilityReminderParagraph> reminderParagraphs();
    [[nodiscard]] static QString reminderAcceptTitle();
    [[nodiscard]] QString reminderKeepTitle() const;
    [[nodiscard]] int schedulePickerRoute() const { return m_schedulePickerRoute ? int(*m_schedulePickerRoute) : -1; }
    [[nodiscard]] ControlDraftModel *scheduleDraft() const { return m_scheduleDraft; }
    [[nodiscard]] MenuBarSchedulePicker *schedulePicker() const;

    /// The hardcore mode settings of `draft`.
    Q_INVOKABLE void openHardcoreSettings(quorvane::ControlDraftModel *draft);
    /// After the user left the partner code for `method`; accepting puts the partner code back into `draft`.
    Q_INVOKABLE void presentAccountabilityReminder(
        quorvane::QuorvaneOverrideMethods::QuorvaneOverrideMethod method, quorvane::ControlDraftModel *draft);
    Q_INVOKABLE void openSchedulePicker(
        quorvane::MenuBarSchedulePickerRoutes::MenuBarSchedulePickerRoute route, quorvane::ControlDraftModel *draft);
    /// Closes every composer tray at once and drops a pending continuation.
    Q_INVOKABLE void dismiss();
    /// "Okay, use accountability partner": closes the trays, then puts the partner code back.
    Q_INVOKABLE void acceptAccountabilityReminder();

Q_SIGNALS:
    void traysChanged();

private:
    const Clock &m_clock;
    Calendar m_calendar;
    QPointer<MenuBarSchedulePicker> m_schedulePicker;
    QPointer<ControlDraftModel> m_scheduleDraft;
    std::optional<MenuBarSchedulePickerRoute> m_schedulePickerRoute;
    QPointer<ControlDraftModel> m_hardcoreDraft;
    std::optional<QuorvaneOverrideMethod> m_reminderMethod;
    std::function<void()> m_partnerContinuation;
};

} // namespace quorvane
