#pragma once

#include "control-model/quorvane-control-signature.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

class MenuBarControlDetailsViewModel;

/// A control's stored signature drawn as it was signed: every stroke of two points or more, fitted into the
/// item with one scale and centred, as quadratic curves through the midpoints of its points.
class MenuBarControlSignatureImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::MenuBarControlDetailsViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
            viewModelChanged FINAL)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged FINAL)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged FINAL)
public:
    explicit MenuBarControlSignatureImage(QQuickItem *parent = nullptr);

    /// The paths of `signature` in an area of `width` by `height`, one per drawn stroke.
    [[nodiscard]] static QList<QPainterPath> strokePaths(
        const QuorvaneControlSignature &signature, double width, double height);

    [[nodiscard]] MenuBarControlDetailsViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MenuBarControlDetailsViewModel *viewModel);
    [[nodiscard]] QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void viewModelChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    QPointer<MenuBarControlDetailsViewModel> m_viewModel;
    QMetaObject::Connection m_changes;
    QColor m_strokeColor = Qt::black;
    double m_strokeWidth = 1.0;
};

} // namespace quorvane
