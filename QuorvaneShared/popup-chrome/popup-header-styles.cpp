/*
 * Computes the header's colours, title offsets and refresh layers as plain values from the scheme,
 * direction or state passed in. The object exposed to QML keeps no state of its own: its methods
 * forward to the static make functions or to the palette helpers. A caller asks again whenever an
 * input changes.
 */
#include "popup-header-styles.h"

#include "popup-chrome/popup-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace PopupPalette;

namespace {

constexpr double enteringOffset = 10.0;
constexpr double leavingOffset = 8.0;
constexpr double hiddenLayerScale = 0.82;

} // namespace

PopupTitlePillLook PopupTitlePillLook::make(bool isDark)
{
    // The content opacity is a product: 0.88 * 0.88 gives about 0.77 in the dark scheme, 0.85 *
    // 0.88 about 0.75 in the light one.
    if (isDark)
        return {white(0.06), white(0.1), white(0.88 * 0.88)};
    return {white(0.22), black(0.06), black(0.85 * 0.88)};
}

PopupTitleTransition PopupTitleTransition::make(PopupNavigationDirection direction, bool reducesMotion)
{
    // Reduced motion wins over any direction and leaves only the fade.
    if (reducesMotion)
        return {};
    switch (direction) {
    case PopupNavigationDirection::Forward:
        // Forward gives 10 and -8: the new title starts on the positive side while the old one
        // leaves to the negative side. Back mirrors both signs.
        return {enteringOffset, -leavingOffset};
    case PopupNavigationDirection::Back:
        return {-enteringOffset, leavingOffset};
    case PopupNavigationDirection::None:
        break;
    }
    return {};
}

MenuBarSocialRefreshLook MenuBarSocialRefreshLook::make(MenuBarSocialRefreshState state)
{
    const auto shown = [state](MenuBarSocialRefreshState layer) { return state == layer; };
    const auto opacity = [&](MenuBarSocialRefreshState layer) { return shown(layer) ? 1.0 : 0.0; };
    const auto scale = [&](MenuBarSocialRefreshState layer) { return shown(layer) ? 1.0 : hiddenLayerScale; };
    // Exactly the layer that matches the state gets 1 and 1, the others 0 and 0.82. Refreshing
    // thus shows the spinner alone and disables the button.
    return {opacity(MenuBarSocialRefreshState::Idle), scale(MenuBarSocialRefreshState::Idle),
        opacity(MenuBarSocialRefreshState::Refreshing), scale(MenuBarSocialRefreshState::Refreshing),
        opacity(MenuBarSocialRefreshState::Completed), scale(MenuBarSocialRefreshState::Completed),
        state != MenuBarSocialRefreshState::Refreshing};
}

PopupTitleTransition PopupHeaderStyles::titleTransition(PopupNavigationDirection direction, bool reducesMotion) const
{
    return PopupTitleTransition::make(direction, reducesMotion);
}

QString PopupHeaderStyles::titleIdentity(
    const QString &systemImage, const QString &title, const QString &trailingSystemImage) const
{
    // With both symbols empty and the title "Home" this gives "title-Home-none".
    return (systemImage.isEmpty() ? u"title"_s : systemImage) + u'-' + title + u'-'
        + (trailingSystemImage.isEmpty() ? u"none"_s : trailingSystemImage);
}

QColor PopupHeaderStyles::metricCapsule(const QColor &tint, bool isDark) const
{
    return withOpacity(tint, isDark ? 0.2 : 0.16);
}

QColor PopupHeaderStyles::metricGlow(const QColor &tint) const
{
    return withOpacity(tint, metricGlowOpacity());
}

MenuBarSocialRefreshLook PopupHeaderStyles::refresh(MenuBarSocialRefresh::State state) const
{
    return MenuBarSocialRefreshLook::make(state);
}

QString PopupHeaderStyles::explainerSymbol() const
{
    return u"info.circle"_s;
}

QString PopupHeaderStyles::controlsTitleName() const
{
    return u"Controls"_s;
}

QString PopupHeaderStyles::controlsTitleHint() const
{
    return u"Explains what a control is"_s;
}

QString PopupHeaderStyles::refreshName() const
{
    return u"Refresh social"_s;
}

} // namespace quorvane
