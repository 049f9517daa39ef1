#pragma once

#include "popup-chrome/trays/menu-bar-popup-explainer.h"
#include "popup-chrome/view-theme.h"

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>

namespace quorvane {

/// Whose colour scheme a tray draws in.
namespace MenuBarPopupTrayAppearance {
Q_NAMESPACE
QML_ELEMENT
enum class Appearance {
    Adaptive, ///< the popup's
    Dark, ///< dark whatever the popup uses; its content sees the dark scheme too
};
Q_ENUM_NS(Appearance)
} // namespace MenuBarPopupTrayAppearance

/// How a tray comes and goes: durations in milliseconds and cubic Bézier timing curves.
struct MenuBarPopupTrayMotion {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupTrayMotion)
    Q_PROPERTY(int presentDuration MEMBER presentDuration CONSTANT FINAL)
    Q_PROPERTY(int dismissDuration MEMBER dismissDuration CONSTANT FINAL)
    Q_PROPERTY(QEasingCurve presentCurve MEMBER presentCurve CONSTANT FINAL)
    Q_PROPERTY(QEasingCurve dismissCurve MEMBER dismissCurve CONSTANT FINAL)
    /// The card moves in from the bottom edge; without, it fades in place.
    Q_PROPERTY(bool cardSlides MEMBER cardSlides CONSTANT FINAL)
public:
    int presentDuration = 0;
    int dismissDuration = 0;
    QEasingCurve presentCurve;
    QEasingCurve dismissCurve;
    bool cardSlides = true;

    [[nodiscard]] static MenuBarPopupTrayMotion make(bool reducesMotion);
    friend bool operator==(const MenuBarPopupTrayMotion &, const MenuBarPopupTrayMotion &) = default;
};

/// The explainer header's icon chip: glyph, disc and the ring drawn inside the disc's edge.
struct MenuBarPopupExplainerIconLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupExplainerIconLook)
    Q_PROPERTY(QColor glyph MEMBER glyph CONSTANT FINAL)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor ring MEMBER ring CONSTANT FINAL)
public:
    QColor glyph;
    QColor fill;
    QColor ring;

    [[nodiscard]] static MenuBarPopupExplainerIconLook make(bool isInverted, bool isDark);
    friend bool operator==(const MenuBarPopupExplainerIconLook &, const MenuBarPopupExplainerIconLook &) = default;
};

/// Looks, measures, motion and texts of the tray container and the explainer trays.
class MenuBarPopupTrayStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int cardPadding READ cardPadding CONSTANT FINAL)
    Q_PROPERTY(int cardMargin READ cardMargin CONSTANT FINAL)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT FINAL)
    Q_PROPERTY(int shadowRadius READ shadowRadius CONSTANT FINAL)
    Q_PROPERTY(int shadowOffset READ shadowOffset CONSTANT FINAL)
    Q_PROPERTY(int contentSpacing READ contentSpacing CONSTANT FINAL)
    Q_PROPERTY(int headerSpacing READ headerSpacing CONSTANT FINAL)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT FINAL)
    Q_PROPERTY(int iconGlyphSize READ iconGlyphSize CONSTANT FINAL)
    Q_PROPERTY(int titleSize READ titleSize CONSTANT FINAL)
    Q_PROPERTY(int titleTrailingMargin READ titleTrailingMargin CONSTANT FINAL)
    Q_PROPERTY(int closeSize READ closeSize CONSTANT FINAL)
    Q_PROPERTY(int closeGlyphSize READ closeGlyphSize CONSTANT FINAL)
    Q_PROPERTY(int paragraphSpacing READ paragraphSpacing CONSTANT FINAL)
    Q_PROPERTY(int paragraphFontSize READ paragraphFontSize CONSTANT FINAL)
    Q_PROPERTY(int footnoteFontSize READ footnoteFontSize CONSTANT FINAL)
    Q_PROPERTY(int buttonSpacing READ buttonSpacing CONSTANT FINAL)
    Q_PROPERTY(int loadingIndicatorSize READ loadingIndicatorSize CONSTANT FINAL)
    Q_PROPERTY(QString closeSymbol READ closeSymbol CONSTANT FINAL)
    Q_PROPERTY(QString closeName READ closeName CONSTANT FINAL)
    Q_PROPERTY(QString gotItTitle READ gotItTitle CONSTANT FINAL)
    Q_PROPERTY(QString keepRunningTitle READ keepRunningTitle CONSTANT FINAL)
    Q_PROPERTY(QString quitTitle READ quitTitle CONSTANT FINAL)
    Q_PROPERTY(QString inviteTitle READ inviteTitle CONSTANT FINAL)
    Q_PROPERTY(QString inviteSymbol READ inviteSymbol CONSTANT FINAL)
    Q_PROPERTY(QString inviteName READ inviteName CONSTANT FINAL)
    Q_PROPERTY(QString inviteLoadingText READ inviteLoadingText CONSTANT FINAL)
    Q_PROPERTY(QString retryTitle READ retryTitle CONSTANT FINAL)
