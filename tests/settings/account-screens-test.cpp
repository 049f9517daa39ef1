/*
 * Tests the account screens: the gate that picks splash, sign-in or content, the provider rows,
 * the account card, the browser sign-in and the account picture. Most tests build a real session
 * model over a fake web API server and put the screen's model on top, then compare what it shows
 * with the session's status. Two kinds of time are at work: the gate's fade moves only when a test
 * advances the manual clock, while server answers arrive only when the event loop runs. Tests of a
 * running check hold the restore's request at the server, and settle() lets it go at the chosen
 * moment.
 */
#include "user-session-model-test-support.h"

#include "settings/account-gate-model.h"
#include "settings/account-login-model.h"
#include "settings/account-settings-section-model.h"
#include "settings/settings-account-avatar-loader.h"

#include "app-url/app-url-handoff.h"
#include "foundation/timer-scheduler.h"
#include "web-api/hosts/quorvane-hosts.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Content = AccountGateModel::Content;
using Kind = UserSessionStatus::Kind;

// The request a launch restore is held at; holding it keeps the model in Checking for as long as a
// test needs.
constexpr auto mePath = "/api/v1/account/me";

/// The account screens over a session model that talks to the fake web API server.
class AccountScreens : public UserSessionModelFixture {
protected:
    /// A restore still held at the server ends before the server and the network go.
    void TearDown() override
    {
        // The release has to come first: while its request is held, the restore cannot finish and
        // the wait below would time out. Tests that never made a checking model have no restore to
        // wait for.
        m_server.releaseHeldRequests();
        if (m_restore) {
            EXPECT_TRUE(runEventLoopUntil([this] { return m_restore->isReady(); }));
        }
    }

    /// A model whose launch restore is held at the server: it stays checking until `settle`, and then finds the
    /// stored session live (signed in) or refused by the server (signed out).
    std::unique_ptr<UserSessionModel> makeCheckingModel(bool settlesSignedIn)
    {
        // Signing in first puts a session in the store for the restore to find. For the signed-out
        // case the same snapshot is saved again with a cookie value that the server does not know.
        QuorvaneAccountSessionSnapshot snapshot = signIn();
        if (!settlesSignedIn) {
            snapshot.cookieHeader = QString::fromLatin1(FakeWebApiServer::sessionCookieName) + u"=expired"_s;
            awaitTask(m_store->save(snapshot));
        }
        auto model = makeModel(UserSessionStatus::signedOut());
        // The hold must be in place before the restore starts, or the server could answer and end
        // the check too early.
        m_server.holdRequests("GET", mePath);
        // A QCoro task starts running as soon as it is called, so the status is already Checking
        // on the next line. The task is kept in the fixture so that TearDown can wait for its end.
        m_restore.emplace(model->restoreSession());
        EXPECT_EQ(model->status().kind(), Kind::Checking);
        return model;
    }
    // Ends the check that makeCheckingModel() left open. It first waits until the request has
    // arrived at the server, so that the release has something to let go, and then runs the event
    // loop until the status leaves Checking. A failed ASSERT in here leaves only this helper, not
    // the test that called it.
    void settle(UserSessionModel &model)
    {
        ASSERT_TRUE(runEventLoopUntil([&] { return m_server.heldRequestCount() > 0; }));
        m_server.releaseHeldRequests();
        ASSERT_TRUE(runEventLoopUntil([&] { return model.status().kind() != Kind::Checking; }));
    }

    // The restore in flight; empty unless makeCheckingModel() was called.
    std::optional<QCoro::Task<>> m_restore;
};

// ---------------------------------------------------------------------------------------------------------------
// The gate, on the manual clock.

struct GateCheckpoint {
    // Seconds since the gate was made, like the times in GateCase.
    double at;
    Content content;
    bool isFading;
};

