/*
 * Serves a flat list of browser rows to QML and turns each new snapshot into either a reset or
 * single-row updates. Views read a row's fields through data(), under the names given by
 * roleNames(). setRows() compares the incoming list with m_rows, the only state, to choose between
 * the two kinds of notification.
 */
#include "onboarding/mac-onboarding-browser-rows-model.h"

#include <algorithm>

namespace quorvane {

int MacOnboardingBrowserRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MacOnboardingBrowserRowsModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid and out-of-range indexes before at(), which needs a valid position.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MacOnboardingBrowserRow &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return row.title;
    case DetailRole:
        return row.detail;
    case IsOnRole:
        return row.toggle.isOn;
    case IsEnabledRole:
        return row.toggle.isEnabled;
    case ShowsDividerRole:
        return row.showsDivider;
    case AccessibleNameRole:
        return row.accessibleName;
    default:
        return {};
    }
}

QHash<int, QByteArray> MacOnboardingBrowserRowsModel::roleNames() const
{
    return {{TitleRole, "title"}, {DetailRole, "detail"}, {IsOnRole, "isOn"}, {IsEnabledRole, "isEnabled"},
        {ShowsDividerRole, "showsDivider"}, {AccessibleNameRole, "accessibleName"}};
}

void MacOnboardingBrowserRowsModel::setRows(QList<MacOnboardingBrowserRow> rows)
{
    // Same browsers in the same order, whatever their other fields say; a mere reordering counts
    // as another list. The size test must come first, because std::equal gets no end for m_rows.
    const bool isSameList = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
            [](const MacOnboardingBrowserRow &a, const MacOnboardingBrowserRow &b) { return a.browser == b.browser; });
    if (!isSameList) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (rows.at(index) == m_rows.at(index))
            continue;
        m_rows[index] = rows.at(index);
        const QModelIndex changed = createIndex(int(index), 0);
        // Naming no roles tells views to reread all of the row's roles.
        Q_EMIT dataChanged(changed, changed);
    }
}

} // namespace quorvane
