/*
 * Draws a signature pad: pointer positions become strokes of samples, smoothed into paths for
 * painting, and once there are enough points a finished stroke makes all strokes into a signature
 * for the step. Mouse and touch events share one route, beginStroke, appendPoint and endStroke,
 * with positions clamped to the item first. In the other direction, the step's signals lead to
 * applySignature or applyClearGeneration, which replace the drawing. m_representedSignature joins
 * the two directions: it holds the signature last sent or received, so the same one coming back
 * redraws nothing.
 */
#include "signature-drawing-view.h"

#include <QEventPoint>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

QPointF midpoint(QPointF a, QPointF b)
{
    return {(a.x() + b.x()) * 0.5, (a.y() + b.y()) * 0.5};
}

/// QPainterPath drops a line that ends where the path stands, so a click that never moved would leave no ink; a
/// line this short is still drawn, and its round caps show it as a dot.
constexpr double dotLength = 1.0 / 64;

void lineKeepingDots(QPainterPath &path, QPointF end)
{
    if (path.currentPosition() == end)
        end.rx() += dotLength;
    path.lineTo(end);
}

} // namespace

SignatureDrawingView::SignatureDrawingView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // A QQuickItem accepts no mouse buttons by default, so without this no press would reach the
    // pad.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAntialiasing(true);
}

void SignatureDrawingView::setStep(MenuBarControlCommitSignatureStep *step)
{
    if (step == m_step)
        return;
    // Drops both connections to the old step, the lambda's too since this item is its context;
    // otherwise the old step could still replace the drawing.
    if (m_step)
        disconnect(m_step, nullptr, this, nullptr);
    m_step = step;
    if (m_step) {
        // The new step's count is taken as already applied, so a clear from before it was attached
        // is not carried out here.
        m_appliedClearGeneration = m_step->clearGeneration();
        connect(m_step, &MenuBarControlCommitSignatureStep::clearGenerationChanged, this,
            &SignatureDrawingView::applyClearGeneration);
        connect(m_step, &MenuBarControlCommitSignatureStep::signatureChanged, this,
            [this] { applySignature(m_step->signature()); });
        applySignature(m_step->signature());
    }
    Q_EMIT stepChanged();
}

// The colour is not stored with the strokes but read in paint(), so a change recolours the ink
// already drawn.
void SignatureDrawingView::setInkColor(const QColor &color)
{
    if (color == m_inkColor)
        return;
    m_inkColor = color;
    Q_EMIT inkColorChanged();
    update();
}

// For the samples (0,0), (4,0), (4,4) the path starts at (0,0), curves to (2,0), then to (4,2)
// with (4,0) as control point, and ends with a line to (4,4). A single sample skips the loop and
// gets only the dot.
std::optional<QPainterPath> SignatureDrawingView::makeStrokePath(const QList<QPointF> &stroke)
{
    if (stroke.isEmpty())
        return std::nullopt;
    QPainterPath path(stroke.first());
    for (qsizetype i = 1; i < stroke.size(); ++i)
        path.quadTo(stroke[i - 1], midpoint(stroke[i - 1], stroke[i]));
    lineKeepingDots(path, stroke.last());
    return path;
}

// Looks inside the strokes instead of counting them, because a restored signature may have added
// empty ones.
bool SignatureDrawingView::hasInk() const
{
    return !m_currentStroke.isEmpty()
        || std::any_of(m_strokes.begin(), m_strokes.end(), [](const QList<QPointF> &stroke) { return !stroke.isEmpty(); });
}

void SignatureDrawingView::paint(QPainter *painter)
{
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_inkColor, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    // drawPath fills as well as outlines; with a brush, the loops of the handwriting would be
    // filled in.
    painter->setBrush(Qt::NoBrush);
    QPainterPath completed;
    for (const QPainterPath &path : std::as_const(m_completedPaths))
        completed.addPath(path);
    painter->drawPath(completed);
    if (m_currentPath && !m_currentStroke.isEmpty()) {
        // The path ends at the last midpoint; the live stroke still reaches the pointer.
        QPainterPath live = *m_currentPath;
        // Only the copy gets this line: m_currentPath must stay at the midpoint, where the next
        // curve from appendPoint starts.
        lineKeepingDots(live, m_currentStroke.last());
        painter->drawPath(live);
    }
}