public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarPopupTrayMotion motion(bool reducesMotion) const;
    /// The theme a tray's content draws with: `theme` itself, or its dark variant for a dark tray.
    Q_INVOKABLE [[nodiscard]] quorvane::ViewTheme *contentTheme(
        quorvane::ViewTheme *theme, quorvane::MenuBarPopupTrayAppearance::Appearance appearance) const;
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarPopupExplainerIconLook explainerIcon(
        const quorvane::MenuBarPopupExplainer &explainer, bool isDark) const;
    /// One styled text per paragraph: the lead in bold in `leadColor`, a space, the explanation in
    /// `explanationColor`.
    Q_INVOKABLE [[nodiscard]] QStringList paragraphTexts(const quorvane::MenuBarPopupExplainer &explainer,
        const QColor &leadColor, const QColor &explanationColor) const;
    /// Height of one paragraph line in the explainer's font: the font's own line spacing and 2 more.
    Q_INVOKABLE [[nodiscard]] double paragraphLineHeight(const QString &fontFamily) const;

    [[nodiscard]] int cardPadding() const { return 20; }
    [[nodiscard]] int cardMargin() const { return 16; }
    [[nodiscard]] int cardRadius() const { return 24; }
    [[nodiscard]] int shadowRadius() const { return 22; }
    [[nodiscard]] int shadowOffset() const { return 10; }
    [[nodiscard]] int contentSpacing() const { return 16; }
    [[nodiscard]] int headerSpacing() const { return 12; }
    [[nodiscard]] int iconSize() const { return 46; }
    [[nodiscard]] int iconGlyphSize() const { return 21; }
    [[nodiscard]] int titleSize() const { return 20; }
    /// Beyond the row's spacing after the title: a gap of at least 8 and the spacing on its far side, so the
    /// close button keeps its distance from a long title.
    [[nodiscard]] int titleTrailingMargin() const { return 8 + headerSpacing(); }
    [[nodiscard]] int closeSize() const { return 30; }
    [[nodiscard]] int closeGlyphSize() const { return 12; }
    [[nodiscard]] int paragraphSpacing() const { return 12; }
    [[nodiscard]] int paragraphFontSize() const { return 14; }
    /// The invite footer's loading and failure texts.
    [[nodiscard]] int footnoteFontSize() const { return 13; }
    [[nodiscard]] int buttonSpacing() const { return 10; }
    [[nodiscard]] int loadingIndicatorSize() const { return 16; }
    [[nodiscard]] QString closeSymbol() const;
    [[nodiscard]] QString closeName() const;
    [[nodiscard]] QString gotItTitle() const;
    [[nodiscard]] QString keepRunningTitle() const;
    [[nodiscard]] QString quitTitle() const;
    [[nodiscard]] QString inviteTitle() const;
    [[nodiscard]] QString inviteSymbol() const;
    [[nodiscard]] QString inviteName() const;
    [[nodiscard]] QString inviteLoadingText() const;
    [[nodiscard]] QString retryTitle() const;
};

} // namespace quorvane
