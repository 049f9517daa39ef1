/*
 * Finds items in a live Qt Quick window and plays mouse and key input into it, with one event-loop
 * wait, runUntil, beneath all the waiting. A gesture starts from a lookup that walks the visible
 * item tree, turns the item's size into scene coordinates, then sends events stamped from one
 * shared counter. The window is asked for again on each call, so a replaced one is picked up by
 * the next. A refused gesture returns false and leaves its reason in m_failure, which a later
 * success does not clear.
 */
#include "acceptance-window-driver.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>

#include <algorithm>

// Qt's own entry for window-system mouse events, which QTest uses too.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

/// Presses far apart in time, so that two clicks never make a double click; the rest of a gesture follows closely.
int nextTimestamp(QEvent::Type type)
{
    // One counter serves all drivers in the process, so time never runs backwards between windows.
    // From zero, a press gets 1000, its release 1010 and the next press 2010, which is well past a
    // usual double-click interval.
    static int timestamp = 0;
    timestamp += type == QEvent::MouseButtonPress ? 1000 : 10;
    return timestamp;
}

QString accessibleName(QQuickItem *item)
{
    // An item without an accessible interface reads as an empty name, so it cannot match a real
    // one.
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(item);
    return interface ? interface->text(QAccessible::Name) : QString();
}

QQuickItem *findIn(QQuickItem *item, const QString &name, bool byAccessibleName)
{
    // A hidden item ends the whole branch. Nothing is lost by that, since in Qt Quick the children
    // of a hidden item are not visible either.
    if (!item || !item->isVisible())
        return nullptr;
    if (byAccessibleName ? accessibleName(item) == name : item->objectName() == name)
        return item;
    // The item itself was tested before its children, so an outer item wins over an inner one of
    // the same name.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name, byAccessibleName))
            return found;
    }
    return nullptr;
}

QPointF centreOf(const QQuickItem &item)
{
    // The half size is in the item's own coordinates; mapping it to the scene brings in scale,
    // rotation and the scroll offsets of its ancestors.
    return item.mapToScene(QPointF(item.width() / 2.0, item.height() / 2.0));
}

/// Scrolls the nearest flickable around the item so that the item's middle stands in its view, as a user scrolls
/// to a row before clicking it: a click where the window shows something else would press that instead.
void scrollIntoView(const QQuickItem &item)
{
    // The loop returns at the first flickable it meets; those further out are not moved. The class
    // is matched by name, which also covers views derived from it, such as ListView.
    for (QQuickItem *ancestor = item.parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->inherits("QQuickFlickable"))
            continue;
        const double view = ancestor->height();
        const double middle = ancestor->mapFromItem(&item, QPointF(0, item.height() / 2.0)).y();
        if (middle >= 0 && middle <= view)
            return;
        const double content = ancestor->property("contentHeight").toDouble();
        // The middle is measured in the flickable's own frame, so the present offset is added
        // back. With a view of 400, contentY 100 and a middle at 700, top is 600; content of 900
        // limits that to 500, and the middle then stands at 300.
        const double top = ancestor->property("contentY").toDouble() + middle - view / 2.0;
        // Content shorter than the view would give a negative upper bound, and std::clamp needs
        // its upper bound not to be below its lower one.
        ancestor->setProperty("contentY", std::clamp(top, 0.0, std::max(0.0, content - view)));
        return;
    }
}

} // namespace

bool runUntil(const std::function<bool()> &condition, int limitMilliseconds)
{
    // The condition is tested before the limit on every round, so one that already holds succeeds
    // even with a limit of 0, and events handled just before the limit still count.
    const QDeadlineTimer limit(limitMilliseconds);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

AcceptanceWindowDriver::AcceptanceWindowDriver(std::function<QQuickWindow *()> source)
    : m_source(std::move(source))
{
}

QQuickItem *AcceptanceWindowDriver::find(const QString &name) const
{
    QQuickWindow *shown = window();
    if (!shown)
        return nullptr;
    // The whole window is searched by object name first, so an accessible name met earlier in the
    // tree cannot hide an item with that object name.
    if (QQuickItem *found = findIn(shown->contentItem(), name, false))
        return found;
    return findIn(shown->contentItem(), name, true);
}

QQuickItem *AcceptanceWindowDriver::findInside(const QString &parent, const QString &name) const
{
    QQuickItem *container = find(parent);
    if (!container)
        return nullptr;
    // The search starts at the children, so the container is not answered even when it bears the
    // wanted name itself.
    const QList<QQuickItem *> children = container->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name, false))
            return found;
    }
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name, true))
            return found;
    }
    return nullptr;
}

QQuickItem *AcceptanceWindowDriver::waitForItem(const QString &name, int limitMilliseconds) const
{
    // Each round looks up the window as well as the item, so this also waits for a window that is
    // made later. At the limit the last lookup has left null here.
    QQuickItem *found = nullptr;
    (void)runUntil([&] { return (found = find(name)) != nullptr; }, limitMilliseconds);
    return found;
}

bool AcceptanceWindowDriver::waitUntilStill(int limitMilliseconds) const
{
    // Two frames of a 60 Hz animation apart, so that a running transition always shows as a change.
    constexpr int frameGap = 34;
    QImage previous;
    // The first round only stores a frame, so at least two are needed. The inner runUntil has a
    // condition that never holds and is a plain pause that keeps events and animations running.
    return runUntil([&] {
        QQuickWindow *shown = window();
        if (!shown)
            return false;
        (void)runUntil([] { return false; }, frameGap);
        QImage frame = shown->grabWindow();
        const bool isStill = !previous.isNull() && frame == previous;
        previous = std::move(frame);
        return isStill;
    }, limitMilliseconds);
}