// A grabbed pointer still reports positions outside the pad. In an item of 300 by 120, (-5, 130)
// becomes (0, 120), so the stroke runs along the edge.
QPointF SignatureDrawingView::clampedLocation(QPointF position) const
{
    return {std::clamp(position.x(), 0.0, width()), std::clamp(position.y(), 0.0, height())};
}

// Starts afresh with one sample, replacing a stroke still in progress. The step is told of ink at
// once, but only if no finished stroke exists yet.
void SignatureDrawingView::beginStroke(QPointF location)
{
    const bool wasEmpty = m_strokes.isEmpty();
    m_currentStroke = {location};
    m_currentPath = QPainterPath(location);
    if (wasEmpty && m_step)
        m_step->setHasSignatureInk(true);
    update(QRectF(location, QSizeF()).adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth).toAlignedRect());
}

void SignatureDrawingView::appendPoint(QPointF location)
{
    if (m_currentStroke.isEmpty())
        return;
    const QPointF last = m_currentStroke.last();
    const QPointF delta = location - last;
    // The distance is measured from the last kept sample, so slow movement adds up until it
    // counts. From (10, 10), a move to (10.2, 10.1) is about 0.22 long and is dropped.
    if (std::hypot(delta.x(), delta.y()) <= minimumMovement)
        return;
    // The same curve rule as in makeStrokePath, so live ink and restored ink are smoothed alike.
    if (m_currentPath)
        m_currentPath->quadTo(last, midpoint(last, location));
    m_currentStroke.append(location);
    const QRectF changed = QRectF(last, location).normalized().adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth);
    update(changed.toAlignedRect());
}

// Takes the release point as a last sample, then moves the stroke to the finished ones. Without a
// stroke in progress it changes nothing, so a release after an interruption does not send the
// signature twice.
void SignatureDrawingView::endStroke(QPointF location)
{
    appendPoint(location);
    if (m_currentStroke.isEmpty())
        return;
    if (m_currentPath) {
        lineKeepingDots(*m_currentPath, m_currentStroke.last());
        m_completedPaths.append(*m_currentPath);
    }
    m_strokes.append(m_currentStroke);
    m_currentStroke.clear();
    m_currentPath.reset();
    update();

    // The count covers all finished strokes, restored ones included. Up to
    // largestUnsignedPointCount the signature stays empty and the step is given none, although the
    // ink remains visible.
    qsizetype pointCount = 0;
    for (const QList<QPointF> &stroke : std::as_const(m_strokes))
        pointCount += stroke.size();
    std::optional<QuorvaneControlSignature> signature;
    if (pointCount > MenuBarControlCommitSignatureStep::largestUnsignedPointCount) {
        QList<QList<QuorvaneControlSignaturePoint>> strokes;
        for (const QList<QPointF> &stroke : std::as_const(m_strokes)) {
            QList<QuorvaneControlSignaturePoint> points;
            for (const QPointF &point : stroke)
                points.append({point.x(), point.y()});
            strokes.append(points);
        }
        signature = QuorvaneControlSignature::initFromStrokes(strokes, width(), height());
    }
    // Set first, so the draft's echo of this very signature leaves the strokes as drawn.
    m_representedSignature = signature;
    if (m_step)
        m_step->setSignature(signature);
}

// An empty signature clears the pad. Otherwise the strokes are rebuilt now, or in geometryChange
// if the item has no size yet.
void SignatureDrawingView::applySignature(const std::optional<QuorvaneControlSignature> &signature)
{
    if (signature == m_representedSignature)
        return;
    m_representedSignature = signature;
    m_signatureToRestore = signature;
    clearDrawing();
    restoreSignatureIfPossible();
    polish();
    notifyInkPresenceLater();
}

// A clear needs its own signal: strokes with too few points leave m_representedSignature empty, so
// an empty signature from the step would look unchanged to applySignature and the ink would stay.
void SignatureDrawingView::applyClearGeneration()
{
    if (!m_step || m_step->clearGeneration() == m_appliedClearGeneration)
        return;
    m_appliedClearGeneration = m_step->clearGeneration();
    m_representedSignature.reset();
    // A signature still waiting for a size must go too, or the next resize would bring it back.
    m_signatureToRestore.reset();
    clearDrawing();
    applySignature(m_step->signature());
}

