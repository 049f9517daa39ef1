#pragma once

#include "popup-chrome/view-composer-looks.h"

#include "ledger/recap/home-calendar-day-state.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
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

/// The streak calendar's day states as QML names them.
namespace HomeCalendarDayStatesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvane::HomeCalendarDayStates)
QML_NAMED_ELEMENT(HomeCalendarDayState)
} // namespace HomeCalendarDayStatesForeign

/// How a month calendar cell and the calendar's legend draw a streak state.
struct MenuBarDailyHomeStreakLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeStreakLook)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT FINAL)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor CONSTANT FINAL)
    Q_PROPERTY(bool hasGlow MEMBER hasGlow CONSTANT FINAL)
    Q_PROPERTY(QColor glow MEMBER glow CONSTANT FINAL)
    Q_PROPERTY(bool showsRing MEMBER showsRing CONSTANT FINAL)
    Q_PROPERTY(QColor pill MEMBER pill CONSTANT FINAL)
public:
    /// Empty for no symbol.
    QString symbol;
    QColor symbolColor;
    bool hasGlow = false;
    QColor glow;
    /// Pending days show a ring instead of a symbol, in `symbolColor`.
    bool showsRing = false;
    QColor pill;

    [[nodiscard]] static MenuBarDailyHomeStreakLook make(HomeCalendarDayState state, bool isDark);
    friend bool operator==(const MenuBarDailyHomeStreakLook &, const MenuBarDailyHomeStreakLook &) = default;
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

    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarDailyHomeStreakLook streak(
        quorvane::HomeCalendarDayStates::HomeCalendarDayState state) const;
    /// A score bucket's colour; see `MenuBarDailyHomePalette::bucketColor`.
    Q_INVOKABLE [[nodiscard]] QColor bucketColor(const QString &id) const;
    /// A trend target's colour by its place in the trend: the four bucket colours, then the primary colour.
    Q_INVOKABLE [[nodiscard]] QColor seriesColor(int index) const;

    friend bool operator==(const MenuBarDailyHomeLook &, const MenuBarDailyHomeLook &) = default;

private:
    /// The scheme the table is for, which the colours of a state, bucket or series are picked in.
    bool m_isDark = false;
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
    Q_PROPERTY(QColor suggestionInk MEMBER suggestionInk CONSTANT FINAL)
    Q_PROPERTY(QColor stepperFill MEMBER stepperFill CONSTANT FINAL)
    Q_PROPERTY(QColor difficultyCardFill MEMBER difficultyCardFill CONSTANT FINAL)
    Q_PROPERTY(QColor difficultyCardBorder MEMBER difficultyCardBorder CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarExpandedChoiceCardLook expandedChoiceCard MEMBER expandedChoiceCard CONSTANT FINAL)
    Q_PROPERTY(quorvane::ControlFrictionDifficultyLook difficulty MEMBER difficulty CONSTANT FINAL)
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
    /// The example names under the name field: primary at 0.82, standing out from the lead-in's secondary grey.
    QColor suggestionInk;
    /// The halves of a stepper.
    QColor stepperFill;
    /// The card of the friction step's difficulty slider.
    QColor difficultyCardFill;
    QColor difficultyCardBorder;
    /// The card holding an option's settings, and the composer's pills.
    MenuBarExpandedChoiceCardLook expandedChoiceCard;
    /// The difficulty slider inside that card.
    ControlFrictionDifficultyLook difficulty;

    [[nodiscard]] static MenuBarControlComposerLook make(bool isDark);

    /// A weekday chip of the schedule picker.
    Q_INVOKABLE [[nodiscard]] quorvane::ControlDayChipLook dayChip(bool isSelected) const;
    /// A friction row of the friction stack picker.
    Q_INVOKABLE [[nodiscard]] quorvane::FrictionStackRowLook frictionRow(bool isSelected) const;
    /// An option pill of a step editor; see `MenuBarChoicePillLook::make`.
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarChoicePillLook choicePill(
        bool isSelected, bool adaptsSelectionToAppearance) const;
    /// A choice card of the access, override or hardcore-mode step.
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarControlOptionCardLook optionCard(
        bool isSelected, bool adaptsSelectionToAppearance) const;

    friend bool operator==(const MenuBarControlComposerLook &, const MenuBarControlComposerLook &) = default;

