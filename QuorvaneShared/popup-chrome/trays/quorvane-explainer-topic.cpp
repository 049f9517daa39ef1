/*
 * Holds the titles and paragraphs that explain the app's concepts, looked up by topic. The default
 * lists are function-local statics, built on first use and handed out by reference. The platform
 * overload swaps in other wording for Access on the Mac and otherwise copies the default list.
 * Both Access wordings come from accessParagraphs(), so they differ only in the targets they name.
 */
#include "quorvane-explainer-topic.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Paragraphs = QList<QuorvaneExplainerParagraph>;

// The static list lives until the program ends, so the reference stays valid for callers; the
// other list functions here rely on the same rule.
const Paragraphs &socialLinkParagraphs()
{
    // Each entry gives the lead first, then the explanation.
    static const Paragraphs paragraphs {
        {u"Accountability helps you follow through."_s,
            u"Connect with friends or family who want to protect their attention too."_s},
        {u"Make progress visible."_s, u"Compare XP and streaks, and help each other stay on track."_s},
    };
    return paragraphs;
}

// Adjacent literals are joined into one string, so a piece that continues on the next line must
// carry the space between the words itself. The Grace rule told here is told again in
// overrideParagraphs(); keep the two in step.
const Paragraphs &streakParagraphs()
{
    static const Paragraphs paragraphs {
        {u"Scheduled days count."_s,
            u"Your streak grows whenever at least one Control is scheduled and you don’t use an Override."_s},
        {u"Never miss twice."_s,
            u"One missed scheduled day puts you in Grace. Keep your promise on the next scheduled day and your "
            u"streak continues; miss again and it resets."_s},
        {u"Your streak only counts scheduled days."_s,
            u"If your Controls are active but not scheduled today, your streak stays safe until the next scheduled "
            u"day."_s},
    };
    return paragraphs;
}

const Paragraphs &xpParagraphs()
{
    static const Paragraphs paragraphs {
        {u"Earn XP every day."_s, u"Your finalized Daily Score is added to your XP total after the day ends."_s},
        {u"Consistency compounds."_s, u"Each Controlled day adds to the progress you've already made."_s},
    };
    return paragraphs;
}

// The lead has no full stop and the explanation starts in lower case, unlike the other topics.
// MenuBarPopupTrayStyles::paragraphTexts() puts the space between them.
const Paragraphs &controlParagraphs()
{
    // Lead and explanation read as one sentence.
    static const Paragraphs paragraphs {
        {u"A control is a boundary you set on apps or websites"_s,
            u"to help you use your screen time more intentionally."_s},
    };
    return paragraphs;
}

// accessParagraphs() returns a temporary list; keeping it in a static is what allows a reference
// to be returned.
const Paragraphs &defaultAccessParagraphs()
{
    static const Paragraphs paragraphs = QuorvaneExplainerCopy::accessParagraphs(u"apps and websites"_s);
    return paragraphs;
}

const Paragraphs &frictionParagraphs()
{
    static const Paragraphs paragraphs {
        {u"A deliberate pause."_s, u"Friction asks you to complete a short step before an allowed session starts."_s},
        {u"Build awareness."_s,
            u"It gives you a moment to decide whether opening the app still supports your intention."_s},
    };
    return paragraphs;
}

// Restates the streak topic's rule from the Override's side: the first miss enters Grace, and a
// second before a Controlled day resets the streak.
const Paragraphs &overrideParagraphs()
{
    static const Paragraphs paragraphs {
        {u"Once your daily time runs out."_s, u"Override lets you regain access beyond your set limit."_s},
        {u"Using an Override breaks your commitment."_s,
            u"It records a missed day and lowers your daily score. One miss enters Grace; another before a "
            u"Controlled day resets your streak."_s},
    };
    return paragraphs;
}

