/*
 * Renders the Social page's QML against a fake web server and checks what a user would meet:
 * visible texts, accessible names, emitted signals and geometry, with a picture taken of each
 * state. Data runs from the server's canned answers through the model to the view model, which the
 * scene receives as a property next to the interaction counter and the share presenter. A test
 * therefore sets its answers before the refresh that reads them, and lets animations finish before
 * it looks at the scene. Each test runs once per colour scheme.
 */
#include "social-screens-test-support.h"
#include "view-render-harness.h"

#include "popup-chrome/menu-bar-share-picker-presenter.h"
#include "popup-chrome/popup-external-interactions.h"
#include "social-screens/menu-bar-social-view-model.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const QUrl pageUrl(u"qrc:/Quorvane/Social/qml/MenuBarSocialView.qml"_s);
/// The popup's page: 446 wide, at least 612 tall.
constexpr QSize pageSize {446, 612};
/// Fitted to the page, which grows to show every card of a loaded dashboard at once.
constexpr QSize fittedSize {};

/// Texts of every visible text item under `item`, in item order.
void collectTexts(QQuickItem *item, QStringList &texts)
{
    // A hidden item ends the walk for its whole subtree, so a visible label inside a hidden card
    // is not collected. A null item adds nothing.
    if (!item || !item->isVisible())
        return;
    // A button has a `text` property too, and its label is a text item further down. Testing the
    // class as well keeps such a caption from being listed twice.
    const QVariant text = item->property("text");
    if (text.isValid() && item->inherits("QQuickText"))
        texts.append(text.toString());
    for (QQuickItem *child : item->childItems())
        collectTexts(child, texts);
}

/// The Social tab alone in a window of the popup's width, in the dark and the light scheme (the parameter: dark).
class SocialRender : public SocialScreensFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The fixture's partner code and streaks are dated around this moment, so the harness clock
    // has to stand there before a model is made.
    SocialRender() { harness.scheduler().setWallClock(socialSunday()); }

    void TearDown() override
    {
        // The scene holds plain pointers to the page model, and the page model refers to the
        // social model, so they go in that order. Left to the destructors, the harness, declared
        // first, would go last and its scene would outlive both.
        harness.close();
        m_page.reset();
        m_model.reset();
    }

    /// A page that loads first is shown in a window fitted to all of its cards.
    QQuickItem *showPage(QSize size = pageSize, QStringList launchArguments = {}, bool loadsFirst = false,
        const std::function<void()> &prepare = {})
    {
        m_model = makeModel(harness.scheduler(), std::move(launchArguments));
        m_page = std::make_unique<MenuBarSocialViewModel>(*m_model, harness.scheduler());
        if (loadsFirst)
            awaitTask(m_model->refresh(socialSunday()));
        // Runs after the first load and before the scene exists, so whatever it changes in the
        // model is already there when the page first appears.
        if (prepare)
            prepare();
        QQuickItem *root = harness.show(pageUrl,
            {{u"viewModel"_s, QVariant::fromValue(m_page.get())},
                {u"interaction"_s, QVariant::fromValue(&m_interaction)},
                {u"sharePresenter"_s, QVariant::fromValue(&m_presenter)}},
            size);
        harness.finishAnimations();
        return root;
    }
    void load()
    {
        awaitTask(m_model->refresh(socialSunday()));
        harness.finishAnimations();
    }
    QQuickItem *item(const char *objectName) const
    {
        // A missing name fails the test without ending it and gives null, which texts() turns into
        // an empty list.
        QQuickItem *found = ViewRenderHarness::findItem(harness.root(), QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }
    static QString accessibleName(QQuickItem *target)
    {
        // Empty both for a null target and for an item without an accessible interface, so
        // comparing with the expected name fails in either case.
        QAccessibleInterface *interface = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        return interface ? interface->text(QAccessible::Name) : QString();
    }
    QStringList texts(const char *objectName) const
    {
        QStringList result;
        collectTexts(item(objectName), result);
        return result;
    }
    /// QTest's mouse helpers take the application for a widgets one whenever the test links the widgets module,
    /// which the app library does; so the events are sent directly.
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        // The window itself receives the events, so this one point serves as both local and scene
        // position; only the global position needs mapping.
        const QPointF point = harness.centreOf(*target);
        QMouseEvent press(QEvent::MouseButtonPress, point, point, harness.window().mapToGlobal(point), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&harness.window(), &press);
        // The buttons argument is the state after the event: the left button is still down after
        // the press, and none is after the release.
        QMouseEvent release(QEvent::MouseButtonRelease, point, point, harness.window().mapToGlobal(point),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&harness.window(), &release);
        harness.finishAnimations();
    }

    // Declared first because the presenter below, and the models made in showPage(), take its
    // scheduler.
    ViewRenderHarness harness {u"social"_s, GetParam()};
    PopupExternalInteractions m_interaction;
    MenuBarSharePickerPresenter m_presenter {harness.scheduler(), [](const QUrl &) { return true; }};
    std::unique_ptr<MenuBarSocialModel> m_model;
    std::unique_ptr<MenuBarSocialViewModel> m_page;
};