// One timeline for the gate: how it is made, when its two events happen, and what it must show at
// chosen moments. The events are the end of the check and the end of the splash animation, and
// they may come in either order.
struct GateCase {
    const char *name;
    /// Made while the launch restore checks the stored session; else made signed in or out at once.
    bool startsChecking;
    /// How the check settles, or the status the gate is made in.
    bool isSignedIn;
    /// When the check settles; negative: never here.
    double settlesAt;
    /// When the splash reports the end of its animation; negative: never.
    double animationEndsAt;
    // The test counts changes of branch from one checkpoint to the next, so a case needs a
    // checkpoint after each change it expects.
    std::vector<GateCheckpoint> checkpoints;
};

// Joins the session fixture with the table of timelines below.
class AccountGate : public AccountScreens, public ::testing::WithParamInterface<GateCase> { };

// Merges the events and checkpoints of a case into one sorted list of moments, steps the manual
// clock through it and compares the gate at each checkpoint.
TEST_P(AccountGate, showsTheBranchOfEachMoment)
{
    const GateCase &gateCase = GetParam();
    std::unique_ptr<UserSessionModel> model;
    if (gateCase.startsChecking) {
        model = makeCheckingModel(gateCase.isSignedIn);
    } else if (gateCase.isSignedIn) {
        model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));
    } else {
        model = makeModel(UserSessionStatus::signedOut());
    }
    AccountGateModel gate(*model, *m_clock);
    QSignalSpy contentChanges(&gate, &AccountGateModel::contentChanged);

    const Date start = m_clock->now();
    // Events that never happen are listed here with their negative time, and the loop skips them.
    std::vector<double> moments {gateCase.settlesAt, gateCase.animationEndsAt};
    for (const GateCheckpoint &checkpoint : gateCase.checkpoints)
        moments.push_back(checkpoint.at);
    // std::unique only removes neighbours that are equal, so the list is sorted first. Without
    // this step a time shared by an event and a checkpoint, such as 2.56, would be visited twice
    // and its event sent twice.
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    Content lastContent = gate.content();
    int expectedChanges = 0;
    for (const double moment : moments) {
        if (moment < 0)
            continue;
        // advance() takes a distance, not a time of day: with 0.5 s gone, the step to 2.56 is 2.06
        // s.
        m_clock->advance(moment - m_clock->now().secondsSince(start));
        // Comparing doubles with == works here because each moment is a copy of the very value it
        // is compared with.
        if (moment == gateCase.settlesAt)
            settle(*model);
        if (moment == gateCase.animationEndsAt)
            gate.splashAnimationCompleted();
        // Checkpoints are read after the events of the same moment, so a checkpoint at 2.56 sees
        // the fade that the animation's end has just started.
        for (const GateCheckpoint &checkpoint : gateCase.checkpoints) {
            if (checkpoint.at != moment)
                continue;
            SCOPED_TRACE(::testing::Message() << "at " << moment << " s");
            EXPECT_EQ(gate.content(), checkpoint.content);
            EXPECT_EQ(gate.isFadingSplash(), checkpoint.isFading);
            if (gate.content() != lastContent)
                ++expectedChanges;
            lastContent = gate.content();
        }
    }
    // For the quick check the checkpoints read Splash four times and then SignIn, so exactly one
    // signal is expected. The start of the fade must not count as a change of content.
    EXPECT_EQ(contentChanges.count(), expectedChanges) << "one announcement per change of branch, none otherwise";
}

