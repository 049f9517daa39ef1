#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

// The colour tables of whole screens that the theme hands to their views, one per colour scheme.

namespace quorvane {

/// The colours of the settings page and the account screens for one colour scheme.
struct SettingsLook {
    Q_GADGET
    QML_VALUE_TYPE(settingsLook)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT FINAL)
    /// The thin separator, and the one tinted with the primary colour under rows.
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
    Q_PROPERTY(QColor tintedDivider MEMBER tintedDivider CONSTANT FINAL)
    Q_PROPERTY(QColor providerDivider MEMBER providerDivider CONSTANT FINAL)
    Q_PROPERTY(QColor avatarFill MEMBER avatarFill CONSTANT FINAL)
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT FINAL)
    Q_PROPERTY(QColor sheetFill MEMBER sheetFill CONSTANT FINAL)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT FINAL)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT FINAL)
public:
    QColor tertiary;
    QColor divider;
    QColor tintedDivider;
    QColor providerDivider;
    QColor avatarFill;
    QColor focusRing;
    QColor sheetFill;
    QColor fieldFill;
    QColor fieldBorder;

    [[nodiscard]] static SettingsLook make(bool isDark);
    friend bool operator==(const SettingsLook &, const SettingsLook &) = default;
};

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

/// The daily home's colours for one colour scheme: mostly white (dark) or black (light) at an opacity.
struct MenuBarDailyHomeLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeLook)
    Q_PROPERTY(QColor usageCapsule MEMBER usageCapsule CONSTANT FINAL)
    Q_PROPERTY(QColor monogramTile MEMBER monogramTile CONSTANT FINAL)
    Q_PROPERTY(QColor activityTitle MEMBER activityTitle CONSTANT FINAL)
    Q_PROPERTY(QColor activityControlled MEMBER activityControlled CONSTANT FINAL)
    Q_PROPERTY(QColor activityUncontrolled MEMBER activityUncontrolled CONSTANT FINAL)
    Q_PROPERTY(QColor activityTrack MEMBER activityTrack CONSTANT FINAL)
    Q_PROPERTY(QColor ringTrack MEMBER ringTrack CONSTANT FINAL)
    Q_PROPERTY(QColor pickerTrack MEMBER pickerTrack CONSTANT FINAL)
    Q_PROPERTY(QColor pickerSelection MEMBER pickerSelection CONSTANT FINAL)
    Q_PROPERTY(QColor periodTrack MEMBER periodTrack CONSTANT FINAL)
    Q_PROPERTY(QColor periodBorder MEMBER periodBorder CONSTANT FINAL)
    Q_PROPERTY(QColor periodSelection MEMBER periodSelection CONSTANT FINAL)
    Q_PROPERTY(QColor funnelTrack MEMBER funnelTrack CONSTANT FINAL)
    Q_PROPERTY(QColor funnelEdge MEMBER funnelEdge CONSTANT FINAL)
    Q_PROPERTY(QColor countPill MEMBER countPill CONSTANT FINAL)
    Q_PROPERTY(QColor countText MEMBER countText CONSTANT FINAL)
    Q_PROPERTY(QColor rangeTrack MEMBER rangeTrack CONSTANT FINAL)
    Q_PROPERTY(QColor rangeBorder MEMBER rangeBorder CONSTANT FINAL)
    Q_PROPERTY(QColor rangeIndicator MEMBER rangeIndicator CONSTANT FINAL)
    Q_PROPERTY(QColor rangeIndicatorBorder MEMBER rangeIndicatorBorder CONSTANT FINAL)
    Q_PROPERTY(QColor chipFill MEMBER chipFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipShown MEMBER chipShown CONSTANT FINAL)
    Q_PROPERTY(QColor chipHidden MEMBER chipHidden CONSTANT FINAL)
    Q_PROPERTY(QColor guideLine MEMBER guideLine CONSTANT FINAL)
    Q_PROPERTY(QColor baseline MEMBER baseline CONSTANT FINAL)
    Q_PROPERTY(QColor averageLine MEMBER averageLine CONSTANT FINAL)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
    Q_PROPERTY(QColor dimmedText MEMBER dimmedText CONSTANT FINAL)
public:
    QColor usageCapsule;
    QColor monogramTile;
    QColor activityTitle;
    /// Also the caption "Controlled websites".
    QColor activityControlled;
    QColor activityUncontrolled;
    QColor activityTrack;
    QColor ringTrack;
    QColor pickerTrack;
    QColor pickerSelection;
    QColor periodTrack;
    QColor periodBorder;
    QColor periodSelection;
    QColor funnelTrack;
    QColor funnelEdge;
    /// The funnels' count pills look the same in both schemes.
    QColor countPill;
    QColor countText;
    QColor rangeTrack;
    QColor rangeBorder;
    QColor rangeIndicator;
    QColor rangeIndicatorBorder;
    QColor chipFill;
    QColor chipShown;
    QColor chipHidden;
    QColor guideLine;
    QColor baseline;
    QColor averageLine;
    QColor divider;
    /// Future days' numbers and disabled chevrons.
    QColor dimmedText;

    [[nodiscard]] static MenuBarDailyHomeLook make(bool isDark);
    friend bool operator==(const MenuBarDailyHomeLook &, const MenuBarDailyHomeLook &) = default;
};

