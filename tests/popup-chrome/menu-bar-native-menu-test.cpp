/*
 * Tests the rows an action menu offers, the menu that shows them and a presenter that shares a
 * link. Rows go from MenuBarNativeActionMenu::menuItems() into MenuBarNativeMenu::setItems(), and
 * a choice comes back as the row's id. An open menu and a share each add one unit to the count in
 * PopupExternalInteractions and must give back exactly that unit, whichever way they end. Shares
 * run on a manual scheduler, because each outcome keeps its unit for a fixed time. Links to be
 * opened are collected in a list rather than handed to the desktop.
 */
#include "popup-chrome/menu-bar-native-action-menu.h"
#include "popup-chrome/menu-bar-native-menu.h"
#include "popup-chrome/menu-bar-share-picker-presenter.h"

#include "foundation/manual-scheduler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// Keeps the row order, so a caller can join the result and check both the choice of rows and their
// order with one string.
QStringList titles(const QList<MenuBarNativeMenuItem> &items)
{
    QStringList result;
    for (const auto &item : items)
        result.append(item.title);
    return result;
}

TEST(MenuBarNativeActionMenu, offersTheAllowedActionsInOrderWithTheirWidthAndHeight)
{
    // The options are filled by position: edit, add websites, restart, a restart title, delete.
    // The first row takes 48 and each further one 37, so two rows give 85 and four give 48 + 3 *
    // 37 = 159, while no rows give 0. The menu is 280 wide in the cases that offer Add websites
    // and 176 in the others.
    const struct {
        const char *name;
        ControlActionMenuOptions options;
        const char16_t *titles;
        double width;
        double height;
    } cases[] = {
        {"editOnly", {true, false, false, {}, false}, u"Edit", 176, 48},
        {"editAndDelete", {true, false, false, {}, true}, u"Edit|Delete", 176, 85},
        {"addWithoutRestartIsWide", {true, true, false, {}, false}, u"Edit|Add websites", 280, 85},
        {"everything", {true, true, true, {}, true}, u"Edit|Add websites|Restart control|Delete", 280, 159},
        {"nothing", {false, false, false, {}, false}, u"", 176, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto items = MenuBarNativeActionMenu::menuItems(c.options);
        EXPECT_EQ(titles(items).join(u'|'), QString::fromUtf16(c.titles));
        EXPECT_EQ(MenuBarNativeActionMenu::menuWidth(c.options), c.width);
        EXPECT_EQ(MenuBarNativeMenu::contentHeight(items.size()), c.height);
        for (const auto &item : items)
            EXPECT_FALSE(item.hasCheckmarkColumn());
    }
    // An empty title gives the default words "Restart control", as in the table above. A title of
    // its own changes the text only; the id stays the one that choose() takes.
    ControlActionMenuOptions renamed {false, false, true, u"Start again"_s, false};
    const auto items = MenuBarNativeActionMenu::menuItems(renamed);
    // Has to be an assertion that stops the test, since first() must not be called on an empty
    // list.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().id, u"restart"_s);
    EXPECT_EQ(items.first().title, u"Start again"_s);
    EXPECT_EQ(items.first().systemName, u"arrow.clockwise"_s);
}

TEST(MenuBarNativeActionMenu, aChosenRowRunsOnlyItsOwnOfferedAction)
{
    MenuBarNativeActionMenu menu;
    menu.setAllowsEditing(true);
    menu.setCanDelete(true);
    QSignalSpy edits(&menu, &MenuBarNativeActionMenu::editChosen);
    QSignalSpy restarts(&menu, &MenuBarNativeActionMenu::restartChosen);
    QSignalSpy deletes(&menu, &MenuBarNativeActionMenu::deleteChosen);
    menu.choose(u"delete"_s);
    // Restarting was never switched on, so this id must be dropped although it is one the menu can
    // offer under other options.
    menu.choose(u"restart"_s);
    EXPECT_EQ(deletes.count(), 1);
    EXPECT_EQ(restarts.count(), 0) << "not offered";
    EXPECT_EQ(edits.count(), 0);
}

// The menu is given a pointer to interaction, which is declared first so that it is still alive
// when the menu is destroyed.
struct MenuFixture {
    MenuFixture()
    {
        menu.setInteraction(&interaction);
        // Two rows, Edit at index 0 and Delete at index 1. The tests below rely on this for
        // select(1) and for the open height of 85.
        menu.setItems(MenuBarNativeActionMenu::menuItems({true, false, false, {}, true}));
    }
    PopupExternalInteractions interaction;
    MenuBarNativeMenu menu;
};

TEST(MenuBarNativeMenu, holdsOneUnitWhileOpenAndGivesItBackOnEveryWayOut)
{
    enum class Close { SecondClick, Outside, Choice, Disappear };
    for (const Close close : {Close::SecondClick, Close::Outside, Close::Choice, Close::Disappear}) {
        SCOPED_TRACE(int(close));
        MenuFixture f;
        QSignalSpy chosen(&f.menu, &MenuBarNativeMenu::itemChosen);
        // Stays at -1 if the signal never arrives, so a missing signal cannot pass for a count of
        // zero.
        int countWhenChosen = -1;
        // Connected without a receiver object, the lambda runs during the emission itself. It
        // therefore sees the count at the moment an action would start, not the one left after
        // select() has returned.
        QObject::connect(&f.menu, &MenuBarNativeMenu::itemChosen,
            [&] { countWhenChosen = f.interaction.externalInteractionCount(); });
        f.menu.toggle();
        EXPECT_TRUE(f.menu.isOpen());
        EXPECT_EQ(f.interaction.externalInteractionCount(), 1);
        switch (close) {
        case Close::SecondClick:
            f.menu.toggle();
            // The menu is already closed here, and the popover's own report of closing follows.
            // This second notice must not give the unit back again.
            f.menu.popoverClosed();
            break;
        case Close::Outside:
            f.menu.popoverClosed();
            break;
        case Close::Choice:
            f.menu.select(1);
            f.menu.popoverClosed();
            break;
        case Close::Disappear:
            // No popoverClosed() follows in this case, so disappear() has to close the menu and
            // return the unit by itself.
            f.menu.disappear();
            break;
        }
        EXPECT_FALSE(f.menu.isOpen());
        EXPECT_EQ(f.interaction.externalInteractionCount(), 0);
        if (close == Close::Choice) {
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(chosen.first().first().toString(), u"delete"_s);
            EXPECT_EQ(countWhenChosen, 0) << "the count is back before the action runs";
        }
    }
}

TEST(MenuBarNativeMenu, emptyMenusAndDirectActionsLeaveTheCountAlone)
{
    MenuFixture f;
    f.menu.setItems({});
    f.menu.toggle();
    EXPECT_FALSE(f.menu.isOpen());
    EXPECT_EQ(f.interaction.externalInteractionCount(), 0);

    f.menu.setItems(MenuBarNativeActionMenu::menuItems({true, false, false, {}, false}));
    // With a direct action set, toggle() triggers it instead of opening the menu, even though
    // there is a row to show. Two toggles are thus two actions, not an opening and a closing.
    f.menu.setHasDirectAction(true);
    QSignalSpy direct(&f.menu, &MenuBarNativeMenu::directActionTriggered);
    f.menu.toggle();
    f.menu.toggle();
    EXPECT_EQ(direct.count(), 2);
    EXPECT_FALSE(f.menu.isOpen());
    EXPECT_EQ(f.interaction.externalInteractionCount(), 0);
}

TEST(MenuBarNativeMenu, capturesItsRowsAtOpeningAndStaysAtZeroAfterAReset)
{
    MenuFixture f;
    f.menu.toggle();
    // Four rows are set while two are on show. The open menu keeps its two rows and their height;
    // the new ones appear at the next opening.
    f.menu.setItems(MenuBarNativeActionMenu::menuItems({true, true, true, {}, true}));
    EXPECT_EQ(f.menu.openItems().size(), 2);
    EXPECT_EQ(f.menu.openHeight(), 85);
    // The reset clears the count while the menu is still open. Closing it must not take the count
    // to -1, and the next opening must count up from 0 again.
    f.interaction.resetExternalInteractions();
    f.menu.popoverClosed();
    EXPECT_EQ(f.interaction.externalInteractionCount(), 0);
    f.menu.toggle();
    EXPECT_EQ(f.menu.openItems().size(), 4);
    EXPECT_EQ(f.interaction.externalInteractionCount(), 1);
}

// The opener lambda captures the fixture's own address, so a fixture must stay where it was built.
// The scheduler and the list are declared before the presenter that uses them.
struct ShareFixture {
    ManualScheduler scheduler;
    QList<QUrl> opened;
    PopupExternalInteractions interaction;
    MenuBarSharePickerPresenter presenter {scheduler, [this](const QUrl &url) {
                                               opened.append(url);
                                               return true;
                                           }};
};

TEST(MenuBarSharePickerPresenter, holdsThePanelForTheTimeOfEachOutcome)
{
    constexpr struct {
        const char *name;
        const char16_t *service; // empty: dismissed; "-": no answer
        double holdsFor;
    } cases[] = {{"dismissed", u"", 0.2}, {"copied", u"copy", 1.0}, {"mailed", u"mail", 1.0},
        {"opened", u"browser", 1.0}, {"unanswered", u"-", 3.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShareFixture f;
        f.presenter.present(u"https://quorvane.app/c/ABCDEF123456"_s, &f.interaction);
        EXPECT_TRUE(f.presenter.isPickerShown());
        EXPECT_EQ(f.interaction.externalInteractionCount(), 1);
        const QString service = QString::fromUtf16(c.service);
        if (service.isEmpty())
            f.presenter.dismiss();
        else if (service != u"-")
            f.presenter.choose(service);
        // Checks each time from both sides: a copied link still holds its unit at 0.999 s and has
        // given it back at 1.0 s.
        f.scheduler.advance(c.holdsFor - 0.001);
        EXPECT_EQ(f.interaction.externalInteractionCount(), 1);
        f.scheduler.advance(0.001);
        EXPECT_EQ(f.interaction.externalInteractionCount(), 0);
    }
}

TEST(MenuBarSharePickerPresenter, servicesCopyMailAndOpenTheLink)
{
    ShareFixture f;
    // The second query item makes escaping matter: an unescaped ampersand in a mailto link would
    // end the body early and lose "y=2".
    const QString link = u"https://quorvane.app/c/ABC?x=1&y=2"_s;
    f.presenter.present(link, &f.interaction);
    f.presenter.choose(u"copy"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    f.presenter.present(link, &f.interaction);
    f.presenter.choose(u"mail"_s);
    f.presenter.present(link, &f.interaction);
    f.presenter.choose(u"browser"_s);
    // Three choices give two entries, because copying goes to the clipboard and never reaches the
    // opener.
    ASSERT_EQ(f.opened.size(), 2);
    EXPECT_EQ(f.opened[0].scheme(), u"mailto"_s);
    EXPECT_EQ(QUrlQuery(f.opened[0]).queryItemValue(u"body"_s, QUrl::FullyDecoded), link);
    EXPECT_EQ(f.opened[1], QUrl(link));
}

TEST(MenuBarSharePickerPresenter, aSecondShareEndsTheFirstHoldSoItNeverHoldsTwo)
{
    ShareFixture f;
    // A unit that belongs to someone else. It raises the counts below by one and shows that the
    // presenter returns only its own.
    f.interaction.beginExternalInteraction();
    const int first = f.presenter.present(u"https://a.example"_s, &f.interaction);
    f.scheduler.advance(1.0);
    const int second = f.presenter.present(u"https://b.example"_s, &f.interaction);
    EXPECT_NE(first, second);
    EXPECT_EQ(f.interaction.externalInteractionCount(), 2);
    // The first hold would have ended at 3.0 s, and the second, begun at 1.0 s, ends at 4.0 s.
    // This advance stops at 3.5 s, between the two, and the next one reaches 4.0 s.
    f.scheduler.advance(2.5);
    EXPECT_EQ(f.interaction.externalInteractionCount(), 2) << "the first timer was replaced";
    f.scheduler.advance(0.5);
    EXPECT_EQ(f.interaction.externalInteractionCount(), 1);

    f.presenter.present(u"https://c.example"_s, &f.interaction);
    // Clears both units while the share's timer is still pending; when the timer fires there is
    // nothing left to give back.
    f.interaction.resetExternalInteractions();
    f.scheduler.advance(3.0);
    EXPECT_EQ(f.interaction.externalInteractionCount(), 0) << "never below zero after a reset";
}

} // namespace
} // namespace quorvane
