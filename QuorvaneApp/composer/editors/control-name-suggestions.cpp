#include "control-name-suggestions.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

ControlNameSuggestionWrapLayout::ControlNameSuggestionWrapLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void ControlNameSuggestionWrapLayout::setHorizontalSpacing(double spacing)
{
    if (m_horizontalSpacing == spacing)
        return;
    m_horizontalSpacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void ControlNameSuggestionWrapLayout::setVerticalSpacing(double spacing)
{
    if (m_verticalSpacing == spacing)
        return;
    m_verticalSpacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

QList<QRectF> ControlNameSuggestionWrapLayout::frames(
    const QList<Measure> &items, double maximumWidth, double horizontalSpacing, double verticalSpacing)
{
    QList<QRectF> result;
    double cursor = 0;
    double lineTop = 0;
    double lineHeight = 0;
    for (const Measure &measure : items) {
        const double ideal = measure(std::numeric_limits<double>::infinity()).width();
        const QSizeF size = measure(std::min(maximumWidth, ideal));
        double x = cursor > 0 ? cursor + horizontalSpacing : 0;
        if (cursor > 0 && x + size.width() > maximumWidth) {
            lineTop += lineHeight + verticalSpacing;
            lineHeight = 0;
            x = 0;
        }
        result.append(QRectF(QPointF(x, lineTop), size));
        cursor = x + size.width();
        lineHeight = std::max(lineHeight, size.height());
    }
    return result;
}

QSizeF ControlNameSuggestionWrapLayout::contentSize(const QList<QRectF> &frames)
{
    QSizeF size(0, 0);
    for (const QRectF &frame : frames)
        size = QSizeF(std::max(size.width(), frame.right()), std::max(size.height(), frame.bottom()));
    return size;
}

void ControlNameSuggestionWrapLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange)
        watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
    QQuickItem::itemChange(change, value);
}

void ControlNameSuggestionWrapLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void ControlNameSuggestionWrapLayout::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void ControlNameSuggestionWrapLayout::updatePolish()
{
    QList<QQuickItem *> children;
    for (QQuickItem *child : childItems())
        // A repeater stands in the child list beside the items it makes, which are what is laid out.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            children.append(child);
    QList<Measure> measures;
    for (QQuickItem *child : children) {
        measures.append([child](double width) {
            const double ideal = child->implicitWidth();
            if (!std::isfinite(width) || width >= ideal) {
                // A text that was narrowed earlier reports its wrapped height until it is given its width back.
                child->setWidth(ideal);
                return QSizeF(ideal, child->implicitHeight());
            }
            child->setWidth(width);
            return QSizeF(width, child->implicitHeight());
        });
    }
    const double maximumWidth = width() > 0 ? width() : unspecifiedWidth;
    const QList<QRectF> placed = frames(measures, maximumWidth, m_horizontalSpacing, m_verticalSpacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(placed[i].topLeft());
        children[i]->setSize(placed[i].size());
    }
    const QSizeF content = contentSize(placed);
    setImplicitSize(content.width(), content.height());
}

ControlNameSuggestions::ControlNameSuggestions(QObject *parent)
    : QObject(parent)
{
}

QString ControlNameSuggestions::leadIn()
{
    return u"Pick a name you'll recognize later, like"_s;
}

QStringList ControlNameSuggestions::suggestions()
{
    return {u"Social media fast"_s, u"Distraction-free mornings"_s, u"Weekend detox"_s, u"No takeout on weekdays"_s};
}

QString ControlNameSuggestions::closing()
{
    return u"etc."_s;
}

QColor ControlNameSuggestions::suggestionInk(bool isDark)
{
    return isDark ? QColor::fromRgbF(1, 1, 1, 0.82f) : QColor::fromRgbF(0, 0, 0, 0.82f);
}

QString ControlNameSuggestions::buttonTitle(const QString &suggestion)
{
    return suggestion + u',';
}

} // namespace quorvane
