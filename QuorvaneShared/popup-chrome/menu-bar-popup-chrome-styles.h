#pragma once

#include "popup-chrome/popup-navigation-direction.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

#include <algorithm>

namespace quorvane {

/// The fill and the inside border of a card, or of the popup's backdrop, in one appearance.
struct PopupSurfaceLook {
    Q_GADGET
    QML_VALUE_TYPE(popupSurfaceLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
public:
    QColor fill;
    QColor border;

    /// White at 0.05 (dark) or 0.34 (light), bordered white at 0.08 or black at 0.045.
    [[nodiscard]] static PopupSurfaceLook card(bool isDark);
    /// White at 0.04 (dark) or 0.24 (light), bordered white at 0.16 in both.
    [[nodiscard]] static PopupSurfaceLook background(bool isDark);

    friend bool operator==(const PopupSurfaceLook &, const PopupSurfaceLook &) = default;
};

/// A tray's scrim, card and shadow colours and its close button's disc, in one appearance.
struct MenuBarPopupTrayLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupTrayLook)
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT FINAL)
    Q_PROPERTY(QColor cardTint MEMBER cardTint CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT FINAL)
    Q_PROPERTY(QColor closeFill MEMBER closeFill CONSTANT FINAL)
public:
    QColor scrim;
    /// Laid over the popup material.
    QColor cardTint;
    QColor border;
    QColor shadow;
    /// The primary ink at 0.08.
    QColor closeFill;

    [[nodiscard]] static MenuBarPopupTrayLook make(bool isDark);
    friend bool operator==(const MenuBarPopupTrayLook &, const MenuBarPopupTrayLook &) = default;
};

/// The popup's frame and page geometry, in points: the panel's size and corner, where the sticky header sits, how
/// pages are padded, and how far a page slides in and out.
class MenuBarPopupChromeStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double popupWidth READ popupWidth CONSTANT FINAL)
    Q_PROPERTY(double popupHeight READ popupHeight CONSTANT FINAL)
    Q_PROPERTY(double popupCornerRadius READ popupCornerRadius CONSTANT FINAL)
    Q_PROPERTY(double headerTopInset READ headerTopInset CONSTANT FINAL)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT FINAL)
    Q_PROPERTY(double pageSidePadding READ pageSidePadding CONSTANT FINAL)
    Q_PROPERTY(double pageTopInset READ pageTopInset CONSTANT FINAL)
    Q_PROPERTY(double pageBottomPadding READ pageBottomPadding CONSTANT FINAL)
    Q_PROPERTY(double pageMinimumHeight READ pageMinimumHeight CONSTANT FINAL)
    Q_PROPERTY(double pageSpacing READ pageSpacing CONSTANT FINAL)
    Q_PROPERTY(double cardPadding READ cardPadding CONSTANT FINAL)
    Q_PROPERTY(double cardCornerRadius READ cardCornerRadius CONSTANT FINAL)
    Q_PROPERTY(double pageEnterOffset READ pageEnterOffset CONSTANT FINAL)
    Q_PROPERTY(double pageLeaveOffset READ pageLeaveOffset CONSTANT FINAL)
    /// The share of a scroll mask's edge band, from the edge inwards, that hides what scrolls into it; the rest
    /// of the band fades it in.
    Q_PROPERTY(double scrollEdgeHiddenShare READ scrollEdgeHiddenShare CONSTANT FINAL)
    /// The band at each end of a scroll area that fades its content out at both ends.
    Q_PROPERTY(double verticalScrollMaskBand READ verticalScrollMaskBand CONSTANT FINAL)
    /// Space the sticky header keeps below the header.
    Q_PROPERTY(double headerBottomPadding READ headerBottomPadding CONSTANT FINAL)
    /// Milliseconds of a page change; 0 with reduced motion asks for an instant change.
    Q_PROPERTY(int pageTransitionDuration READ pageTransitionDuration CONSTANT FINAL)
public:
    explicit MenuBarPopupChromeStyles(QObject *parent = nullptr);

    [[nodiscard]] static double popupWidth() { return 446; }
    [[nodiscard]] static double popupHeight() { return 700; }
    [[nodiscard]] static double popupCornerRadius() { return 28; }
    [[nodiscard]] static double headerTopInset() { return 16; }
    [[nodiscard]] static double headerHeight() { return 40; }
    [[nodiscard]] static double pageSidePadding() { return 16; }
    [[nodiscard]] static double pageTopInset() { return 72; }
    [[nodiscard]] static double pageBottomPadding() { return 16; }
    [[nodiscard]] static double pageMinimumHeight() { return 612; }
    [[nodiscard]] static double pageSpacing() { return 16; }
    [[nodiscard]] static double cardPadding() { return 16; }
    [[nodiscard]] static double cardCornerRadius() { return 20; }
    [[nodiscard]] static double pageEnterOffset() { return 28; }
    [[nodiscard]] static double pageLeaveOffset() { return 18; }
    [[nodiscard]] static int pageTransitionDuration() { return 240; }
    [[nodiscard]] static double scrollEdgeHiddenShare() { return 0.6; }
    [[nodiscard]] static double verticalScrollMaskBand() { return 80; }
    [[nodiscard]] static double headerBottomPadding() { return 20; }

    /// Where a page starts (entering) or ends (leaving) along x for a change of `direction`: +28 / -18 forward,
    /// the mirror back, 0 for a cross-fade.
    /// How much of a top mask's band of `bandHeight` hides the page outright: the band's upper share, and never
    /// less than down to the header's bottom edge, so that nothing of the page shows between or through the
    /// header's controls; the band fades the page in below that. A band of 0 hides nothing.
    Q_INVOKABLE [[nodiscard]] double topMaskHiddenHeight(double bandHeight) const
    {
        if (bandHeight <= 0)
            return 0;
        return std::min(bandHeight, std::max(bandHeight * scrollEdgeHiddenShare(), headerTopInset() + headerHeight()));
    }
    Q_INVOKABLE [[nodiscard]] double pageOffset(
        quorvane::PopupNavigationDirections::PopupNavigationDirection direction, bool isEntering) const;
};

} // namespace quorvane
