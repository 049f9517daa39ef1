/*
 * Lays out child items in wrapped lines. Changes to children, spacing or width only request a
 * polish; updatePolish() then runs place(), which measures the visible children, computes their
 * frames with the static helpers and applies them. The resulting extent becomes the layout's
 * implicit size. The geometry helpers touch no items, so they can be used on plain numbers.
 */
#include "control-wrap-layout.h"

#include <algorithm>

namespace quorvane {

ControlWrapLayout::ControlWrapLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// polish() only schedules the work, so several changes before a frame cost one pass and the
// children keep their old places until then.
void ControlWrapLayout::setHorizontalSpacing(double spacing)
{
    if (spacing == m_horizontalSpacing)
        return;
    m_horizontalSpacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void ControlWrapLayout::setVerticalSpacing(double spacing)
{
    if (spacing == m_verticalSpacing)
        return;
    m_verticalSpacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

// Returns one frame per measure in the same order, which place() relies on to match frames to
// children by index.
QList<QRectF> ControlWrapLayout::frames(
    const QList<Measure> &measures, double maximumWidth, double horizontalSpacing, double verticalSpacing)
{
    QList<QRectF> result;
    result.reserve(measures.size());
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    for (const Measure &measure : measures) {
        // Capping the width lets an item wider than the layout fill a line by itself.
        const double w = std::min(maximumWidth, measure.idealWidth);
        const double h = measure.height;
        const double end = x == 0 ? w : x + horizontalSpacing + w;
        double left = x == 0 ? 0 : x + horizontalSpacing;
        // With width 100, spacings 5 and 4, and items 40, 50 and 30 wide and 10 high, the second
        // ends at 95 and stays. The third would end at 130, so it moves to left 0, y 14. The x > 0
        // test keeps a line's first item from leaving an empty line above it.
        if (end > maximumWidth && x > 0) {
            y += lineHeight + verticalSpacing;
            lineHeight = 0;
            left = 0;
        }
        result.append(QRectF(left, y, w, h));
        x = left + w;
        lineHeight = std::max(lineHeight, h);
    }
    return result;
}

QSizeF ControlWrapLayout::fittingSize(const QList<QRectF> &frames)
{
    QSizeF size(0, 0);
    // Both edges need a maximum over all frames, since an earlier line may be wider than the last
    // and a taller item may reach lower than its neighbours.
    for (const QRectF &frame : frames)
        size = QSizeF(std::max(size.width(), frame.right()), std::max(size.height(), frame.bottom()));
    return size;
}

QList<QQuickItem *> ControlWrapLayout::visibleChildren() const
{
    QList<QQuickItem *> result;
    for (QQuickItem *child : childItems()) {
        // A repeater stands in the child list beside the items it makes, which are what is laid out.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            result.append(child);
    }
    return result;
}

// Removed children are not disconnected, so the unique connection stops a child that is added
// again from requesting each polish twice. Visibility is watched because hidden children take no
// space.
void ControlWrapLayout::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void ControlWrapLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange && value.item)
        watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
    QQuickItem::itemChange(change, value);
}

void ControlWrapLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width decides where lines break. Reacting to height as well would request another
    // pass whenever place() changes the implicit height.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void ControlWrapLayout::updatePolish()
{
    place();
}

void ControlWrapLayout::place()
{
    // Resizing children and setting the implicit size can run handlers that call place() again;
    // the flag makes such a nested call return at once.
    if (m_isPlacing)
        return;
    m_isPlacing = true;
    const QList<QQuickItem *> children = visibleChildren();
    QList<Measure> measures;
    measures.reserve(children.size());
    const double maximumWidth = width() > 0 ? width() : unspecifiedWidth;
    for (QQuickItem *child : children) {
        // A text wraps inside a narrower width and reports its height there, so the height is read after the item
        // has been given the width it will get; a text narrowed earlier gets its full width back first.
        const double ideal = child->implicitWidth();
        child->setWidth(std::min(maximumWidth, ideal));
        measures.append({ideal, child->implicitHeight()});
    }
    const QList<QRectF> placed = frames(measures, maximumWidth, m_horizontalSpacing, m_verticalSpacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(placed[i].topLeft());
        children[i]->setSize(placed[i].size());
    }
    const QSizeF size = fittingSize(placed);
    setImplicitSize(size.width(), size.height());
    m_isPlacing = false;
}

} // namespace quorvane
