#include "menu-bar-popup-panel.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarPopupPanel::MenuBarPopupPanel(bool showsTaskbarEntry, QColor color, bool takesKeyboardWhenShown)
{
    setShowsTaskbarEntry(showsTaskbarEntry);
    setColor(color);
    setTitle(u"Quorvane"_s);
    // Shown without the keyboard: the window manager leaves the focus where the user types (X11 reads this as a
    // user time of zero).
    setProperty("_q_showWithoutActivating", !takesKeyboardWhenShown);
}

void MenuBarPopupPanel::setShowsTaskbarEntry(bool showsEntry)
{
    // A tool window stays out of the task bar and the window cycle; it still takes the keyboard when clicked into.
    const Qt::WindowFlags kind = showsEntry ? Qt::Window : Qt::Tool;
    setFlags(kind | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

} // namespace quorvane
