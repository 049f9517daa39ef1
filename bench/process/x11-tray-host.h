#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::bench {

/// A system tray on an X display, as a desktop panel provides one: it owns the tray selection, takes in the icons
/// that ask to dock (XEmbed), and tells when a program's icon asked and when a large window of it came and went.
/// It also clicks a docked icon, so that a program opens what its tray icon opens.
class X11TrayHost {
public:
    using Clock = std::chrono::steady_clock;

    /// Connects to `display` (":56") and claims its tray; throws `std::runtime_error` when either fails.
    explicit X11TrayHost(const std::string &display);
    ~X11TrayHost();
    X11TrayHost(const X11TrayHost &) = delete;
    X11TrayHost &operator=(const X11TrayHost &) = delete;

    /// Forgets the docked icon and the windows seen so far, before the next program starts.
    void reset();
    /// Handles the display's events until `deadline`, or until `done` answers true after an event.
    template <class Done> void runUntil(Clock::time_point deadline, Done done)
    {
        while (!done() && Clock::now() < deadline)
            processEvents(deadline);
    }

    /// When the last icon asked to dock, since `reset`.
    [[nodiscard]] std::optional<Clock::time_point> dockedAt() const { return m_dockedAt; }
    /// Whether a window at least `largeWindowWidth` wide is mapped on the screen now.
    [[nodiscard]] bool isLargeWindowMapped() const { return m_largeWindow != XCB_WINDOW_NONE; }
    /// The large window mapped now, none without one.
    [[nodiscard]] xcb_window_t largeWindow() const { return m_largeWindow; }
    /// How many large windows were mapped since `reset`.
    [[nodiscard]] int largeWindowsMapped() const { return m_largeWindowsMapped; }

    /// How many colours the mapped large window shows now below `topFraction` of its height (a header the page
    /// sits under) and above `bottomFraction` of it, counted on every other pixel of every other row up to
    /// `colourCountCap`; 0 without a large window. A panel that shows only its backdrop has a handful (the fill, its
    /// edge, the corners); a page with text has many, from the text's smoothing alone.
    [[nodiscard]] int largeWindowColours(double topFraction, double bottomFraction = 1.0);
    /// Writes what the mapped large window shows as a binary PPM picture; false without a window.
    bool saveLargeWindow(const std::string &path);
    static constexpr int colourCountCap = 4096;

    /// A left click on the docked icon, as the pointer would give it.
    void clickIcon();
    /// Asks the mapped large window to close, as a window manager's close button does.
    void closeLargeWindow();
    /// A left click at (`x`, `y`) of the mapped large window, in its own coordinates, as the pointer would give it.
    void clickLargeWindow(int x, int y);
    /// A digest of what the mapped large window shows now: equal digests, an unchanged picture. 0 without a window.
    [[nodiscard]] std::uint64_t largeWindowDigest();

    static constexpr int largeWindowWidth = 300;

private:
    /// A left press and release at (`x`, `y`) of `window`, (`rootX`, `rootY`) on the screen.
    void sendClick(xcb_window_t window, int rootX, int rootY, int x, int y);
    void processEvents(Clock::time_point deadline);
    /// The large window's pixels, 32 bits each, row after row; empty without a window.
    [[nodiscard]] std::vector<std::uint32_t> largeWindowPixels(int &width, int &height);
    void handle(xcb_generic_event_t *event);
    void dock(xcb_window_t icon);
    [[nodiscard]] xcb_atom_t atom(const char *name);

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
    xcb_window_t m_panel = XCB_WINDOW_NONE;
    xcb_atom_t m_opcodeAtom = XCB_ATOM_NONE;
    xcb_window_t m_icon = XCB_WINDOW_NONE;
    xcb_window_t m_largeWindow = XCB_WINDOW_NONE;
    std::optional<Clock::time_point> m_dockedAt;
    int m_largeWindowsMapped = 0;
};

} // namespace quorvane::bench