TEST_P(SocialRender, loadingThenFailed)
{
    // Held before the refresh starts, so the page stays in its loading state for as long as the
    // checks need.
    m_server.holdRequests("GET", socialDashboardPath);
    ASSERT_NE(showPage(), nullptr);
    // Started without waiting: the request is held, so awaiting it here would never end.
    m_model->startRefresh();
    harness.finishAnimations();
    EXPECT_TRUE(texts("socialStatusCard").contains(u"Loading social"_s));
    harness.grab(u"social-tab"_s, u"loading"_s);

    // Set before the release, because the held request is to get this failure and not the
    // fixture's default dashboard.
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::errorEnvelope(500, "server_error", "boom"));
    m_server.releaseHeldRequests();
    runEventLoopUntil([&] { return m_page->phase() == MenuBarSocialViewModel::Phase::Failed; });
    harness.finishAnimations();
    EXPECT_EQ(texts("socialStatusCard"),
        QStringList({u"Social couldn\u2019t load."_s, u"Social couldn\u2019t load. Try again."_s, u"Try again"_s}));
    // The signal is named by string because it is looked up on the QML root at run time, where no
    // C++ member pointer is at hand.
    QSignalSpy retries(harness.root(), SIGNAL(refresh()));
    click(item("socialRetryButton"));
    EXPECT_EQ(retries.count(), 1);
    harness.grab(u"social-tab"_s, u"failed"_s);
}

TEST_P(SocialRender, loadedWithEveryCard)
{
    ASSERT_NE(showPage(fittedSize, {}, true), nullptr);
    EXPECT_FALSE(item("socialStatusCard")->isVisible());
    const QStringList hand = texts("socialCouldUseAHandCard");
    EXPECT_TRUE(hand.contains(u"Could use a hand"_s));
    EXPECT_TRUE(hand.contains(u"Jonah W."_s));
    // The second candidate's streak, 5 + 7 * 1 = 12, so the card shows more than its first
    // candidate.
    EXPECT_TRUE(hand.contains(u"12-day streak"_s));
    const QStringList code = texts("socialCodeCard");
    EXPECT_TRUE(code.contains(u"Partner code"_s));
    EXPECT_EQ(item("partnerCodeDigits")->property("enabled"), true);
    // Half the code's life is left: the fill spans half the track.
    const QQuickItem *fill = item("partnerCodeBarFill");
    // The code runs from 11:55 to 12:05 and the clock stands at 12:00, which leaves 5 of 10
    // minutes.
    EXPECT_NEAR(fill->width() / fill->parentItem()->width(), 0.5, 0.01);
    const QStringList board = texts("socialLeaderboardCard");
    // With ten people and the user at rank 6, ranks 1 to 3 and 5 to 7 are shown. That hides rank 4
    // (one) and ranks 8 to 10 (three). Rank 6 has 1480 - 6 * 97 = 898 XP.
    for (const QString &expected : {u"Leaderboard"_s, u"Global"_s, u"Last 7 days"_s, u"All time"_s, u"Partner"_s,
             u"Friend"_s, u"You"_s, u"#6"_s, u"1 more hidden"_s, u"3 more hidden"_s, u"898 XP"_s})
        EXPECT_TRUE(board.contains(expected)) << expected.toStdString();
    QQuickItem *invite = item("socialInviteButton");
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->property("text").toString(), u"Invite friends / family"_s);
    EXPECT_EQ(accessibleName(invite), u"Invite friends or family"_s);
    EXPECT_EQ(accessibleName(item("partnerCodeDigits")), u"partner 6-digit code 482913"_s);
    EXPECT_EQ(accessibleName(item("partnerCodeCopyButton")), u"Copy partner code"_s);
    QSignalSpy invites(harness.root(), SIGNAL(openInvite()));
    click(invite);
    EXPECT_EQ(invites.count(), 1);
    harness.grab(u"social-tab"_s, u"loaded"_s);
}

