/*
 * Supplies fixed wording about accountability partners, with short lines that stand alone and a
 * three-paragraph explainer that reuses two of them.
 */
#include "quorvane-accountability-copy.h"

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneAccountabilityCopy {

QString followThroughBoost()
{
    return u"Partners boost follow-through by 2.5x"_s;
}

QString partnerCodeSummary()
{
    return u"A code from a friend, partner, or relative you invite unlocks extra time."_s;
}

QString inviteHeadline()
{
    return u"Invite in seconds."_s;
}

QString inviteAcceptanceNote()
{
    return u"They’ll only need Quorvane to accept."_s;
}

QList<QuorvaneExplainerParagraph> explainerParagraphs(QuorvanePlatform platform)
{
    // Only macOS speaks of websites; every other platform value gets the apps wording.
    const QString watched = platform == QuorvanePlatform::Macos ? u"websites you visit"_s : u"apps you use"_s;
    // The second paragraph calls the invite functions instead of repeating their text, so an edit
    // there shows up here too. Its own literal ends in a space to separate the two sentences.
    return {
        {u"Stay on track together."_s, u"Invite someone you trust to approve extra time when you need it."_s},
        {inviteHeadline(), u"Just send someone you trust an invite link. "_s + inviteAcceptanceNote()},
        {u"Your privacy stays yours."_s,
            u"They can’t see which "_s + watched + u" or for how long. Change partners anytime."_s},
    };
}

} // namespace quorvane::QuorvaneAccountabilityCopy
