#pragma once

#include "composer/editors/control-summary-view.h"
#include "controls/menu-bar-control-history-summary.h"

#include "control-model/record/control.h"

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

class FocusRuntime;
class ViewTheme;

/// One control's details page: whether it has completed, its sentence and signed contract, its sites and kept
/// days, and which of the four action rows applies. It reads the runtime and changes nothing; the page's
/// signals leave through the popup. The delete confirmation's state is the popup's, kept here for the page.
class MenuBarControlDetailsViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the popup's owner")
public:
    enum class ActionArea { DeleteConfirmation, Restart, SessionActive, Challenge };
    Q_ENUM(ActionArea)

private:
    Q_PROPERTY(bool hasControl READ hasControl NOTIFY changed FINAL)
    Q_PROPERTY(QString controlId READ controlIdText CONSTANT FINAL)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY changed FINAL)
    Q_PROPERTY(QString completedText READ completedText CONSTANT FINAL)
    Q_PROPERTY(QString completedSymbol READ completedSymbol CONSTANT FINAL)
    /// The control's sentence, which cannot be edited here.
    Q_PROPERTY(quorvane::ControlSummaryViewModel *summary READ summary CONSTANT FINAL)
    Q_PROPERTY(bool hasSignature READ hasSignature NOTIFY changed FINAL)
    Q_PROPERTY(QString signedByLabel READ signedByLabel CONSTANT FINAL)
    Q_PROPERTY(QString dateLabel READ dateLabel CONSTANT FINAL)
    Q_PROPERTY(QString signedDateText READ signedDateText NOTIFY changed FINAL)
    Q_PROPERTY(QString signatureAccessibleText READ signatureAccessibleText NOTIFY changed FINAL)
    Q_PROPERTY(QString sitesCountText READ sitesCountText NOTIFY changed FINAL)
    Q_PROPERTY(QStringList siteDomains READ siteDomains NOTIFY changed FINAL)
    /// Each site's placeholder icon letter, in the order of `siteDomains`.
    Q_PROPERTY(QStringList siteInitials READ siteInitials NOTIFY changed FINAL)
    Q_PROPERTY(QString commitmentText READ commitmentText NOTIFY changed FINAL)
    Q_PROPERTY(bool isSessionActive READ isSessionActive NOTIFY changed FINAL)
    Q_PROPERTY(bool isConfirmingDelete READ isConfirmingDelete NOTIFY changed FINAL)
    Q_PROPERTY(ActionArea actionArea READ actionArea NOTIFY changed FINAL)
    Q_PROPERTY(QString restartTitle READ restartTitle CONSTANT FINAL)
    Q_PROPERTY(QString restartSymbol READ restartSymbol CONSTANT FINAL)
    Q_PROPERTY(QString challengeTitle READ challengeTitle CONSTANT FINAL)
    Q_PROPERTY(QString challengeSymbol READ challengeSymbol CONSTANT FINAL)
    Q_PROPERTY(QString stopSessionTitle READ stopSessionTitle CONSTANT FINAL)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT FINAL)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT FINAL)
    Q_PROPERTY(QString deleteHoldActionTitle READ deleteHoldActionTitle CONSTANT FINAL)
    Q_PROPERTY(QString deleteHoldTitle READ deleteHoldTitle CONSTANT FINAL)
    Q_PROPERTY(QString keepTitle READ keepTitle CONSTANT FINAL)

public:
    MenuBarControlDetailsViewModel(FocusRuntime &runtime, QUuid controlId, const Clock &clock, Scheduler &scheduler,
        const ViewTheme &theme, QLocale locale, QObject *parent = nullptr);

    /// "1 website selected", else the count and " websites selected".
    [[nodiscard]] static QString sitesCountText(qsizetype count);
    /// Whether an allowed session for `controlId` runs at `now`: present, before its end, covering the control.
    [[nodiscard]] static bool isSessionActive(FocusRuntime &runtime, const QUuid &controlId, Date now);

    [[nodiscard]] const std::optional<Control> &control() const { return m_control; }
    [[nodiscard]] const MenuBarControlHistorySummary &history() const { return m_history; }
    [[nodiscard]] bool hasControl() const { return m_control.has_value(); }
    [[nodiscard]] QString controlIdText() const;
    [[nodiscard]] bool isCompleted() const { return m_isCompleted; }
    [[nodiscard]] QString completedText() const;
    [[nodiscard]] QString completedSymbol() const;
    [[nodiscard]] ControlSummaryViewModel *summary() const { return m_summary; }
    [[nodiscard]] bool hasSignature() const;
    [[nodiscard]] QString signedByLabel() const;
    [[nodiscard]] QString dateLabel() const;
    [[nodiscard]] QString signedDateText() const;
    [[nodiscard]] QString signatureAccessibleText() const;
    [[nodiscard]] QString sitesCountText() const;
    [[nodiscard]] QStringList siteDomains() const;
    [[nodiscard]] QStringList siteInitials() const;
    [[nodiscard]] QString commitmentText() const;
    [[nodiscard]] bool isSessionActive() const { return m_isSessionActive; }
    [[nodiscard]] bool isConfirmingDelete() const { return m_isConfirmingDelete; }
    [[nodiscard]] ActionArea actionArea() const;
    [[nodiscard]] QString restartTitle() const;
    [[nodiscard]] QString restartSymbol() const;
    [[nodiscard]] QString challengeTitle() const;
    [[nodiscard]] QString challengeSymbol() const;
    [[nodiscard]] QString stopSessionTitle() const;
    [[nodiscard]] QString deleteTitle() const;
    [[nodiscard]] QString deleteMessage() const;
    [[nodiscard]] QString deleteHoldActionTitle() const;
    [[nodiscard]] QString deleteHoldTitle() const;
    [[nodiscard]] QString keepTitle() const;

    /// The header's delete item opens the confirmation in place of the action buttons.
    Q_INVOKABLE void beginDeleteConfirmation();
    /// "Don't delete", and any change of the popup's page.
    Q_INVOKABLE void cancelDeleteConfirmation();
    /// Reads the runtime again at the current time.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] Date signedAt() const;
    /// The history alone, for a change of the day records: usage is counted into them every second while a
    /// controlled site is in front, and nothing else the view shows depends on them.
    void refreshHistory();
    /// The control's scheduled days before today, found again only when the control, the day or the time zone
    /// changed: walking a year of days through the calendar costs more than the rest of a refresh.
    [[nodiscard]] const QList<QString> &scheduledDayKeys(Date now, const Calendar &calendar);

    QPointer<FocusRuntime> m_runtime;
    QUuid m_controlId;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    QLocale m_locale;
    std::optional<Control> m_control;
    MenuBarControlHistorySummary m_history;
    bool m_isCompleted = false;
    bool m_isSessionActive = false;
    bool m_isConfirmingDelete = false;
    ControlSummaryViewModel *m_summary;
    ScheduledCall m_nextChange;
    struct ScheduledDays {
        Control control;
        Date today;
        QByteArray timeZone;
        QList<QString> keys;
    };
    std::optional<ScheduledDays> m_scheduledDays;
};

} // namespace quorvane
