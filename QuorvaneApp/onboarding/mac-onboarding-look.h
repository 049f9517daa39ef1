#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Every colour of the onboarding window for one scheme. The window has a look of its own, apart from the popup:
/// white or black at small opacities over a frosted sheet, with ink and white capsules for the actions.
struct MacOnboardingPalette {
    Q_GADGET
    QML_VALUE_TYPE(macOnboardingPalette)
    Q_PROPERTY(QColor title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QColor primaryText MEMBER primaryText CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryText MEMBER secondaryText CONSTANT FINAL)
    Q_PROPERTY(QColor errorText MEMBER errorText CONSTANT FINAL)
    Q_PROPERTY(QColor mark MEMBER mark CONSTANT FINAL)
    Q_PROPERTY(QColor sheetFill MEMBER sheetFill CONSTANT FINAL)
    Q_PROPERTY(QColor sheetGradientStart MEMBER sheetGradientStart CONSTANT FINAL)
    Q_PROPERTY(QColor sheetGradientEnd MEMBER sheetGradientEnd CONSTANT FINAL)
    Q_PROPERTY(QColor sheetOutline MEMBER sheetOutline CONSTANT FINAL)
    Q_PROPERTY(QColor closeFill MEMBER closeFill CONSTANT FINAL)
    Q_PROPERTY(QColor closeOutline MEMBER closeOutline CONSTANT FINAL)
    Q_PROPERTY(QColor panelFill MEMBER panelFill CONSTANT FINAL)
    Q_PROPERTY(QColor panelOutline MEMBER panelOutline CONSTANT FINAL)
    Q_PROPERTY(QColor sectionFill MEMBER sectionFill CONSTANT FINAL)
    Q_PROPERTY(QColor sectionOutline MEMBER sectionOutline CONSTANT FINAL)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
    Q_PROPERTY(QColor dot MEMBER dot CONSTANT FINAL)
    Q_PROPERTY(QColor primaryButtonText MEMBER primaryButtonText CONSTANT FINAL)
    Q_PROPERTY(QColor primaryButtonFill MEMBER primaryButtonFill CONSTANT FINAL)
    Q_PROPERTY(QColor primaryButtonOutline MEMBER primaryButtonOutline CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryButtonText MEMBER secondaryButtonText CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryButtonFill MEMBER secondaryButtonFill CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryButtonOutline MEMBER secondaryButtonOutline CONSTANT FINAL)
    Q_PROPERTY(QColor providerOtherOutline MEMBER providerOtherOutline CONSTANT FINAL)
    Q_PROPERTY(QColor tileTint MEMBER tileTint CONSTANT FINAL)
    Q_PROPERTY(QColor tileBorder MEMBER tileBorder CONSTANT FINAL)
    Q_PROPERTY(QColor tileIcon MEMBER tileIcon CONSTANT FINAL)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT FINAL)
public:
    QColor title; ///< primary text at 94 %
    QColor primaryText;
    QColor secondaryText;
    QColor errorText;
    QColor mark; ///< the product mark on the welcome page: white in dark, black in light
    QColor sheetFill;
    QColor sheetGradientStart;
    QColor sheetGradientEnd;
    QColor sheetOutline;
    QColor closeFill;
    QColor closeOutline;
    QColor panelFill;
    QColor panelOutline;
    QColor sectionFill;
    QColor sectionOutline;
    QColor divider;
    QColor dot; ///< at full strength; the pages not shown draw it at `MacOnboardingLook.faintDotOpacity`
    /// The primary capsule and its label at full strength; a disabled one fades them by the look's opacities.
    QColor primaryButtonText;
    QColor primaryButtonFill;
    QColor primaryButtonOutline; ///< the primary provider button's faint outline
    QColor secondaryButtonText;
    QColor secondaryButtonFill;
    QColor secondaryButtonOutline;
    QColor providerOtherOutline;
    QColor tileTint;
    QColor tileBorder;
    QColor tileIcon;
    QColor highlight; ///< behind the privacy statement's second line

    /// `primary` and `secondary` are the theme's text colours of the same scheme.
    [[nodiscard]] static MacOnboardingPalette make(bool isDark, const QColor &primary, const QColor &secondary);
    friend bool operator==(const MacOnboardingPalette &, const MacOnboardingPalette &) = default;
};

/// Durations of the window's animations in milliseconds. Reduced motion zeroes the decorative ones and stops the
/// loading ring; press feedback keeps easing.
struct MacOnboardingMotion {
    Q_GADGET
    QML_VALUE_TYPE(macOnboardingMotion)
    Q_PROPERTY(int intro MEMBER intro CONSTANT FINAL)
    Q_PROPERTY(int page MEMBER page CONSTANT FINAL)
    Q_PROPERTY(int dots MEMBER dots CONSTANT FINAL)
    Q_PROPERTY(int press MEMBER press CONSTANT FINAL)
    Q_PROPERTY(int arrow MEMBER arrow CONSTANT FINAL)
    Q_PROPERTY(int highlight MEMBER highlight CONSTANT FINAL)
    Q_PROPERTY(int wallpaper MEMBER wallpaper CONSTANT FINAL)
    Q_PROPERTY(int ringTurn MEMBER ringTurn CONSTANT FINAL)
public:
    int intro = 420; ///< content reveal after the window appears (spring without overshoot)
    int page = 280; ///< a page sliding in
    int dots = 240; ///< the page dots' widths and opacities
    int press = 160; ///< press scale of the buttons
    int arrow = 480; ///< the menu-bar arrow drawing itself, ease in and out
    int highlight = 340; ///< the privacy highlight growing from its leading edge
    int wallpaper = 180; ///< the desktop picture fading in, ease out
    int ringTurn = 800; ///< one turn of the loading ring; zero keeps it still

    [[nodiscard]] static MacOnboardingMotion make(bool reducesMotion);
    friend bool operator==(const MacOnboardingMotion &, const MacOnboardingMotion &) = default;
};

/// The onboarding window's colour and timing tables for QML.
class MacOnboardingLook final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double faintDotOpacity READ faintDotOpacity CONSTANT FINAL)
    Q_PROPERTY(double disabledTextOpacity READ disabledTextOpacity CONSTANT FINAL)
    Q_PROPERTY(double disabledFillOpacity READ disabledFillOpacity CONSTANT FINAL)
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT FINAL)
    Q_PROPERTY(double providerPressedScale READ providerPressedScale CONSTANT FINAL)
public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] quorvane::MacOnboardingPalette palette(
        bool isDark, const QColor &primary, const QColor &secondary) const;
    Q_INVOKABLE [[nodiscard]] quorvane::MacOnboardingMotion motion(bool reducesMotion) const;
    [[nodiscard]] double faintDotOpacity() const { return 0.28; }
    [[nodiscard]] double disabledTextOpacity() const { return 0.42; }
    [[nodiscard]] double disabledFillOpacity() const { return 0.16; }
    [[nodiscard]] double pressedScale() const { return 0.98; }
    [[nodiscard]] double providerPressedScale() const { return 0.985; }
};

} // namespace quorvane
