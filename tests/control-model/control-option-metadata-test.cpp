/*
 * Pins the English wording for control options: the title and detail of each friction preset, the
 * label and sentence for a stack of frictions, and the phrase for a restart duration. The tests
 * are driven by tables whose rows pair inputs with the expected text. A loop calls the function
 * for each row and puts the row's name or input in the failure trace. Duration rows also pass a
 * Berlin calendar, because whole days are counted in it.
 */
#include "control-model-test-support.h"

#include "control-model/options/quorvane-control-friction-stack-texts.h"
#include "control-model/options/quorvane-control-option-metadata.h"
#include "control-model/options/quorvane-control-restart-duration-text.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using P = QuorvaneControlFrictionPreset;
using L = QuorvaneControlLifetime;
using U = QuorvaneFixedDuration::Unit;
using Pool = QList<QuorvaneControlFrictionConfiguration>;

TEST(QuorvaneControlOptionMetadata, everyPresetHasItsWording)
{
    const struct {
        P preset;
        const char16_t *title;
        const char16_t *detail;
    } cases[] = {
        {P::Random, u"Random", u"Rotate between a short wait, one breath, a reflection prompt, and a minigame."},
        {P::NoFriction, u"No friction", u"Start each allowed session immediately."},
        {P::ShortWait, u"Short wait", u"Add a short timer before each session starts."},
        {P::MindfulBreath, u"Mindful breath", u"Pause for one guided breath before access."},
        {P::FactsAndQuotes, u"Facts & quotes", u"Reflect on a short prompt before the session starts."},
        {P::Minigame, u"Minigame", u"Complete a quick visual challenge before the session starts."},
        {P::Legacy60SecondWait, u"Long wait", u"Make every unlock wait feel more deliberate."},
    };
    // Ties the table to the enum: a preset added without a row stops the test. Only the number is
    // compared, so a row listed twice could hide a missing one.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(allCases<P>().size()));
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.preset).toStdString());
        EXPECT_EQ(metadata(c.preset),
            (QuorvaneControlOptionMetadata<P> {c.preset, QString::fromUtf16(c.title), QString::fromUtf16(c.detail)}));
    }
    // The wording is that of ShortWait but the option differs, so equality has to take the option
    // into account and not just the two texts.
    EXPECT_NE(metadata(P::ShortWait),
        (QuorvaneControlOptionMetadata<P> {
            P::Legacy60SecondWait, u"Short wait"_s, u"Add a short timer before each session starts."_s}));
}

TEST(QuorvaneControlFrictionStackSettings, stackLabelAndSentence)
{
    // Builds a pool with a single configuration, holding the default settings of the given preset.
    const auto one = [](P option) { return Pool {{option, QuorvaneControlFrictionSettings::defaultSettings(option)}}; };
    const Pool defaults = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    // A count of zero or less gives "No friction" whatever the pool holds. A pool with one
    // concrete preset is named by its lower-cased title, which takes no plural: 3 with Minigame
    // gives "3x minigame". The default pool, an empty pool, or one holding only Random or
    // NoFriction falls back to "random friction", with an "s" unless the count is 1.
    const struct {
        const char *name;
        qint64 stackCount;
        Pool pool;
        const char16_t *label;
    } cases[] = {
        {"nothing stacked", 0, defaults, u"No friction"},
        {"negative", -2, one(P::ShortWait), u"No friction"},
        {"one minigame", 3, one(P::Minigame), u"3x minigame"},
        {"one short wait", 2, one(P::ShortWait), u"2x short wait"},
        {"title lower-cased whole", 1, one(P::FactsAndQuotes), u"1x facts & quotes"},
        {"the legacy wait", 1, one(P::Legacy60SecondWait), u"1x long wait"},
        {"only noFriction", 1, one(P::NoFriction), u"1x random friction"},
        {"only random", 2, one(P::Random), u"2x random frictions"},
        {"default pool", 2, defaults, u"2x random frictions"},
        {"default pool, one", 1, defaults, u"1x random friction"},
        {"empty pool", 4, {}, u"4x random frictions"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneControlFrictionStackSettings::stackLabel(c.stackCount, c.pool), QString::fromUtf16(c.label));
    }

    // The sentence depends on the count alone, so it speaks of random frictions without looking at
    // a pool. Negative counts read like zero, and only 1 takes the singular.
    const struct {
        qint64 stackCount;
        const char16_t *sentence;
    } sentences[] = {
        {0, u"No friction before access."},
        {-1, u"No friction before access."},
        {1, u"To open a limited website, complete 1 random friction."},
        {4, u"To open a limited website, complete 4 random frictions."},
    };
    for (const auto &c : sentences) {
        SCOPED_TRACE(c.stackCount);
        EXPECT_EQ(QuorvaneControlFrictionStackSettings::stackSentence(c.stackCount), QString::fromUtf16(c.sentence));
    }
}

