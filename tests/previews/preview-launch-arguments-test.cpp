/*
 * Checks how launch arguments decide what a preview starts with: its runtime kind, popup route,
 * tray, protected edit, recap sample and colour scheme. Most tables pass their rows through
 * `launch`, which adds the executable, and compare the answer of a `PreviewLaunchArguments`
 * function. Where a row sets one argument against another, the losing one stands first, so code
 * that simply took the first argument of the command line would fail. The signed-in and toast
 * checks at the end call free functions and write the program name out themselves.
 */
#include "previews/menu-bar-toast-preview-launch.h"
#include "previews/preview-launch-arguments.h"
#include "previews/preview-sample-data.h"
#include "previews/signed-in-preview-launch.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace preview_launch_arguments_test {

using Kind = PreviewRuntimeKind;

// Builds a new list, so the rows stay unchanged. With no arguments the result still has one entry,
// the program's path, and stands for an ordinary launch.
QStringList launch(const QStringList &arguments)
{
    return QStringList {u"/usr/bin/quorvane"_s} + arguments;
}

// Fixes the order in which kinds are tried, whatever the order of the arguments. Neutral comes
// before protection, protection before the empty home, and the empty home before the plain one.
// `Empty` has two places in that order: `--preview-menu-bar-home-empty` wins over home, but
// `--preview-menu-bar-pacts` gets `Empty` only as the fallback for previews no earlier row claims,
// so home wins over it.
TEST(PreviewLaunchArguments, runtimeKindTakesTheFirstMatchingRow)
{
    const struct {
        const char *name;
        QStringList arguments;
        std::optional<Kind> kind;
    } cases[] = {
        {"ordinary_launch", {}, std::nullopt},
        {"e2e_only", {u"--e2e-other"_s}, std::nullopt},
        {"preview_without_hyphen", {u"--previewish"_s}, std::nullopt},
        {"case_differs", {u"--Preview-menu-bar-home"_s}, std::nullopt},
        {"home", {u"--preview-menu-bar-home"_s}, Kind::Home},
        {"pact_details", {u"--preview-menu-bar-pact-details"_s}, Kind::Home},
        {"one_row_beats_home", {u"--preview-menu-bar-home"_s, u"--preview-menu-bar-home-one-row"_s}, Kind::HomeOneRow},
        {"neutral_beats_protection",
            {u"--preview-menu-bar-control-protection-wait"_s, u"--preview-menu-bar-home-neutral"_s}, Kind::HomeNeutral},
        {"protection_beats_empty", {u"--preview-menu-bar-home-empty"_s, u"--preview-menu-bar-control-protection-partner"_s},
            Kind::Protection},
        {"empty_beats_home", {u"--preview-menu-bar-home"_s, u"--preview-menu-bar-home-empty"_s}, Kind::Empty},
        {"pacts", {u"--preview-menu-bar-pacts"_s}, Kind::Empty},
        {"control_statuses", {u"--preview-menu-bar-control-statuses"_s}, Kind::Empty},
        {"home_beats_pacts", {u"--preview-menu-bar-pacts"_s, u"--preview-menu-bar-home"_s}, Kind::Home},
        {"settings", {u"--preview-menu-bar-settings"_s}, Kind::Protection},
        {"quit_confirmation", {u"--preview-menu-bar-quit-confirmation"_s}, Kind::Protection},
        {"hardcore_alone", {u"--preview-menu-bar-settings-hardcore"_s}, Kind::Empty},
        {"appearance_alone", {u"--preview-appearance-dark"_s}, Kind::Empty},
        {"any_other_preview", {u"--preview-anything"_s}, Kind::Empty},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreviewLaunchArguments::runtimeKind(launch(c.arguments)), c.kind);
        // A launch counts as a preview exactly when it has a kind. `--preview-anything` therefore
        // counts, while `--previewish` doesn't, because the hyphen after `preview` belongs to the
        // prefix.
        EXPECT_EQ(PreviewLaunchArguments::isPreviewLaunch(launch(c.arguments)), c.kind.has_value());
    }
}

