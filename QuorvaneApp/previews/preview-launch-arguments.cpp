/*
 * Translates the argument list into what a preview start needs: sample runtime, first route and
 * tray, recap sample and appearance. The readers do not call for any order among themselves, and
 * one argument may feed several of them: "--preview-menu-bar-control-challenge" picks both the
 * controls list as route and the challenge as tray. Apart from the prefix test, a longer argument
 * does not count as its shorter beginning, so "--preview-menu-bar-home-empty" is no match for
 * "--preview-menu-bar-home".
 */
#include "previews/preview-launch-arguments.h"

#include "previews/preview-sample-data.h"
#include "previews/signed-in-preview-launch.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace quorvane::PreviewLaunchArguments {

namespace {

constexpr QStringView previewPrefix = u"--preview-";

bool containsAny(const QStringList &arguments, std::initializer_list<QStringView> candidates)
{
    // The candidates are tried one by one against the whole list, so the position of an argument
    // in the launch makes no difference.
    return std::any_of(candidates.begin(), candidates.end(),
        [&](QStringView candidate) { return arguments.contains(candidate.toString()); });
}

} // namespace

// For an empty list the offset is min(1, 0) = 0, so the start is not moved past the end and the
// answer is false.
bool isPreviewLaunch(const QStringList &arguments)
{
    // The first element is the executable, which no argument can be mistaken for.
    return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
        [](const QString &argument) { return argument.startsWith(previewPrefix); });
}

// The order of the checks settles combinations: the one-row argument together with
// "--preview-menu-bar-home" gives HomeOneRow.
std::optional<PreviewRuntimeKind> runtimeKind(const QStringList &arguments)
{
    if (containsAny(arguments, {u"--preview-menu-bar-home-one-row"}))
        return PreviewRuntimeKind::HomeOneRow;
    if (containsAny(arguments, {u"--preview-menu-bar-home-neutral"}))
        return PreviewRuntimeKind::HomeNeutral;
    if (containsAny(arguments,
            {u"--preview-menu-bar-control-protection-no-way-out", u"--preview-menu-bar-control-protection-partner",
                u"--preview-menu-bar-control-protection-wait"}))
        return PreviewRuntimeKind::Protection;
    if (containsAny(arguments, {u"--preview-menu-bar-home-empty"}))
        return PreviewRuntimeKind::Empty;
    if (containsAny(arguments, {u"--preview-menu-bar-home", u"--preview-menu-bar-pact-details"}))
        return PreviewRuntimeKind::Home;
    // The statuses preview still shows controls on the Empty kind, because previewControls in the
    // runtime builder looks at that argument before the kind.
    if (containsAny(arguments, {u"--preview-menu-bar-pacts", u"--preview-menu-bar-control-statuses"}))
        return PreviewRuntimeKind::Empty;
    // Without one of the protection arguments above, the Protection kind supplies two sample
    // controls, which is what these two previews run on.
    if (containsAny(arguments, {u"--preview-menu-bar-settings", u"--preview-menu-bar-quit-confirmation"}))
        return PreviewRuntimeKind::Protection;
    // Catches the preview arguments not named above: "--preview-menu-bar-social" alone ends up
    // here.
    if (isPreviewLaunch(arguments))
        return PreviewRuntimeKind::Empty;
    return std::nullopt;
}

// Arguments that only refine a preview are not listed. "--preview-menu-bar-pact-composer-review"
// alone answers false and needs "--preview-menu-bar-pact-composer" beside it.
bool isPopupPreviewLaunch(const QStringList &arguments)
{
    return containsAny(arguments,
        {u"--preview-menu-bar-home", u"--preview-menu-bar-social", u"--preview-menu-bar-social-invite",
            u"--preview-menu-bar-controls-info", u"--preview-menu-bar-pact-composer",
            u"--preview-menu-bar-pact-details", u"--preview-menu-bar-pacts", u"--preview-menu-bar-control-statuses",
            u"--preview-menu-bar-settings", u"--preview-menu-bar-quit-confirmation",
            u"--preview-menu-bar-control-protection-no-way-out", u"--preview-menu-bar-control-protection-partner",
            u"--preview-menu-bar-control-protection-wait", u"--preview-mac-onboarding-provider-loading"});
}

