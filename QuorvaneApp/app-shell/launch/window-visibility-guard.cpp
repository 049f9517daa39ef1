/*
 * Brings windows back when too little of them can be reached. The window's outer frame and the
 * screens' available areas are turned into plain rectangles, one function decides whether and to
 * which screen to move, and another works out the new size and centre. An empty optional passed up
 * this chain means the window stays as it is. The calculations keep no state, and only the last
 * step touches the window.
 */
#include "window-visibility-guard.h"

#include "foundation/main-thread.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace quorvane::WindowVisibilityGuard {

namespace {

constexpr double visibleFrameInset = 48.0;
// Equal to a 120 by 120 square, though any shape of that area will do, such as a strip of 200 by
// 72.
constexpr double leastReachableArea = 14400.0;
constexpr double preferredSizeMinimumWidth = 320.0;
constexpr double preferredSizeMinimumHeight = 280.0;
constexpr double smallWindowPreferredWidth = 1180.0;
constexpr double smallWindowPreferredHeight = 760.0;
constexpr double smallestWidth = 760.0;
constexpr double smallestHeight = 560.0;
// Taken off the whole width and height, which leaves 40 on each side of a centred window that
// fills the limit.
constexpr double screenMargin = 80.0;

/// Half-open, so a centre on the border between two screens belongs to exactly one of them.
bool frameContainsPoint(const QRectF &frame, const QPointF &point)
{
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
        && point.y() < frame.bottom();
}

} // namespace

std::optional<QRectF> targetScreenFrame(const QList<QRectF> &visibleFrames, const QRectF &windowFrame)
{
    // The fallback at the end takes the first frame, so the list must not be empty from here on.
    if (visibleFrames.isEmpty())
        return std::nullopt;
    double reachableArea = 0.0;
    for (const QRectF &frame : visibleFrames) {
        // A 1920 by 1080 frame at the origin shrinks to x 48 to 1872 and y 48 to 1032. An 800 by
        // 600 window at (1860, 100) overlaps it by 12 by 600, or 7200, and is moved; at x 1800 the
        // overlap is 72 by 600, or 43200, and it stays.
        const QRectF inset
            = frame.adjusted(visibleFrameInset, visibleFrameInset, -visibleFrameInset, -visibleFrameInset);
        const QRectF overlap = windowFrame.intersected(inset);
        if (!overlap.isEmpty())
            reachableArea += overlap.width() * overlap.height();
    }
    if (reachableArea >= leastReachableArea)
        return std::nullopt;
    const QPointF centre = windowFrame.center();
    for (const QRectF &frame : visibleFrames) {
        if (frameContainsPoint(frame, centre))
            return frame;
    }
    return visibleFrames.first();
}

std::optional<QRectF> correctedFrame(
    const QList<QRectF> &visibleFrames, const QRectF &windowFrame, double preferredWidth, double preferredHeight)
{
    const auto target = targetScreenFrame(visibleFrames, windowFrame);
    if (!target)
        return std::nullopt;
    // The screen limit is applied last and wins over the smallest size: on a screen 800 wide the
    // result is 720, not 760.
    const double width = std::min(target->width() - screenMargin, std::max(smallestWidth, preferredWidth));
    const double height = std::min(target->height() - screenMargin, std::max(smallestHeight, preferredHeight));
    const QPointF centre = target->center();
    return QRectF(centre.x() - width / 2.0, centre.y() - height / 2.0, width, height);
}

bool guardsWindowsOfType(Qt::WindowType type)
{
    return type == Qt::Window || type == Qt::Dialog;
}

void ensureVisible(QWindow *window)
{
    assertMainThread();
    if (!window || !guardsWindowsOfType(window->type()))
        return;
    QList<QRectF> visibleFrames;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        visibleFrames.append(QRectF(screen->availableGeometry()));
    const QRectF frame(window->frameGeometry());
    // Both sides must be large enough to keep the size; a 300 by 900 window is given 1180 by 760
    // as its preference.
    const bool keepsOwnSize = frame.width() > preferredSizeMinimumWidth && frame.height() > preferredSizeMinimumHeight;
    const double preferredWidth = keepsOwnSize ? frame.width() : smallWindowPreferredWidth;
    const double preferredHeight = keepsOwnSize ? frame.height() : smallWindowPreferredHeight;
    const auto corrected = correctedFrame(visibleFrames, frame, preferredWidth, preferredHeight);
    if (!corrected)
        return;
    // The guard measures the outer frame; the window's own geometry excludes the decorations around it.
    const QMargins margins = window->frameMargins();
    const QRect outer(
        qRound(corrected->x()), qRound(corrected->y()), qRound(corrected->width()), qRound(corrected->height()));
    window->setGeometry(outer.marginsRemoved(margins));
}

} // namespace quorvane::WindowVisibilityGuard