TEST(PreviewLaunchArguments, theExecutableIsNeverAnArgument)
{
    // Passed without `launch` on purpose: the preview argument then sits at index 0, the place of
    // the program's path, and must not be read as an argument.
    EXPECT_FALSE(PreviewLaunchArguments::isPreviewLaunch({u"--preview-menu-bar-home"_s}));
    // A list without even a program path must be answered too, so the code can't take index 0 for
    // granted.
    EXPECT_FALSE(PreviewLaunchArguments::isPreviewLaunch({}));
}

// Being a preview isn't enough here. `--preview-menu-bar-home` is also the beginning of the
// `-one-row`, `-neutral` and `-empty` names, which must give false, so the home argument has to be
// compared whole and not as a prefix.
TEST(PreviewLaunchArguments, popupPreviewLaunches)
{
    const struct {
        const char *argument;
        bool isPopupPreview;
    } cases[] = {
        {"--preview-menu-bar-home", true},
        {"--preview-menu-bar-settings", true},
        {"--preview-menu-bar-control-protection-wait", true},
        {"--preview-mac-onboarding-provider-loading", true},
        {"--preview-menu-bar-home-one-row", false},
        {"--preview-menu-bar-home-neutral", false},
        {"--preview-menu-bar-home-empty", false},
        {"--preview-menu-bar-daily-recap", false},
        {"--preview-menu-bar-account-deletion", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(PreviewLaunchArguments::isPopupPreviewLaunch(launch({QString::fromUtf8(c.argument)})),
            c.isPopupPreview);
    }
}

// Route and tray are worked out separately, so a launch can have either, both or neither.
// `--preview-menu-bar-pact-composer-hardcore-info` alone opens a tray over no route, while
// `--preview-menu-bar-social-invite` sets the social route and its link tray together. When the
// invite meets account deletion, the invite's tray is the one that opens.
TEST(PreviewLaunchArguments, startRouteAndTray)
{
    using Route = MenuBarPopupRoute;
    using Tray = MenuBarPopupTrayRoute;
    const struct {
        const char *name;
        QStringList arguments;
        std::optional<Route> route;
        // Holds just the kind, because some trays also carry data. The test below looks at what
        // the challenge tray carries.
        std::optional<Tray::Kind> tray;
    } cases[] = {
        {"none", {u"--preview-menu-bar-home"_s}, std::nullopt, std::nullopt},
        {"recap", {u"--preview-menu-bar-daily-recap-grace"_s}, Route::dailyRecap(MenuBarDailyRecapStep::Streak),
            std::nullopt},
        {"recap_beats_social", {u"--preview-menu-bar-social"_s, u"--preview-menu-bar-daily-recap"_s},
            Route::dailyRecap(MenuBarDailyRecapStep::Streak), std::nullopt},
        {"social_invite", {u"--preview-menu-bar-social-invite"_s}, Route::social(), Tray::Kind::SocialLink},
        {"composer", {u"--preview-menu-bar-pact-composer"_s}, Route::createControl(), std::nullopt},
        {"composer_friction_info", {u"--preview-menu-bar-pact-composer"_s, u"--preview-menu-bar-pact-composer-friction-info"_s},
            Route::createControl(), Tray::Kind::FrictionInfo},
        {"hardcore_info_alone", {u"--preview-menu-bar-pact-composer-hardcore-info"_s}, std::nullopt,
            Tray::Kind::HardcoreInfo},
        {"override_info_alone", {u"--preview-menu-bar-pact-composer-override-info"_s}, std::nullopt,
            Tray::Kind::OverrideInfo},
        {"details", {u"--preview-menu-bar-pact-details"_s},
            Route::controlDetails(PreviewSampleData::workdayFocusID()), std::nullopt},
        {"pacts", {u"--preview-menu-bar-pacts"_s}, Route::controlsList(), std::nullopt},
        {"controls_info", {u"--preview-menu-bar-controls-info"_s}, Route::controlsList(), Tray::Kind::ControlsInfo},
        {"challenge", {u"--preview-menu-bar-control-challenge"_s}, Route::controlsList(), Tray::Kind::ControlChallenge},
        {"settings", {u"--preview-menu-bar-settings"_s}, Route::settings(), std::nullopt},
        {"account_deletion", {u"--preview-menu-bar-account-deletion"_s}, std::nullopt, Tray::Kind::AccountDeletion},
        {"invite_beats_deletion", {u"--preview-menu-bar-account-deletion"_s, u"--preview-menu-bar-social-invite"_s},
            Route::social(), Tray::Kind::SocialLink},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreviewLaunchArguments::startRoute(launch(c.arguments)), c.route);
        const std::optional<Tray> tray = PreviewLaunchArguments::startTray(launch(c.arguments));
        // Turns a missing tray into an empty optional, so nothing is dereferenced and a tray that
        // opens where none is expected fails as well.
        EXPECT_EQ(tray ? std::optional(tray->kind()) : std::nullopt, c.tray);
    }
}

