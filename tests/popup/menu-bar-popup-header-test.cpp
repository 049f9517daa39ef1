/*
 * Checks what the popup header shows for a given state, with no window or runtime behind it. A
 * small helper builds a state, the model under test takes it through its setter, and the title,
 * symbol and page action are then read back. Metric values, button descriptions and slot widths
 * come from static functions, so they need no state at all. The last test also counts change
 * signals, which ties each distinct state to a single notification.
 */
#include "popup/menu-bar-popup-header-model.h"

#include "qt-printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using PageAction = MenuBarPopupHeaderAction::PageAction;

// No control is ever created for this id. It only fills the routes that carry one, so the expected
// titles below have to come from the route and the override alone.
const QUuid shownControl {u"{6D7C1B1E-6F43-4C8B-9B1F-1F0F6E0C2A11}"_s};

// One flag drives both the add targets and the restart entry, so these tests cover them on
// together or off together, not one without the other. The restart title is passed separately and
// may stay unset while restart is offered.
MenuBarPopupHeaderState headerState(MenuBarPopupRoute route, std::optional<QString> titleOverride = {},
    bool hasMenuExtras = false, std::optional<QString> restartTitle = {})
{
    MenuBarPopupHeaderState state;
    state.route = std::move(route);
    state.titleOverride = std::move(titleOverride);
    state.hasAddTargets = hasMenuExtras;
    state.hasRestart = hasMenuExtras;
    state.restartTitle = std::move(restartTitle);
    return state;
}

TEST(PopupHeaderModel, titleSymbolAndPageActionFollowTheRoute)
{
    struct Case {
        const char *name;
        MenuBarPopupRoute route;
        std::optional<QString> titleOverride;
        bool isHomeLayout;
        bool usesControlsExplainerTitle;
        QString title;
        QString symbol;
        PageAction pageAction;
    };
    const QString override = u"Evening news"_s;
    // The override replaces the title on the details, quick add and settings pages. The controls
    // list, the composer and the editor keep "Controls" whatever is passed, and these are also the
    // rows with the explainer title. Home expects an empty title and symbol. The details page
    // shares the text "Controls" with the list but has no symbol, which tells the two apart.
    const Case cases[] = {
        {"home", MenuBarPopupRoute::home(), {}, true, false, {}, {}, PageAction::None},
        {"controls_list", MenuBarPopupRoute::controlsList(), {}, false, true, u"Controls"_s,
            u"lock.square.stack.fill"_s, PageAction::NewControlButton},
        {"controls_list_ignores_override", MenuBarPopupRoute::controlsList(), override, false, true, u"Controls"_s,
            u"lock.square.stack.fill"_s, PageAction::NewControlButton},
        {"create_ignores_override", MenuBarPopupRoute::createControl(), override, false, true, u"Controls"_s,
            u"lock.square.stack.fill"_s, PageAction::None},
        {"edit_ignores_override", MenuBarPopupRoute::editControl(shownControl), override, false, true, u"Controls"_s,
            u"lock.square.stack.fill"_s, PageAction::None},
        {"details", MenuBarPopupRoute::controlDetails(shownControl), {}, false, false, u"Controls"_s, {},
            PageAction::ActionMenu},
        {"details_override", MenuBarPopupRoute::controlDetails(shownControl), override, false, false, override, {},
            PageAction::ActionMenu},
        {"quick_add_override", MenuBarPopupRoute::addControlTargets(shownControl), override, false, false, override, {},
            PageAction::None},
        {"recap", MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak), {}, false, false, u"Daily recap"_s,
            {}, PageAction::None},
        {"social", MenuBarPopupRoute::social(), {}, false, false, u"Social"_s, u"person.2.fill"_s,
            PageAction::SocialRefresh},
        {"settings_override", MenuBarPopupRoute::settings(), u"Quit"_s, false, false, u"Quit"_s,
            u"gearshape.fill"_s, PageAction::None},
    };
    // Each row gets a fresh model, so no title or action can carry over from the row before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarPopupHeaderModel header;
        header.setState(headerState(c.route, c.titleOverride));
        EXPECT_EQ(header.isHomeLayout(), c.isHomeLayout);
        EXPECT_EQ(header.usesControlsExplainerTitle(), c.usesControlsExplainerTitle);
        EXPECT_EQ(header.title(), c.title);
        EXPECT_EQ(header.titleSymbol(), c.symbol);
        EXPECT_EQ(header.pageAction(), c.pageAction);
    }
    // The page slots stay equal on every page, empty or not, so the title stays centred.
    EXPECT_EQ(MenuBarPopupHeaderModel::pageSlotWidth(), 92);
    // The widths are read from the class and not from an instance, so they cannot depend on the
    // route.
    EXPECT_EQ(MenuBarPopupHeaderModel::navigationSlotWidth(), 112);
    EXPECT_EQ(MenuBarPopupHeaderModel::metricsSlotWidth(), 120);
    EXPECT_EQ(MenuBarPopupHeaderModel::periodPickerWidth(), 138);
}

