/*
 * Checks the view models behind the Social page without any QML: the leaderboard, partner code and
 * encouragement cards, the page's renewal of an expired code, avatar pictures and the choice of
 * commitment witnesses. Most tests load a dashboard from the fake server into a model, put a card
 * model on top, then act on the card and read back its values or the model's state. Time comes
 * from a manual clock that moves only when a test advances it, while network answers arrive
 * through the real event loop. Steps that depend on a request therefore wait for a condition, and
 * steps that depend on time call advance().
 */
#include "social-screens-test-support.h"

#include "social-screens/menu-bar-social-avatar-pictures.h"
#include "social-screens/menu-bar-social-commitment-witnesses.h"
#include "social-screens/menu-bar-social-view-model.h"

#include "foundation/manual-scheduler.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

class SocialViewModels : public SocialScreensFixture {
protected:
    ManualScheduler m_clock {socialSunday()};
};

/// "row:<name>/<relation>/<rank or medal>/<xp>[/actions][/divider]" or "gap:<title>[/disabled]", one per entry.
std::vector<std::string> describe(const MenuBarSocialLeaderboardEntries &entries)
{
    // Flags appear in a line only when set, so a stray divider or a wrongly offered action changes
    // the text and fails the comparison.
    std::vector<std::string> lines;
    for (const MenuBarSocialLeaderboardEntry &entry : entries.entries()) {
        if (entry.kind == MenuBarSocialLeaderboardEntry::Kind::Gap) {
            lines.push_back("gap:" + entry.gapTitle.toStdString() + (entry.isGapEnabled ? "" : "/disabled"));
            continue;
        }
        lines.push_back("row:" + entry.displayName.toStdString() + "/" + entry.relationText.toStdString() + "/"
            + (entry.showsMedal ? entry.rankAccessibleName : entry.rankText).toStdString() + "/"
            + entry.xpText.toStdString() + (entry.offersActions ? "/actions" : "")
            + (entry.showsDivider ? "/divider" : ""));
    }
    return lines;
}

TEST_F(SocialViewModels, leaderboardEntriesShowRelationsMedalsAndGaps)
{
    const auto model = makeModel(m_clock);
    awaitTask(model->refresh(socialSunday()));
    MenuBarSocialLeaderboardCardModel card(*model);
    // Watches every later change of the entries for inconsistent row signals and aborts on the
    // first, so it has to exist before the gap is revealed.
    QAbstractItemModelTester tester(card.entries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // XP is 1480 - rank * 97: rank 1 has 1383, shown as 1.38k, while rank 5 has 995 and is shown
    // in full. Only p2 and p3 are connections, so only they offer actions. A row followed by a
    // gap, or by nothing, has no divider.
    const std::vector<std::string> expected {"row:Ava L./Member/Rank 1 medal/1.38k XP/divider",
        "row:Jonah W./Partner/Rank 2 medal/1.29k XP/actions/divider", "row:Mira O./Friend/Rank 3 medal/1.19k XP/actions",
        "gap:1 more hidden", "row:Lena P./Member/#5/995 XP/divider", "row:Kiri T./You/#6/898 XP/divider",
        "row:Theo B./Member/#7/801 XP", "gap:3 more hidden"};
    EXPECT_EQ(describe(*card.entries()), expected);
    EXPECT_EQ(card.audienceTitle(), u"Global"_s);
    EXPECT_EQ(card.tabs().at(0).title, u"Last 7 days"_s);
    EXPECT_TRUE(card.tabs().at(0).isSelected);

    // Revealing the leading gap keeps the entries that stay and adds the revealed one.
    card.revealGap(u"omitted-ranks-leading-4-4-1"_s);
    runEventLoopUntil([&] { return !card.revealingGapID(); });
    // The gap hid rank 4 alone, so one row replaces one gap and the count stays at 8: seven rows
    // and the trailing gap.
    EXPECT_EQ(card.entries()->rowCount(), 8);
    EXPECT_EQ(card.entries()->entries().at(3).displayName, u"Sam R."_s);

    // The partner's actions offer clearing; one panel at a time.
    card.toggleActions(u"p3"_s);
    card.toggleActions(u"p2"_s);
    EXPECT_EQ(model->expandedActionsProfileID(), u"p2"_s);
    EXPECT_EQ(card.entries()->entries().at(1).partnerButtonTitle, u"Clear"_s);
    // The user's own row has no actions, so this call is ignored and p2's panel stays open.
    card.toggleActions(u"account-1"_s);
    EXPECT_EQ(model->expandedActionsProfileID(), u"p2"_s);
    // Takes a profile id, but the model keeps the id of the connection to be removed: p3 becomes
    // c3.
    card.requestRemoval(u"p3"_s);
    EXPECT_EQ(model->pendingRemoveConnectionID(), u"c3"_s);
    EXPECT_TRUE(card.entries()->entries().at(2).showsRemoveHold);

    card.selectTab(1);
    EXPECT_EQ(model->selectedLeaderboardMode(), MenuBarSocialLeaderboardMode::AllTime);
    // Both boards use the same XP formula, but a row carries only its own board's field. The text
    // would be wrong if the card still read the weekly one.
    EXPECT_EQ(card.entries()->entries().at(0).xpText, u"1.38k XP"_s);
    card.chooseAudience(u"friends"_s);
    // An unknown audience id is ignored, so the choice of friends made just before it stands.
    card.chooseAudience(u"nobody"_s);
    EXPECT_EQ(card.audienceTitle(), u"Friends"_s);
    EXPECT_EQ(card.audienceSymbol(), u"person.2.fill"_s);
    // A tint marks the current audience; no row has a checkmark.
    const QList<MenuBarNativeMenuItem> items = card.audienceItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items.at(0).isTinted);
    EXPECT_FALSE(items.at(1).isTinted);
    EXPECT_FALSE(items.at(0).hasCheckmarkColumn() || items.at(1).hasCheckmarkColumn());
}

