/*
 * Checks the texts and numbers shown for allowances, breathing exercises and partner invitations.
 * Most tests walk a table of inputs with the exact wording or value expected, so a change of copy,
 * rounding or clamping shows up as one named case. Units differ between inputs: used and remaining
 * time are in seconds, while day limits and option lists are in minutes. Extreme and negative
 * numbers are included because the results must stay defined for them.
 */
#include "control-model-test-support.h"

#include "control-model/prompts/quorvane-accountability-copy.h"
#include "control-model/prompts/quorvane-allowance-options.h"
#include "control-model/prompts/quorvane-allowance-status-text.h"
#include "control-model/prompts/quorvane-breath-exercise.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

// GoogleTest finds this printer by argument-dependent lookup when a comparison fails, so it has to
// stand in the namespace of the type. Inside the unnamed namespace below it would not be found,
// and failures would show something less readable.
void PrintTo(const QuorvaneAllowanceStatusCopy &copy, std::ostream *os)
{
    *os << '"' << copy.text.toStdString() << "\" emphasis=" << copy.emphasizedText.value_or(u"none"_s).toStdString();
}

namespace {

using namespace testing_support;

TEST(QuorvaneAllowanceOptions, minutesLabel)
{
    // A part that is zero is left out, except that 0 itself gives "0 min". Hours and minutes come
    // from division and remainder, which truncate toward zero, so a negative value carries its
    // sign in both parts: -90 gives -1 and -30.
    const struct {
        qint64 minutes;
        const char16_t *label;
    } cases[] = {
        {0, u"0 min"},
        {1, u"1 min"},
        {59, u"59 min"},
        {60, u"1 hr"},
        {61, u"1 hr 1 min"},
        {90, u"1 hr 30 min"},
        {120, u"2 hr"},
        {720, u"12 hr"},
        {-59, u"-59 min"},
        {-90, u"-1 hr -30 min"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(QuorvaneAllowanceOptions::minutesLabel(c.minutes), QString::fromUtf16(c.label));
    }
}

TEST(QuorvaneAllowanceOptions, dayLimitsHoldTheSession)
{
    const QList<qint64> &sessions = QuorvaneAllowanceOptions::sessionMinuteOptions();
    EXPECT_EQ(sessions.size(), 24);
    // Position 13 holds 14 and position 14 holds 15, then the steps grow to five minutes. From 15
    // to 60 in fives is ten values, which with the fourteen before them makes the 24 options.
    EXPECT_EQ(sessions.mid(13, 4), (QList<qint64> {14, 15, 20, 25}));
    EXPECT_EQ(sessions.constLast(), 60);

    const QList<qint64> &all = QuorvaneAllowanceOptions::allDayLimitOptions();
    EXPECT_EQ(all.size(), 40);
    EXPECT_TRUE(std::is_sorted(all.cbegin(), all.cend()));
    // The joints between step sizes are checked here: five minutes up to 60, then thirty up to
    // 360, then sixty up to 720. An off-by-one at a joint would shift these slices.
    EXPECT_EQ(all.mid(22, 4), (QList<qint64> {55, 60, 90, 120}));
    EXPECT_EQ(all.mid(32, 4), (QList<qint64> {330, 360, 420, 480}));
    EXPECT_EQ(all.constLast(), 720);

    // The minimum is inclusive and need not be an option itself. For 25 the list starts at
    // position 16, leaving 40 - 16 = 24 values; 61 falls between 60 and 90, so it starts at 90 and
    // leaves 16. Above 720 nothing is left, and a missing, zero or negative minimum removes
    // nothing.
    const struct {
        std::optional<qint64> minimum;
        qsizetype count;
        qint64 first;
    } cases[] = {
        {std::nullopt, 40, 1},
        {0, 40, 1},
        {1, 40, 1},
        {-5, 40, 1},
        {2, 39, 2},
        {25, 24, 25},
        {61, 16, 90},
        {720, 1, 720},
        {721, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minimum.value_or(-999));
        const QList<qint64> options = QuorvaneAllowanceOptions::dayLimitOptions(c.minimum);
        EXPECT_EQ(options.size(), c.count);
        if (!options.isEmpty()) {
            EXPECT_EQ(options.constFirst(), c.first);
        }
        // The result must be the tail of the full list, so a gap or a changed order inside it
        // fails even when the count and the first value are right.
        EXPECT_EQ(options, all.mid(all.size() - c.count));
    }
}

TEST(QuorvaneAllowanceStatusText, statusCopy)
{
    // Seconds are rounded to the nearest minute, halves up: 89 gives 1m and 90 gives 2m. Whether
    // the site counts as unused is decided on the seconds before rounding, so 29 seconds still
    // reads "used for 0m" and only 0 gives the other sentence.
    const struct {
        const char *name;
        const char16_t *site;
        std::optional<qint64> used;
        std::optional<qint64> remaining;
        std::optional<qint64> dayLimit;
        std::optional<QuorvaneAllowanceStatusCopy> expected;
    } cases[] = {
        {"under half a minute is 0m", u"Reader", 29, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 0m today."_s, u"0m"_s}},
        {"a minute just short is 1m, as home shows it", u"Reader", 59, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 1m today."_s, u"1m"_s}},
        {"half a minute rounds up", u"Reader", 90, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 2m today."_s, u"2m"_s}},
        {"below the half rounds down", u"Reader", 89, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 1m today."_s, u"1m"_s}},
        {"an hour just short", u"Reader", 3599, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 60m today."_s, u"60m"_s}},
        {"nothing used", u"Reader", 0, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You haven't used Reader so far today."_s, std::nullopt}},
        {"used wins over remaining", u"Reader", 120, 0, 30,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 2m today."_s, u"2m"_s}},
        {"used from remaining", u"Reader", std::nullopt, 900, 30,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 15m today."_s, u"15m"_s}},
        {"more remaining than the limit", u"Reader", std::nullopt, 2400, 30,
            QuorvaneAllowanceStatusCopy {u"You haven't used Reader so far today."_s, std::nullopt}},
        {"negative remaining counts as none left", u"Reader", std::nullopt, -60, 30,
            QuorvaneAllowanceStatusCopy {u"You’ve used Reader for 30m today."_s, u"30m"_s}},
        {"no day limit", u"Reader", std::nullopt, 900, std::nullopt, std::nullopt},
        {"day limit below a minute", u"Reader", std::nullopt, 0, 0, std::nullopt},
        {"nothing known", u"Reader", std::nullopt, std::nullopt, 30, std::nullopt},
        {"blank name", u"   ", 600, std::nullopt, std::nullopt, std::nullopt},
        {"name trimmed", u" \n News \t", 600, std::nullopt, std::nullopt,
            QuorvaneAllowanceStatusCopy {u"You’ve used News for 10m today."_s, u"10m"_s}},
        {"huge day limit does not overflow", u"Reader", std::nullopt, 0, std::numeric_limits<qint64>::max(),
            QuorvaneAllowanceStatusCopy {
                u"You’ve used Reader for 153722867280912930m today."_s, u"153722867280912930m"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString site = QString::fromUtf16(c.site);
        EXPECT_EQ(QuorvaneAllowanceStatusText::statusCopy(site, c.used, c.remaining, c.dayLimit), c.expected);
        // statusText must carry the same sentence as statusCopy and be absent in the same cases,
        // so its expected value is derived from the copy and not listed again.
        const std::optional<QString> text
            = c.expected ? std::optional<QString>(c.expected->text) : std::optional<QString>();
        EXPECT_EQ(QuorvaneAllowanceStatusText::statusText(site, c.used, c.remaining, c.dayLimit), text);
    }
}

TEST(QuorvaneBreathExercise, jsonDefaultsTheHoldAndAlwaysWritesIt)
{
    const QuorvaneBreathExercise three = QuorvaneBreathExercise::standard(3);
    const char *written = R"({"breathCount":3,"inhaleSeconds":4,"holdSeconds":2,"exhaleSeconds":5})";
    EXPECT_EQ(dumpJson(Json(three)), written);
    EXPECT_EQ(decodeValue<QuorvaneBreathExercise>(json(written)), three);
    // Each breath lasts 4 + 2 + 5 = 11 seconds, so three take 33.
    EXPECT_EQ(three.totalSeconds(), 33);

    const auto withoutHold
        = decodeValue<QuorvaneBreathExercise>(json(R"({"breathCount":2,"inhaleSeconds":3,"exhaleSeconds":6})"));
    // A missing hold becomes 2, and it is written out on the next encoding, so a decoded payload
    // may come back with a key it did not have. The total counts it too: 2 * (3 + 2 + 6) = 22.
    EXPECT_EQ(withoutHold.holdSeconds, 2);
    EXPECT_EQ(dumpJson(Json(withoutHold)), R"({"breathCount":2,"inhaleSeconds":3,"holdSeconds":2,"exhaleSeconds":6})");
    EXPECT_EQ(withoutHold.totalSeconds(), 22);

    // The default covers a missing hold only. A hold that is present with the wrong type, such as
    // the string "2", is an error, and so is a fractional count.
    const struct {
        const char *stored;
        DecodingError::Case errorCase;
        const char16_t *path;
    } broken[] = {
        {R"({"inhaleSeconds":4,"exhaleSeconds":5})", DecodingError::Case::MissingKey, u"breathCount"},
        {R"({"breathCount":1,"inhaleSeconds":4})", DecodingError::Case::MissingKey, u"exhaleSeconds"},
        {R"({"breathCount":1.5,"inhaleSeconds":4,"exhaleSeconds":5})", DecodingError::Case::WrongType, u"breathCount"},
        {R"({"breathCount":1,"inhaleSeconds":4,"holdSeconds":"2","exhaleSeconds":5})", DecodingError::Case::WrongType,
            u"holdSeconds"},
    };
    for (const auto &c : broken) {
        SCOPED_TRACE(c.stored);
        const auto error = decodingError<QuorvaneBreathExercise>(c.stored);
        // The checks below dereference the error, so a payload that decodes without one must end
        // the test here.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), c.errorCase);
        EXPECT_EQ(error->keyPath(), QString::fromUtf16(c.path));
    }

    // Numbers from a stored payload may be absurd; the length saturates instead of overflowing.
    const QuorvaneBreathExercise absurd {.breathCount = std::numeric_limits<qint64>::max(),
        .inhaleSeconds = std::numeric_limits<qint64>::max(),
        .holdSeconds = 2,
        .exhaleSeconds = 5};
    // The sum of the phases overflows on its own, before it is multiplied by the count, so both
    // steps have to saturate.
    EXPECT_EQ(absurd.totalSeconds(), std::numeric_limits<qint64>::max());
    // A negative count is not clamped: -3 * 11 = -33. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ((QuorvaneBreathExercise {-3, 4, 2, 5}).totalSeconds(), -33);
}

TEST(QuorvaneAccountabilityCopy, privacyParagraphNamesWhatThePlatformWatches)
{
    const struct {
        QuorvanePlatform platform;
        const char16_t *privacy;
    } cases[] = {
        {QuorvanePlatform::Macos, u"They can’t see which websites you visit or for how long. Change partners anytime."},
        {QuorvanePlatform::Ios, u"They can’t see which apps you use or for how long. Change partners anytime."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.platform).toStdString());
        const QList<QuorvaneExplainerParagraph> paragraphs
            = QuorvaneAccountabilityCopy::explainerParagraphs(c.platform);
        // The whole list is compared, so the order of the paragraphs counts as well. Of the three,
        // the last alone depends on the platform: websites on macOS, apps on iOS.
        EXPECT_EQ(paragraphs,
            (QList<QuorvaneExplainerParagraph> {
                {u"Stay on track together."_s, u"Invite someone you trust to approve extra time when you need it."_s},
                {u"Invite in seconds."_s,
                    u"Just send someone you trust an invite link. They’ll only need Quorvane to accept."_s},
                {u"Your privacy stays yours."_s, QString::fromUtf16(c.privacy)},
            }));
    }
}

} // namespace
} // namespace quorvane