TEST_P(SocialRender, actionsPanelHoldAndErrors)
{
    const auto prepare = [this] {
        // p4 is not among the fixture's connections, and the queued 404 makes the change fail. It
        // is awaited so that the error is in the model before the page shows.
        m_server.queueAnswer(
            "PUT", "/api/v1/social/accountability-partner", FakeWebApiAnswer::errorEnvelope(404, "not_found", "gone"));
        awaitTask(m_model->setAccountabilityPartner(u"p4"_s));
        // The panel is keyed by profile id and the pending removal by connection id; p3 and c3 are
        // the same person.
        m_model->setExpandedActionsProfileID(u"p3"_s);
        m_model->setPendingRemoveConnectionID(u"c3"_s);
    };
    ASSERT_NE(showPage(fittedSize, {}, true, prepare), nullptr);
    const QStringList board = texts("socialLeaderboardCard");
    EXPECT_TRUE(board.contains(u"Set as partner"_s));
    EXPECT_TRUE(board.contains(u"Remove"_s));
    EXPECT_TRUE(board.contains(u"Remove connection"_s));
    EXPECT_EQ(item("socialActionError")->property("text").toString(),
        u"This person is no longer available. Choose another connection."_s);
    harness.grab(u"leaderboard"_s, u"actions"_s);
}

TEST_P(SocialRender, audienceMenuOpen)
{
    ASSERT_NE(showPage(fittedSize, {}, true), nullptr);
    // The head's title and the audience's text stand on one baseline.
    QQuickItem *title = item("leaderboardTitle");
    QQuickItem *audience = item("leaderboardAudienceMenu");
    ASSERT_TRUE(title && audience);
    // An item that sets no baseline reports 0, and the comparison below would then measure its top
    // edge.
    EXPECT_GT(audience->baselineOffset(), 0);
    EXPECT_NEAR(title->mapToScene(QPointF(0, title->baselineOffset())).y(),
        audience->mapToScene(QPointF(0, audience->baselineOffset())).y(), 0.5);
    click(item("leaderboardAudienceMenu"));
    QObject *menu = item("leaderboardAudienceMenu")->property("menu").value<QObject *>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->property("isOpen").toBool());
    // The open menu counts as one external interaction on the object that was handed to the page.
    EXPECT_EQ(m_interaction.externalInteractionCount(), 1);
    harness.grab(u"leaderboard"_s, u"audience-menu"_s);
}

TEST_P(SocialRender, partnerCodeCopiedAndMissing)
{
    ASSERT_NE(showPage(fittedSize, {}, true), nullptr);
    click(item("partnerCodeDigits"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"482913"_s);
    EXPECT_EQ(accessibleName(item("partnerCodeCopyButton")), u"Partner code copied"_s);
    harness.grab(u"partner-code"_s, u"copied"_s);
    harness.close();

    // No nudges and no partner code: the first hides the hand card, the second turns the six
    // digits into dashes and disables them.
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::success(socialDashboardJson(10, 6, 0, false)));
    ASSERT_NE(showPage(fittedSize, {}, true), nullptr);
    EXPECT_EQ(texts("partnerCodeDigits").join(QString()), u"------"_s);
    EXPECT_FALSE(item("partnerCodeDigits")->isEnabled());
    EXPECT_FALSE(item("partnerCodeCopyButton")->isVisible());
    EXPECT_EQ(accessibleName(item("partnerCodeDigits")), u"partner 6-digit code unavailable"_s);
    EXPECT_FALSE(item("socialCouldUseAHandCard")->isVisible());
    harness.grab(u"partner-code"_s, u"missing"_s);
}

TEST_P(SocialRender, sampleDashboardAndARefreshThatFailed)
{
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "slow"));
    ASSERT_NE(showPage(fittedSize, {u"--preview-menu-bar-social"_s}, false,
                  [this] { awaitTask(m_model->refresh(socialSunday())); }),
        nullptr);
    // The failure takes the dashboard's place, its partner code included.
    EXPECT_TRUE(item("socialStatusCard")->isVisible());
    EXPECT_FALSE(item("socialCodeCard")->isVisible());
    // A 429 has a message of its own, unlike the 500 in loadingThenFailed, which asks the user to
    // try again.
    EXPECT_TRUE(texts("socialStatusCard").contains(u"Too many attempts in a short time. Try again later."_s));
    harness.grab(u"social-tab"_s, u"refresh-failed"_s);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SocialRender, ::testing::Values(true, false),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane::testing
