#pragma once

#include "onboarding/mac-onboarding-browser-row.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>

namespace quorvane {

/// The browser rows of the browser access page. A row changes in place, so a switch keeps its focus while its
/// browser's state moves on.
class MacOnboardingBrowserRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DetailRole,
        IsOnRole,
        IsEnabledRole,
        ShowsDividerRole,
        AccessibleNameRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<MacOnboardingBrowserRow> &rows() const { return m_rows; }
    /// Rows of another browser list reset the model; otherwise each changed row reports its change.
    void setRows(QList<MacOnboardingBrowserRow> rows);

private:
    QList<MacOnboardingBrowserRow> m_rows;
};

} // namespace quorvane