TEST_F(SocialViewModels, oneGapRevealsAtATimeAndServerGapsWithoutCursorAreNotOffered)
{
    // Builds a server gap of two ranks, so a first rank of 2 covers 2 and 3. With a null cursor
    // the key is left out altogether rather than sent as null.
    const auto gap = [](const char *position, int first, const char *cursor) {
        FakeJson value = {{"position", position}, {"firstRank", first}, {"lastRank", first + 1}, {"hiddenRowCount", 2}};
        if (cursor)
            value["cursor"] = cursor;
        return FakeJson {{"type", "gap"}, {"gap", value}};
    };
    const FakeJson row = {{"type", "row"}, {"row", socialRows(1, 1).at(0)}};
    const FakeJson page = {{"items", FakeJson::array({row, gap("leading", 2, "a"), gap("trailing", 4, "b"),
                                         gap("trailing", 6, nullptr)})},
        {"allRowsHaveZeroXP", false}};
    FakeJson dashboard = socialDashboardJson();
    // The same page serves every audience and period, so the result does not depend on which one
    // is selected. The plain row boards stay in the dashboard, and the entries expected below show
    // that the pages take precedence.
    dashboard["dashboard"]["leaderboards"]["pages"] = {
        {"friendsThisWeekXP", page}, {"friendsAllTimeXP", page}, {"globalThisWeekXP", page}, {"globalAllTimeXP", page}};
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::success(dashboard));
    const auto model = makeModel(m_clock);
    awaitTask(model->refresh(socialSunday()));
    MenuBarSocialLeaderboardCardModel card(*model);
    QAbstractItemModelTester tester(card.entries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The last gap has no cursor to ask the server with, so it is listed but disabled.
    const std::vector<std::string> before {"row:Ava L./You/Rank 1 medal/1.38k XP", "gap:2 more hidden",
        "gap:2 more hidden", "gap:2 more hidden/disabled"};
    EXPECT_EQ(describe(*card.entries()), before);
    EXPECT_TRUE(card.entries()->entries().at(3).gapHint.isEmpty());

    const std::string pagePath = "/api/v1/social/leaderboard/page";
    // Held before the reveal, so that the loading state can be examined while the request is under
    // way.
    m_server.holdRequests("GET", pagePath);
    card.revealGap(u"a"_s);
    EXPECT_TRUE(card.entries()->entries().at(1).isGapLoading);
    EXPECT_EQ(card.entries()->entries().at(1).gapAccessibleName, u"Loading leaderboard entries"_s);
    // While one gap loads, the others are disabled, and the call for "b" below is dropped instead
    // of queued.
    EXPECT_FALSE(card.entries()->entries().at(2).isGapEnabled);
    card.revealGap(u"b"_s);
    // The request reaches the server through the event loop; releasing before it has arrived would
    // let nothing go.
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    m_server.releaseHeldRequests();
    runEventLoopUntil([&] { return !card.revealingGapID(); });
    EXPECT_EQ(requestsTo("GET", pagePath), 1u);
    // One entry fewer than the four before, and the one now at index 1 can be used again because
    // no reveal is under way.
    EXPECT_EQ(card.entries()->rowCount(), 3);
    EXPECT_TRUE(card.entries()->entries().at(1).isGapEnabled);
}

