#pragma once

#include "popup-chrome/menu-bar-hold-style.h"
#include "popup-chrome/menu-bar-popup-chrome-styles.h"
#include "popup-chrome/popup-button-styles.h"
#include "popup-chrome/popup-header-styles.h"
#include "popup-chrome/view-screen-looks.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// What the desktop (or the app's own settings) asks of the views' look.
struct ViewAppearance {
    bool isDark = false;
    bool reducesMotion = false;
    bool reducesTransparency = false;

    friend bool operator==(const ViewAppearance &, const ViewAppearance &) = default;
};

/// Durations of the kit's animations in milliseconds; with reduced motion the decorative ones are zero, while
/// press feedback keeps easing.
struct ViewMotion {
    Q_GADGET
    QML_VALUE_TYPE(viewMotion)
    Q_PROPERTY(int press MEMBER press CONSTANT FINAL)
    Q_PROPERTY(int hover MEMBER hover CONSTANT FINAL)
    Q_PROPERTY(int tooltip MEMBER tooltip CONSTANT FINAL)
    Q_PROPERTY(int selection MEMBER selection CONSTANT FINAL)
    Q_PROPERTY(int title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(int refresh MEMBER refresh CONSTANT FINAL)
    Q_PROPERTY(int toggle MEMBER toggle CONSTANT FINAL)
    Q_PROPERTY(int arm MEMBER arm CONSTANT FINAL)
    Q_PROPERTY(int drain MEMBER drain CONSTANT FINAL)
    Q_PROPERTY(int release MEMBER release CONSTANT FINAL)
    Q_PROPERTY(int reveal MEMBER reveal CONSTANT FINAL)
    Q_PROPERTY(int reflection MEMBER reflection CONSTANT FINAL)
public:
    int press = 140; ///< press scale, ease-out
    int hover = 140; ///< hover plate and shading, ease-out
    int tooltip = 120; ///< tooltip fade, ease-out
    int selection = 240; ///< segment selection spring
    int title = 240; ///< title pill spring
    int refresh = 180; ///< refresh button spring
    int toggle = 180; ///< switch spring
    int arm = 280; ///< hold button label cross-fade
    int drain = 120; ///< hold button fill draining
    int release = 240; ///< hold button scale spring after a hold
    int reveal = 720; ///< launch mark's sun spring
    int reflection = 620; ///< launch mark's reflection spring

    [[nodiscard]] static ViewMotion make(bool reducesMotion);
    friend bool operator==(const ViewMotion &, const ViewMotion &) = default;
};

/// The views' appearance: dark or light, reduced motion and transparency, the desktop's UI font and the semantic
/// colours every kit component draws with. Created by the app shell (or a test) and passed to each view.
class ViewTheme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(bool isDark READ isDark NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(bool reducesMotion READ reducesMotion NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(bool reducesTransparency READ reducesTransparency NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::ViewMotion motion READ motion NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT FINAL)
    Q_PROPERTY(QColor primary READ primary NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor material READ material NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor materialEdge READ materialEdge NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor backdrop READ backdrop NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor backdropClear READ backdropClear NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::PopupSurfaceLook card READ card NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::PopupSurfaceLook background READ background NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::PopupActionButtonLook actionButton READ actionButton NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::PopupChromeButtonLook chromeButton READ chromeButton NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::PopupSegmentedTabLook segmentedTab READ segmentedTab NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::PopupTitlePillLook titlePill READ titlePill NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarHoldLook hold READ hold NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupTrayLook tray READ tray NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::SettingsLook settings READ settings NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialLook social READ social NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyHomeLook home READ home NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarControlComposerLook composer READ composer NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDatePillLook datePill READ datePill NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        quorvane::MenuBarControlChallengeTrayLook challengeTray READ challengeTray NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarControlsLook controls READ controls NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupPagesLook popupPages READ popupPages NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapLook recap READ recap NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarPartnerInviteStepLook partnerInvite READ partnerInvite NOTIFY appearanceChanged FINAL)
    /// The same appearance drawn dark, for surfaces that are dark whatever the scheme around them.
    Q_PROPERTY(quorvane::ViewTheme *darkTheme READ darkTheme CONSTANT FINAL)
public:
    explicit ViewTheme(ViewAppearance appearance, QObject *parent = nullptr);

    [[nodiscard]] const ViewAppearance &appearance() const { return m_appearance; }
    void setAppearance(ViewAppearance appearance);

    [[nodiscard]] bool isDark() const { return m_appearance.isDark; }
    [[nodiscard]] bool reducesMotion() const { return m_appearance.reducesMotion; }
    [[nodiscard]] bool reducesTransparency() const { return m_appearance.reducesTransparency; }
    [[nodiscard]] ViewMotion motion() const { return ViewMotion::make(m_appearance.reducesMotion); }
    /// The desktop's general UI font.
    [[nodiscard]] QString fontFamily() const;
    /// Text and symbols of first rank.
    [[nodiscard]] QColor primary() const;
    /// Text and symbols of second rank.
    [[nodiscard]] QColor secondary() const;
    [[nodiscard]] QColor windowBackground() const;
    /// The popup's backdrop; opaque with reduced transparency.
    [[nodiscard]] QColor material() const;
    [[nodiscard]] QColor materialEdge() const;
    /// What the popup's backdrop (the material under the background pane's fill) looks like as one colour, for
    /// fades that must blend into it without graphics effects.
    [[nodiscard]] QColor backdrop() const;
    /// The backdrop's colour at opacity 0: the far end of such a fade, which must not pass through grey.
    [[nodiscard]] QColor backdropClear() const;
    /// Destructive actions and refusals.
    [[nodiscard]] QColor destructive() const;
    /// Opaque white in the dark scheme, black in the light one: what translucent strokes and fills are made of.
    [[nodiscard]] QColor ink() const;
    /// The fill and border of every card on the popup's pages.
    [[nodiscard]] PopupSurfaceLook card() const { return PopupSurfaceLook::card(isDark()); }
    /// The pane laid over the popup's material.
    [[nodiscard]] PopupSurfaceLook background() const { return PopupSurfaceLook::background(isDark()); }
    [[nodiscard]] PopupActionButtonLook actionButton() const { return PopupActionButtonLook::make(isDark()); }
    [[nodiscard]] PopupChromeButtonLook chromeButton() const { return PopupChromeButtonLook::make(isDark()); }
    [[nodiscard]] PopupSegmentedTabLook segmentedTab() const { return PopupSegmentedTabLook::make(isDark()); }
    [[nodiscard]] PopupTitlePillLook titlePill() const { return PopupTitlePillLook::make(isDark()); }
    [[nodiscard]] MenuBarHoldLook hold() const { return MenuBarHoldLook::make(isDark()); }
    /// Every tray's scrim, card and close button.
    [[nodiscard]] MenuBarPopupTrayLook tray() const { return MenuBarPopupTrayLook::make(isDark()); }
    /// The settings page's and the account screens' colours.
    [[nodiscard]] SettingsLook settings() const { return SettingsLook::make(isDark()); }
    /// The Social tab's colours.
    [[nodiscard]] MenuBarSocialLook social() const { return MenuBarSocialLook::make(isDark()); }
    /// The daily home's colours.
    [[nodiscard]] MenuBarDailyHomeLook home() const { return MenuBarDailyHomeLook::make(isDark()); }
    /// The control composer's colours.
    [[nodiscard]] MenuBarControlComposerLook composer() const { return MenuBarControlComposerLook::make(isDark()); }
    /// The date and duration pills' and the month grid's colours.
    [[nodiscard]] MenuBarDatePillLook datePill() const { return MenuBarDatePillLook::make(isDark()); }
    /// The challenge trays' own colours.
    [[nodiscard]] MenuBarControlChallengeTrayLook challengeTray() const
    {
        return MenuBarControlChallengeTrayLook::make(isDark());
    }
    /// The controls pages' and the protection tray's colours.
    [[nodiscard]] MenuBarControlsLook controls() const { return MenuBarControlsLook::make(isDark()); }
    /// The live state card's and the account deletion tray's colours.
    [[nodiscard]] MenuBarPopupPagesLook popupPages() const { return MenuBarPopupPagesLook::make(isDark()); }
    /// The daily recap's colours.
    [[nodiscard]] MenuBarDailyRecapLook recap() const { return MenuBarDailyRecapLook::make(isDark()); }
    /// The partner invite step's colours.
    [[nodiscard]] MenuBarPartnerInviteStepLook partnerInvite() const
    {
        return MenuBarPartnerInviteStepLook::make(isDark());
    }
    /// Owned by this theme and kept in step with its motion and transparency; itself for a dark variant.
    [[nodiscard]] ViewTheme *darkTheme();

Q_SIGNALS:
    void appearanceChanged();

private:
    ViewTheme(ViewAppearance appearance, bool isDarkVariant, QObject *parent);

    ViewAppearance m_appearance;
    bool m_isDarkVariant = false;
    ViewTheme *m_darkTheme = nullptr;
};

} // namespace quorvane