TEST(QuorvaneControlPolicy, restartDurationText)
{
    const Calendar calendar = berlin();
    // An evening start makes calendar days differ from elapsed time: until 9:00 on 10 March only
    // six full 24-hour spans pass, yet the expected text says 7 days.
    const Date created = at(calendar, 2024, 3, 3, 18, 30);
    // The lifetime decides which inputs matter. CustomDuration uses the count and unit, prints 12
    // months unclamped, and falls back to its title when the unit is absent. Next30Days counts
    // calendar days from creation to the end date, with a minimum of 1: an end on the same day
    // gives 0 and one on 1 March gives -2, and both read "for 1 day". Without an end date it uses
    // its title too. The fixed lifetimes have set phrases, and FromNowOn ignores the end date and
    // unit its row supplies.
    const struct {
        const char *name;
        L lifetime;
        Date createdAt;
        std::optional<Date> endDate;
        qint64 count;
        std::optional<U> unit;
        const char16_t *text;
    } cases[] = {
        {"custom hours", L::CustomDuration, created, std::nullopt, 4, U::Hours, u"for 4 hours"},
        {"custom single day", L::CustomDuration, created, std::nullopt, 1, U::Days, u"for 1 day"},
        {"custom out of range", L::CustomDuration, created, std::nullopt, 12, U::Months, u"for 12 months"},
        {"custom without unit", L::CustomDuration, created, std::nullopt, 3, std::nullopt, u"for Custom duration"},
        {"by date without end", L::Next30Days, created, std::nullopt, 1, std::nullopt, u"for By date"},
        {"by date a week", L::Next30Days, created, at(calendar, 2024, 3, 10, 9, 0), 1, std::nullopt, u"for 7 days"},
        {"by date same day", L::Next30Days, created, at(calendar, 2024, 3, 3, 23, 0), 1, std::nullopt, u"for 1 day"},
        {"by date next day", L::Next30Days, created, at(calendar, 2024, 3, 4, 0, 0), 1, std::nullopt, u"for 1 day"},
        {"by date before creation", L::Next30Days, created, at(calendar, 2024, 3, 1), 1, std::nullopt, u"for 1 day"},
        // Six calendar days, one of them only 23 hours long.
        {"by date across DST", L::Next30Days, at(calendar, 2024, 3, 28, 0, 30), at(calendar, 2024, 4, 3, 23, 59), 1,
            std::nullopt, u"for 6 days"},
        // Just after midnight in Berlin it is still the day before in UTC: the days are the calendar's.
        {"by date counted in the calendar", L::Next30Days, at(calendar, 2024, 6, 1, 23, 30),
            at(calendar, 2024, 6, 3, 0, 30), 1, std::nullopt, u"for 2 days"},
        {"one hour", L::Next1Hour, created, std::nullopt, 1, std::nullopt, u"for 1 hour"},
        {"four hours", L::Next4Hours, created, std::nullopt, 1, std::nullopt, u"for 4 hours"},
        {"eight hours", L::Next8Hours, created, std::nullopt, 1, std::nullopt, u"for 8 hours"},
        {"one day", L::Next1Day, created, std::nullopt, 1, std::nullopt, u"for 1 day"},
        {"one week", L::Next1Week, created, std::nullopt, 1, std::nullopt, u"for 1 week"},
        {"one month", L::Next1Month, created, std::nullopt, 1, std::nullopt, u"for 1 month"},
        {"open-ended", L::FromNowOn, created, at(calendar, 2024, 5, 1), 1, U::Days, u"for Ongoing"},
    };
    for (const auto &c : cases) {
        // Many rows expect the same text, so the name is what identifies a failing one.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            QuorvaneControlPolicy::restartDurationText(c.lifetime, c.createdAt, c.endDate, c.count, c.unit, calendar),
            QString::fromUtf16(c.text));
    }
}

} // namespace
} // namespace quorvane
