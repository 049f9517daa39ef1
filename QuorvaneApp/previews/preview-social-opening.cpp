/*
 * Turns a launch's preview arguments into the seed for the Social tab, with the first matching
 * flag deciding when several are given.
 */
#include "preview-social-opening.h"

#include "previews/preview-social-sample-data.h"

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<MenuBarSocialPreviewSeed> previewSocialSeed(const QStringList &arguments)
{
    // `contains` compares whole arguments, so "--preview-menu-bar-social-invite" does not match
    // here although it begins with the same text.
    if (arguments.contains(u"--preview-menu-bar-social"_s))
        return MenuBarSocialPreviewSeed {
            .dashboard = PreviewSampleData::sampleSocialDashboard(), .scope = MenuBarSocialLeaderboardScope::Global};
    if (arguments.contains(u"--preview-menu-bar-social-invite"_s))
        return MenuBarSocialPreviewSeed {.dashboard = PreviewSampleData::sampleSocialDashboard(), .scope = {}};
    if (arguments.contains(u"--preview-menu-bar-pact-composer"_s))
        return MenuBarSocialPreviewSeed {
            .dashboard = PreviewSampleData::sampleFirstStepsSocialDashboard(), .scope = {}};
    return std::nullopt;
}

} // namespace quorvane
