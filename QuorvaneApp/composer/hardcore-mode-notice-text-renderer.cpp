/*
 * Lays out a notice whose highlighted runs are bold, finds a rounded rectangle behind each run on
 * each line, and paints the rectangles and then the text. Setters that change the text or font
 * emit layoutChanged, which measures the notice again; the other setters emit appearanceChanged,
 * which only repaints. No layout is kept: measuring and painting each build one through the same
 * function from the same fragments, font and width, so the implicit height matches what is drawn.
 */
#include "hardcore-mode-notice-text-renderer.h"

#include "popup-chrome/view-image-blur.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr double strokeHorizontalPadding = 5;
constexpr double strokeVerticalPadding = 2;

/// A hand-drawn look: each corner rounded differently.
QPainterPath strokePath(const QRectF &rect)
{
    constexpr double topLeft = 9;
    constexpr double topRight = 7;
    constexpr double bottomRight = 10;
    constexpr double bottomLeft = 6;
    // Half of the shorter side is the limit, so two corners on one edge cannot overlap: in a
    // rectangle 12 wide and 40 high, 9 and 7 both become 6 and together just fill the top edge.
    const auto radius = [&](double r) { return std::min({r, rect.width() / 2, rect.height() / 2}); };
    QPainterPath path;
    path.moveTo(rect.left() + radius(topLeft), rect.top());
    path.lineTo(rect.right() - radius(topRight), rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + radius(topRight)));
    path.lineTo(rect.right(), rect.bottom() - radius(bottomRight));
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - radius(bottomRight), rect.bottom()));
    path.lineTo(rect.left() + radius(bottomLeft), rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - radius(bottomLeft)));
    path.lineTo(rect.left(), rect.top() + radius(topLeft));
    path.quadTo(rect.topLeft(), QPointF(rect.left() + radius(topLeft), rect.top()));
    path.closeSubpath();
    return path;
}

} // namespace

std::unique_ptr<QTextLayout> layOutHardcoreNotice(
    const QList<HardcoreModeNoticeFragment> &fragments, const QFont &font, double width)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const HardcoreModeNoticeFragment &fragment : fragments) {
        if (fragment.isHighlighted) {
            QTextLayout::FormatRange range;
            // Read before the fragment is appended, so the range starts where this fragment's text
            // will begin.
            range.start = int(text.size());
            range.length = int(fragment.text.size());
            range.format.setFontWeight(QFont::Bold);
            formats.append(range);
        }
        text += fragment.text;
    }
    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // An item without a size yet passes a negative width (0 less 10 of padding), so a line
        // gets at least 1.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

// Rebuilds the character ranges of the highlighted fragments, then cuts each range at the line
// ends. The fragments must be the ones the layout was made from, since the offsets are counted
// from their lengths. For "Stay " and a highlighted "on task" the range is 5 to 12; wrapped after
// "on ", the first line gives 5 to 7 once its blank is dropped and the second gives 8 to 12.
QList<QRectF> hardcoreNoticeStrokes(const QTextLayout &layout, const QList<HardcoreModeNoticeFragment> &fragments)
{
    QList<std::pair<int, int>> ranges;
    int position = 0;
    for (const HardcoreModeNoticeFragment &fragment : fragments) {
        if (fragment.isHighlighted)
            ranges.append({position, position + int(fragment.text.size())});
        position += int(fragment.text.size());
    }
    QList<QRectF> strokes;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        for (const auto &[start, end] : std::as_const(ranges)) {
            const int from = std::max(start, line.textStart());
            int to = std::min(end, line.textStart() + line.textLength());
            // A wrapped line keeps its trailing blank, which the stroke should not cover.
            while (to > from && layout.text().at(to - 1).isSpace())
                --to;
            // Empty when the run misses this line or touches it only with blanks.
            if (from >= to)
                continue;
            const double left = line.cursorToX(from);
            const double right = line.cursorToX(to);
            const QRectF run(line.x() + left, line.y(), right - left, line.ascent() + line.descent());
            strokes.append(run.adjusted(
                -strokeHorizontalPadding, -strokeVerticalPadding, strokeHorizontalPadding, strokeVerticalPadding));
        }
    }
    return strokes;
}

HardcoreModeNoticeTextRenderer::HardcoreModeNoticeTextRenderer(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &HardcoreModeNoticeTextRenderer::layoutChanged, this, &HardcoreModeNoticeTextRenderer::relayout);
    connect(this, &HardcoreModeNoticeTextRenderer::appearanceChanged, this, [this] { update(); });
}

