/*
 * Builds the colour tables that the popup's screens read, one table per scheme. Each `make`
 * depends on its arguments alone and fills a plain value, so a scheme change means making a new
 * table rather than altering one. Most entries are white or black at a low opacity, which lets the
 * surface underneath show through. The daily home and composer tables also remember their scheme,
 * because they answer later questions about a state, bucket or selection that a fixed field cannot
 * hold.
 */
#include "popup-chrome/view-screen-looks.h"

#include "popup-chrome/menu-bar-daily-home-palette.h"
#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Replaces the alpha of its own copy of `color` instead of multiplying it, so an already
// translucent colour ends at exactly `opacity`.
QColor socialAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// The label colour flips with the scheme, so one opacity gives a light wash on dark and a dark
// wash on light.
QColor socialLabel(bool isDark, double opacity)
{
    return socialAlpha(isDark ? QColor(Qt::white) : QColor(Qt::black), opacity);
}

QColor socialWhite(double opacity)
{
    return socialAlpha(QColor(Qt::white), opacity);
}

// These two are shared by several entries below, which vary only their opacity, so a change here
// moves all of those together.
const QColor socialInkBlack(33, 33, 34);
const QColor challengeDarkGreen(16, 32, 30);

// Takes the dark colour first. Swapping the two arguments still compiles and silently exchanges
// the schemes.
QColor homeByScheme(bool isDark, QColor dark, QColor light)
{
    return isDark ? dark : light;
}

// The streak calendar's state colours, opaque sRGB.
const QColor streakControlled = QColor::fromRgb(217, 156, 24);
// Like its neighbours, this colour does not depend on the scheme; a streak state keeps its hue in
// dark and light.
const QColor streakNeutral = QColor::fromRgb(78, 174, 216);
const QColor streakGrace = QColor::fromRgb(217, 111, 50);
const QColor streakReset = QColor::fromRgb(185, 92, 104);

} // namespace

SettingsLook SettingsLook::make(bool isDark)
{
    // Designated initialisers have to follow the order in which the struct declares its fields.
    // The tinted divider is two layers folded into one alpha: in the dark scheme 0.1 under 0.07
    // gives 1 - 0.9 * 0.93, about 0.16.
    return SettingsLook {
        .tertiary = isDark ? PopupPalette::white(0.32) : PopupPalette::black(0.28),
        .divider = isDark ? PopupPalette::white(0.1) : PopupPalette::black(0.1),
        // The separator with the primary colour at 7 % (6 % under the sign-in rows) laid over it.
        .tintedDivider = isDark ? PopupPalette::white(0.16) : PopupPalette::black(0.15),
        .providerDivider = isDark ? PopupPalette::white(0.06) : PopupPalette::black(0.06),
        .avatarFill = isDark ? PopupPalette::white(0.1) : PopupPalette::black(0.08),
        .focusRing = isDark ? QColor(100, 170, 255) : QColor(0, 103, 214),
        .sheetFill = isDark ? QColor(44, 44, 46) : QColor(246, 246, 247),
        .fieldFill = isDark ? PopupPalette::white(0.06) : PopupPalette::white(1.0),
        .fieldBorder = isDark ? PopupPalette::white(0.16) : PopupPalette::black(0.16),
    };
}