TEST_F(SocialViewModels, leaderboardWithoutRowsSaysWhy)
{
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::success(socialDashboardJson(0, 0)));
    const auto model = makeModel(m_clock);
    awaitTask(model->refresh(socialSunday()));
    MenuBarSocialLeaderboardCardModel card(*model);
    EXPECT_FALSE(card.hasRows());
    EXPECT_EQ(card.emptyText(), u"No rankings yet."_s);
    EXPECT_TRUE(card.syncText().isEmpty());
    // With no rows to show, a sync error takes the place of the neutral text; no new refresh is
    // needed for that.
    model->setXPSyncErrorMessage(u"failed"_s);
    EXPECT_EQ(card.emptyText(), u"XP couldn\u2019t sync. Refresh to try again."_s);
}

TEST_F(SocialViewModels, partnerCodeCardCopiesASecretAndCountsDownFromArrival)
{
    const auto model = makeModel(m_clock);
    MenuBarSocialCodeCardModel card(*model, m_clock);
    EXPECT_FALSE(card.hasCode());
    // Six placeholders, one per digit, so the row of cells keeps its length when there is no code.
    EXPECT_EQ(card.cells(), QStringList({u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(card.digitsAccessibleName(), u"partner 6-digit code unavailable"_s);

    awaitTask(model->refresh(socialSunday()));
    EXPECT_EQ(card.cells().join(QString()), u"482913"_s);
    EXPECT_DOUBLE_EQ(card.remainingFraction(), 0.5);
    // The code lives 600 seconds and 300 were left on arrival; after 150 more, 150 of 600 remain.
    m_clock.advance(150);
    EXPECT_DOUBLE_EQ(card.remainingFraction(), 0.25);

    QSignalSpy copied(&card, &MenuBarSocialCodeCardModel::copiedChanged);
    card.copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), u"482913"_s);
    // Beside the plain text, the clipboard data carries a second format that marks the content as
    // secret.
    EXPECT_EQ(data->data(QString::fromLatin1(MenuBarSocialCodeCardModel::secretHintFormat)), QByteArray("secret"));
    EXPECT_EQ(card.copyAccessibleName(), u"Partner code copied"_s);
    // The second copy restarts the confirmation. Counted from the first copy, 0.69 seconds later
    // would be 1.19 seconds in and the confirmation would be over; counted from the second, it
    // ends between 0.69 and 0.71 seconds.
    m_clock.advance(0.5);
    card.copy();
    m_clock.advance(0.69);
    EXPECT_TRUE(card.showsCopiedConfirmation());
    m_clock.advance(0.02);
    EXPECT_FALSE(card.showsCopiedConfirmation());
    // One change when the confirmation appears and one when it goes; the repeated copy in between
    // announces nothing.
    EXPECT_EQ(copied.count(), 2);
    EXPECT_EQ(card.copySymbol(), u"doc.on.doc"_s);
}

TEST_F(SocialViewModels, anExpiredCodeIsRenewedAtOnceAndAFailedRenewalShowsTheFailure)
{
    const auto model = makeModel(m_clock);
    awaitTask(model->refresh(socialSunday()));
    // The popup reopens hours after the dashboard arrived.
    m_clock.advance(4 * 3'600);
    MenuBarSocialViewModel page(*model, m_clock);
    // The expiry is almost four hours past, yet the fraction stops at 0 and does not turn
    // negative.
    EXPECT_DOUBLE_EQ(page.codeCard()->remainingFraction(), 0.0);
    // An expired code is renewed after a short fixed wait, not after a delay computed from its
    // past expiry.
    ASSERT_EQ(page.renewalDelay(), 0.25);

    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::errorEnvelope(503, "unavailable", "down"));
    // A renewal that fails shows the failure in place of the dashboard and its expired code, and waits for the
    // user's "Try again".
    const std::size_t before = requestsTo("GET", socialDashboardPath);
    m_clock.advance(0.25);
    runEventLoopUntil([&] { return page.phase() == MenuBarSocialViewModel::Phase::Failed; });
    EXPECT_EQ(page.failureMessage(), u"Social couldn\u2019t load. Try again."_s);
    // No delay means no renewal is scheduled. The ten minutes below confirm it: the count has
    // grown by the one failed request only.
    EXPECT_FALSE(page.renewalDelay());
    m_clock.advance(600);
    EXPECT_EQ(requestsTo("GET", socialDashboardPath), before + 1);

    // A fresh code brings the ordinary schedule back: just after its expiry.
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::success(socialDashboardJson()));
    awaitTask(model->refresh(model->clock().now()));
    // The clock is now more than four hours past the expiry written in the answer, yet the code
    // counts as fresh. Its life is taken from the server's own times, 12:00 to 12:05, and measured
    // from arrival: 300 seconds, plus half a second to land after the expiry.
    runEventLoopUntil([&] { return page.renewalDelay() == 300.5; });
    EXPECT_DOUBLE_EQ(page.codeCard()->remainingFraction(), 0.5);
}