// Also ends a stroke in progress: with no current samples, further moves and the release are
// ignored until a new press. The two stored signatures are left to the callers.
void SignatureDrawingView::clearDrawing()
{
    m_strokes.clear();
    m_completedPaths.clear();
    m_currentStroke.clear();
    m_currentPath.reset();
    update();
}

// Works once per received signature: the pending copy is used up, so a later resize does not fit
// the strokes again.
void SignatureDrawingView::restoreSignatureIfPossible()
{
    if (!m_signatureToRestore || width() <= 0 || height() <= 0)
        return;
    const QuorvaneControlSignature signature = *m_signatureToRestore;
    m_signatureToRestore.reset();
    m_strokes.clear();
    m_completedPaths.clear();
    for (const QList<QuorvaneControlSignaturePoint> &stroke : signature.strokes) {
        QList<QPointF> points;
        for (const QuorvaneControlSignaturePoint &point : stroke) {
            const QuorvaneControlSignaturePoint fitted = signature.fittedPoint(point, width(), height());
            points.append({fitted.x, fitted.y});
        }
        m_strokes.append(points);
        if (const std::optional<QPainterPath> path = makeStrokePath(points))
            m_completedPaths.append(*path);
    }
    update();
    notifyInkPresenceLater();
}

// The ink is checked when the queued call runs, so several queued calls report the same final
// state. Queuing also keeps the step from being changed in the middle of its own signatureChanged.
void SignatureDrawingView::notifyInkPresenceLater()
{
    // Queued on this item: dropped if the pad is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_step)
                m_step->setHasSignatureInk(hasInk());
        },
        Qt::QueuedConnection);
}

void SignatureDrawingView::mousePressEvent(QMouseEvent *event)
{
    // The pad sits in the composer's scrolling page: without this a stroke with any vertical movement would be
    // taken over by the page's flick and never end.
    setKeepMouseGrab(true);
    beginStroke(clampedLocation(event->position()));
    event->accept();
}

void SignatureDrawingView::mouseMoveEvent(QMouseEvent *event)
{
    appendPoint(clampedLocation(event->position()));
    event->accept();
}

void SignatureDrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    setKeepMouseGrab(false);
    endStroke(clampedLocation(event->position()));
    event->accept();
}

// After an ordinary release the stroke has already ended, so an ungrab that follows it adds
// nothing.
void SignatureDrawingView::mouseUngrabEvent()
{
    setKeepMouseGrab(false);
    finishInterruptedStroke();
}

void SignatureDrawingView::touchUngrabEvent()
{
    setKeepTouchGrab(false);
    finishInterruptedStroke();
}

void SignatureDrawingView::finishInterruptedStroke()
{
    // Another item or a popup took the pointer: the ink drawn so far stays and counts, as if released there.
    if (!m_currentStroke.isEmpty())
        endStroke(m_currentStroke.last());
}

void SignatureDrawingView::touchEvent(QTouchEvent *event)
{
    // One finger signs; further fingers are ignored rather than drawing a second line.
    if (event->points().isEmpty())
        return;
    const QEventPoint &point = event->points().constFirst();
    const QPointF location = clampedLocation(point.position());
    switch (event->type()) {
    case QEvent::TouchBegin:
        setKeepTouchGrab(true);
        beginStroke(location);
        break;
    case QEvent::TouchUpdate:
        appendPoint(location);
        break;
    case QEvent::TouchEnd:
        setKeepTouchGrab(false);
        endStroke(location);
        break;
    // Unlike an ungrab, a cancel throws the current stroke away; finished strokes stay.
    case QEvent::TouchCancel:
        setKeepTouchGrab(false);
        m_currentStroke.clear();
        m_currentPath.reset();
        update();
        break;
    default:
        break;
    }
    event->accept();
}

void SignatureDrawingView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Gives a signature that arrived before the item had a size its chance to be drawn.
    restoreSignatureIfPossible();
}

} // namespace quorvane