TEST(PopupHeaderModel, metricsReadTheirValuesAndNameWhatATapOpens)
{
    using Metric = MenuBarPopupHeaderMetric;
    struct Case {
        const char *name;
        Metric metric;
        QString shown;
        QString spoken;
        QString buttonName;
    };
    // Shown and spoken texts follow different rules. A negative XP total is shown as 0 but spoken
    // as it is, while a negative streak keeps its sign in both. From 1000 the shown XP is
    // shortened, with a decimal only where needed: 1000 gives 1k and 29400 gives 29.4k. The button
    // opens the recap from a value of 1 upwards, and at zero or below it offers an explanation.
    const Case cases[] = {
        {"streak -1", Metric::streak(-1), u"-1"_s, u"-1 day streak"_s, u"Learn about streaks"_s},
        {"streak 0", Metric::streak(0), u"0"_s, u"0 day streak"_s, u"Learn about streaks"_s},
        {"streak 1", Metric::streak(1), u"1"_s, u"1 day streak"_s, u"Open streak recap"_s},
        {"streak 36", Metric::streak(36), u"36"_s, u"36 day streak"_s, u"Open streak recap"_s},
        {"xp -5", Metric::xp(-5), u"0"_s, u"-5 XP"_s, u"Learn about XP"_s},
        {"xp 0", Metric::xp(0), u"0"_s, u"0 XP"_s, u"Learn about XP"_s},
        {"xp 999", Metric::xp(999), u"999"_s, u"999 XP"_s, u"Open XP recap"_s},
        {"xp 1000", Metric::xp(1000), u"1k"_s, u"1000 XP"_s, u"Open XP recap"_s},
        {"xp 29400", Metric::xp(29'400), u"29.4k"_s, u"29400 XP"_s, u"Open XP recap"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.metric.value, c.shown);
        EXPECT_EQ(c.metric.accessibleText, c.spoken);
        EXPECT_EQ(c.metric.buttonName, c.buttonName);
    }
    const Metric streak = Metric::streak(3);
    EXPECT_EQ(streak.symbol, u"flame.fill"_s);
    EXPECT_EQ(streak.darkColor, QColor(245, 199, 94));
    EXPECT_EQ(streak.lightColor, QColor(154, 104, 0));
    const Metric xp = Metric::xp(3);
    EXPECT_EQ(xp.symbol, u"sparkles"_s);
    EXPECT_EQ(xp.darkColor, QColor(205, 221, 235));
    EXPECT_EQ(xp.lightColor, QColor(109, 88, 160));
}

TEST(PopupHeaderModel, buttonsAndTheActionMenuAsTheHeaderOffersThem)
{
    const QList<MenuBarPopupHeaderButton> navigation = MenuBarPopupHeaderModel::navigationButtons();
    // A wrong count has to stop the test here, because the loop below uses the same index for the
    // three expected rows and would read past their end.
    ASSERT_EQ(navigation.size(), 3);
    const struct {
        QString symbol;
        int symbolSize;
        QString tooltip;
        // Held as a plain int so that left and centred flags fit one column and compare directly
        // with the button's own value.
        int alignment;
        QString accessibleName;
        QString identifier;
    } expected[] = {
        {u"lock.square.stack.fill"_s, 18, u"Controls"_s, Qt::AlignLeft, u"Open controls"_s,
            u"popup.navigation.controls"_s},
        {u"person.2.fill"_s, 17, u"Social"_s, Qt::AlignHCenter, u"Open social"_s, u"popup.navigation.social"_s},
        {u"gearshape.fill"_s, 16, u"Settings"_s, Qt::AlignHCenter, u"Open settings"_s,
            u"popup.navigation.settings"_s},
    };
    for (qsizetype i = 0; i < navigation.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(navigation[i].symbol, expected[i].symbol);
        EXPECT_EQ(navigation[i].symbolSize, expected[i].symbolSize);
        EXPECT_EQ(navigation[i].width, 32);
        EXPECT_EQ(navigation[i].height, 40);
        EXPECT_EQ(navigation[i].tooltip, expected[i].tooltip);
        EXPECT_EQ(navigation[i].tooltipAlignment, expected[i].alignment);
        EXPECT_EQ(navigation[i].accessibleName, expected[i].accessibleName);
        EXPECT_EQ(navigation[i].identifier, expected[i].identifier);
    }
    const MenuBarPopupHeaderButton back = MenuBarPopupHeaderModel::backButton();
    EXPECT_EQ(back.identifier, u"popup.navigation.back"_s);
    EXPECT_EQ(back.accessibleName, u"Back"_s);
    EXPECT_EQ(back.width, 40);
    const MenuBarPopupHeaderButton newControl = MenuBarPopupHeaderModel::newControlButton();
    EXPECT_EQ(newControl.tooltip, u"New Control"_s);
    EXPECT_EQ(newControl.accessibleName, u"New control"_s);
    EXPECT_EQ(newControl.tooltipAlignment, int(Qt::AlignRight));
    EXPECT_TRUE(newControl.identifier.isEmpty());

    MenuBarPopupHeaderModel header;
    // The spy is attached before the first state is set, so that the change away from a newly
    // built model is counted as well.
    QSignalSpy changed(&header, &MenuBarPopupHeaderModel::changed);
    const MenuBarPopupRoute details = MenuBarPopupRoute::controlDetails(shownControl);
    header.setState(headerState(details));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(header.hasAddTargets());
    EXPECT_FALSE(header.hasRestart());
    // The route stays the same and no restart title is given, so the header falls back to "Restart
    // control". The explicit title in the next step replaces that fallback.
    header.setState(headerState(details, {}, true));
    EXPECT_EQ(header.restartTitle(), u"Restart control"_s);
    header.setState(headerState(details, {}, true, u"Run again"_s));
    EXPECT_EQ(header.restartTitle(), u"Run again"_s);
    // Three different states have been set so far: the bare details page, the same page with the
    // menu extras, and then the custom restart title. Each one gave one signal.
    EXPECT_EQ(changed.count(), 3);
    // The same state again changes nothing.
    header.setState(headerState(details, {}, true, u"Run again"_s));
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
} // namespace quorvane
