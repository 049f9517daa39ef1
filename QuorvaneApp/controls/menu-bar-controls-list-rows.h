#pragma once

#include "control-model/draft/control-draft.h"
#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QAbstractListModel>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

class ControlSummaryViewModel;
class ViewTheme;

/// One card of the controls list, as shown.
struct MenuBarControlsListRow {
    QUuid controlId;
    QString name;
    bool isCompleted = false;
    /// "Completed" or "Active".
    QString statusText;
    /// "checkmark.circle.fill" for a completed control, empty otherwise.
    QString statusSymbol;
    /// The control as its summary sentence tells it.
    ControlDraft summaryDraft;
    /// "Restart control (for 1 week)".
    QString restartTitle;
    /// "Open Work".
    QString openAccessibleName;

    friend bool operator==(const MenuBarControlsListRow &, const MenuBarControlsListRow &) = default;
};

/// The cards of the controls list: completed controls first, then the active ones, each group newest first. Each
/// control keeps one summary sentence for as long as the list lives, so that an edit animates the values it changed.
class MenuBarControlsListRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controls list")
public:
    enum Role {
        ControlIdRole = Qt::UserRole + 1,
        NameRole,
        IsCompletedRole,
        StatusTextRole,
        StatusSymbolRole,
        SummaryRole,
        RestartTitleRole,
        OpenAccessibleNameRole,
    };
    Q_ENUM(Role)

    MenuBarControlsListRows(const ViewTheme &theme, QLocale locale, Calendar calendar, QObject *parent = nullptr);

    /// A timed control whose lifetime has ended at `now`, or that starts after it; an ongoing control never is.
    /// Neither the schedule nor the enforcement selection plays a part.
    [[nodiscard]] static bool isCompleted(const Control &control, Date now, const Calendar &calendar);
    /// The list's order: completed first; otherwise the later creation first; ties keep the stored order.
    [[nodiscard]] static QList<Control> sorted(QList<Control> controls, Date now, const Calendar &calendar);
    [[nodiscard]] static QString restartTitle(const Control &control, const Calendar &calendar);
    [[nodiscard]] static MenuBarControlsListRow row(const Control &control, Date now, const Calendar &calendar);

    [[nodiscard]] const QList<MenuBarControlsListRow> &rows() const { return m_rows; }
    /// The sentence of the card of `controlId`; null for a control that never had a card.
    [[nodiscard]] ControlSummaryViewModel *summary(const QUuid &controlId) const;
    /// Removes, inserts and moves rows by their control and changes the rest in place; never starts over.
    void setRows(QList<MenuBarControlsListRow> rows);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void showSummary(const MenuBarControlsListRow &row);

    QPointer<const ViewTheme> m_theme;
    QLocale m_locale;
    Calendar m_calendar;
    QList<MenuBarControlsListRow> m_rows;
    /// Also the sentences of removed controls: a leaving card still shows its own while it fades out, and an undone
    /// deletion finds it again.
    QHash<QUuid, ControlSummaryViewModel *> m_summaries;
};

} // namespace quorvane
