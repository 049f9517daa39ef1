#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The Social tab's colours for one colour scheme. Fills and lines are the label colour (white in the dark scheme,
/// black in the light one) at small opacities, so the cards read on the popup's material either way.
struct MenuBarSocialLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialLook)
    Q_PROPERTY(QColor errorText MEMBER errorText CONSTANT FINAL)
    Q_PROPERTY(QColor pageErrorText MEMBER pageErrorText CONSTANT FINAL)
    Q_PROPERTY(QColor digitCellFill MEMBER digitCellFill CONSTANT FINAL)
    Q_PROPERTY(QColor barTrack MEMBER barTrack CONSTANT FINAL)
    Q_PROPERTY(QColor barFill MEMBER barFill CONSTANT FINAL)
    Q_PROPERTY(QColor tabBarFill MEMBER tabBarFill CONSTANT FINAL)
    Q_PROPERTY(QColor tabBarBorder MEMBER tabBarBorder CONSTANT FINAL)
    Q_PROPERTY(QColor tabBarInnerLine MEMBER tabBarInnerLine CONSTANT FINAL)
    Q_PROPERTY(QColor tabIndicatorFill MEMBER tabIndicatorFill CONSTANT FINAL)
    Q_PROPERTY(QColor tabIndicatorBorder MEMBER tabIndicatorBorder CONSTANT FINAL)
    Q_PROPERTY(QColor audienceFill MEMBER audienceFill CONSTANT FINAL)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
    Q_PROPERTY(QColor gapHover MEMBER gapHover CONSTANT FINAL)
    Q_PROPERTY(QColor actionsPanelFill MEMBER actionsPanelFill CONSTANT FINAL)
    Q_PROPERTY(QColor inlineRegularFill MEMBER inlineRegularFill CONSTANT FINAL)
    Q_PROPERTY(QColor inlineRegularText MEMBER inlineRegularText CONSTANT FINAL)
    Q_PROPERTY(QColor inlineDestructiveFill MEMBER inlineDestructiveFill CONSTANT FINAL)
    Q_PROPERTY(QColor inlineDestructiveText MEMBER inlineDestructiveText CONSTANT FINAL)
    Q_PROPERTY(QColor nudgeRowFill MEMBER nudgeRowFill CONSTANT FINAL)
    Q_PROPERTY(QColor avatarBorder MEMBER avatarBorder CONSTANT FINAL)
    Q_PROPERTY(QColor inviteLabel MEMBER inviteLabel CONSTANT FINAL)
    Q_PROPERTY(QColor inviteFill MEMBER inviteFill CONSTANT FINAL)
    Q_PROPERTY(QColor inviteStroke MEMBER inviteStroke CONSTANT FINAL)
public:
    /// Action failures under the cards.
    QColor errorText;
    /// The failed page fetch under the leaderboard: red at 0.8.
    QColor pageErrorText;
    QColor digitCellFill;
    QColor barTrack;
    QColor barFill;
    QColor tabBarFill;
    QColor tabBarBorder;
    QColor tabBarInnerLine;
    QColor tabIndicatorFill;
    /// White in both schemes: a light line on the indicator's edge.
    QColor tabIndicatorBorder;
    QColor audienceFill;
    QColor divider;
    QColor gapHover;
    QColor actionsPanelFill;
    QColor inlineRegularFill;
    QColor inlineRegularText;
    QColor inlineDestructiveFill;
    QColor inlineDestructiveText;
    QColor nudgeRowFill;
    QColor avatarBorder;
    /// The invite bar's primary floating button.
    QColor inviteLabel;
    QColor inviteFill;
    QColor inviteStroke;

    [[nodiscard]] static MenuBarSocialLook make(bool isDark);
    friend bool operator==(const MenuBarSocialLook &, const MenuBarSocialLook &) = default;
};

/// Looks, measures and timings of the Social tab.
class MenuBarSocialStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT FINAL)
    Q_PROPERTY(int cardPadding READ cardPadding CONSTANT FINAL)
    Q_PROPERTY(int sidePadding READ sidePadding CONSTANT FINAL)
    Q_PROPERTY(int topContentInset READ topContentInset CONSTANT FINAL)
    Q_PROPERTY(int bottomContentPadding READ bottomContentPadding CONSTANT FINAL)
    Q_PROPERTY(int minimumPageHeight READ minimumPageHeight CONSTANT FINAL)
    Q_PROPERTY(int columnSpacing READ columnSpacing CONSTANT FINAL)
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT FINAL)
    Q_PROPERTY(double pressedFillOpacity READ pressedFillOpacity CONSTANT FINAL)
    Q_PROPERTY(QColor gold READ gold CONSTANT FINAL)
    Q_PROPERTY(QColor silver READ silver CONSTANT FINAL)
    Q_PROPERTY(QColor bronze READ bronze CONSTANT FINAL)
public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarSocialLook look(bool isDark) const;

    [[nodiscard]] int cardRadius() const { return 22; }
    [[nodiscard]] int cardPadding() const { return 16; }
    [[nodiscard]] int sidePadding() const { return 16; }
    /// Room for the popup's header above the first card.
    [[nodiscard]] int topContentInset() const { return 72; }
    /// Lets the last card scroll clear of the floating invite bar.
    [[nodiscard]] int bottomContentPadding() const { return 106; }
    [[nodiscard]] int minimumPageHeight() const { return 612; }
    [[nodiscard]] int columnSpacing() const { return 14; }
    [[nodiscard]] double pressedScale() const { return 0.96; }
    [[nodiscard]] double pressedFillOpacity() const { return 0.78; }
    [[nodiscard]] QColor gold() const { return QColor::fromRgbF(0.9f, 0.73f, 0.37f); }
    [[nodiscard]] QColor silver() const { return QColor::fromRgbF(0.75f, 0.79f, 0.82f); }
    [[nodiscard]] QColor bronze() const { return QColor::fromRgbF(0.77f, 0.53f, 0.36f); }
};

} // namespace quorvane
