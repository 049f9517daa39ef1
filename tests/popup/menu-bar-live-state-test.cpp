/*
 * Tests the card that counts down a running focus session. The snapshot tests call make with a
 * session, a flag and a time, and check when a snapshot exists and what it says. The card tests
 * run the view model over a real focus runtime: a control is committed, a session is granted, and
 * the scheduler moves time while the test watches the text and the ticking. The card needs both a
 * live session and a place on screen for its clock to run.
 */
#include "focus-runtime-fixture.h"

#include "popup/menu-bar-live-state-view-model.h"

#include "popup-chrome/popup-palette.h"

#include "qt-printers.h"
#include "runtime-seeding.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

FocusAllowedSession sessionEndingAt(Date end)
{
    FocusAllowedSession session;
    session.id = QUuid::createUuid();
    // Two hours is longer than the longest countdown tested, 6,000 seconds, so each session has
    // begun before the moment it is looked at.
    session.startedAt = end.addingSeconds(-7200);
    session.endsAt = end;
    session.allowedDomains = {u"video.example"_s};
    session.sourceDomain = u"video.example"_s;
    return session;
}

TEST(MenuBarLiveStateSnapshot, countsDownRoundingUpAsMinutesAndSeconds)
{
    constexpr Date now {7.6e8};
    // Part seconds round up, so 0.2 reads "00:01" and not zero, and 59.0001 becomes 60 and carries
    // into "01:00". Minutes are not split into hours: 6,000 seconds reads "100:00".
    constexpr struct {
        double secondsLeft;
        const char *text;
    } cases[] = {
        {125, "02:05"},
        {0.2, "00:01"},
        {1, "00:01"},
        {59.0001, "01:00"},
        {60, "01:00"},
        {61.5, "01:02"},
        {599, "09:59"},
        {6000, "100:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        const auto snapshot
            = MenuBarLiveStateSnapshot::make(sessionEndingAt(now.addingSeconds(c.secondsLeft)), true, now);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->valueText, QString::fromLatin1(c.text));
    }
}

TEST(MenuBarLiveStateSnapshot, showsOnlyALiveSession)
{
    constexpr Date now {7.6e8};
    EXPECT_FALSE(MenuBarLiveStateSnapshot::make(std::nullopt, false, now));
    // A session with time left still gives no snapshot when the flag is false.
    EXPECT_FALSE(MenuBarLiveStateSnapshot::make(sessionEndingAt(now.addingSeconds(30)), false, now));
    const auto snapshot = MenuBarLiveStateSnapshot::make(sessionEndingAt(now.addingSeconds(30)), true, now);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->id, u"active-session"_s);
    EXPECT_EQ(snapshot->symbolName, u"timer"_s);
    EXPECT_EQ(snapshot->tint, QColor(212, 155, 14));
    EXPECT_EQ(snapshot->title, u"Session ends in..."_s);
    EXPECT_TRUE(snapshot->countsDown);
    EXPECT_FALSE(snapshot->subtitle || snapshot->detail || snapshot->showsOpenControlsHint);
    // Exactly one action is offered, so index 0 is the sole valid index for runAction.
    EXPECT_EQ(snapshot->actions, (QList {MenuBarPopupAction {u"Stop this session early"_s, true, false}}));
}

using LiveStateCard = testing_support::FocusRuntimeFixture;

/// Some time a day on news.example behind a 15-second wait, in 5-minute sessions.
Control newsControl()
{
    return testing_support::siteControl(QUuid::createUuid(), u"news.example"_s);
}

TEST_F(LiveStateCard, ticksOnlyOnScreenWithALiveSessionAndEndsWithIt)
{
    FocusRuntime &live = runtime();
    signIn(u"account-1"_s);
    quorvane::testing::commitControls(live, {newsControl()}, now());
    MenuBarLiveStateViewModel card(&live, m_scheduler, m_scheduler);
    EXPECT_FALSE(card.isShown());
    card.setOnScreen(true);
    // Being on screen is not enough to start the clock while no session runs.
    EXPECT_FALSE(card.isTicking());

    // A five-minute session, two minutes and five seconds before its end.
    ASSERT_TRUE(quorvane::testing::grantSession(live, m_scheduler, QUrl(u"https://news.example/"_s)));
    EXPECT_TRUE(card.isShown());
    EXPECT_TRUE(card.isTicking());
    EXPECT_EQ(card.valueText(), u"05:00"_s);
    m_scheduler.advance(175.0);
    // The session lasts 300 seconds, and 300 − 175 leaves 125, or "02:05".
    EXPECT_EQ(card.valueText(), u"02:05"_s);
    m_scheduler.advance(1.0);
    EXPECT_EQ(card.valueText(), u"02:04"_s);

    // Off screen the clock stops; back on screen it picks up the current second.
    card.setOnScreen(false);
    EXPECT_FALSE(card.isTicking());
    m_scheduler.advance(10.0);
    card.setOnScreen(true);
    EXPECT_TRUE(card.isTicking());
    // 124 seconds were left when the card went off screen. The ten that passed unseen still count,
    // leaving 114, because the text follows the session's end and not a tally of ticks.
    EXPECT_EQ(card.valueText(), u"01:54"_s);

    // The runtime ends the session at its end; the card goes and its clock stops.
    QSignalSpy snapshots(&card, &MenuBarLiveStateViewModel::snapshotChanged);
    // 114 seconds remain, so 115 goes one second past the end.
    m_scheduler.advance(115.0);
    EXPECT_FALSE(live.activeSession());
    EXPECT_FALSE(card.isShown());
    EXPECT_FALSE(card.isTicking());
    // At least one change is required, and the exact number is left open.
    EXPECT_GE(snapshots.count(), 1);
}

TEST_F(LiveStateCard, stopsTheSessionEarly)
{
    FocusRuntime &live = runtime();
    signIn(u"account-1"_s);
    quorvane::testing::commitControls(live, {newsControl()}, now());
    MenuBarLiveStateViewModel card(&live, m_scheduler, m_scheduler);
    card.setOnScreen(true);
    ASSERT_TRUE(quorvane::testing::grantSession(live, m_scheduler, QUrl(u"https://news.example/"_s)));
    ASSERT_TRUE(card.isShown());
    // An index past the single action must be ignored and leave the session running.
    card.runAction(5);
    EXPECT_TRUE(live.activeSession());
    card.runAction(0);
    // The action ends the session in the runtime itself, and the card follows without time being
    // advanced.
    EXPECT_FALSE(live.activeSession());
    EXPECT_FALSE(card.isShown());
    EXPECT_FALSE(card.isTicking());
}

} // namespace
} // namespace quorvane
