/*
 * Derives what the popup's header shows from one stored state value. setState replaces that value
 * and emits changed, after which property bindings read the getters again; the getters keep no
 * cache, so they cannot disagree with the state. Title, symbol and page action follow from the
 * route's kind, while the navigation, back and New Control buttons are fixed values that ignore
 * the state.
 */
#include "popup/menu-bar-popup-header-model.h"

#include "popup-chrome/quorvane-xp-text.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

using Action = MenuBarPopupHeaderAction::Action;
using PageAction = MenuBarPopupHeaderAction::PageAction;
using Kind = MenuBarPopupRoute::Kind;

// The initialiser is positional: symbol, dark colour, light colour, value, spoken text, button
// name, tooltip, action. A change in the struct's member order must be repeated here. A streak of
// 3 shows "3", speaks "3 day streak" and names the button "Open streak recap"; 0 gives "Learn
// about streaks".
MenuBarPopupHeaderMetric MenuBarPopupHeaderMetric::streak(qint64 currentStreak)
{
    const QString value = QString::number(currentStreak);
    return {u"flame.fill"_s, QColor(245, 199, 94), QColor(154, 104, 0), value, value + u" day streak"_s,
        currentStreak > 0 ? u"Open streak recap"_s : u"Learn about streaks"_s, u"Streak"_s, Action::Streak};
}

MenuBarPopupHeaderMetric MenuBarPopupHeaderMetric::xp(qint64 totalXP)
{
    return {u"sparkles"_s, QColor(205, 221, 235), QColor(109, 88, 160),
        QuorvaneXPText::compact(std::max<qint64>(0, totalXP)), QString::number(totalXP) + u" XP"_s,
        totalXP > 0 ? u"Open XP recap"_s : u"Learn about XP"_s, u"XP"_s, Action::XP};
}

MenuBarPopupHeaderModel::MenuBarPopupHeaderModel(QObject *parent)
    : QObject(parent)
{
}

void MenuBarPopupHeaderModel::setState(MenuBarPopupHeaderState state)
{
    assertMainThread();
    // An equal state returns before the signal, so setting the same state repeatedly causes no new
    // evaluation of the bindings.
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT changed();
}

bool MenuBarPopupHeaderModel::isHomeLayout() const
{
    return m_state.route.kind() == Kind::Home;
}

bool MenuBarPopupHeaderModel::usesControlsExplainerTitle() const
{
    switch (m_state.route.kind()) {
    case Kind::ControlsList:
    case Kind::CreateControl:
    case Kind::EditControl:
        return true;
    default:
        return false;
    }
}

QString MenuBarPopupHeaderModel::title() const
{
    // Tested before the override, so the list, create and edit pages keep "Controls" even when an
    // override is set. With the override "Work", a control's details page is titled "Work" but the
    // list is still "Controls".
    if (usesControlsExplainerTitle())
        return u"Controls"_s;
    if (m_state.titleOverride)
        return *m_state.titleOverride;
    switch (m_state.route.kind()) {
    case Kind::Home:
        return {};
    case Kind::ControlsList:
    case Kind::CreateControl:
    case Kind::EditControl:
    case Kind::ControlDetails:
    case Kind::AddControlTargets:
        return u"Controls"_s;
    case Kind::DailyRecap:
        return u"Daily recap"_s;
    case Kind::Social:
        return u"Social"_s;
    case Kind::Settings:
        return u"Settings"_s;
    }
    // Reached only by a kind the switch does not name. Without a default case, compilers can warn
    // when a new kind is left out.
    return {};
}

QString MenuBarPopupHeaderModel::titleSymbol() const
{
    // Kinds that fall to the default, such as a control's details or the daily recap, have a title
    // but an empty symbol.
    switch (m_state.route.kind()) {
    case Kind::ControlsList:
    case Kind::CreateControl:
    case Kind::EditControl:
        return u"lock.square.stack.fill"_s;
    case Kind::Social:
        return u"person.2.fill"_s;
    case Kind::Settings:
        return u"gearshape.fill"_s;
    default:
        return {};
    }
}

MenuBarPopupHeaderAction::PageAction MenuBarPopupHeaderModel::pageAction() const
{
    switch (m_state.route.kind()) {
    case Kind::ControlsList:
        return PageAction::NewControlButton;
    case Kind::ControlDetails:
        return PageAction::ActionMenu;
    case Kind::Social:
        return PageAction::SocialRefresh;
    default:
        return PageAction::None;
    }
}

MenuBarPopupHeaderMetric MenuBarPopupHeaderModel::streak() const
{
    return MenuBarPopupHeaderMetric::streak(m_state.currentStreak);
}

MenuBarPopupHeaderMetric MenuBarPopupHeaderModel::xp() const
{
    return MenuBarPopupHeaderMetric::xp(m_state.totalXP);
}

QString MenuBarPopupHeaderModel::restartTitle() const
{
    // The fallback text is returned whether or not a restart is offered; hasRestart tells that
    // separately.
    return m_state.restartTitle.value_or(u"Restart control"_s);
}

QList<MenuBarPopupHeaderButton> MenuBarPopupHeaderModel::navigationButtons()
{
    // Three buttons 32 wide take 96 of the 112 that navigationSlotWidth reserves, so a fourth or
    // wider ones need a larger slot.
    return {
        {u"lock.square.stack.fill"_s, 18, 32, 40, u"Controls"_s, Qt::AlignLeft, u"Open controls"_s,
            u"popup.navigation.controls"_s, Action::Controls},
        {u"person.2.fill"_s, 17, 32, 40, u"Social"_s, Qt::AlignHCenter, u"Open social"_s, u"popup.navigation.social"_s,
            Action::Social},
        {u"gearshape.fill"_s, 16, 32, 40, u"Settings"_s, Qt::AlignHCenter, u"Open settings"_s,
            u"popup.navigation.settings"_s, Action::Settings},
    };
}

MenuBarPopupHeaderButton MenuBarPopupHeaderModel::backButton()
{
    return {u"chevron.left"_s, 17, 40, 40, u"Back"_s, Qt::AlignHCenter, u"Back"_s, u"popup.navigation.back"_s,
        Action::Back};
}

MenuBarPopupHeaderButton MenuBarPopupHeaderModel::newControlButton()
{
    return {
        u"plus.circle.fill"_s, 18, 40, 40, u"New Control"_s, Qt::AlignRight, u"New control"_s, {}, Action::NewControl};
}

} // namespace quorvane