MenuBarSocialLook MenuBarSocialLook::make(bool isDark)
{
    const QColor red = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    // Fields start as invalid colours, so a field added to the struct needs an assignment here as
    // well.
    MenuBarSocialLook look;
    look.errorText = red;
    look.pageErrorText = socialAlpha(red, 0.8);
    look.digitCellFill = socialLabel(isDark, 0.06);
    look.barTrack = socialLabel(isDark, 0.1);
    look.barFill = socialLabel(isDark, 0.72);
    // The dark scheme gets about twice the light one's opacity here, while the plain fills below
    // use one opacity for both.
    look.tabBarFill = socialLabel(isDark, isDark ? 0.035 : 0.018);
    look.tabBarBorder = socialLabel(isDark, isDark ? 0.16 : 0.12);
    look.tabBarInnerLine = socialLabel(isDark, isDark ? 0.07 : 0.06);
    look.tabIndicatorFill = socialLabel(isDark, isDark ? 0.14 : 0.075);
    look.tabIndicatorBorder = socialWhite(isDark ? 0.08 : 0.28);
    look.audienceFill = socialLabel(isDark, 0.06);
    look.divider = socialLabel(isDark, 0.08);
    look.gapHover = socialLabel(isDark, 0.055);
    look.actionsPanelFill = socialLabel(isDark, 0.045);
    look.inlineRegularFill = socialWhite(isDark ? 0.06 : 0.26);
    look.inlineRegularText = socialLabel(isDark, isDark ? 0.55 : 0.5);
    // Text on this red stays white in both schemes, so only the strength of the fill varies.
    look.inlineDestructiveFill = socialAlpha(red, isDark ? 0.64 : 0.72);
    look.inlineDestructiveText = socialWhite(0.94);
    look.nudgeRowFill = socialLabel(isDark, 0.04);
    look.avatarBorder = socialLabel(isDark, 0.1);
    // The invite button inverts with the scheme: a near-white button with ink-black text on dark,
    // an ink-black button with white text on light. Label, fill and stroke have to change together
    // to stay readable.
    look.inviteLabel = isDark ? socialAlpha(socialInkBlack, 0.86) : QColor(Qt::white);
    look.inviteFill = isDark ? socialWhite(0.96) : socialInkBlack;
    look.inviteStroke = isDark ? socialWhite(0.18) : socialAlpha(socialInkBlack, 0.18);
    return look;
}

// Maps a day state to its symbol, glow, ring and pill. The four states with a symbol use fixed
// hues and ignore `isDark`; the pending and blank looks take their ink from the scheme.
MenuBarDailyHomeStreakLook MenuBarDailyHomeStreakLook::make(HomeCalendarDayState state, bool isDark)
{
    // One colour drives the whole look: as given for the symbol, at 0.34 for the glow and at
    // `pill` for the background. The symbol must be zero-terminated, since `fromUtf16` gets no
    // length.
    const auto glowing = [](const char16_t *symbol, const QColor &color, double pill) {
        return MenuBarDailyHomeStreakLook {.symbol = QString::fromUtf16(symbol),
            .symbolColor = color,
            .hasGlow = true,
            .glow = PopupPalette::withOpacity(color, 0.34),
            .showsRing = false,
            .pill = PopupPalette::withOpacity(color, pill)};
    };
    // Same as `glowing` but without the halo; `glow` stays an invalid colour, so `hasGlow` has to
    // be checked before it is used.
    const auto plain = [](const char16_t *symbol, const QColor &color, double pill) {
        return MenuBarDailyHomeStreakLook {.symbol = QString::fromUtf16(symbol),
            .symbolColor = color,
            .hasGlow = false,
            .glow = QColor(),
            .showsRing = false,
            .pill = PopupPalette::withOpacity(color, pill)};
    };
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a state is added. Until it gets a case, such a state takes the blank look at the
    // end.
    switch (state) {
    case HomeCalendarDayState::Completed:
        return glowing(u"flame.fill", streakControlled, 0.20);
    case HomeCalendarDayState::Neutral:
        return glowing(u"snowflake", streakNeutral, 0.16);
    case HomeCalendarDayState::Grace:
        return plain(u"exclamationmark", streakGrace, 0.18);
    case HomeCalendarDayState::Broken:
        return plain(u"xmark", streakReset, 0.14);
    case HomeCalendarDayState::Pending:
        // The symbol is empty, yet `symbolColor` is still set because the ring is drawn in it.
        return MenuBarDailyHomeStreakLook {.symbol = QString(),
            .symbolColor = PopupPalette::schemeInk(isDark, 0.34),
            .hasGlow = false,
            .glow = QColor(),
            .showsRing = true,
            .pill = PopupPalette::schemeInk(isDark, 0.07)};
    case HomeCalendarDayState::Inactive:
        break;
    }
    // Inactive days get only a faint pill, at half the pending opacity (0.035 against 0.07), with
    // no symbol, glow or ring.
    return MenuBarDailyHomeStreakLook {.symbol = QString(),
        .symbolColor = QColor(),
        .hasGlow = false,
        .glow = QColor(),
        .showsRing = false,
        .pill = PopupPalette::schemeInk(isDark, 0.035)};
}