// Follows the sample data through the tray: the control it belongs to, then the link, challenger,
// summary and preset of the challenge.
TEST(PreviewLaunchArguments, theChallengeTrayOffersTheSampleChallengeOfWorkdayFocus)
{
    const std::optional<MenuBarPopupTrayRoute> tray
        = PreviewLaunchArguments::startTray(launch({u"--preview-menu-bar-control-challenge"_s}));
    // The tray, its control and its challenge can each be absent, so each is asserted before it is
    // dereferenced.
    ASSERT_TRUE(tray);
    ASSERT_TRUE(tray->control());
    // The same sample control that `--preview-menu-bar-pact-details` opens in the table above, so
    // both previews depend on this one id.
    EXPECT_EQ(tray->control()->id, PreviewSampleData::workdayFocusID());
    const std::shared_ptr<const QuorvaneControlChallengePreview> &challenge = tray->challengePreview();
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->link.slug, u"ABCDEFGHJKLM"_s);
    // The address ends in the slug checked on the line above, so the two have to change together.
    EXPECT_EQ(challenge->link.url, u"https://quorvane.app/challenge/ABCDEFGHJKLM"_s);
    EXPECT_EQ(challenge->challenger.id, u"usr_preview"_s);
    EXPECT_EQ(challenge->challenger.name, u"Robin Hale"_s);
    EXPECT_FALSE(challenge->challenger.image);
    EXPECT_EQ(challenge->summary.name, u"Workday focus"_s);
    EXPECT_TRUE(challenge->summary.details.isEmpty());
    EXPECT_EQ(challenge->preset.name, u"Workday focus"_s);
    EXPECT_EQ(challenge->preset.overrideMethod, QuorvaneOverrideMethod::PartnerCode);
    // Routes compare their challenge by identity: every launch question hands out the one sample.
    EXPECT_EQ(PreviewLaunchArguments::startTray(launch({u"--preview-menu-bar-control-challenge"_s})), tray);
}

