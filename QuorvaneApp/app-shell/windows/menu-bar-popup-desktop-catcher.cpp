#include "menu-bar-popup-desktop-catcher.h"

#include "event-monitors/display-session.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

xcb_atom_t internCatcherAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<MenuBarPopupDesktopCatcher> MenuBarPopupDesktopCatcher::makeIfNeeded()
{
    if (QGuiApplication::platformName() != u"xcb"_s || !DisplaySession::isWayland())
        return nullptr;
    return std::make_unique<MenuBarPopupDesktopCatcher>();
}

MenuBarPopupDesktopCatcher::MenuBarPopupDesktopCatcher()
{
    QSurfaceFormat format = requestedFormat();
    format.setAlphaBufferSize(8);
    setFormat(format);
    setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setTitle(u"Quorvane"_s);
    create();
    // Qt has no flag for the desktop's kind of window; set before the window is first shown, which is when the
    // window manager reads it and puts the window below all others, out of task lists and window switchers.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        const xcb_atom_t type = internCatcherAtom(connection, "_NET_WM_WINDOW_TYPE");
        const xcb_atom_t desktop = internCatcherAtom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(winId()), type, XCB_ATOM_ATOM,
            32, 1, &desktop);
        xcb_flush(connection);
    }
}

void MenuBarPopupDesktopCatcher::spread()
{
    QRect area;
    for (const QScreen *screen : QGuiApplication::screens())
        area = area.united(screen->geometry());
    setGeometry(area);
    show();
}

void MenuBarPopupDesktopCatcher::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::transparent);
}

} // namespace quorvane
