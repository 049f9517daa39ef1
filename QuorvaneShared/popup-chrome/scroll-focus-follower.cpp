/*
 * Scrolls a flickable so that the item with keyboard focus stays visible. setFlickable follows the
 * flickable's window, watchWindow follows that window's focus item, and follow moves contentY when
 * the focus lands inside the flickable. The arithmetic sits in followingContentY, which works on
 * plain numbers alone.
 */
#include "scroll-focus-follower.h"

#include <QQuickWindow>

#include <algorithm>

namespace quorvane {

ScrollFocusFollower::ScrollFocusFollower(QObject *parent)
    : QObject(parent)
{
}

void ScrollFocusFollower::setFlickable(QQuickItem *flickable)
{
    if (m_flickable == flickable)
        return;
    // The old flickable's window changes must no longer reach this object.
    QObject::disconnect(m_windowConnection);
    m_flickable = flickable;
    if (m_flickable)
        m_windowConnection = connect(m_flickable, &QQuickItem::windowChanged, this, &ScrollFocusFollower::watchWindow);
    // Also runs for a null flickable, where it only drops the focus connection.
    watchWindow();
    Q_EMIT flickableChanged();
}

void ScrollFocusFollower::setMargin(qreal margin)
{
    if (qFuzzyCompare(m_margin, margin))
        return;
    // A new margin or inset takes effect at the next focus change; nothing scrolls here.
    m_margin = margin;
    Q_EMIT marginChanged();
}

void ScrollFocusFollower::setTopInset(qreal inset)
{
    if (qFuzzyCompare(m_topInset, inset))
        return;
    m_topInset = inset;
    Q_EMIT insetsChanged();
}

void ScrollFocusFollower::setBottomInset(qreal inset)
{
    if (qFuzzyCompare(m_bottomInset, inset))
        return;
    m_bottomInset = inset;
    Q_EMIT insetsChanged();
}

qreal ScrollFocusFollower::followingContentY(
    qreal contentY, qreal viewHeight, qreal contentHeight, qreal originY, Window shown, qreal itemTop, qreal itemBottom)
{
    // The item's edges are in the view's coordinates, before any scrolling.
    qreal wanted = contentY;
    // With 0 to 100 showing, contentY 50 and an item from 90 to 120, this wants 70. An item from
    // 30 to 180 would want 130, which pushes its top out of sight, so the next step settles on 80.
    if (itemBottom > shown.bottom)
        wanted += itemBottom - shown.bottom;
    // An item taller than what shows, from its top.
    if (itemTop - (wanted - contentY) < shown.top)
        wanted = contentY + itemTop - shown.top;
    const qreal highest = originY;
    // Content shorter than the view would put the lower limit above the upper one; the max keeps
    // the clamp's bounds in order.
    const qreal lowest = std::max(originY, originY + contentHeight - viewHeight);
    return std::clamp(wanted, highest, lowest);
}

void ScrollFocusFollower::watchWindow()
{
    QObject::disconnect(m_focusConnection);
    QQuickWindow *window = m_flickable ? m_flickable->window() : nullptr;
    if (!window)
        return;
    // The QPointer turns null if the window is destroyed, and follow ignores a null item.
    m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this,
        [this, window = QPointer(window)] { follow(window ? window->activeFocusItem() : nullptr); });
}

void ScrollFocusFollower::follow(QQuickItem *focused)
{
    if (!m_flickable || !focused || focused == m_flickable)
        return;
    bool isInside = false;
    // Focus may move anywhere in the window, so only descendants of the flickable count.
    for (const QQuickItem *item = focused->parentItem(); item; item = item->parentItem()) {
        if (item == m_flickable) {
            isInside = true;
            break;
        }
    }
    if (!isInside)
        return;
    const QRectF place = focused->mapRectToItem(m_flickable, QRectF(0, 0, focused->width(), focused->height()));
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal height = m_flickable->height();
    const Window shown {.top = m_topInset + m_margin, .bottom = height - m_bottomInset - m_margin};
    const qreal target = followingContentY(contentY, height, m_flickable->property("contentHeight").toReal(),
        m_flickable->property("originY").toReal(), shown, place.top(), place.bottom());
    // qFuzzyCompare is unreliable around zero, a usual contentY, so both sides are shifted by 1.
    if (!qFuzzyCompare(target + 1, contentY + 1))
        m_flickable->setProperty("contentY", target);
}

} // namespace quorvane