/// The composer's colours for one colour scheme. Most are the primary ink at a fixed opacity; only fills that sit
/// on the popup's material change with the scheme.
struct MenuBarControlComposerLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlComposerLook)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryInk MEMBER secondaryInk CONSTANT FINAL)
    Q_PROPERTY(QColor capsuleTrack MEMBER capsuleTrack CONSTANT FINAL)
    Q_PROPERTY(QColor error MEMBER error CONSTANT FINAL)
    Q_PROPERTY(QColor pillFill MEMBER pillFill CONSTANT FINAL)
    Q_PROPERTY(QColor pillBorder MEMBER pillBorder CONSTANT FINAL)
    Q_PROPERTY(QColor rowBorder MEMBER rowBorder CONSTANT FINAL)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT FINAL)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT FINAL)
    Q_PROPERTY(QColor focusedFieldBorder MEMBER focusedFieldBorder CONSTANT FINAL)
    Q_PROPERTY(QColor settingsFill MEMBER settingsFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipSelectedFill MEMBER chipSelectedFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipFill MEMBER chipFill CONSTANT FINAL)
    Q_PROPERTY(QColor chipBorder MEMBER chipBorder CONSTANT FINAL)
    Q_PROPERTY(QColor scheduleStroke MEMBER scheduleStroke CONSTANT FINAL)
    Q_PROPERTY(QColor partnerBadge MEMBER partnerBadge CONSTANT FINAL)
    Q_PROPERTY(QColor fade MEMBER fade CONSTANT FINAL)
    Q_PROPERTY(QColor fadeClear MEMBER fadeClear CONSTANT FINAL)
public:
    QColor ink;
    QColor secondaryInk;
    /// A capsule of the progress bar not reached yet: the secondary ink at 0.22.
    QColor capsuleTrack;
    QColor error;
    /// Pills and the hardcore row: white at 0.16 with the ink at 0.06 (0.08 for rows) inside the edge.
    QColor pillFill;
    QColor pillBorder;
    QColor rowBorder;
    /// The review step's name field: the text background at 0.65, its edge the ink at 0.18, or 0.5 with focus.
    QColor fieldFill;
    QColor fieldBorder;
    QColor focusedFieldBorder;
    /// A settings card hanging under an option.
    QColor settingsFill;
    QColor chipSelectedFill;
    QColor chipFill;
    QColor chipBorder;
    /// The outline of the footer's Edit schedule button.
    QColor scheduleStroke;
    QColor partnerBadge;
    /// What the scroll area's edges fade into.
    QColor fade;
    QColor fadeClear;

    [[nodiscard]] static MenuBarControlComposerLook make(bool isDark);
    friend bool operator==(const MenuBarControlComposerLook &, const MenuBarControlComposerLook &) = default;
};

/// The colours of the date and duration pills and of the month grid, in one appearance.
struct MenuBarDatePillLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDatePillLook)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor chevron MEMBER chevron CONSTANT FINAL)
    Q_PROPERTY(QColor disabledChevron MEMBER disabledChevron CONSTANT FINAL)
    Q_PROPERTY(QColor pressedFill MEMBER pressedFill CONSTANT FINAL)
    Q_PROPERTY(QColor popupFill MEMBER popupFill CONSTANT FINAL)
    Q_PROPERTY(QColor popupBorder MEMBER popupBorder CONSTANT FINAL)
    Q_PROPERTY(QColor weekdayInk MEMBER weekdayInk CONSTANT FINAL)
    Q_PROPERTY(QColor selectedDayFill MEMBER selectedDayFill CONSTANT FINAL)
    Q_PROPERTY(QColor selectedDayInk MEMBER selectedDayInk CONSTANT FINAL)
public:
    /// Primary at 0.88.
    QColor ink;
    /// Primary at 0.76, or 0.22 when the chevron cannot be used.
    QColor chevron;
    QColor disabledChevron;
    QColor pressedFill;
    QColor popupFill;
    QColor popupBorder;
    QColor weekdayInk;
    QColor selectedDayFill;
    QColor selectedDayInk;

    [[nodiscard]] static MenuBarDatePillLook make(bool isDark);

    friend bool operator==(const MenuBarDatePillLook &, const MenuBarDatePillLook &) = default;
};

/// The colours of the challenge trays that are their own, for one scheme; the scrim, card and border are the tray
/// container's. The link box is light with dark green content in both schemes, so a phone scans it alike.
struct MenuBarControlChallengeTrayLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlChallengeTrayLook)
    Q_PROPERTY(QColor headerIcon MEMBER headerIcon CONSTANT FINAL)
    Q_PROPERTY(QColor iconFill MEMBER iconFill CONSTANT FINAL)
    Q_PROPERTY(QColor iconRing MEMBER iconRing CONSTANT FINAL)
    Q_PROPERTY(QColor linkBox MEMBER linkBox CONSTANT FINAL)
    Q_PROPERTY(QColor codeStroke MEMBER codeStroke CONSTANT FINAL)
    Q_PROPERTY(QColor statusStroke MEMBER statusStroke CONSTANT FINAL)
    Q_PROPERTY(QColor linkContent MEMBER linkContent CONSTANT FINAL)
    Q_PROPERTY(QColor codeModules MEMBER codeModules CONSTANT FINAL)
    Q_PROPERTY(QColor errorDetail MEMBER errorDetail CONSTANT FINAL)
public:
    QColor headerIcon;
    /// The header icon's and the close button's disc.
    QColor iconFill;
    QColor iconRing;
    QColor linkBox;
    /// Around the QR code.
    QColor codeStroke;
    /// Around the creating and failed contents.
    QColor statusStroke;
    QColor linkContent;
    QColor codeModules;
    QColor errorDetail;

    [[nodiscard]] static MenuBarControlChallengeTrayLook make(bool isDark);
    friend bool operator==(const MenuBarControlChallengeTrayLook &, const MenuBarControlChallengeTrayLook &) = default;
};

} // namespace quorvane