// The fade starts once the check has settled and the animation has ended, whichever is later. With
// a quick check that is 2.56 s, so the splash still stands at 2.85 and the sign-in shows at 2.86,
// 0.3 s after the start. With a slow check it is 5.0 s and the content shows at 5.3. The fading
// flag stays true once the branch has appeared, so the last checkpoints expect true as well.
INSTANTIATE_TEST_SUITE_P(Moments, AccountGate,
    ::testing::Values(GateCase {"madeSignedInShowsTheContentAtOnce", false, true, -1, -1,
                          {{0, Content::Gated, false}, {5, Content::Gated, false}}},
        GateCase {"madeSignedOutShowsTheSignInAtOnce", false, false, -1, 2.56,
            {{0, Content::SignIn, false}, {3, Content::SignIn, false}}},
        GateCase {"aQuickCheckWaitsForTheAnimationThenFades", true, false, 0.5, 2.56,
            {{0, Content::Splash, false}, {0.5, Content::Splash, false}, {2.56, Content::Splash, true},
                {2.85, Content::Splash, true}, {2.86, Content::SignIn, true}}},
        GateCase {"aSlowCheckHoldsTheLastFrameThenFades", true, true, 5.0, 2.56,
            {{2.56, Content::Splash, false}, {4.9, Content::Splash, false}, {5.0, Content::Splash, true},
                {5.3, Content::Gated, true}}},
        GateCase {"aCheckThatNeverSettlesKeepsTheSplash", true, true, -1, 2.56,
            {{2.56, Content::Splash, false}, {60, Content::Splash, false}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AccountScreens, theSplashFadesOnceAndTheBranchOfTheFadesEndWins)
{
    // The animation ends before the check here, so it is settle() that starts the fade.
    const std::unique_ptr<UserSessionModel> model = makeCheckingModel(true);
    AccountGateModel gate(*model, *m_clock);
    QSignalSpy fades(&gate, &AccountGateModel::isFadingSplashChanged);
    gate.splashAnimationCompleted();
    settle(*model);
    ASSERT_EQ(model->status().kind(), Kind::SignedIn);
    EXPECT_EQ(fades.count(), 1);

    // Signing out during the fade starts no second fade; the branch of the moment the fade ends shows.
    m_clock->advance(0.1);
    // The fade began while signed in. Signing out a third of the way through shows whether the
    // gate picks its branch at the start of the fade or at its end.
    awaitTask(model->signOut());
    ASSERT_EQ(model->status().kind(), Kind::SignedOut);
    gate.splashAnimationCompleted();
    EXPECT_EQ(gate.content(), Content::Splash);
    EXPECT_EQ(fades.count(), 1);
    // 0.1 + 0.2 s completes the fade of 0.3 s, and the branch shown is that of the status now,
    // signed out.
    m_clock->advance(0.2);
    EXPECT_EQ(gate.content(), Content::SignIn);

    // A later check settles straight back to a branch: no splash animation is owed any more.
    awaitTask(model->restoreSession());
    EXPECT_EQ(gate.content(), Content::SignIn);
    EXPECT_EQ(fades.count(), 1);
}

TEST_F(AccountScreens, aViewMadeAfterTheCheckSettledShowsItsBranchWithoutTheSplash)
{
    // The gate is made at launch, while the stored session is checked; its view (the popup's root) only when the
    // popup first opens: minutes later after onboarding, or within the check itself.
    enum class ViewMade { AfterTheCheck, DuringTheCheck, DuringTheFade };
    // Each row says when the view appears and what the gate must show at that moment and one fade
    // later. The last number counts fades: none if the check was over before there was a view, one
    // if the splash was still owed or already fading.
    const struct {
        const char *name;
        bool settlesSignedIn;
        ViewMade viewMade;
        Content contentWhenMade;
        Content contentAfterTheFade;
        int fades;
    } cases[] = {
        {"signedInAfterTheCheck", true, ViewMade::AfterTheCheck, Content::Gated, Content::Gated, 0},
        {"signedOutAfterTheCheck", false, ViewMade::AfterTheCheck, Content::SignIn, Content::SignIn, 0},
        {"duringTheCheckTheSplashIsStillOwed", true, ViewMade::DuringTheCheck, Content::Splash, Content::Gated, 1},
        {"duringTheFadeTheFadeGoesOn", true, ViewMade::DuringTheFade, Content::Splash, Content::Gated, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<UserSessionModel> model = makeCheckingModel(c.settlesSignedIn);
        // Made while the check runs, so the gate begins every case on the splash.
        AccountGateModel gate(*model, *m_clock);
        QSignalSpy fades(&gate, &AccountGateModel::isFadingSplashChanged);
        QSignalSpy contentChanges(&gate, &AccountGateModel::contentChanged);
        // Reporting the animation's end before the check settles makes settle() start the fade, so
        // the view is then made in the middle of it.
        if (c.viewMade == ViewMade::DuringTheFade)
            gate.splashAnimationCompleted();
        if (c.viewMade != ViewMade::DuringTheCheck)
            settle(*model);
        // Even when the check has settled, the gate stays on the splash until a view is made or a
        // fade ends.
        ASSERT_EQ(contentChanges.count(), 0) << "nothing shows before the view is made";

        gate.startForNewView();
        EXPECT_EQ(gate.content(), c.contentWhenMade);
        // Only a view made after the check changes the content here, straight from the splash to
        // its branch. With the splash still owed or fading, making the view leaves the content as
        // it was.
        EXPECT_EQ(contentChanges.count(), c.contentWhenMade == Content::Splash ? 0 : 1);
        // A second view of the same gate changes nothing.
        gate.startForNewView();
        EXPECT_EQ(gate.content(), c.contentWhenMade);

        if (c.viewMade == ViewMade::DuringTheCheck) {
            settle(*model);
            gate.splashAnimationCompleted();
        }
        // In the cases without a fade the clock moves on as well, to show that no late change
        // follows.
        m_clock->advance(AccountGateModel::splashFadeDuration);
        EXPECT_EQ(gate.content(), c.contentAfterTheFade);
        EXPECT_EQ(fades.count(), c.fades);
        m_server.releaseHeldRequests();
        // The restore has to end while this case's model is still alive, and before the next case
        // puts its own restore into m_restore.
        ASSERT_TRUE(runEventLoopUntil([this] { return m_restore->isReady(); }));
        m_restore.reset();
    }
}

TEST_F(AccountScreens, aSessionThatExpiresWhileShownReturnsToTheSignInScreen)
{
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));
    AccountGateModel gate(*model, *m_clock);
    ASSERT_EQ(gate.content(), Content::Gated);
    QSignalSpy contentChanges(&gate, &AccountGateModel::contentChanged);

    // The clock is not moved after this call, so the sign-in screen has to appear without waiting
    // for a fade.
    awaitTask(model->handleExpiredSession(std::nullopt));
    EXPECT_EQ(model->status().kind(), Kind::SignedOut);
    EXPECT_EQ(gate.content(), Content::SignIn) << "at once, without a splash";
    EXPECT_EQ(contentChanges.count(), 1);
}

TEST_F(AccountScreens, theFadeIsQuietWithReducedMotionButTakesAsLong)
{
    const std::unique_ptr<UserSessionModel> model = makeCheckingModel(false);
    // The last argument answers whether motion is reduced; here it always says yes.
    AccountGateModel gate(*model, *m_clock, [] { return true; });
    ASSERT_EQ(gate.content(), Content::Splash);
    gate.splashAnimationCompleted();
    settle(*model);
    EXPECT_TRUE(gate.isFadingSplash());
    // The view gets a fade of 0 ms, but the gate still waits out splashFadeDuration on the clock
    // before it changes its content.
    EXPECT_EQ(gate.fadeMilliseconds(), 0);
    m_clock->advance(AccountGateModel::splashFadeDuration);
    EXPECT_EQ(gate.content(), Content::SignIn);
}

// ---------------------------------------------------------------------------------------------------------------
// Sign-in choices and the account card, per status.

TEST_F(AccountScreens, providerChoicesFollowTheStatusAndTheLastUsedProvider)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    // Inputs for make() and the rows expected from it. Apple comes first unless Google was used
    // last, and the badge shows only when a last used provider is known.
    const struct {
        const char *name;
        UserSessionStatus status;
        std::optional<QuorvaneAccountProvider> lastUsed;
        bool isDisabled;
        QStringList order;
        bool firstLoading;
        bool allBlocked;
        bool badgeOnFirst;
    } cases[] = {
        {"idle", UserSessionStatus::signedOut(), std::nullopt, false, {u"apple"_s, u"google"_s}, false, false, false},
        {"googleLastUsed", UserSessionStatus::signedOut(), QuorvaneAccountProvider::Google, false,
            {u"google"_s, u"apple"_s}, false, false, true},
        {"signingInWithApple", UserSessionStatus::signingIn(QuorvaneAccountProvider::Apple), std::nullopt, false,
            {u"apple"_s, u"google"_s}, true, true, false},
        {"checking", UserSessionStatus::checking(), std::nullopt, false, {u"apple"_s, u"google"_s}, false, true, false},
        {"deleting", UserSessionStatus::deleting(account), std::nullopt, false, {u"apple"_s, u"google"_s}, false, true,
            false},
        {"disabledByTheScreen", UserSessionStatus::signedOut(), std::nullopt, true, {u"apple"_s, u"google"_s}, false,
            true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The choices depend on these three arguments alone, so the table needs no session model.
        const QList<AccountProviderChoice> choices = AccountProviderChoice::make(c.status, c.lastUsed, c.isDisabled);
        ASSERT_EQ(choices.size(), 2);
        EXPECT_EQ((QStringList {choices[0].provider, choices[1].provider}), c.order);
        EXPECT_TRUE(choices[0].isPrimary);
        EXPECT_FALSE(choices[1].isPrimary);
        // Only the row of the provider being signed in with shows a spinner. The other row has
        // none but is blocked all the same, which is why the block is checked on the second row.
        EXPECT_EQ(choices[0].isLoading, c.firstLoading);
        EXPECT_FALSE(choices[1].isLoading);
        EXPECT_EQ(choices[1].isBlocked(), c.allBlocked);
        EXPECT_EQ(choices[0].showsLastUsedBadge, c.badgeOnFirst);
        EXPECT_FALSE(choices[1].showsLastUsedBadge);
        EXPECT_TRUE(choices[0].showsDivider);
        EXPECT_FALSE(choices[1].showsDivider) << "only the last row lacks its line";
        EXPECT_EQ(choices[0].title, c.order[0] == u"apple"_s ? u"Continue with Apple"_s : u"Continue with Google"_s);
    }
}

TEST_F(AccountScreens, accountCardShowsTheAccountAndWhatCanBePressedPerStatus)
{
    // Three accounts that differ only in what the card reads: one with Apple linked, one with both
    // providers, and one with no known provider.
    QuorvaneAccountMeData appleOnly = storeSignedIn();
    appleOnly.user.name = u"Kiri Tamsen"_s;
    appleOnly.user.email = u"kiri@example.com"_s;
    appleOnly.linkedProviders = {QuorvaneAccountProvider::Apple};
    appleOnly.sessionProvider = QuorvaneAccountProvider::Apple;
    QuorvaneAccountMeData both = appleOnly;
    both.linkedProviders = {QuorvaneAccountProvider::Apple, QuorvaneAccountProvider::Google};
    QuorvaneAccountMeData unknown = appleOnly;
    unknown.linkedProviders = {};
    unknown.sessionProvider = std::nullopt;
    // The name equals the e-mail address except for upper and lower case. The card then leaves out
    // the e-mail line, which would only repeat the name.
    unknown.user.name = u"KIRI@example.com"_s;
    unknown.user.email = u"kiri@example.com"_s;

    // The lists hold one entry per provider row, Apple first and then Google, and are empty when
    // there is no account. A row that is already connected is blocked, and while linking or
    // signing out both rows are.
    const struct {
        const char *name;
        UserSessionStatus status;
        bool hasAccount;
        QString connection;
        bool showsEmail;
        QStringList states;
        QList<bool> blocked;
        QList<bool> linking;
        // Compared with isIdle(), which is also true when signed out: it tells that no account
        // action is running, not that there is an account.
        bool canRequest;
    } cases[] = {
        {"signedInWithApple", UserSessionStatus::signedIn(appleOnly), true, u"Signed in via Apple"_s, true,
            {u"Connected"_s, u"Connect"_s}, {true, false}, {false, false}, true},
        {"bothLinked", UserSessionStatus::signedIn(both), true, u"Connected via Apple + Google"_s, true,
            {u"Connected"_s, u"Connected"_s}, {true, true}, {false, false}, true},
        {"noProviderKnown", UserSessionStatus::signedIn(unknown), true, u"Signed in"_s, false,
            {u"Connect"_s, u"Connect"_s}, {false, false}, {false, false}, true},
        {"linkingGoogle", UserSessionStatus::linking(QuorvaneAccountProvider::Google, appleOnly), true,
            u"Signed in via Apple"_s, true, {u"Connected"_s, u"Connect"_s}, {true, true}, {false, true}, false},
        {"signingOut", UserSessionStatus::signingOut(appleOnly), true, u"Signed in via Apple"_s, true,
            {u"Connected"_s, u"Connect"_s}, {true, true}, {false, false}, false},
        {"signedOut", UserSessionStatus::signedOut(), false, QString(), false, {}, {}, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<UserSessionModel> model = makeModel(c.status);
        // Without a network and with an opener that does nothing, the section can only show what
        // the status holds.
        AccountSettingsSectionModel section(*model, nullptr, [](const QUrl &) {});
        EXPECT_EQ(section.hasAccount(), c.hasAccount);
        EXPECT_EQ(section.connectionText(), c.connection);
        // Through the web service on this computer, no provider's account stands behind the sign-in.
        AccountSettingsSectionModel local(
            *model, nullptr, [](const QUrl &) {}, nullptr, true);
        EXPECT_EQ(local.connectionText(), c.hasAccount ? u"Signed in on this computer"_s : QString());
        EXPECT_EQ(section.showsEmail(), c.showsEmail);
        QStringList states;
        QList<bool> blocked;
        QList<bool> linking;
        for (const SettingsProviderConnection &row : section.connections()) {
            states.append(row.stateText);
            blocked.append(row.isBlocked);
            linking.append(row.isLinking);
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(blocked, c.blocked);
        EXPECT_EQ(linking, c.linking);
        EXPECT_EQ(section.isIdle(), c.canRequest);
        if (c.hasAccount) {
            EXPECT_EQ(section.displayName(), c.status.account()->user.displayName());
            // The accessible name puts the state before the provider, for example "Connected
            // Apple".
            EXPECT_EQ(section.connections().at(0).accessibleName, c.states.at(0) + u" Apple"_s);
        }
    }
}

// The card only emits a signal for signing out or deleting; carrying it out is left to whoever
// listens. That is why the status stays SignedIn and no sign-out request reaches the server.
TEST_F(AccountScreens, signOutAndDeletionAreOnlyRequestedAndOnlyWhileIdle)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    AccountSettingsSectionModel section(*model, nullptr, [](const QUrl &) {});
    QSignalSpy signOuts(&section, &AccountSettingsSectionModel::signOutRequested);
    QSignalSpy deletions(&section, &AccountSettingsSectionModel::accountDeletionRequested);
    section.requestSignOut();
    section.requestAccountDeletion();
    EXPECT_EQ(signOuts.count(), 1);
    EXPECT_EQ(deletions.count(), 1);
    EXPECT_EQ(model->status().kind(), Kind::SignedIn) << "the card signs nobody out by itself";
    EXPECT_EQ(requestsTo("POST", "/api/v1/account/sign-out"), 0u);

    // A second model that is already deleting the account: the same call must now emit nothing.
    const std::unique_ptr<UserSessionModel> busy = makeModel(UserSessionStatus::deleting(account));
    AccountSettingsSectionModel busySection(*busy, nullptr, [](const QUrl &) {});
    QSignalSpy busySignOuts(&busySection, &AccountSettingsSectionModel::signOutRequested);
    busySection.requestSignOut();
    EXPECT_EQ(busySignOuts.count(), 0);
}

TEST_F(AccountScreens, websiteLinksOpenTheFixedProductionPages)
{
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));
    QList<QUrl> opened;
    AccountSettingsSectionModel section(*model, nullptr, [&opened](const QUrl &url) { opened.append(url); });
    section.openPage(u"privacy"_s);
    section.openPage(u"terms"_s);
    section.openPage(u"help"_s);
    // openPage() takes a page name, not a path. An unknown name is dropped, so four calls open
    // three pages.
    section.openPage(u"../../etc/passwd"_s);
    ASSERT_EQ(opened.size(), 3) << "no other page is ever opened";
    const QString origin = QuorvaneHosts::productionWebsiteOriginString();
    EXPECT_EQ(opened[0].toString(), origin + u"/privacy"_s);
    EXPECT_EQ(opened[1].toString(), origin + u"/terms"_s);
    EXPECT_EQ(opened[2].toString(), origin + u"/help"_s);
}

TEST_F(AccountScreens, linkingFromTheCardShowsTheSpinnerThenTheConnectedRow)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    AccountSettingsSectionModel section(*model, nullptr, [](const QUrl &) {});
    section.link(u"google"_s);
    // link() changes the status before it returns, so the spinner can be checked before the event
    // loop has run.
    ASSERT_EQ(model->status().kind(), Kind::Linking);
    EXPECT_TRUE(section.connections().at(1).isLinking);
    // Row 0 is Apple and row 1 is Google: while Google is being linked, the Apple row cannot be
    // pressed.
    EXPECT_TRUE(section.connections().at(0).isBlocked);
    EXPECT_FALSE(section.isIdle());
    // The answer of the server needs the event loop. The error text is printed if linking failed,
    // because the status is SignedIn again in either case.
    ASSERT_TRUE(runEventLoopUntil([&] { return model->status().kind() != Kind::Linking; }));
    EXPECT_EQ(model->status().kind(), Kind::SignedIn);
    EXPECT_FALSE(section.hasError()) << section.errorText().toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// Signing in from the settings row through the app's URL hand-off.

class RecordingBrowser final : public WebBrowserLauncher {
public:
    // Keeps the address and reports success, so the sign-in goes on as if a browser had opened.
    [[nodiscard]] QCoro::Task<bool> open(QUrl url) override
    {
        openedURLs.append(url);
        co_return true;
    }
    QList<QUrl> openedURLs;
};

// Runs the whole browser sign-in within one process: the settings row starts it, the recording
// browser catches the address, and the callback returns over the hand-off's socket to the auth
// service, which lets the model finish.
TEST_F(AccountScreens, signingInFromTheSettingsRowCompletesThroughTheAppURLHandOff)
{
    // A directory of its own keeps the socket apart from that of a running app and of other tests.
    QTemporaryDir socketDirectory;
    TimerScheduler handoffScheduler;
    AppUrlHandoff handoff(socketDirectory.filePath(u"app-url"_s), handoffScheduler);
    ASSERT_NO_THROW(handoff.listen());
    const auto browser = std::make_shared<RecordingBrowser>();
    auto *auth = new DesktopAccountAuthService(browser, std::make_shared<ManualScheduler>());
    // With auth as the context object, Qt drops the connection when the service is destroyed, so a
    // late URL cannot reach a deleted object.
    QObject::connect(&handoff, &AppUrlHandoff::urlReceived, auth,
        [auth](const QString &url) { static_cast<void>(auth->handleCallbackURL(url)); });
    UserSessionModelDependencies dependencies;
    dependencies.clock = m_clock;
    dependencies.telemetry = &m_telemetry;
    dependencies.deletionEvents = &m_deletionEvents;
    dependencies.installation = InstallationIdentity {u"7"_s, u"/usr/bin/quorvane#ab"_s};
    // Built by hand so that the model uses the auth service connected to the hand-off above.
    UserSessionModel model(
        UserSessionStatus::signedOut(), service(), m_defaults.defaults(), auth, false, std::move(dependencies));
    AccountSettingsSectionModel section(model, nullptr, [](const QUrl &) {});
    ASSERT_FALSE(section.hasAccount());

    section.login()->signIn(u"google"_s);
    // The address is opened some time after signIn() returns, so the loop runs until the browser
    // has recorded it.
    ASSERT_TRUE(runEventLoopUntil([&] { return !browser->openedURLs.isEmpty(); }));
    EXPECT_TRUE(section.login()->isWaitingForBrowser());
    EXPECT_TRUE(section.login()->providers().first().isBlocked());
    // The state is made anew by the app, so the test reads it from the opened address and sends it
    // back in the callback.
    const QString state = QUrlQuery(browser->openedURLs.front()).queryItemValue(u"state"_s);

    // The website sends the browser to the app URL; the desktop's second launch hands it to this one.
    AwaitedTask<AppUrlHandoff::Delivery> delivery(
        AppUrlHandoff::forward(handoff.serverName(), {u"quorvane://auth/account?result=success&state="_s + state}, {}));
    EXPECT_EQ(delivery.result(), AppUrlHandoff::Delivery::HandedOver);
    // HandedOver only means that the URL was delivered. The model still has to redeem it at the
    // server, so the test waits for the status as well.
    ASSERT_TRUE(runEventLoopUntil([&] { return model.status().kind() == Kind::SignedIn; }));
    EXPECT_TRUE(section.hasAccount());
    EXPECT_EQ(section.displayName(), model.currentUser()->displayName());
    EXPECT_FALSE(section.login()->isWaitingForBrowser());
    EXPECT_EQ(requestsTo("POST", "/api/v1/account/desktop-auth/redeem"), 1u);
}

// ---------------------------------------------------------------------------------------------------------------
// The account picture.

QByteArray pngOfSize(int side)
{
    // A new QImage holds undefined pixels, so it is filled before it is written. The bytes are a
    // real PNG of the given side, which lets the size caps be tested without picture files.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

TEST(SettingsAccountAvatar, onlyHttpsAddressesAreFetched)
{
    // Spaces and line breaks around an address are ignored, so the padded https address counts. A
    // blank text, another scheme or an https address without a host gives no URL.
    const struct {
        const char *name;
        std::optional<QString> image;
        bool isAccepted;
    } cases[] = {
        {"none", std::nullopt, false},
        {"blank", u"   "_s, false},
        {"https", u"  https://images.example.com/a.png\n"_s, true},
        {"http", u"http://images.example.com/a.png"_s, false},
        {"file", u"file:///home/user/.ssh/id_rsa"_s, false},
        {"data", u"data:image/png;base64,AAAA"_s, false},
        {"noHost", u"https:///a.png"_s, false},
        {"notAnAddress", u"not an address"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsAccountAvatarLoader::acceptedURL(c.image).has_value(), c.isAccepted);
    }
}

TEST(SettingsAccountAvatar, picturesOverTheCapsAreRefused)
{
    // An ordinary picture has to decode first, or the refusals below would prove nothing.
    EXPECT_FALSE(SettingsAccountAvatarLoader::decode(pngOfSize(64)).isNull());
    EXPECT_TRUE(
        SettingsAccountAvatarLoader::decode(pngOfSize(SettingsAccountAvatarLoader::largestImageSide + 1)).isNull())
        << "a picture claiming more pixels than the cap is not decoded";
    EXPECT_TRUE(SettingsAccountAvatarLoader::decode(QByteArray("not a picture")).isNull());
    QByteArray padded = pngOfSize(8);
    // The zeros follow a complete 8 by 8 PNG, so the picture is small and readable and only the
    // length of the data breaks the cap.
    padded.append(QByteArray(SettingsAccountAvatarLoader::largestImageBytes, '\0'));
    EXPECT_TRUE(SettingsAccountAvatarLoader::decode(padded).isNull()) << "more bytes than the cap";
}

TEST_F(AccountScreens, aPictureThatIsNotHttpsIsNeverRequested)
{
    FakeWebApiAccount account;
    account.id = "account-1";
    account.name = "Kiri Tamsen";
    account.email = "kiri@example.com";
    // The picture's address points at the fake server, so any attempt to fetch it would appear
    // among the recorded requests.
    account.image = m_server.origin() + "/avatar.png";
    m_server.addAccount(account);
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(storeSignedIn()));
    // Makes sure that the account does have an address; otherwise the missing request would have
    // another cause.
    ASSERT_TRUE(model->currentUser()->image);
    m_server.clearRequests();
    // Unlike the other card tests, this one passes a real network, so a fetch would be possible.
    AccountSettingsSectionModel section(*model, m_network.get(), [](const QUrl &) {});
    // Gives a fetch that was started by mistake the chance to be sent before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(section.avatar()->requestedURL().has_value());
    EXPECT_FALSE(section.avatar()->hasImage());
    // Without a picture the card still has the initials, K and T from "Kiri Tamsen".
    EXPECT_EQ(section.initials(), u"KT"_s);
    EXPECT_EQ(requestsTo("GET", "/avatar.png"), 0u);
}

} // namespace
} // namespace quorvane::testing
