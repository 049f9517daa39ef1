#pragma once

#include "menu-bar-control-commit-signature-step.h"

#include "control-model/quorvane-control-signature.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// The surface a signature is drawn on with the mouse, a pen or a finger. Strokes are kept in the item's own
/// coordinates (origin top-left, y down, in points) and smoothed through the midpoints of their samples; a
/// signature coming from the draft is fitted into the item once it has a size.
class SignatureDrawingView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::MenuBarControlCommitSignatureStep *step READ step WRITE setStep NOTIFY stepChanged FINAL)
    Q_PROPERTY(QColor inkColor READ inkColor WRITE setInkColor NOTIFY inkColorChanged FINAL)
public:
    static constexpr double lineWidth = 2.6;
    /// Movements this short add no point.
    static constexpr double minimumMovement = 0.25;

    explicit SignatureDrawingView(QQuickItem *parent = nullptr);

    [[nodiscard]] MenuBarControlCommitSignatureStep *step() const { return m_step; }
    void setStep(MenuBarControlCommitSignatureStep *step);
    [[nodiscard]] QColor inkColor() const { return m_inkColor; }
    void setInkColor(const QColor &color);

    /// The smoothed path of one stroke: midpoint curves with each sample as control point, then a line to the last
    /// sample (a dot for a single sample); none for an empty stroke.
    [[nodiscard]] static std::optional<QPainterPath> makeStrokePath(const QList<QPointF> &stroke);
    [[nodiscard]] const QList<QList<QPointF>> &strokes() const { return m_strokes; }
    [[nodiscard]] bool hasInk() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void stepChanged();
    void inkColorChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    [[nodiscard]] QPointF clampedLocation(QPointF position) const;
    void beginStroke(QPointF location);
    void appendPoint(QPointF location);
    void endStroke(QPointF location);
    void finishInterruptedStroke();
    void applySignature(const std::optional<QuorvaneControlSignature> &signature);
    void applyClearGeneration();
    void clearDrawing();
    void restoreSignatureIfPossible();
    void notifyInkPresenceLater();

    QPointer<MenuBarControlCommitSignatureStep> m_step;
    QColor m_inkColor {Qt::black};
    int m_appliedClearGeneration = 0;
    QList<QList<QPointF>> m_strokes;
    QList<QPainterPath> m_completedPaths;
    std::optional<QuorvaneControlSignature> m_representedSignature;
    std::optional<QuorvaneControlSignature> m_signatureToRestore;
    QList<QPointF> m_currentStroke;
    std::optional<QPainterPath> m_currentPath;
};

} // namespace quorvane
