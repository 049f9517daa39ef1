#pragma once

#include <QRasterWindow>

#include <memory>

namespace quorvane {

/// A fully transparent X11 window of the desktop's own kind, spread over every screen under all other windows while
/// the popup is open. Under Xwayland a press on GNOME's empty desktop reaches no X11 client and moves no focus, so
/// the popup, which closes when it loses the keyboard, would stay open; a press there lands in this window instead,
/// where the popup's own press handling sees it. Presses on any other window reach that window as before.
class MenuBarPopupDesktopCatcher final : public QRasterWindow {
    Q_OBJECT
public:
    /// None where it has no use: off X11, or on an X11 desktop, where every outside press is seen already.
    [[nodiscard]] static std::unique_ptr<MenuBarPopupDesktopCatcher> makeIfNeeded();

    MenuBarPopupDesktopCatcher();

    /// Covers the screens as they are now and shows.
    void spread();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quorvane
