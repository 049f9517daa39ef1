#pragma once

#include <QColor>
#include <QQuickWindow>

namespace quorvane {

/// The popup's frameless, always-on-top window. It opens without taking the keyboard from the application the user
/// types in, and takes it once the user clicks into it.
class MenuBarPopupPanel final : public QQuickWindow {
    Q_OBJECT
public:
    /// With a task bar entry the panel shows there like a normal window; without one it stays out of the task bar
    /// and the window cycle. `color` shows where the content leaves the window uncovered.
    MenuBarPopupPanel(bool showsTaskbarEntry, QColor color);

    void setShowsTaskbarEntry(bool showsEntry);
};

} // namespace quorvane