TEST_F(SocialViewModels, couldUseAHandListsEveryCandidateWithItsMessage)
{
    const auto model = makeModel(m_clock);
    MenuBarSocialCouldUseAHandModel card(*model);
    EXPECT_FALSE(card.isShown());
    m_server.setAnswer("GET", socialDashboardPath, FakeWebApiAnswer::success(socialDashboardJson(10, 6, 3)));
    QSignalSpy rows(&card, &MenuBarSocialCouldUseAHandModel::rowsChanged);
    awaitTask(model->refresh(socialSunday()));
    ASSERT_EQ(card.rows().size(), 3);
    // Three rows arrive with a single change signal, so a view rebuilds once per refresh.
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(card.rows().at(0).shortName, u"Jonah W."_s);
    EXPECT_EQ(card.rows().at(0).streakText, u"5-day streak"_s);
    // Streaks grow by 7 from 5, giving 5, 12 and 19. The message uses the short name, whereas the
    // accessible name below uses the full one.
    EXPECT_EQ(card.rows().at(1).message, u"Come on Mira O. don't break your 12-day streak. You got this!"_s);
    EXPECT_EQ(card.rows().at(2).encourageAccessibleName, u"Encourage Sam Reyes"_s);
    EXPECT_EQ(card.rows().at(2).avatar.initials, u"SR"_s);
    // One id, one hue, on every launch.
    EXPECT_DOUBLE_EQ(MenuBarSocialAvatarLook::hue(u"p2"_s), 113.0 / 360.0);
    // Hues are fractions of the colour circle, here 168 of 360 degrees. Fixed numbers catch a hash
    // that differs between runs.
    EXPECT_DOUBLE_EQ(MenuBarSocialAvatarLook::hue(u"account-1"_s), 168.0 / 360.0);
    // Surrounding spaces are trimmed before the address is judged; after that only the https one
    // of these three is accepted.
    EXPECT_TRUE(MenuBarSocialAvatarLook::safePictureUrl(u" https://cdn.example/a.png "_s).isValid());
    EXPECT_FALSE(MenuBarSocialAvatarLook::safePictureUrl(u"http://cdn.example/a.png"_s).isValid());
    EXPECT_FALSE(MenuBarSocialAvatarLook::safePictureUrl(u"   "_s).isValid());
}

TEST_F(SocialViewModels, avatarPicturesAreNeverFetchedOverPlainConnections)
{
    QNetworkAccessManager network;
    MenuBarSocialAvatarPictures pictures(network);
    const std::size_t before = m_server.requestCount();
    // The fake server's origin is plain http, so a fetch that did slip through would show up in
    // its request count.
    const QUrl plain(QString::fromStdString(m_server.origin()) + u"/avatars/p.png"_s);
    EXPECT_TRUE(pictures.source(plain).isEmpty());
    const QuorvaneSocialProfile profile {.id = u"p"_s, .name = u"Ava L"_s, .image = plain.toString()};
    EXPECT_TRUE(MenuBarSocialAvatarLook::make(profile, &pictures).pictureSource.isEmpty());
    // Gives a request that was wrongly started the chance to go out before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.requestCount(), before);
}

