/*
 * Checks the wording that explains what a protected control blocks, whom to ask for a code and how
 * long a lock still lasts. The summary is built in steps: the mode and platform give a phrase of
 * blocked actions, the override method places that phrase in a sentence, and the sentence is kept
 * as plain and highlighted fragments from which both the plain and the bold text are made. Partner
 * names pass through one shortening rule wherever they appear. The expected phrases are put
 * together from the same few constants, so a change of wording is made in one place.
 */
#include "control-model-test-support.h"

#include "control-model/protection/quorvane-control-protection-copy.h"
#include "control-model/protection/quorvane-control-protection-countdown-text.h"
#include "control-model/protection/quorvane-hardcore-mode-summary.h"
#include "control-model/protection/quorvane-partner-code-copy.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// Marks highlighted fragments with asterisks, since two fragments may differ in nothing but that
// flag and would otherwise print the same on failure. It stands outside the unnamed namespace so
// that GoogleTest can find it through the type's namespace.
void PrintTo(const QuorvaneHardcoreModeSummaryFragment &fragment, std::ostream *os)
{
    *os << (fragment.isHighlighted ? "**" : "") << '"' << fragment.text.toStdString() << '"'
        << (fragment.isHighlighted ? "**" : "");
}

namespace {

using M = QuorvaneOverrideMethod;
using Platform = QuorvaneControlHardcoreModePlatform;
using Fragments = QList<QuorvaneHardcoreModeSummaryFragment>;

// These phrases are raw UTF-16 literals because a QString can't be a constexpr constant; the
// helper s() turns them into strings where they are used.
constexpr auto editing = u"edit or delete this control";
constexpr auto quitting = u"quit Quorvane, sign out, turn off browser blocking, or pause monitoring";
constexpr auto uninstalling = u"uninstall any app or sign out";

QuorvaneHardcoreModeSummaryFragment plain(const QString &text)
{
    return {text, false};
}

QuorvaneHardcoreModeSummaryFragment strong(const QString &text)
{
    return {text, true};
}

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

TEST(QuorvaneHardcoreModeSummary, blockedActionsFollowThePlatform)
{
    // The three flags are editing, uninstalling and quitting, in that order. Each platform ignores
    // one of them: macOS has no phrase for uninstalling and iOS none for quitting. So {true,
    // false, true} on iOS names editing alone, and a mode whose only flag doesn't apply gives an
    // empty phrase.
    const struct {
        QuorvaneHardcoreMode mode;
        Platform platform;
        QString phrase;
    } cases[] = {
        {{true, true, true}, Platform::MacOS, s(editing) + u" or "_s + s(quitting)},
        {{true, true, true}, Platform::IOS, s(editing) + u" or "_s + s(uninstalling)},
        {{true, false, true}, Platform::IOS, s(editing)},
        {{false, true, false}, Platform::MacOS, {}},
        {{false, false, true}, Platform::MacOS, s(quitting)},
        {{false, true, false}, Platform::IOS, s(uninstalling)},
        {QuorvaneHardcoreMode::disabled(), Platform::MacOS, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(dumpJson(Json(c.mode)) + (c.platform == Platform::MacOS ? " macOS" : " iOS"));
        EXPECT_EQ(QuorvaneHardcoreModeSummary::blockedActionsPhrase(c.mode, c.platform), c.phrase);
    }
}

TEST(QuorvaneHardcoreModeSummary, detailByOverrideMethod)
{
    // Quitting is hardened but uninstalling is not, so the same mode yields two actions on macOS
    // and one on iOS, which the first two cases rely on.
    const QuorvaneHardcoreMode editingAndQuitting {
        .hardenEditing = true, .hardenUninstall = false, .hardenQuitting = true};
    const QuorvaneHardcoreMode editingOnly {.hardenEditing = true, .hardenUninstall = false, .hardenQuitting = false};
    const QuorvaneHardcoreMode uninstallOnly {.hardenEditing = false, .hardenUninstall = true, .hardenQuitting = false};
    const QString both = s(editing) + u" or "_s + s(quitting);
    // For a long wait the minutes come from timed-session settings and are raised to at least 1,
    // so -5 reads "1 minute" in the singular. Missing settings, or settings of another kind, fall
    // back to 10 minutes; the 45 of the mindful pause is not taken over. Longer waits stay in
    // minutes, so 120 is not turned into hours.
    const struct {
        const char *name;
        QuorvaneHardcoreMode mode;
        M method;
        std::optional<QuorvaneOverrideSettings> settings;
        Platform platform;
        std::optional<QString> partner;
        Fragments fragments;
    } cases[] = {
        {"partner with a spaced name", editingAndQuitting, M::PartnerCode, std::nullopt, Platform::MacOS,
            u"  jane doe "_s, {plain(u"To "_s), strong(both), plain(u", ask Jane D. for their 6-digit code."_s)}},
        {"partner on the phone", editingAndQuitting, M::PartnerCode, QuorvaneOverrideSettings::partnerCode(),
            Platform::IOS, u"jane doe"_s,
            {plain(u"To "_s), strong(s(editing)), plain(u", ask Jane D. for their 6-digit code."_s)}},
        {"partner without a name", editingOnly, M::PartnerCode, std::nullopt, Platform::MacOS, std::nullopt,
            {plain(u"To "_s), strong(s(editing)), plain(u", ask your partner for their 6-digit code."_s)}},
        {"long wait of one minute", editingOnly, M::LongWait, QuorvaneOverrideSettings::timedSession(1),
            Platform::MacOS, std::nullopt,
            {plain(u"To "_s), strong(s(editing)), plain(u", you'll need to wait 1 minute."_s)}},
        {"long wait of 120 minutes", editingOnly, M::LongWait, QuorvaneOverrideSettings::timedSession(120),
            Platform::MacOS, std::nullopt,
            {plain(u"To "_s), strong(s(editing)), plain(u", you'll need to wait 120 minutes."_s)}},
        {"long wait below one minute", editingOnly, M::LongWait, QuorvaneOverrideSettings::timedSession(-5),
            Platform::MacOS, std::nullopt,
            {plain(u"To "_s), strong(s(editing)), plain(u", you'll need to wait 1 minute."_s)}},
        {"long wait without settings", editingOnly, M::LongWait, std::nullopt, Platform::MacOS, std::nullopt,
            {plain(u"To "_s), strong(s(editing)), plain(u", you'll need to wait 10 minutes."_s)}},
        {"long wait with other settings", editingOnly, M::LongWait, QuorvaneOverrideSettings::mindfulPause(45),
            Platform::MacOS, std::nullopt,
            {plain(u"To "_s), strong(s(editing)), plain(u", you'll need to wait 10 minutes."_s)}},
        {"mindful pause with nothing that counts here", uninstallOnly, M::MindfulPause, std::nullopt, Platform::MacOS,
            std::nullopt,
            {plain(u"This Override cannot disable Hardcore mode, so you won't be able to "_s), strong({}),
                plain(u"."_s)}},
        {"no way out", editingOnly, M::NoWayOut, QuorvaneOverrideSettings::noWayOut(), Platform::MacOS, std::nullopt,
            {plain(u"You "_s), strong(u"won't be able to "_s + s(editing)),
                plain(u" for the next 24 hours. After that, authorization requires a 10-minute wait."_s)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = QuorvaneHardcoreModeSummary::make(c.mode, c.method, c.settings, c.platform, c.partner);
        EXPECT_EQ(summary.title, u"You're enabling Hardcore mode"_s);
        EXPECT_EQ(summary.detailFragments, c.fragments);
        // The plain detail must be the fragments joined without separators, which is why the
        // spaces and commas are part of the fragments themselves.
        QString joined;
        for (const auto &fragment : c.fragments)
            joined += fragment.text;
        EXPECT_EQ(summary.detailText(), joined);
    }
}

TEST(QuorvaneHardcoreModeSummary, attributedDetailBoldsHighlightsAndEscapesNames)
{
    const QuorvaneHardcoreMode editingOnly {.hardenEditing = true, .hardenUninstall = false, .hardenQuitting = false};
    // The name has no spaces, so it counts as one word, and it starts with '<', which has no upper
    // case; it therefore reaches the sentence unchanged.
    const auto summary = QuorvaneHardcoreModeSummary::make(
        editingOnly, M::PartnerCode, std::nullopt, Platform::MacOS, u"<i>sam</i>&co"_s);
    EXPECT_EQ(summary.detailText(), u"To edit or delete this control, ask <i>sam</i>&co for their 6-digit code."_s);
    // The fragment texts have to be escaped before the bold tags are added. Escaping the finished
    // text would turn the tags into visible characters, and not escaping would let a partner's
    // name add markup of its own.
    EXPECT_EQ(summary.attributedDetail(),
        u"To <b>edit or delete this control</b>, ask &lt;i&gt;sam&lt;/i&gt;&amp;co for their 6-digit code."_s);
}

TEST(QuorvanePartnerCodeCopy, partnerNames)
{
    // A name becomes its first word with a capital first letter, plus the initial of its last word
    // if there is more than one: "ana  maria   lópez" gives "Ana L.". Letters after the first keep
    // their case, so "mcKay" becomes "McKay". An absent or blank name gives the fallback, and the
    // label then stays "your partner" without brackets.
    const struct {
        const char *name;
        std::optional<QString> displayName;
        const char16_t *partnerName;
        const char16_t *label;
    } cases[] = {
        {"absent", std::nullopt, u"your partner", u"your partner"},
        {"empty", u""_s, u"your partner", u"your partner"},
        {"only white space", u" \t\n "_s, u"your partner", u"your partner"},
        {"two words, trimmed", u"  jane doe \n"_s, u"Jane D.", u"your partner (Jane D.)"},
        {"one word", u"sam"_s, u"Sam", u"your partner (Sam)"},
        {"rest of the first word unchanged", u"mcKay"_s, u"McKay", u"your partner (McKay)"},
        {"middle words dropped, runs of spaces ignored", u"ana  maria   lópez"_s, u"Ana L.", u"your partner (Ana L.)"},
        {"accented initials", u"élodie éluard"_s, u"Élodie É.", u"your partner (Élodie É.)"},
        {"combining mark kept with its letter", u"e\u0301mile zola"_s, u"E\u0301mile Z.",
            u"your partner (E\u0301mile Z.)"},
        {"non-letter start", u"42 wallace"_s, u"42 W.", u"your partner (42 W.)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvanePartnerCodeCopy::partnerName(c.displayName), QString::fromUtf16(c.partnerName));
        EXPECT_EQ(QuorvanePartnerCodeCopy::partnerLabel(c.displayName), QString::fromUtf16(c.label));
        // The request uses the bare name and not the label, so it reads "Ask Jane D." without the
        // bracketed form.
        EXPECT_EQ(QuorvanePartnerCodeCopy::askForCode(c.displayName),
            u"Ask "_s + QString::fromUtf16(c.partnerName) + u" for their 6-digit code."_s);
    }
}

TEST(QuorvaneControlProtectionCopy, affectedControlsPhrase)
{
    // The first name is shown as it is, spaces included, and the rest are counted as size - 1: two
    // names give "+1 more control" and three give "+2 more controls". An empty list still has to
    // give a phrase that fits a sentence.
    const struct {
        QStringList names;
        const char16_t *phrase;
    } cases[] = {
        {{}, u"a control"},
        {{u" Focus "_s}, u" Focus "},
        {{u"Focus"_s, u"Reading"_s}, u"Focus +1 more control"},
        {{u"Focus"_s, u"Reading"_s, u"News"_s}, u"Focus +2 more controls"},
        {{u"Focus"_s, u"Reading"_s, u"News"_s, u"Video"_s}, u"Focus +3 more controls"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString());
        EXPECT_EQ(QuorvaneControlProtectionCopy::affectedControlsPhrase(c.names), QString::fromUtf16(c.phrase));
    }
}

TEST(QuorvaneControlProtectionCountdownText, minutesAndSecondsUnderAnHourElseHoursAndMinutes)
{
    // The total picks the format, not the remaining time, so a countdown doesn't change its style
    // halfway: 120 seconds left of 3600 reads "2m" and not "2:00". A total below 3600, even
    // 3599.5, gives minutes and padded seconds, as in 545 = 9 * 60 + 5, "9:05". Zero or less reads
    // "Continue" for both formats.
    const struct {
        qint64 remaining;
        double total;
        const char16_t *text;
    } cases[] = {
        {0, 600, u"Continue"},
        {0, 7200, u"Continue"},
        {-5, 600, u"Continue"},
        {1, 600, u"Locked for 0:01"},
        {7, 600, u"Locked for 0:07"},
        {65, 600, u"Locked for 1:05"},
        {545, 600, u"Locked for 9:05"},
        {3599, 3599.5, u"Locked for 59:59"},
        {120, 3600, u"Locked for 2m"},
        {3599, 7200, u"Locked for 59m"},
        {3630, 7200, u"Locked for 60m"},
        {3659, 7200, u"Locked for 60m"},
        {3660, 7200, u"Locked for 1h 1m"},
        {3661, 7200, u"Locked for 1h 1m"},
        {7200, 7200, u"Locked for 2h 0m"},
        {90061, 86400 * 2, u"Locked for 25h 1m"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + " of " + std::to_string(c.total));
        EXPECT_EQ(QuorvaneControlProtectionCountdownText::text(c.remaining, c.total), QString::fromUtf16(c.text));
    }
}

} // namespace
} // namespace quorvane
