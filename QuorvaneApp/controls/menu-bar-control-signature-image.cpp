/*
 * Draws a control's signature by turning its strokes into paths fitted to the item and stroking
 * them with a round pen. The setters and the view model's changed signal only ask for a repaint;
 * paint() then reads the signature and builds the paths afresh, so no path is kept that could go
 * out of date.
 */
#include "controls/menu-bar-control-signature-image.h"

#include "controls/menu-bar-control-details-view-model.h"

#include <QPainter>

namespace quorvane {

MenuBarControlSignatureImage::MenuBarControlSignatureImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(false);
}

QList<QPainterPath> MenuBarControlSignatureImage::strokePaths(
    const QuorvaneControlSignature &signature, double width, double height)
{
    QList<QPainterPath> paths;
    for (const QList<QuorvaneControlSignaturePoint> &stroke : signature.strokes) {
        // Also guarantees that first() and last() below have a point to return.
        if (stroke.size() < 2)
            continue;
        QList<QPointF> points;
        for (const QuorvaneControlSignaturePoint &point : stroke) {
            const QuorvaneControlSignaturePoint fitted = signature.fittedPoint(point, width, height);
            points.append({fitted.x, fitted.y});
        }
        QPainterPath path(points.first());
        // Each point steers the curve to the next midpoint. For (0,0), (10,0), (10,10) the path
        // runs straight to (5,0), bends round (10,0) to (10,5), and the closing line reaches
        // (10,10).
        for (qsizetype k = 0; k + 1 < points.size(); ++k)
            path.quadTo(points[k], (points[k] + points[k + 1]) / 2);
        path.lineTo(points.last());
        paths.append(path);
    }
    return paths;
}

void MenuBarControlSignatureImage::setViewModel(MenuBarControlDetailsViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Otherwise the former view model would go on triggering repaints.
    disconnect(m_changes);
    m_viewModel = viewModel;
    if (viewModel)
        m_changes = connect(viewModel, &MenuBarControlDetailsViewModel::changed, this, [this] { update(); });
    Q_EMIT viewModelChanged();
    update();
}

void MenuBarControlSignatureImage::setStrokeColor(const QColor &color)
{
    if (m_strokeColor == color)
        return;
    m_strokeColor = color;
    Q_EMIT strokeColorChanged();
    update();
}

void MenuBarControlSignatureImage::setStrokeWidth(double width)
{
    if (m_strokeWidth == width)
        return;
    m_strokeWidth = width;
    Q_EMIT strokeWidthChanged();
    update();
}

void MenuBarControlSignatureImage::paint(QPainter *painter)
{
    if (!m_viewModel || !m_viewModel->control() || !m_viewModel->control()->signature)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (const QPainterPath &path : strokePaths(*m_viewModel->control()->signature, width(), height()))
        painter->drawPath(path);
}

} // namespace quorvane
