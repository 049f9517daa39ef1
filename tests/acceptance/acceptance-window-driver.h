#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>

namespace quorvane::testing {

/// Drives one of the application's Qt Quick windows as a person would: finds items by their object name or, failing
/// that, their accessible name, and sends mouse and key events through the window system's entry. QTest's own
/// helpers take the application for a widgets one, which this test's is; so the events go in directly.
class AcceptanceWindowDriver {
public:
    /// `window` may be replaced by the application (the panel is made on first show); the driver follows `source`.
    explicit AcceptanceWindowDriver(std::function<QQuickWindow *()> source);

    [[nodiscard]] QQuickWindow *window() const { return m_source(); }

    /// The first visible item, depth first, whose object name or accessible name is `name`; null when none.
    [[nodiscard]] QQuickItem *find(const QString &name) const;
    /// The first visible item named `name` inside the item named `parent`; null when either is missing.
    [[nodiscard]] QQuickItem *findInside(const QString &parent, const QString &name) const;
    /// Waits (running the event loop) until `find(name)` answers a visible item; null at the limit.
    QQuickItem *waitForItem(const QString &name, int limitMilliseconds = 10000) const;
    /// Waits (running the event loop) until two frames drawn a moment apart are the same: the window's transitions
    /// have ended. False at the limit.
    bool waitUntilStill(int limitMilliseconds = 5000) const;
    /// The object names and accessible names of the visible items, for a failure's message.
    [[nodiscard]] QString describeVisibleItems() const;
    /// The item's "text" property, or empty.
    [[nodiscard]] QString textOf(const QString &name) const;

    /// A left click in the middle of the item; false (with the reason in `failure`) when it is missing or hidden.
    bool click(const QString &name);
    /// A left click in the middle of `item`.
    bool click(QQuickItem *item);
    /// Moves the keyboard focus with Tab until the item has it, then presses Space.
    bool pressWithKeyboard(const QString &name);
    /// Types `text` into the focused item, a key press and release per character.
    void type(const QString &text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// A stroke with the left button held, through `points` given as fractions of the item's size.
    bool drag(const QString &name, const QList<QPointF> &points);

    /// Draws the window and writes it as a PNG under the build directory's screens; answers the image.
    QImage grab(const QString &name) const;

    [[nodiscard]] const QString &failure() const { return m_failure; }

private:
    void mouse(QQuickWindow &window, QPointF local, Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type);

    std::function<QQuickWindow *()> m_source;
    QString m_failure;
};

/// Runs the event loop until `condition` holds or `limitMilliseconds` pass; whether it held.
bool runUntil(const std::function<bool()> &condition, int limitMilliseconds = 20000);

} // namespace quorvane::testing