// Entries with one opacity for both schemes use `schemeInk`; those whose opacity differs by scheme
// go through `homeByScheme`.
MenuBarDailyHomeLook MenuBarDailyHomeLook::make(bool isDark)
{
    using PopupPalette::black;
    using PopupPalette::white;
    MenuBarDailyHomeLook look;
    look.usageCapsule = homeByScheme(isDark, white(0.13), black(0.08));
    look.monogramTile = homeByScheme(isDark, white(0.08), black(0.06));
    look.activityTitle = homeByScheme(isDark, white(0.42), black(0.46));
    look.activityControlled = homeByScheme(isDark, white(0.58), black(0.62));
    look.activityUncontrolled = homeByScheme(isDark, white(0.13), black(0.12));
    look.activityTrack = homeByScheme(isDark, white(0.035), black(0.025));
    look.ringTrack = PopupPalette::schemeInk(isDark, 0.10);
    look.pickerTrack = PopupPalette::schemeInk(isDark, 0.035);
    look.pickerSelection = PopupPalette::schemeInk(isDark, 0.09);
    look.periodTrack = PopupPalette::schemeInk(isDark, 0.055);
    look.periodBorder = PopupPalette::schemeInk(isDark, 0.07);
    look.periodSelection = PopupPalette::schemeInk(isDark, 0.12);
    look.funnelTrack = PopupPalette::schemeInk(isDark, 0.025);
    look.funnelEdge = PopupPalette::schemeInk(isDark, 0.07);
    look.countPill = white(0.9);
    look.countText = black(0.72);
    look.rangeTrack = homeByScheme(isDark, white(0.035), black(0.018));
    look.rangeBorder = homeByScheme(isDark, white(0.16), black(0.12));
    look.rangeIndicator = homeByScheme(isDark, white(0.14), black(0.075));
    // White in both schemes, unlike the other range colours: it is a highlight on the indicator's
    // edge, stronger on light.
    look.rangeIndicatorBorder = homeByScheme(isDark, white(0.08), white(0.28));
    look.chipFill = homeByScheme(isDark, white(0.08), black(0.05));
    look.chipShown = PopupPalette::schemeInk(isDark, 0.88);
    look.chipHidden = PopupPalette::schemeInk(isDark, 0.38);
    // The products fold two opacities into one alpha. The guide line comes to 0.078, the baseline
    // to 0.168, the divider to 0.048 and the dimmed text to 0.204.
    look.guideLine = PopupPalette::schemeInk(isDark, 0.13 * 0.6);
    look.baseline = PopupPalette::schemeInk(isDark, 0.28 * 0.6);
    look.averageLine = PopupPalette::schemeInk(isDark, 0.44);
    look.divider = PopupPalette::schemeInk(isDark, 0.10 * 0.48);
    look.dimmedText = PopupPalette::schemeInk(isDark, 0.6 * 0.34);
    // Without this the flag keeps its default of false, and `streak`, `bucketColor` and
    // `seriesColor` would answer for the light scheme even in a dark table. The defaulted equality
    // compares it too.
    look.m_isDark = isDark;
    return look;
}

MenuBarDailyHomeStreakLook MenuBarDailyHomeLook::streak(HomeCalendarDayState state) const
{
    return MenuBarDailyHomeStreakLook::make(state, m_isDark);
}

QColor MenuBarDailyHomeLook::bucketColor(const QString &id) const
{
    return MenuBarDailyHomePalette::bucketColor(id, m_isDark);
}

// Accepts any index. 2 gives the "pacing" bucket's colour, while 4 and above, or a negative value,
// give the primary ink at 0.82, so all later series share one colour.
QColor MenuBarDailyHomeLook::seriesColor(int index) const
{
    // The order decides which series gets which colour, and the bound 4 below must match the
    // array's length. Being static, the strings are built once.
    static const QString buckets[] = {u"usage"_s, u"commitment"_s, u"pacing"_s, u"coverage"_s};
    if (index >= 0 && index < 4)
        return MenuBarDailyHomePalette::bucketColor(buckets[index], m_isDark);
    return PopupPalette::schemeInk(m_isDark, 0.82);
}