// An Override used to update a control leaves the streak alone, whereas overrideParagraphs()
// describes one that records a missed day. The wording has to keep these two uses apart.
const Paragraphs &hardcoreParagraphs()
{
    static const Paragraphs paragraphs {
        {u"Extra protection, all the time."_s,
            u"Hardcore mode requires your chosen Override method before editing or deleting this control, "
            u"uninstalling apps from this device, or signing out."_s},
        {u"Life happens."_s,
            u"Using an Override to update a control won’t break your streak—it simply adds friction to help you "
            u"stay committed instead of giving in to impulse."_s},
    };
    return paragraphs;
}

} // namespace

QString QuorvaneExplainerCopy::title(QuorvaneExplainerTopic topic)
{
    // There is no default case, so a compiler that checks enum switches can point out a topic
    // added without a title.
    switch (topic) {
    case QuorvaneExplainerTopic::SocialLink:
        return u"Invite your friends"_s;
    case QuorvaneExplainerTopic::Streak:
        return u"Keep your promise"_s;
    case QuorvaneExplainerTopic::Xp:
        return u"XP rewards progress"_s;
    case QuorvaneExplainerTopic::Control:
        return u"What is a control?"_s;
    case QuorvaneExplainerTopic::Access:
        return u"How strict?"_s;
    case QuorvaneExplainerTopic::Friction:
        return u"Friction"_s;
    case QuorvaneExplainerTopic::Override:
        return u"Override"_s;
    case QuorvaneExplainerTopic::Hardcore:
        return u"Hardcore mode"_s;
    }
    // Only a value outside the enum gets here, and in a release build that is undefined behaviour,
    // so convert and check raw values before calling.
    Q_UNREACHABLE();
}

// A new topic needs a case here as well as in title().
const QList<QuorvaneExplainerParagraph> &QuorvaneExplainerCopy::paragraphs(QuorvaneExplainerTopic topic)
{
    switch (topic) {
    case QuorvaneExplainerTopic::SocialLink:
        return socialLinkParagraphs();
    case QuorvaneExplainerTopic::Streak:
        return streakParagraphs();
    case QuorvaneExplainerTopic::Xp:
        return xpParagraphs();
    case QuorvaneExplainerTopic::Control:
        return controlParagraphs();
    case QuorvaneExplainerTopic::Access:
        return defaultAccessParagraphs();
    case QuorvaneExplainerTopic::Friction:
        return frictionParagraphs();
    case QuorvaneExplainerTopic::Override:
        return overrideParagraphs();
    case QuorvaneExplainerTopic::Hardcore:
        return hardcoreParagraphs();
    }
    Q_UNREACHABLE();
}

// Returns by value because the Mac's Access list is built anew on each call. Access on the Mac
// reads "Block websites while this Control applies", on another platform "Block apps and websites
// while this Control applies"; Streak reads the same on both.
QList<QuorvaneExplainerParagraph> QuorvaneExplainerCopy::paragraphs(
    QuorvaneExplainerTopic topic, QuorvanePlatform platform)
{
    if (topic == QuorvaneExplainerTopic::Access && platform == QuorvanePlatform::Macos)
        return accessParagraphs(u"websites"_s);
    return paragraphs(topic);
}

// `targets` lands in the middle of a sentence, between "Block " and " while", so it should be a
// lower-case plural without spaces around it. An empty one would leave two spaces and no object.
// It is not escaped here; paragraphTexts() does that when it builds markup.
QList<QuorvaneExplainerParagraph> QuorvaneExplainerCopy::accessParagraphs(const QString &targets)
{
    return {
        {u"Allow some time."_s,
            u"Start sessions up to your limit. Add Friction before opening; pause and decide whether to continue."_s},
        {u"Allow no time."_s,
            u"Block "_s + targets
                + u" while this Control applies. Your Override determines whether you get extra time."_s},
        {u"Hardcore mode adds protection."_s,
            u"Make it harder to edit or delete this Control, or disable its protection."_s},
    };
}

} // namespace quorvane
