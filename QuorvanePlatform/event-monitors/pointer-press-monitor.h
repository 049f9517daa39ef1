#pragma once

#include <functional>

namespace quorvane {

/// Tells of mouse-button presses anywhere on the display, in other applications' windows too, without taking them
/// from anyone: the presses still go where they went.
class PointerPressMonitor {
public:
    virtual ~PointerPressMonitor() = default;

    /// Until `stop`, `onPress` runs on the main thread shortly after each press of a button (wheel turns are no
    /// presses). Presses made before this call are never told, also those still on their way.
    virtual void start(std::function<void()> onPress) = 0;
    virtual void stop() = 0;
};

} // namespace quorvane