std::optional<MenuBarPopupRoute> startRoute(const QStringList &arguments)
{
    if (containsAny(arguments,
            {u"--preview-menu-bar-daily-recap", u"--preview-menu-bar-daily-recap-neutral",
                u"--preview-menu-bar-daily-recap-grace", u"--preview-menu-bar-daily-recap-reset"}))
        return MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak);
    if (containsAny(arguments, {u"--preview-menu-bar-social", u"--preview-menu-bar-social-invite"}))
        return MenuBarPopupRoute::social();
    if (containsAny(arguments, {u"--preview-menu-bar-pact-composer"}))
        return MenuBarPopupRoute::createControl();
    // The route names the control by its id. For the same argument previewControls makes the
    // workday sample the runtime's only control.
    if (containsAny(arguments, {u"--preview-menu-bar-pact-details"}))
        return MenuBarPopupRoute::controlDetails(PreviewSampleData::workdayFocusSample().id);
    // The info and challenge arguments choose the list as the page underneath; their trays come
    // from startTray.
    if (containsAny(arguments,
            {u"--preview-menu-bar-pacts", u"--preview-menu-bar-control-statuses", u"--preview-menu-bar-controls-info",
                u"--preview-menu-bar-control-challenge"}))
        return MenuBarPopupRoute::controlsList();
    if (containsAny(arguments, {u"--preview-menu-bar-settings"}))
        return MenuBarPopupRoute::settings();
    return std::nullopt;
}

std::optional<MenuBarPopupTrayRoute> startTray(const QStringList &arguments)
{
    if (containsAny(arguments, {u"--preview-menu-bar-social-invite"}))
        return MenuBarPopupTrayRoute::socialLink();
    if (containsAny(arguments, {u"--preview-menu-bar-controls-info"}))
        return MenuBarPopupTrayRoute::controlsInfo();
    if (containsAny(arguments, {u"--preview-menu-bar-account-deletion"}))
        return MenuBarPopupTrayRoute::accountDeletion();
    // The three composer arguments below also choose a step in previewStartingStep, so the
    // friction one selects the Friction step as well as this tray.
    if (containsAny(arguments, {u"--preview-menu-bar-pact-composer-friction-info"}))
        return MenuBarPopupTrayRoute::frictionInfo();
    if (containsAny(arguments, {u"--preview-menu-bar-pact-composer-override-info"}))
        return MenuBarPopupTrayRoute::overrideInfo();
    if (containsAny(arguments, {u"--preview-menu-bar-pact-composer-hardcore-info"}))
        return MenuBarPopupTrayRoute::hardcoreInfo();
    if (containsAny(arguments, {u"--preview-menu-bar-control-challenge"}))
        return MenuBarPopupTrayRoute::controlChallenge(
            PreviewSampleData::workdayFocusSample(), PreviewSampleData::controlChallengePreviewSample());
    return std::nullopt;
}

// The same three arguments appear in runtimeKind, isPopupPreviewLaunch and
// previewProtectionControls. A further protection preview has to be added to all of them, or it
// would start on the wrong runtime or without its control.
bool startsWithProtectedEdit(const QStringList &arguments)
{
    return containsAny(arguments,
        {u"--preview-menu-bar-control-protection-no-way-out", u"--preview-menu-bar-control-protection-partner",
            u"--preview-menu-bar-control-protection-wait"});
}

std::optional<MenuBarDailyRecapSnapshot> dailyRecapSnapshot(const QStringList &arguments)
{
    using Outcome = MenuBarDailyRecapStreakOutcome;
    // The signed-in check comes first, so a recap argument by itself yields no snapshot.
    if (!isSignedInPreviewLaunch(arguments))
        return std::nullopt;
    if (containsAny(arguments, {u"--preview-menu-bar-daily-recap-neutral"}))
        return MenuBarDailyRecapSnapshot::preview(Outcome::Neutral);
    if (containsAny(arguments, {u"--preview-menu-bar-daily-recap-grace"}))
        return MenuBarDailyRecapSnapshot::preview(Outcome::Grace);
    if (containsAny(arguments, {u"--preview-menu-bar-daily-recap-reset"}))
        return MenuBarDailyRecapSnapshot::preview(Outcome::Reset);
    return MenuBarDailyRecapSnapshot::preview(Outcome::Continued);
}

std::optional<PreviewAppearance> appearance(const QStringList &arguments)
{
    if (containsAny(arguments, {u"--preview-appearance-dark"}))
        return PreviewAppearance::Dark;
    if (containsAny(arguments, {u"--preview-appearance-light"}))
        return PreviewAppearance::Light;
    return std::nullopt;
}

ViewAppearanceOverrides appearanceOverrides(const QStringList &arguments)
{
    ViewAppearanceOverrides overrides;
    // The field has three outcomes: dark sets true, light sets false, and with neither it is left
    // as constructed, so that nothing is overridden.
    if (const std::optional<PreviewAppearance> forced = appearance(arguments))
        overrides.isDark = *forced == PreviewAppearance::Dark;
    return overrides;
}

} // namespace quorvane::PreviewLaunchArguments