QString AcceptanceWindowDriver::describeVisibleItems() const
{
    QStringList names;
    // A std::function, because the visitor has to call itself by name.
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item || !item->isVisible())
            return;
        const QString accessible = accessibleName(item);
        // An item with neither name is left out of the list, but its children are still visited.
        // An entry reads as object name, bar, accessible name.
        if (!item->objectName().isEmpty() || !accessible.isEmpty())
            names.append(item->objectName() + u'|' + accessible);
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            visit(child);
    };
    if (QQuickWindow *shown = window())
        visit(shown->contentItem());
    return names.join(u", "_s);
}

QString AcceptanceWindowDriver::textOf(const QString &name) const
{
    QQuickItem *item = find(name);
    // There is no waiting here, and a missing item gives the same empty string as one without
    // text.
    return item ? item->property("text").toString() : QString();
}

void AcceptanceWindowDriver::mouse(
    QQuickWindow &window, QPointF local, Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type)
{
    qt_handleMouseEvent(
        &window, local, window.mapToGlobal(local), state, button, type, Qt::NoModifier, nextTimestamp(type));
}

bool AcceptanceWindowDriver::click(const QString &name)
{
    // Without a window this fails at once instead of waiting out the limit for an item.
    QQuickItem *item = window() ? waitForItem(name) : nullptr;
    if (!item) {
        m_failure = u"no visible item "_s + name;
        return false;
    }
    return click(item);
}

bool AcceptanceWindowDriver::click(QQuickItem *item)
{
    QQuickWindow *shown = window();
    if (!shown || !item || !item->isVisible()) {
        m_failure = u"no visible item to click"_s;
        return false;
    }
    // A disabled Qt Quick item takes no mouse events, so the press would go to whatever lies
    // beneath it.
    if (!item->isEnabled()) {
        m_failure = u"the item "_s + item->objectName() + u" is disabled"_s;
        return false;
    }
    // Laid out and drawn, so that the item stands where the click finds it.
    (void)shown->grabWindow();
    // The scroll moves the item, so the window is drawn once more before the centre is read.
    scrollIntoView(*item);
    (void)shown->grabWindow();
    const QPointF centre = centreOf(*item);
    if (!QRectF(QPointF(0, 0), shown->size()).contains(centre)) {
        m_failure = u"the item "_s + item->objectName() + u" lies outside the window"_s;
        return false;
    }
    mouse(*shown, centre, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    // The state holds the buttons still down after the event, hence none, while the button names
    // the one that changed.
    mouse(*shown, centre, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    return true;
}

bool AcceptanceWindowDriver::pressWithKeyboard(const QString &name)
{
    QQuickItem *item = waitForItem(name);
    if (!item) {
        m_failure = u"no visible item "_s + name;
        return false;
    }
    // An item that already has the focus gets no Tab. The count ends the search when the focus
    // goes round without ever reaching the item.
    for (int tab = 0; tab < 30 && !item->hasActiveFocus(); ++tab)
        key(Qt::Key_Tab);
    if (!item->hasActiveFocus()) {
        m_failure = u"Tab never reached "_s + name;
        return false;
    }
    key(Qt::Key_Space);
    return true;
}

void AcceptanceWindowDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QQuickWindow *shown = window();
    if (!shown)
        return;
    // Text inputs insert the event's text rather than its key code, so Space needs a character to
    // type a blank.
    const QString text = key == Qt::Key_Space ? u" "_s : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(shown, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(shown, &release);
    QCoreApplication::processEvents();
}

void AcceptanceWindowDriver::type(const QString &text)
{
    QQuickWindow *shown = window();
    if (!shown)
        return;
    for (const QChar character : text) {
        // Qt's codes for Latin letters are those of the capitals: "a" is sent as code 65,
        // Qt::Key_A, while the event's text stays "a".
        const int code = character.isLetter() ? character.toUpper().unicode() : character.unicode();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(shown, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(shown, &release);
    }
    QCoreApplication::processEvents();
}

bool AcceptanceWindowDriver::drag(const QString &name, const QList<QPointF> &points)
{
    QQuickWindow *shown = window();
    QQuickItem *item = shown ? waitForItem(name) : nullptr;
    if (!item || points.isEmpty()) {
        m_failure = u"no visible item "_s + name;
        return false;
    }
    (void)shown->grabWindow();
    // The fraction (0.5, 0.25) of an item 200 by 80 is the point (100, 20) in it. The mapping is
    // done anew for each event, so the stroke follows an item that moves meanwhile.
    const auto at = [item](QPointF fraction) {
        return item->mapToScene(QPointF(item->width() * fraction.x(), item->height() * fraction.y()));
    };
    mouse(*shown, at(points.first()), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    for (qsizetype index = 1; index < points.size(); ++index) {
        mouse(*shown, at(points.at(index)), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        QCoreApplication::processEvents();
    }
    mouse(*shown, at(points.last()), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    return true;
}

QImage AcceptanceWindowDriver::grab(const QString &name) const
{
    QQuickWindow *shown = window();
    if (!shown)
        return {};
    // Posted events are delivered first, so that changes waiting in the queue reach the picture.
    QCoreApplication::sendPostedEvents();
    const QImage image = shown->grabWindow();
    const QString directory = QStringLiteral(QUORVANE_SCREENS_DIRECTORY) + u"/acceptance"_s;
    QDir().mkpath(directory);
    image.save(directory + u'/' + name + u".png"_s);
    return image;
}

} // namespace quorvane::testing
