#pragma once

#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QtQmlIntegration>

namespace quorvane {

/// One card of the controls list, as shown.
struct MenuBarControlsListRow {
    QUuid controlId;
    QString name;
    bool isCompleted = false;
    /// "Completed" or "Active".
    QString statusText;
    /// "checkmark.circle.fill" for a completed control, empty otherwise.
    QString statusSymbol;
    QString summaryText;
    /// "Restart control (for 1 week)".
    QString restartTitle;
    /// "Open Work".
    QString openAccessibleName;

    friend bool operator==(const MenuBarControlsListRow &, const MenuBarControlsListRow &) = default;
};

/// The cards of the controls list: completed controls first, then the active ones, each group newest first.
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
        SummaryTextRole,
        RestartTitleRole,
        OpenAccessibleNameRole,
    };
    Q_ENUM(Role)

    explicit MenuBarControlsListRows(QObject *parent = nullptr);

    /// A timed control whose lifetime has ended at `now`, or that starts after it; an ongoing control never is.
    /// Neither the schedule nor the enforcement selection plays a part.
    [[nodiscard]] static bool isCompleted(const Control &control, Date now, const Calendar &calendar);
    /// The list's order: completed first; otherwise the later creation first; ties keep the stored order.
    [[nodiscard]] static QList<Control> sorted(QList<Control> controls, Date now, const Calendar &calendar);
    [[nodiscard]] static QString restartTitle(const Control &control, const Calendar &calendar);
    [[nodiscard]] static MenuBarControlsListRow row(
        const Control &control, Date now, const QLocale &locale, const Calendar &calendar);

    [[nodiscard]] const QList<MenuBarControlsListRow> &rows() const { return m_rows; }
    /// Removes, inserts and moves rows by their control and changes the rest in place; never starts over.
    void setRows(QList<MenuBarControlsListRow> rows);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<MenuBarControlsListRow> m_rows;
};

} // namespace quorvane