// Derives most entries from the two label colours, so borders, chips and strokes follow the scheme
// without a branch of their own.
MenuBarControlComposerLook MenuBarControlComposerLook::make(bool isDark)
{
    const QColor ink = PopupPalette::primaryLabel(isDark);
    const QColor secondaryInk = PopupPalette::secondaryLabel(isDark);
    MenuBarControlComposerLook look;
    look.ink = ink;
    look.secondaryInk = secondaryInk;
    look.capsuleTrack = PopupPalette::withOpacity(secondaryInk, 0.22);
    look.error = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    look.pillFill = PopupPalette::white(0.16);
    look.pillBorder = PopupPalette::withOpacity(ink, 0.06);
    look.rowBorder = PopupPalette::withOpacity(ink, 0.08);
    // The dark fill is a near-black grey rather than a white wash, at the same 0.65 opacity as the
    // light one.
    look.fieldFill = isDark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f, 0.65f) : PopupPalette::white(0.65);
    look.fieldBorder = PopupPalette::withOpacity(ink, 0.18);
    look.focusedFieldBorder = PopupPalette::withOpacity(ink, 0.5);
    look.settingsFill = isDark ? PopupPalette::white(0.035) : PopupPalette::black(0.025);
    look.chipSelectedFill = PopupPalette::withOpacity(ink, 0.13);
    look.chipFill = PopupPalette::withOpacity(ink, 0.035);
    look.chipBorder = PopupPalette::withOpacity(ink, 0.08);
    look.scheduleStroke = PopupPalette::withOpacity(ink, 0.18);
    // The same in both schemes; the fractions equal RGB 191, 201, 255.
    look.partnerBadge = QColor::fromRgbF(191 / 255.0f, 201 / 255.0f, 1.0f);
    look.fade = isDark ? QColor(0x28, 0x28, 0x2b) : QColor(0xf6, 0xf6, 0xf8);
    // Has to be derived from `fade` after that is set. Keeping the same hue at zero opacity avoids
    // the dark tinge that a gradient towards transparent black can show midway.
    look.fadeClear = PopupPalette::withOpacity(look.fade, 0);
    look.suggestionInk = isDark ? QColor::fromRgbF(1, 1, 1, 0.82f) : QColor::fromRgbF(0, 0, 0, 0.82f);
    look.stepperFill = PopupPalette::white(isDark ? 0.12 : 0.7);
    look.difficultyCardFill = PopupPalette::white(isDark ? 0.1 : 0.78);
    look.difficultyCardBorder = isDark ? PopupPalette::white(0.08) : PopupPalette::black(0.05);
    // The nested tables are made for the same scheme, so the composer and the cards inside it
    // cannot disagree.
    look.expandedChoiceCard = MenuBarExpandedChoiceCardLook::make(isDark);
    look.difficulty = ControlFrictionDifficultyLook::make(isDark);
    // `dayChip`, `frictionRow`, `choicePill` and `optionCard` pass this flag on, so callers supply
    // only the selection state.
    look.m_isDark = isDark;
    return look;
}

ControlDayChipLook MenuBarControlComposerLook::dayChip(bool isSelected) const
{
    return ControlDayChipLook::make(isSelected, m_isDark);
}

FrictionStackRowLook MenuBarControlComposerLook::frictionRow(bool isSelected) const
{
    return FrictionStackRowLook::make(isSelected, m_isDark);
}

// `make` takes three booleans in a row: selected, adapts, dark. A swapped pair would compile
// without complaint.
MenuBarChoicePillLook MenuBarControlComposerLook::choicePill(bool isSelected, bool adaptsSelectionToAppearance) const
{
    return MenuBarChoicePillLook::make(isSelected, adaptsSelectionToAppearance, m_isDark);
}

MenuBarControlOptionCardLook MenuBarControlComposerLook::optionCard(
    bool isSelected, bool adaptsSelectionToAppearance) const
{
    return MenuBarControlOptionCardLook::make(isSelected, adaptsSelectionToAppearance, m_isDark);
}