void HardcoreModeNoticeTextRenderer::setFragments(const QList<HardcoreModeNoticeFragment> &fragments)
{
    if (fragments == m_fragments)
        return;
    m_fragments = fragments;
    Q_EMIT layoutChanged();
}

void HardcoreModeNoticeTextRenderer::setFontFamily(const QString &family)
{
    if (family == m_font.family())
        return;
    m_font.setFamily(family);
    Q_EMIT layoutChanged();
}

void HardcoreModeNoticeTextRenderer::setFontSize(double size)
{
    // Rounded before the comparison, so going from 13 to 13.4 changes nothing; sizes that round to
    // 0 or less are ignored and the old size stays.
    const int pixels = int(std::lround(size));
    if (pixels <= 0 || pixels == m_font.pixelSize())
        return;
    m_font.setPixelSize(pixels);
    Q_EMIT layoutChanged();
}

void HardcoreModeNoticeTextRenderer::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    Q_EMIT appearanceChanged();
}

void HardcoreModeNoticeTextRenderer::setStrokeColor(const QColor &color)
{
    if (color == m_strokeColor)
        return;
    m_strokeColor = color;
    Q_EMIT appearanceChanged();
}

void HardcoreModeNoticeTextRenderer::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    // Kept as given; paintNotice limits it to 0 to 1, so an animation may overshoot.
    m_progress = progress;
    Q_EMIT appearanceChanged();
}

void HardcoreModeNoticeTextRenderer::setBlurRadius(double radius)
{
    // Limited before the comparison, so a negative radius counts as 0 and emits nothing when the
    // blur is already off.
    radius = std::max(0.0, radius);
    if (radius == m_blurRadius)
        return;
    m_blurRadius = radius;
    Q_EMIT appearanceChanged();
}

void HardcoreModeNoticeTextRenderer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Line breaks depend on the width, not the height. As relayout sets the implicit height,
    // reacting to height as well would lay the text out again because of its own result.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void HardcoreModeNoticeTextRenderer::relayout()
{
    const std::unique_ptr<QTextLayout> layout
        = layOutHardcoreNotice(m_fragments, m_font, width() - 2 * strokeHorizontalPadding);
    // Rounded up so that a fraction does not cut the last line: text 33.2 high gives 34 + 4 = 38.
    setImplicitHeight(std::ceil(layout->boundingRect().height()) + 2 * strokeVerticalPadding);
    update();
}

void HardcoreModeNoticeTextRenderer::paint(QPainter *painter)
{
    if (m_blurRadius <= 0) {
        paintNotice(painter);
        return;
    }
    // Keeps the offscreen image as sharp as the screen; outside a window there is no ratio to ask
    // for, so 1 is used.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QRectF(0, 0, width(), height()),
        ViewImageBlur::drawnBlurred(
            size(), ratio, m_blurRadius, [this](QPainter &offscreen) { paintNotice(&offscreen); }));
}

void HardcoreModeNoticeTextRenderer::paintNotice(QPainter *painter) const
{
    const std::unique_ptr<QTextLayout> layout
        = layOutHardcoreNotice(m_fragments, m_font, width() - 2 * strokeHorizontalPadding);
    // The strokes reach past the text by their padding; the item's margin holds them.
    painter->translate(strokeHorizontalPadding, strokeVerticalPadding);
    const double progress = std::clamp(m_progress, 0.0, 1.0);
    if (progress > 0.001) {
        // Width starts at 12% and height at 84%, so a stroke is never a sliver: progress 0.05
        // gives 0.12 and 0.848, progress 0.5 gives 0.5 and 0.92.
        const double scaleX = std::max(0.12, progress);
        const double scaleY = 0.84 + 0.16 * progress;
        for (const QRectF &stroke : hardcoreNoticeStrokes(*layout, m_fragments)) {
            painter->save();
            // Scaling works about the origin, so the middle of the stroke's left edge is moved
            // there and back. That edge stays put while the height grows evenly up and down.
            painter->translate(stroke.left(), stroke.center().y());
            painter->scale(scaleX, scaleY);
            painter->translate(-stroke.left(), -stroke.center().y());
            painter->setOpacity(progress);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(strokePath(stroke), m_strokeColor);
            painter->restore();
        }
    }
    // Drawn last so that the text lies over the strokes, at full size and opacity because
    // restore() has undone their changes.
    painter->setPen(m_textColor);
    layout->draw(painter, QPointF(0, 0));
}

} // namespace quorvane
