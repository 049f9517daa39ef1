/*
 * Holds the wording of each friction preset in one switch, which the stack label also draws on for
 * its titles.
 */
#include "quorvane-control-option-metadata.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneControlOptionMetadata<QuorvaneControlFrictionPreset> metadata(QuorvaneControlFrictionPreset preset)
{
    using P = QuorvaneControlFrictionPreset;
    // Titles are lower-cased when placed inside a stack label, as in "2x facts & quotes", so they
    // must still read well that way.
    switch (preset) {
    case P::Random:
        return {
            preset, u"Random"_s, u"Rotate between a short wait, one breath, a reflection prompt, and a minigame."_s};
    case P::NoFriction:
        return {preset, u"No friction"_s, u"Start each allowed session immediately."_s};
    case P::ShortWait:
        return {preset, u"Short wait"_s, u"Add a short timer before each session starts."_s};
    case P::MindfulBreath:
        return {preset, u"Mindful breath"_s, u"Pause for one guided breath before access."_s};
    case P::FactsAndQuotes:
        return {preset, u"Facts & quotes"_s, u"Reflect on a short prompt before the session starts."_s};
    case P::Minigame:
        return {preset, u"Minigame"_s, u"Complete a quick visual challenge before the session starts."_s};
    // The wording names no length, which suits the random pool, where this preset may carry any
    // wait from 1 to 60 seconds.
    case P::Legacy60SecondWait:
        return {preset, u"Long wait"_s, u"Make every unlock wait feel more deliberate."_s};
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