MenuBarDatePillLook MenuBarDatePillLook::make(bool isDark)
{
    // The selected day is a full inversion, black on white in the dark scheme and white on black
    // in the light one, so its fill and ink have to change as a pair.
    return {
        .ink = PopupPalette::schemeInk(isDark, 0.88),
        .chevron = PopupPalette::schemeInk(isDark, 0.76),
        .disabledChevron = PopupPalette::schemeInk(isDark, 0.22),
        .pressedFill = PopupPalette::schemeInk(isDark, 0.08),
        .popupFill = isDark ? QColor(44, 44, 48) : QColor(250, 250, 250),
        .popupBorder = PopupPalette::schemeInk(isDark, 0.12),
        .weekdayInk = PopupPalette::schemeInk(isDark, 0.42),
        .selectedDayFill = isDark ? QColor(255, 255, 255) : QColor(0, 0, 0),
        .selectedDayInk = isDark ? QColor(0, 0, 0) : QColor(255, 255, 255),
    };
}

MenuBarControlChallengeTrayLook MenuBarControlChallengeTrayLook::make(bool isDark)
{
    const QColor primary = isDark ? QColor(Qt::white) : QColor(Qt::black);
    // Only the header icon, disc, ring and code stroke follow the scheme. The link box, its
    // contents and the status stroke are fixed, because dark green needs the light box behind it
    // to be legible.
    return {
        .headerIcon = isDark ? PopupPalette::white(0.88) : QColor(18, 60, 54),
        .iconFill = PopupPalette::withOpacity(primary, 0.08),
        .iconRing = PopupPalette::withOpacity(primary, 0.1),
        .linkBox = PopupPalette::white(0.94),
        .codeStroke = PopupPalette::withOpacity(primary, 0.08),
        .statusStroke = PopupPalette::black(0.09),
        .linkContent = challengeDarkGreen,
        .codeModules = PopupPalette::withOpacity(challengeDarkGreen, 0.94),
        .errorDetail = PopupPalette::withOpacity(challengeDarkGreen, 0.64),
    };
}

MenuBarControlsLook MenuBarControlsLook::make(bool isDark)
{
    return {
        // Over the light tray plain white at 16 % would vanish; a faint dark wash keeps the card's edge.
        .cardFill = isDark ? QColor::fromRgbF(1, 1, 1, 0.16f) : QColor::fromRgbF(0, 0, 0, 0.05f),
        .countdownText = isDark ? QColor::fromRgbF(1, 1, 1, 0.88f) : QColor::fromRgbF(0.86f, 0.15f, 0.15f),
    };
}

MenuBarPopupPagesLook MenuBarPopupPagesLook::make(bool isDark)
{
    const QColor red = isDark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    // Copied from the chosen red, so the halo keeps the hue of the icon in front of it in either
    // scheme.
    QColor halo = red;
    halo.setAlphaF(0.12f);
    return {
        .liveStateIconOpacity = isDark ? 0.84 : 0.68,
        .deletionRed = red,
        .deletionIconHalo = halo,
    };
}

MenuBarDailyRecapLook MenuBarDailyRecapLook::make(bool isDark)
{
    const QColor primary = PopupPalette::primaryLabel(isDark);
    // The button's fill and text invert together between schemes, and the gained XP switches from
    // a fixed palette hue on dark to the primary ink on light.
    return {
        .cardFill = PopupPalette::white(isDark ? 0.055 : 0.38),
        .primaryButtonFill = isDark ? PopupPalette::white(0.96) : PopupPalette::black(0.86),
        .primaryButtonText = isDark ? PopupPalette::black(0.84) : PopupPalette::white(1.0),
        .xpTrack = PopupPalette::withOpacity(primary, isDark ? 0.09 : 0.07),
        .xpGainInk = isDark ? MenuBarDailyHomePalette::mist() : PopupPalette::withOpacity(primary, 0.76),
    };
}

MenuBarPartnerInviteStepLook MenuBarPartnerInviteStepLook::make(bool isDark)
{
    const QColor primary = isDark ? QColor(Qt::white) : QColor(Qt::black);
    // The code plate darkens the surface on dark and lightens it on light, while the notice fill
    // is white at 0.1 in both.
    return {
        .codePlate = isDark ? PopupPalette::black(0.18) : PopupPalette::white(0.46),
        .codeStroke = PopupPalette::withOpacity(primary, 0.08),
        .noticeFill = PopupPalette::white(0.1),
        .noticeStroke = PopupPalette::withOpacity(primary, 0.07),
        .idleStatus = PopupPalette::withOpacity(primary, 0.62),
    };
}

} // namespace quorvane
