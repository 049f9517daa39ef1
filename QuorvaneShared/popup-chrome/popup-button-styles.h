#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Colours of the popup's text buttons for one colour scheme. A pressed fill is the fill with its opacity
/// multiplied by 1.2: translucent fills grow denser, opaque ones stay as they are.
struct PopupActionButtonLook {
    Q_GADGET
    QML_VALUE_TYPE(popupActionButtonLook)
    Q_PROPERTY(QColor primaryText MEMBER primaryText CONSTANT FINAL)
    Q_PROPERTY(QColor primaryFill MEMBER primaryFill CONSTANT FINAL)
    Q_PROPERTY(QColor primaryOutline MEMBER primaryOutline CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryText MEMBER secondaryText CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryFill MEMBER secondaryFill CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryOutline MEMBER secondaryOutline CONSTANT FINAL)
public:
    QColor primaryText;
    QColor primaryFill;
    QColor primaryOutline;
    QColor secondaryText;
    QColor secondaryFill;
    QColor secondaryOutline;

    [[nodiscard]] static PopupActionButtonLook make(bool isDark);
    friend bool operator==(const PopupActionButtonLook &, const PopupActionButtonLook &) = default;
};

/// The hover plate, shading and press response of the popup's icon buttons, and their tooltip.
struct PopupChromeButtonLook {
    Q_GADGET
    QML_VALUE_TYPE(popupChromeButtonLook)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT FINAL)
    Q_PROPERTY(QColor hoverPlate MEMBER hoverPlate CONSTANT FINAL)
    Q_PROPERTY(QColor tooltipText MEMBER tooltipText CONSTANT FINAL)
    Q_PROPERTY(QColor tooltipFill MEMBER tooltipFill CONSTANT FINAL)
    Q_PROPERTY(QColor tooltipOutline MEMBER tooltipOutline CONSTANT FINAL)
    Q_PROPERTY(QColor tooltipShadow MEMBER tooltipShadow CONSTANT FINAL)
public:
    QColor foreground;
    /// The primary colour at 0.08, behind a hovered label that has no shape of its own.
    QColor hoverPlate;
    QColor tooltipText;
    QColor tooltipFill;
    QColor tooltipOutline;
    QColor tooltipShadow;

    [[nodiscard]] static PopupChromeButtonLook make(bool isDark);
    friend bool operator==(const PopupChromeButtonLook &, const PopupChromeButtonLook &) = default;
};

/// A segment's label colours; the row around the segments draws the track and the selection.
struct PopupSegmentedTabLook {
    Q_GADGET
    QML_VALUE_TYPE(popupSegmentedTabLook)
    Q_PROPERTY(QColor selectedText MEMBER selectedText CONSTANT FINAL)
    Q_PROPERTY(QColor unselectedText MEMBER unselectedText CONSTANT FINAL)
    Q_PROPERTY(QColor track MEMBER track CONSTANT FINAL)
    Q_PROPERTY(QColor indicator MEMBER indicator CONSTANT FINAL)
public:
    QColor selectedText;
    QColor unselectedText;
    QColor track;
    QColor indicator;

    [[nodiscard]] static PopupSegmentedTabLook make(bool isDark);
    friend bool operator==(const PopupSegmentedTabLook &, const PopupSegmentedTabLook &) = default;
};

/// Looks and measures of the popup's three button styles (text, icon and segmented-tab buttons).
class PopupButtonStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int actionFontSize READ actionFontSize CONSTANT FINAL)
    Q_PROPERTY(int primaryHorizontalPadding READ primaryHorizontalPadding CONSTANT FINAL)
    Q_PROPERTY(int secondaryHorizontalPadding READ secondaryHorizontalPadding CONSTANT FINAL)
    Q_PROPERTY(int actionVerticalPadding READ actionVerticalPadding CONSTANT FINAL)
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT FINAL)
    Q_PROPERTY(double disabledOpacity READ disabledOpacity CONSTANT FINAL)
    Q_PROPERTY(int plateRadius READ plateRadius CONSTANT FINAL)
    Q_PROPERTY(double hoverShade READ hoverShade CONSTANT FINAL)
    Q_PROPERTY(double pressShade READ pressShade CONSTANT FINAL)
    Q_PROPERTY(double pressedPlainOpacity READ pressedPlainOpacity CONSTANT FINAL)
    Q_PROPERTY(int tooltipGap READ tooltipGap CONSTANT FINAL)
    Q_PROPERTY(int tooltipFontSize READ tooltipFontSize CONSTANT FINAL)
    Q_PROPERTY(int tooltipHorizontalPadding READ tooltipHorizontalPadding CONSTANT FINAL)
    Q_PROPERTY(int tooltipVerticalPadding READ tooltipVerticalPadding CONSTANT FINAL)
    Q_PROPERTY(int tooltipRadius READ tooltipRadius CONSTANT FINAL)
public:
    using QObject::QObject;

    /// A fill as drawn while pressed: its opacity times 1.2, at most opaque.
    Q_INVOKABLE [[nodiscard]] QColor pressedFill(const QColor &fill) const;

    [[nodiscard]] int actionFontSize() const { return 15; }
    [[nodiscard]] int primaryHorizontalPadding() const { return 18; }
    [[nodiscard]] int secondaryHorizontalPadding() const { return 16; }
    [[nodiscard]] int actionVerticalPadding() const { return 10; }
    [[nodiscard]] double pressedScale() const { return 0.96; }
    [[nodiscard]] double disabledOpacity() const { return 0.44; }
    [[nodiscard]] int plateRadius() const { return 10; }
    /// Darkening of a label with its own shape: on hover and while pressed.
    [[nodiscard]] double hoverShade() const { return 0.06; }
    [[nodiscard]] double pressShade() const { return 0.1; }
    /// Opacity of a plain icon button while pressed.
    [[nodiscard]] double pressedPlainOpacity() const { return 0.68; }
    /// Between the button's bottom edge and its tooltip.
    [[nodiscard]] int tooltipGap() const { return 8; }
    [[nodiscard]] int tooltipFontSize() const { return 12; }
    [[nodiscard]] int tooltipHorizontalPadding() const { return 9; }
    [[nodiscard]] int tooltipVerticalPadding() const { return 5; }
    [[nodiscard]] int tooltipRadius() const { return 7; }
};

} // namespace quorvane
