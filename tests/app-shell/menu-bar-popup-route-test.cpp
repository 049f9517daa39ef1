/*
 * Pins down the value semantics of popup routes and route requests, then the behaviour of the
 * interaction object that carries them. Routes compare by kind and payload, while two requests
 * built from the same arguments still differ. The interaction object announces a request on
 * assignment even when it repeats the current one, holds its external count at zero or above, and
 * falls back to default answers until callbacks are set.
 */
#include "foundation/json-coding.h"
#include "popup/menu-bar-popup-interaction.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(MenuBarPopupRoute, payloadsTakePartInEqualityAndHashing)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    // The entries must stay pairwise different. Id a appears under three kinds, and two kinds
    // appear with two payloads, so an equality that skipped either the kind or the payload would
    // fail below.
    const QList<MenuBarPopupRoute> distinct {
        MenuBarPopupRoute::home(),
        MenuBarPopupRoute::controlsList(),
        MenuBarPopupRoute::controlDetails(a),
        MenuBarPopupRoute::controlDetails(b),
        MenuBarPopupRoute::social(),
        MenuBarPopupRoute::createControl(),
        MenuBarPopupRoute::editControl(a),
        MenuBarPopupRoute::addControlTargets(a),
        MenuBarPopupRoute::settings(),
        MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak),
        MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Xp),
    };
    QSet<MenuBarPopupRoute> set;
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        for (qsizetype j = 0; j < distinct.size(); ++j)
            EXPECT_EQ(distinct.at(i) == distinct.at(j), i == j) << i << " vs " << j;
        set.insert(distinct.at(i));
    }
    // All 11 routes must survive as separate members. A hash collision alone would not shrink the
    // set, so this depends on equality; the qHash check below covers the other half, that equal
    // routes hash alike.
    EXPECT_EQ(set.size(), distinct.size());
    EXPECT_EQ(MenuBarPopupRoute::editControl(a), MenuBarPopupRoute::editControl(a));
    EXPECT_EQ(qHash(MenuBarPopupRoute::editControl(a)), qHash(MenuBarPopupRoute::editControl(a)));

    QList<MenuBarPopupRoute> editing;
    for (const auto &route : distinct) {
        if (route.isEditingRoute())
            editing.append(route);
    }
    // The expected order follows the order of the list above, so moving entries there breaks this
    // comparison.
    EXPECT_EQ(editing,
        (QList {MenuBarPopupRoute::createControl(), MenuBarPopupRoute::editControl(a),
            MenuBarPopupRoute::addControlTargets(a)}));
}

TEST(MenuBarPopupRouteRequest, everyRequestIsNew)
{
    const auto first = MenuBarPopupRouteRequest::make(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    const auto second = MenuBarPopupRouteRequest::make(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, first);

    auto failed = MenuBarPopupRouteRequest::make(MenuBarPopupRoute::home(), PopupNavigationDirection::Back, {},
        MacControlChallengeImportFailure {u"Gone."_s, false});
    // Copying keeps everything but the retry flag equal. A second call to make would differ anyway
    // and prove nothing about the flag.
    auto retryable = failed;
    retryable.challengeImportFailure->canRetry = true;
    EXPECT_NE(failed, retryable);
}

TEST(MenuBarPopupInteraction, announcesEveryRequestAndKeepsTheCountAtZeroOrAbove)
{
    MenuBarPopupInteraction interaction;
    QSignalSpy requests(&interaction, &MenuBarPopupInteraction::routeRequestChanged);
    QSignalSpy counts(&interaction, &MenuBarPopupInteraction::externalInteractionCountChanged);

    const auto request
        = MenuBarPopupRouteRequest::make(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    interaction.setRouteRequest(request);
    interaction.setRouteRequest(request);
    EXPECT_EQ(requests.count(), 2);
    EXPECT_EQ(interaction.routeRequest(), request);

    // Ending with nothing begun leaves the count at 0 and emits no signal.
    interaction.endExternalInteraction();
    EXPECT_EQ(interaction.externalInteractionCount(), 0);
    EXPECT_EQ(counts.count(), 0);
    interaction.beginExternalInteraction();
    interaction.beginExternalInteraction();
    interaction.endExternalInteraction();
    EXPECT_EQ(interaction.externalInteractionCount(), 1);
    interaction.resetExternalInteractions();
    interaction.endExternalInteraction();
    EXPECT_EQ(interaction.externalInteractionCount(), 0);
    // Begin, begin and end move the count 1, 2, 1 and the reset takes it to 0, giving four
    // signals; the unmatched end after the reset adds none.
    EXPECT_EQ(counts.count(), 4);
}

TEST(MenuBarPopupInteraction, unsetAnswersLetClosesThroughAndEscapeClose)
{
    MenuBarPopupInteraction interaction;
    EXPECT_TRUE(interaction.allowsClose());
    EXPECT_FALSE(interaction.handlesEscape());
    // No handler is set yet, so this call has to return without effect.
    interaction.resetRoute();

    int resets = 0;
    interaction.setRequestClose([] { return false; });
    interaction.setHandleEscape([] { return true; });
    interaction.setResetRoute([&] { ++resets; });
    EXPECT_FALSE(interaction.allowsClose());
    EXPECT_TRUE(interaction.handlesEscape());
    interaction.resetRoute();
    EXPECT_EQ(resets, 1);
}

} // namespace
} // namespace quorvane