private:
    /// The scheme the table is for, which the looks of a state are made in.
    bool m_isDark = false;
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

/// The controls pages' and the protection tray's colours for one colour scheme.
struct MenuBarControlsLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlsLook)
    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT FINAL)
    Q_PROPERTY(QColor countdownText MEMBER countdownText CONSTANT FINAL)
public:
    /// The protection tray's cards.
    QColor cardFill;
    /// The countdown's text where the fill has not reached it yet.
    QColor countdownText;

    [[nodiscard]] static MenuBarControlsLook make(bool isDark);
    friend bool operator==(const MenuBarControlsLook &, const MenuBarControlsLook &) = default;
};

/// The popup pages' own colours for one colour scheme: the live state card's symbol and the account deletion
/// tray's red.
struct MenuBarPopupPagesLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupPagesLook)
    Q_PROPERTY(double liveStateIconOpacity MEMBER liveStateIconOpacity CONSTANT FINAL)
    Q_PROPERTY(QColor deletionRed MEMBER deletionRed CONSTANT FINAL)
    Q_PROPERTY(QColor deletionIconHalo MEMBER deletionIconHalo CONSTANT FINAL)
public:
    double liveStateIconOpacity = 1.0;
    /// The system red of the deletion tray's icon and error text.
    QColor deletionRed;
    /// The circle behind the icon: the red at 0.12.
    QColor deletionIconHalo;

    [[nodiscard]] static MenuBarPopupPagesLook make(bool isDark);
    friend bool operator==(const MenuBarPopupPagesLook &, const MenuBarPopupPagesLook &) = default;
};

/// The daily recap's colours for one colour scheme.
struct MenuBarDailyRecapLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapLook)
    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT FINAL)
    Q_PROPERTY(QColor primaryButtonFill MEMBER primaryButtonFill CONSTANT FINAL)
    Q_PROPERTY(QColor primaryButtonText MEMBER primaryButtonText CONSTANT FINAL)
    Q_PROPERTY(QColor xpTrack MEMBER xpTrack CONSTANT FINAL)
    Q_PROPERTY(QColor xpGainInk MEMBER xpGainInk CONSTANT FINAL)
public:
    /// The week strip's and the XP bar's card.
    QColor cardFill;
    /// The "Continue" capsule: near white with dark text in the dark scheme, near black with white text in the
    /// light one.
    QColor primaryButtonFill;
    QColor primaryButtonText;
    /// The XP bar's track under the earlier total and the gain.
    QColor xpTrack;
    /// The gained XP and the transfer token's "XP": mist blue in the dark scheme, the primary colour at 0.76 in the
    /// light one.
    QColor xpGainInk;

    [[nodiscard]] static MenuBarDailyRecapLook make(bool isDark);
    friend bool operator==(const MenuBarDailyRecapLook &, const MenuBarDailyRecapLook &) = default;
};

/// The partner invite step's own colours for one colour scheme.
struct MenuBarPartnerInviteStepLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPartnerInviteStepLook)
    Q_PROPERTY(QColor codePlate MEMBER codePlate CONSTANT FINAL)
    Q_PROPERTY(QColor codeStroke MEMBER codeStroke CONSTANT FINAL)
    Q_PROPERTY(QColor noticeFill MEMBER noticeFill CONSTANT FINAL)
    Q_PROPERTY(QColor noticeStroke MEMBER noticeStroke CONSTANT FINAL)
    Q_PROPERTY(QColor idleStatus MEMBER idleStatus CONSTANT FINAL)
public:
    /// Behind the QR code: black 0.18 on dark, white 0.46 on light.
    QColor codePlate;
    QColor codeStroke;
    QColor noticeFill;
    QColor noticeStroke;
    /// The idle instruction: the primary colour at 0.62.
    QColor idleStatus;

    [[nodiscard]] static MenuBarPartnerInviteStepLook make(bool isDark);
    friend bool operator==(const MenuBarPartnerInviteStepLook &, const MenuBarPartnerInviteStepLook &) = default;
};

} // namespace quorvane
