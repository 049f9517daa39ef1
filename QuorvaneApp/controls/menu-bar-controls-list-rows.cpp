/*
 * Serves the controls to a view as a flat list model. sorted() and row() turn controls into
 * display rows, and setRows() fits the shown rows to the new ones by single removals, insertions,
 * moves and changes instead of a reset. The summary objects sit in a map beside the rows, keyed by
 * control, so a card keeps its object while its row moves or changes. Completion is fixed when a
 * row is built, so a control that runs out shows as completed only after new rows are set.
 */
#include "controls/menu-bar-controls-list-rows.h"

#include "composer/editors/control-summary-view.h"
#include "controls/menu-bar-stored-control-summary.h"
#include "popup-chrome/view-theme.h"

#include "control-model/configuration/quorvane-control-policy.h"
#include "control-model/options/quorvane-control-restart-duration-text.h"
#include "control-model/quorvane-control-lifetime-policy.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlsListRows::MenuBarControlsListRows(
    const ViewTheme &theme, QLocale locale, Calendar calendar, QObject *parent)
    : QAbstractListModel(parent)
    , m_theme(&theme)
    , m_locale(std::move(locale))
    , m_calendar(std::move(calendar))
{
}

bool MenuBarControlsListRows::isCompleted(const Control &control, Date now, const Calendar &calendar)
{
    // A control that runs from now on has no end and never counts as completed; the others are
    // completed once the policy no longer calls them active.
    return control.duration != QuorvaneControlLifetime::FromNowOn
        && !QuorvaneControlLifetimePolicy::isActive(
            now, control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
}

QList<Control> MenuBarControlsListRows::sorted(QList<Control> controls, Date now, const Calendar &calendar)
{
    std::stable_sort(controls.begin(), controls.end(), [&](const Control &a, const Control &b) {
        const bool aCompleted = isCompleted(a, now, calendar);
        const bool bCompleted = isCompleted(b, now, calendar);
        // Completion outranks age: a control completed last week stands before an active one made
        // today. Within each group the newest comes first, and the stable sort keeps the given
        // order for equal dates.
        if (aCompleted != bCompleted)
            return aCompleted;
        return a.createdAt > b.createdAt;
    });
    return controls;
}

QString MenuBarControlsListRows::restartTitle(const Control &control, const Calendar &calendar)
{
    const std::optional<Date> endDate = controlDurationEndDate(
        control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
    // Without a fixed duration the count is 0 and the unit is absent.
    const QString phrase = QuorvaneControlPolicy::restartDurationText(control.duration, control.createdAt, endDate,
        control.fixedDuration ? control.fixedDuration->count : 0,
        control.fixedDuration ? std::optional(control.fixedDuration->unit) : std::nullopt, calendar);
    return u"Restart control ("_s + phrase + u")"_s;
}

MenuBarControlsListRow MenuBarControlsListRows::row(const Control &control, Date now, const Calendar &calendar)
{
    const bool completed = isCompleted(control, now, calendar);
    return MenuBarControlsListRow {
        .controlId = control.id,
        .name = control.name,
        .isCompleted = completed,
        .statusText = completed ? u"Completed"_s : u"Active"_s,
        .statusSymbol = completed ? u"checkmark.circle.fill"_s : QString(),
        .summaryDraft = ControlDraft::initFromControl(control, calendar),
        .restartTitle = restartTitle(control, calendar),
        .openAccessibleName = u"Open "_s + control.name,
    };
}

ControlSummaryViewModel *MenuBarControlsListRows::summary(const QUuid &controlId) const
{
    // An unknown control gives null, and value() adds no entry to the map.
    return m_summaries.value(controlId);
}

void MenuBarControlsListRows::showSummary(const MenuBarControlsListRow &row)
{
    // A reference into the map: an unknown identifier gets a null entry here, and the assignment
    // below fills that entry directly.
    ControlSummaryViewModel *&summary = m_summaries[row.controlId];
    if (!summary && m_theme) {
        summary = MenuBarStoredControlSummary::make(
            MenuBarStoredControlSummary::Place::ListCard, *m_theme, m_locale, m_calendar, this);
    }
    if (summary)
        summary->setDraft(row.summaryDraft);
}

void MenuBarControlsListRows::setRows(QList<MenuBarControlsListRow> rows)
{
    // The sentences change first, so a card that comes in or changes reads its sentence already up to date.
    for (const MenuBarControlsListRow &row : std::as_const(rows))
        showSummary(row);
    const auto holds = [](const QList<MenuBarControlsListRow> &list, const QUuid &id) {
        return std::any_of(list.begin(), list.end(), [&](const auto &row) { return row.controlId == id; });
    };
    // Each card is told apart by its control: cards of deleted controls leave, new ones come in, the others move
    // or change in place, so the view can animate every card to its new place.
    for (qsizetype index = m_rows.size() - 1; index >= 0; --index) {
        if (holds(rows, m_rows[index].controlId))
            continue;
        beginRemoveRows({}, int(index), int(index));
        m_rows.removeAt(index);
        endRemoveRows();
    }
    for (qsizetype index = 0; index < rows.size(); ++index) {
        qsizetype found = -1;
        // The rows before index already match the new list, so the search starts here. Shown A B
        // C, wanted C A D: B was removed above, C moves from 1 to 0, A stays, D is inserted at 2.
        for (qsizetype at = index; at < m_rows.size() && found < 0; ++at) {
            if (m_rows[at].controlId == rows[index].controlId)
                found = at;
        }
        if (found < 0) {
            beginInsertRows({}, int(index), int(index));
            m_rows.insert(index, rows[index]);
            endInsertRows();
            continue;
        }
        if (found != index) {
            // Rows only ever move towards the front, where the target of beginMoveRows() and that
            // of QList::move() are the same number. A move towards the back would need one more
            // for the former.
            beginMoveRows({}, int(found), int(found), {}, int(index));
            m_rows.move(found, index);
            endMoveRows();
        }
        // Asked after a move too, since a card can change its place and its content at once.
        if (m_rows[index] != rows[index]) {
            m_rows[index] = rows[index];
            Q_EMIT dataChanged(this->index(int(index)), this->index(int(index)));
        }
    }
    // Left over only when an identifier came twice before and fewer times now.
    if (m_rows.size() > rows.size()) {
        // For A A shown and a single A wanted, the loops above remove nothing, and this drops the
        // second one.
        beginRemoveRows({}, int(rows.size()), int(m_rows.size() - 1));
        m_rows.resize(rows.size());
        endRemoveRows();
    }
}

int MenuBarControlsListRows::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so any valid parent must report none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MenuBarControlsListRows::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, rows out of range and indexes of other models, which makes the
    // access to m_rows below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MenuBarControlsListRow &row = m_rows[index.row()];
    switch (role) {
    case ControlIdRole:
        return row.controlId.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case IsCompletedRole:
        return row.isCompleted;
    case StatusTextRole:
        return row.statusText;
    case StatusSymbolRole:
        return row.statusSymbol;
    case SummaryRole:
        return QVariant::fromValue(summary(row.controlId));
    case RestartTitleRole:
        return row.restartTitle;
    case OpenAccessibleNameRole:
        return row.openAccessibleName;
    default:
        return {};
    }
}

QHash<int, QByteArray> MenuBarControlsListRows::roleNames() const
{
    // Replaces the default names, so QML reaches the name as "name"; data() still answers the
    // display role.
    return {{ControlIdRole, "controlId"}, {NameRole, "name"}, {IsCompletedRole, "isCompleted"},
        {StatusTextRole, "statusText"}, {StatusSymbolRole, "statusSymbol"}, {SummaryRole, "summary"},
        {RestartTitleRole, "restartTitle"}, {OpenAccessibleNameRole, "openAccessibleName"}};
}

} // namespace quorvane