// `--preview-control-protection-ready` speaks of protection too but lacks the `menu-bar` part, and
// it must not start an edit.
TEST(PreviewLaunchArguments, onlyTheControlProtectionPreviewsStartWithAProtectedEdit)
{
    const struct {
        const char *argument;
        bool startsWithEdit;
    } cases[] = {
        {"--preview-menu-bar-control-protection-no-way-out", true},
        {"--preview-menu-bar-control-protection-partner", true},
        {"--preview-menu-bar-control-protection-wait", true},
        {"--preview-control-protection-ready", false},
        {"--preview-menu-bar-settings-hardcore", false},
        {"--preview-menu-bar-home", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(PreviewLaunchArguments::startsWithProtectedEdit(launch({QString::fromUtf8(c.argument)})),
            c.startsWithEdit);
    }
}

// The sample exists only alongside the signed-in argument: `--preview-menu-bar-daily-recap` alone
// still gives the recap route, as tested above, but no snapshot. Signed in with no recap variant
// gives `Continued`. Neutral and grace each win over a reset that stands before them.
TEST(PreviewLaunchArguments, theDailyRecapSampleFollowsTheSignedInPreview)
{
    using Outcome = MenuBarDailyRecapStreakOutcome;
    const QString signedIn = u"--preview-menu-bar-signed-in"_s;
    const struct {
        const char *name;
        QStringList arguments;
        std::optional<Outcome> outcome;
    } cases[] = {
        {"ordinary_launch", {}, std::nullopt},
        {"recap_without_signed_in", {u"--preview-menu-bar-daily-recap"_s}, std::nullopt},
        {"signed_in", {signedIn}, Outcome::Continued},
        {"neutral_first",
            {signedIn, u"--preview-menu-bar-daily-recap-reset"_s, u"--preview-menu-bar-daily-recap-neutral"_s},
            Outcome::Neutral},
        {"grace_before_reset",
            {signedIn, u"--preview-menu-bar-daily-recap-reset"_s, u"--preview-menu-bar-daily-recap-grace"_s},
            Outcome::Grace},
        {"reset", {signedIn, u"--preview-menu-bar-daily-recap-reset"_s}, Outcome::Reset},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MenuBarDailyRecapSnapshot> snapshot
            = PreviewLaunchArguments::dailyRecapSnapshot(launch(c.arguments));
        // Has to stop the test on a mismatch: once both sides agree, the check of `snapshot` below
        // also covers the dereference of `c.outcome`.
        ASSERT_EQ(snapshot.has_value(), c.outcome.has_value());
        if (snapshot) {
            EXPECT_EQ(snapshot->streakOutcome, *c.outcome);
            // Compares the whole snapshot with a newly made one, so `preview` must give equal data
            // each time it is called with the same outcome. A field filled from the current time
            // could break this.
            EXPECT_TRUE(*snapshot == MenuBarDailyRecapSnapshot::preview(*c.outcome));
        }
    }
}

// The result has three states: unset without an appearance argument, false for light and true for
// dark. Light and unset must stay apart, so the check compares the optional itself and not its
// truth.
TEST(PreviewLaunchArguments, darkAppearanceWinsOverLight)
{
    const struct {
        const char *name;
        QStringList arguments;
        std::optional<bool> isDark;
    } cases[] = {
        {"none", {u"--preview-menu-bar-home"_s}, std::nullopt},
        {"light", {u"--preview-appearance-light"_s}, false},
        {"dark", {u"--preview-appearance-dark"_s}, true},
        {"both", {u"--preview-appearance-light"_s, u"--preview-appearance-dark"_s}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreviewLaunchArguments::appearanceOverrides(launch(c.arguments)).isDark, c.isDark);
    }
}

// The argument is matched whole, so a value added with `=1` turns it into a different argument.
TEST(SignedInPreviewLaunch, readsTheArgument)
{
    EXPECT_TRUE(isSignedInPreviewLaunch({u"quorvane"_s, u"--preview-menu-bar-signed-in"_s}));
    EXPECT_FALSE(isSignedInPreviewLaunch({u"quorvane"_s, u"--preview-menu-bar-signed-in=1"_s}));
}

// Both arguments are needed and their order doesn't matter; the last two rows differ only in that
// order.
TEST(ToastPreviewLaunch, needsTheSignedInPreviewToo)
{
    const struct {
        QStringList arguments;
        bool isPreview;
    } cases[] = {
        {{u"quorvane"_s}, false},
        {{u"quorvane"_s, u"--preview-menu-bar-toasts"_s}, false},
        {{u"quorvane"_s, u"--preview-menu-bar-signed-in"_s}, false},
        {{u"quorvane"_s, u"--preview-menu-bar-signed-in"_s, u"--preview-menu-bar-toasts"_s}, true},
        {{u"quorvane"_s, u"--preview-menu-bar-toasts"_s, u"--preview-menu-bar-signed-in"_s}, true},
    };
    for (const auto &c : cases) {
        // These rows have no name, so the joined arguments tell them apart when one fails.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(isToastPreviewLaunch(c.arguments), c.isPreview);
    }
}

} // namespace preview_launch_arguments_test
} // namespace quorvane::testing
