#include "controls/menu-bar-controls-list-rows.h"

#include "control-model/configuration/quorvane-control-policy.h"
#include "control-model/draft/control-draft.h"
#include "control-model/options/quorvane-control-restart-duration-text.h"
#include "control-model/quorvane-control-lifetime-policy.h"
#include "control-model/summary/quorvane-control-text-builder.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarControlsListRows::MenuBarControlsListRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool MenuBarControlsListRows::isCompleted(const Control &control, Date now, const Calendar &calendar)
{
    return control.duration != QuorvaneControlLifetime::FromNowOn
        && !QuorvaneControlLifetimePolicy::isActive(
            now, control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
}

QList<Control> MenuBarControlsListRows::sorted(QList<Control> controls, Date now, const Calendar &calendar)
{
    std::stable_sort(controls.begin(), controls.end(), [&](const Control &a, const Control &b) {
        const bool aCompleted = isCompleted(a, now, calendar);
        const bool bCompleted = isCompleted(b, now, calendar);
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
    const QString phrase = QuorvaneControlPolicy::restartDurationText(control.duration, control.createdAt, endDate,
        control.fixedDuration ? control.fixedDuration->count : 0,
        control.fixedDuration ? std::optional(control.fixedDuration->unit) : std::nullopt, calendar);
    return u"Restart control ("_s + phrase + u")"_s;
}

MenuBarControlsListRow MenuBarControlsListRows::row(
    const Control &control, Date now, const QLocale &locale, const Calendar &calendar)
{
    const bool completed = isCompleted(control, now, calendar);
    return MenuBarControlsListRow {
        .controlId = control.id,
        .name = control.name,
        .isCompleted = completed,
        .statusText = completed ? u"Completed"_s : u"Active"_s,
        .statusSymbol = completed ? u"checkmark.circle.fill"_s : QString(),
        .summaryText = QuorvaneControlTextBuilder::sentence(
            ControlDraft::initFromControl(control, calendar).summaryInput(), locale, calendar),
        .restartTitle = restartTitle(control, calendar),
        .openAccessibleName = u"Open "_s + control.name,
    };
}

void MenuBarControlsListRows::setRows(QList<MenuBarControlsListRow> rows)
{
    const bool sameOrder = rows.size() == m_rows.size()
        && std::equal(rows.begin(), rows.end(), m_rows.begin(),
            [](const auto &a, const auto &b) { return a.controlId == b.controlId; });
    if (!sameOrder) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (rows[index] == m_rows[index])
            continue;
        m_rows[index] = rows[index];
        Q_EMIT dataChanged(this->index(int(index)), this->index(int(index)));
    }
}

int MenuBarControlsListRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MenuBarControlsListRows::data(const QModelIndex &index, int role) const
{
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
    case SummaryTextRole:
        return row.summaryText;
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
    return {{ControlIdRole, "controlId"}, {NameRole, "name"}, {IsCompletedRole, "isCompleted"},
        {StatusTextRole, "statusText"}, {StatusSymbolRole, "statusSymbol"}, {SummaryTextRole, "summaryText"},
        {RestartTitleRole, "restartTitle"}, {OpenAccessibleNameRole, "openAccessibleName"}};
}

} // namespace quorvane
