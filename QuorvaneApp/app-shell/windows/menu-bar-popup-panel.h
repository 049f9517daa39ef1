#pragma once

#include <QColor>
#include <QQuickWindow>

namespace quorvane {

/// The popup's frameless, always-on-top window. Where the desktop lets the popup see every press outside it, it
/// opens without taking the keyboard from the application the user types in, and takes it once the user clicks
/// into it; elsewhere it takes the keyboard as it opens.
class MenuBarPopupPanel final : public QQuickWindow {
    Q_OBJECT
public:
    /// With a task bar entry the panel shows there like a normal window; without one it stays out of the task bar
    /// and the window cycle. `color` shows where the content leaves the window uncovered.
    MenuBarPopupPanel(bool showsTaskbarEntry, QColor color, bool takesKeyboardWhenShown);

    void setShowsTaskbarEntry(bool showsEntry);
};

} // namespace quorvane
