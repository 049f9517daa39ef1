/*
 * Pins the raw strings, titles and paragraphs of the popup's explainer topics. A table drives the
 * first test, which takes each raw string to its topic and back and checks the title and paragraph
 * count of the copy. The second test compares the copy between platforms, and the third compares
 * the Hardcore paragraphs with literal text. No state is shared, so the tests can run in any
 * order.
 */
#include "popup-chrome/trays/quorvane-explainer-topic.h"

#include "foundation/json-coding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Topic = QuorvaneExplainerTopic;

TEST(QuorvaneExplainerTopic, rawValuesConvertBackExactlyAndNothingElseDoes)
{
    constexpr struct {
        Topic topic;
        const char16_t *raw;
        const char16_t *title;
        int paragraphs;
    } topics[] = {{Topic::SocialLink, u"socialLink", u"Invite your friends", 2},
        {Topic::Streak, u"streak", u"Keep your promise", 3}, {Topic::Xp, u"xp", u"XP rewards progress", 2},
        {Topic::Control, u"control", u"What is a control?", 1}, {Topic::Access, u"access", u"How strict?", 3},
        {Topic::Friction, u"friction", u"Friction", 2}, {Topic::Override, u"override", u"Override", 2},
        {Topic::Hardcore, u"hardcore", u"Hardcore mode", 2}};
    // Keeps the table exhaustive: a topic that allCases lists but the table lacks fails here
    // instead of going unchecked by the loop.
    EXPECT_EQ(allCases<Topic>().size(), std::size(topics));
    for (const auto &t : topics) {
        const QString raw = QString::fromUtf16(t.raw);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(rawValue(t.topic), raw);
        EXPECT_EQ(fromRawValue<Topic>(raw), t.topic);
        EXPECT_EQ(QuorvaneExplainerCopy::title(t.topic), QString::fromUtf16(t.title));
        EXPECT_EQ(QuorvaneExplainerCopy::paragraphs(t.topic).size(), t.paragraphs);
    }
    // Matching is exact. A capital letter, an underscore, a leading space and a null string are
    // each refused, so "XP" does not stand in for "xp".
    for (const QString &other : {u"SocialLink"_s, u"social_link"_s, u"Streak"_s, u"XP"_s, u" xp"_s, QString()}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_FALSE(fromRawValue<Topic>(other));
    }
}

TEST(QuorvaneExplainerTopic, onlyTheMacsAccessWordingDiffers)
{
    for (const Topic topic : allCases<Topic>()) {
        SCOPED_TRACE(rawValue(topic).toStdString());
        // Calling without a platform must give the iOS wording, which makes the one-argument
        // result a fair baseline for the Mac comparison below.
        EXPECT_EQ(
            QuorvaneExplainerCopy::paragraphs(topic, QuorvanePlatform::Ios), QuorvaneExplainerCopy::paragraphs(topic));
        if (topic != Topic::Access) {
            EXPECT_EQ(QuorvaneExplainerCopy::paragraphs(topic, QuorvanePlatform::Macos),
                QuorvaneExplainerCopy::paragraphs(topic));
        }
    }
    const auto mac = QuorvaneExplainerCopy::paragraphs(Topic::Access, QuorvanePlatform::Macos);
    const auto everywhere = QuorvaneExplainerCopy::paragraphs(Topic::Access);
    // The size assertions stop the test before at() could index past the end of a shorter list.
    ASSERT_EQ(mac.size(), 3);
    ASSERT_EQ(everywhere.size(), 3);
    EXPECT_EQ(mac.at(0), everywhere.at(0));
    EXPECT_EQ(mac.at(2), everywhere.at(2));
    EXPECT_EQ(mac.at(1).explanation,
        u"Block websites while this Control applies. Your Override determines whether you get extra time."_s);
    EXPECT_EQ(everywhere.at(1).explanation,
        u"Block apps and websites while this Control applies. Your Override determines whether you get extra "
        u"time."_s);
    // The first and third paragraphs matched on both sides above, so the leads at those two places
    // hold for the other platforms as well.
    const QStringList leads {mac.at(0).lead, mac.at(1).lead, mac.at(2).lead};
    EXPECT_EQ(leads, (QStringList {u"Allow some time."_s, u"Allow no time."_s, u"Hardcore mode adds protection."_s}));
}

TEST(QuorvaneExplainerTopic, theSharedHardcoreCopyIsNotTheMacTrays)
{
    // The popup's hardcore tray words its first paragraph for the Mac; every other surface shows this one.
    const QList<QuorvaneExplainerParagraph> expected {
        {u"Extra protection, all the time."_s,
            u"Hardcore mode requires your chosen Override method before editing or deleting this control, "
            u"uninstalling apps from this device, or signing out."_s},
        {u"Life happens."_s,
            u"Using an Override to update a control won’t break your streak—it simply adds friction to help you "
            u"stay committed instead of giving in to impulse."_s},
    };
    // Comparing whole lists fixes the number and order of the paragraphs along with their words.
    EXPECT_EQ(QuorvaneExplainerCopy::paragraphs(Topic::Hardcore), expected);
}

} // namespace
} // namespace quorvane