TEST_F(SocialViewModels, picturesTornDownWithAFetchInFlightLeaveNothingBehind)
{
    // The server takes the connection and never says a word, so the fetch is still under way at the teardown.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // It has to be https, or source() would refuse it without connecting. The handshake then hangs
    // on the silent server.
    const QUrl picture(u"https://127.0.0.1:%1/avatars/p.png"_s.arg(silent.serverPort()));
    // The popup's pages make their network manager before the pictures, so the manager goes first; the other order
    // is the pictures going while the app runs on.
    for (const bool managerGoesFirst : {true, false}) {
        SCOPED_TRACE(managerGoesFirst ? "manager first" : "pictures first");
        auto owner = std::make_unique<QObject>();
        // A QObject deletes its children in the order they were added, so the moment of parenting
        // decides which goes first: at construction the manager precedes the pictures, with the
        // later setParent() it follows them.
        auto *network = new QNetworkAccessManager(managerGoesFirst ? owner.get() : nullptr);
        auto *pictures = new MenuBarSocialAvatarPictures(*network, owner.get());
        if (!managerGoesFirst)
            network->setParent(owner.get());
        EXPECT_TRUE(pictures->source(picture).isEmpty());
        // Only an accepted connection proves that the fetch is under way; without this wait the
        // teardown could come before it began.
        ASSERT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 10'000));
        // Taking the connection off the queue makes the second round wait for one of its own, and
        // keeping it open holds the fetch unfinished.
        const std::unique_ptr<QTcpSocket> connection(silent.nextPendingConnection());

        owner.reset();
        // Objects given to deleteLater() are deleted here on purpose, since processEvents() alone
        // does not have to do that outside a running loop. Nothing is asserted afterwards: a use
        // of something already deleted would show as a crash.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

TEST(MenuBarSocialCommitmentWitnesses, partnerFirstThenActiveConnectionsUpToThree)
{
    const auto person = [](const char *id) { return QuorvaneSocialProfile {.id = QString::fromLatin1(id)}; };
    // The connection's id differs from its profile's, so a mix-up of the two would show in the
    // results.
    const auto connection = [&](const char *id, bool isHidden = false) {
        return QuorvaneSocialConnection {.id = u"c-"_s + QString::fromLatin1(id),
            .status = isHidden ? QuorvaneSocialConnectionStatus::Hidden : QuorvaneSocialConnectionStatus::Active,
            .profile = person(id)};
    };
    // The partner comes first and is not repeated when also a connection: p with a and p gives p,
    // a. Hidden connections are dropped, and the limit of three includes the partner, leaving room
    // for two others.
    const struct {
        const char *name;
        std::optional<QuorvaneSocialProfile> partner;
        QList<QuorvaneSocialConnection> connections;
        QStringList witnesses;
    } cases[] = {
        {"a partner alone", person("p"), {}, {u"p"_s}},
        {"a partner among the connections", person("p"), {connection("a"), connection("p")}, {u"p"_s, u"a"_s}},
        {"hidden connections", std::nullopt, {connection("h", true), connection("a")}, {u"a"_s}},
        {"a partner and five connections", person("p"),
            {connection("a"), connection("b"), connection("c"), connection("d"), connection("e")},
            {u"p"_s, u"a"_s, u"b"_s}},
        {"five connections", std::nullopt,
            {connection("a"), connection("b"), connection("c"), connection("d"), connection("e")},
            {u"a"_s, u"b"_s, u"c"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneSocialDashboard dashboard;
        dashboard.accountabilityPartner = c.partner;
        dashboard.connections = c.connections;
        QStringList ids;
        for (const QuorvaneSocialProfile &witness : commitmentWitnesses(&dashboard))
            ids.append(witness.id);
        EXPECT_EQ(ids, c.witnesses);
    }
    EXPECT_TRUE(commitmentWitnesses(nullptr).isEmpty());
}

} // namespace
} // namespace quorvane::testing
