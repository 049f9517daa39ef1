/*
 * Turns the composer arguments into a starting step and a callback that fills the draft. The step
 * is picked at once, while the sample values are written when the callback runs. Both read the
 * same list, but independently of each other. Without a matching step there is no opening, so the
 * sample choices are not reached either.
 */
#include "preview-composer-opening.h"

#include "previews/preview-sample-data.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Step = ControlComposerStep;

const QString previewReview = u"--preview-menu-bar-pact-composer-review"_s;
const QString previewReviewHardcore = u"--preview-menu-bar-pact-composer-review-hardcore"_s;
const QString previewHardening = u"--preview-menu-bar-pact-composer-hardening"_s;
const QString previewHardcoreInfo = u"--preview-menu-bar-pact-composer-hardcore-info"_s;
const QString previewScope = u"--preview-menu-bar-pact-composer-scope"_s;
const QString previewUnlock = u"--preview-menu-bar-pact-composer-unlock"_s;
const QString previewOverrideInfo = u"--preview-menu-bar-pact-composer-override-info"_s;
const QString previewFriction = u"--preview-menu-bar-pact-composer-friction"_s;
const QString previewFrictionInfo = u"--preview-menu-bar-pact-composer-friction-info"_s;
const QString previewFrictionSettings = u"--preview-menu-bar-pact-composer-friction-settings"_s;
const QString previewPartnerInvite = u"--preview-menu-bar-pact-composer-partner-invite"_s;

std::optional<Step> previewStartingStep(const QStringList &arguments)
{
    const auto has = [&](const QString &argument) { return arguments.contains(argument); };
    // The order of these checks decides between several arguments: review together with scope
    // opens on Review, though the draft still gets the two scope sites.
    if (has(previewReview) || has(previewReviewHardcore))
        return Step::Review;
    if (has(previewHardening) || has(previewHardcoreInfo))
        return Step::HardcoreMode;
    if (has(previewScope))
        return Step::Scope;
    if (has(previewUnlock) || has(previewOverrideInfo))
        return Step::Unlock;
    if (has(previewFriction) || has(previewFrictionInfo) || has(previewFrictionSettings))
        return Step::Friction;
    if (has(previewPartnerInvite))
        return Step::PartnerInvite;
    return std::nullopt;
}

// The blocks run in turn and a later one overwrites an earlier one. Hardcore review together with
// the unlock argument ends with LongWait, not NoWayOut, while the hardcore mode stays set.
void applySampleChoices(const QStringList &arguments, ControlDraft &draft)
{
    const PreviewSampleData::Sites &sites = PreviewSampleData::sites();
    if (arguments.contains(previewReviewHardcore)) {
        // Named after the one site it rules out.
        draft.name = u"No "_s + sites.discussionForum.displayName;
        draft.siteInput = sites.discussionForum.domain;
        draft.hardcoreMode
            = QuorvaneHardcoreMode {.hardenEditing = true, .hardenUninstall = false, .hardenQuitting = true};
        draft.unlockMethod = QuorvaneOverrideMethod::NoWayOut;
        draft.unlockSettings = QuorvaneOverrideSettings::noWayOut();
    }
    // The site input holds one domain per line.
    if (arguments.contains(previewScope))
        draft.siteInput = sites.video.domain + u'\n' + sites.discussionForum.domain;
    if (arguments.contains(previewUnlock) || arguments.contains(previewOverrideInfo)) {
        draft.unlockMethod = QuorvaneOverrideMethod::LongWait;
        draft.unlockSettings = QuorvaneOverrideSettings::timedSession(10);
    }
}

} // namespace

std::optional<MenuBarControlComposerPreview> previewComposerOpening(const QStringList &arguments)
{
    const std::optional<Step> step = previewStartingStep(arguments);
    if (!step)
        return std::nullopt;
    // The list is captured by copy because the callback can run after this function has returned
    // and the caller's list is gone.
    return MenuBarControlComposerPreview {.startingStep = *step,
        .sampleChoices = [arguments](ControlDraft &draft) { applySampleChoices(arguments, draft); }};
}

} // namespace quorvane
