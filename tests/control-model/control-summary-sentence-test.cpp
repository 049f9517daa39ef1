#include "control-model-test-support.h"

#include "control-model/summary/quorvane-control-text-builder.h"
#include "control-model/summary/sentence-punctuation.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Lifetime = QuorvaneControlLifetime;
using Access = QuorvaneControlAccessModeChoice;
using Method = QuorvaneOverrideMethod;
using W = QuorvaneWeekday;
using Unit = QuorvaneFixedDuration::Unit;

const QLocale &usEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QuorvaneControlSchedule schedule(QuorvaneWeekdaySet days, std::optional<QuorvaneControlTimeWindow> window = {})
{
    return QuorvaneControlSchedule {.days = std::move(days), .timeWindow = window};
}

const QuorvaneWeekdaySet weekdays {W::Monday, W::Tuesday, W::Wednesday, W::Thursday, W::Friday};

/// The input every case starts from: ongoing, every day, News, some time with nothing else chosen.
QuorvaneControlSummaryInput news()
{
    QuorvaneControlSummaryInput input;
    input.duration = Lifetime::FromNowOn;
    input.schedule = QuorvaneControlSchedule::everyDay();
    input.scopeText = u"News"_s;
    input.accessModeChoice = Access::AllowSomeTime;
    return input;
}

struct SentenceCase {
    const char *name;
    std::function<QuorvaneControlSummaryInput()> input;
    QString sentence;
    QString limitSentence;
};

class ControlSummarySentence : public ::testing::TestWithParam<SentenceCase> { };

TEST_P(ControlSummarySentence, readsTheChoicesBack)
{
    const SentenceCase &c = GetParam();
    const QuorvaneControlSummaryInput input = c.input();
    EXPECT_EQ(QuorvaneControlTextBuilder::sentence(input, usEnglish(), berlin()), c.sentence);
    EXPECT_EQ(QuorvaneControlTextBuilder::limitSentence(input, usEnglish(), berlin()), c.limitSentence);
}

// Built from the locale rather than spelled out, so the cases do not depend on the CLDR release's spacing.
const QString workHours = QuorvaneControlTimeWindow {540, 1020}.rangeLabel(usEnglish());

const SentenceCase sentenceCases[] = {
    {"nothing_chosen",
        [] {
            QuorvaneControlSummaryInput input;
            input.scopeText = u"[sites]"_s;
            return input;
        },
        u"[until], [schedule], limit [sites]."_s, u"[until], [schedule], limit [sites]."_s},
    {"allowance_not_chosen_yet", [] { return news(); },
        u"Ongoing, every day all day, limit News. I get [X] min sessions. After my [Y] min daily limit, I'm locked "
        u"out unless [unlock]."_s,
        u"Ongoing, every day all day, limit News to [X] min per session and up to [Y] min per day."_s},
    {"no_access_mode_yet",
        [] {
            auto input = news();
            input.accessModeChoice.reset();
            input.sessionMinutes = 15;
            input.unlockMethod = Method::PartnerCode;
            return input;
        },
        u"Ongoing, every day all day, limit News."_s, u"Ongoing, every day all day, limit News."_s},
    {"short_lifetime_leaves_the_schedule_out",
        [] {
            auto input = news();
            input.duration = Lifetime::Next1Hour;
            input.schedule = schedule(weekdays);
            input.accessModeChoice = Access::AllowNoTime;
            input.unlockMethod = Method::NoWayOut;
            return input;
        },
        u"For 1 hour, limit News. I can't use them. There is no way out."_s, u"For 1 hour, limit News."_s},
    {"short_lifetime_without_a_schedule",
        [] {
            auto input = news();
            input.duration = Lifetime::Next1Day;
            input.schedule.reset();
            input.accessModeChoice = Access::AllowNoTime;
            input.unlockMethod = Method::PartnerCode;
            return input;
        },
        u"For 1 day, limit News. I'm locked out unless I ask my partner for a 6-digit code."_s,
        u"For 1 day, limit News."_s},
    {"week_of_work_hours_with_a_long_wait",
        [] {
            auto input = news();
            input.duration = Lifetime::Next1Week;
            input.schedule = schedule(weekdays, QuorvaneControlTimeWindow {540, 1020});
            input.sessionMinutes = 15;
            input.dayLimitMinutes = 60;
            input.unlockMethod = Method::LongWait;
            input.unlockWaitMinutes = 10;
            return input;
        },
        u"For 1 week, weekdays "_s + workHours
            + u", limit News. I get 15 min sessions. After my 60 min daily limit, I'm locked out unless I wait 10 "
              u"min."_s,
        u"For 1 week, weekdays "_s + workHours + u", limit News to 15 min per session and up to 60 min per day."_s},
    {"some_time_with_no_way_out",
        [] {
            auto input = news();
            input.sessionMinutes = 1;
            input.dayLimitMinutes = 30;
            input.unlockMethod = Method::NoWayOut;
            return input;
        },
        u"Ongoing, every day all day, limit News. I get 1 min sessions. After my 30 min daily limit, I'm locked "
        u"out. There is no way out."_s,
        u"Ongoing, every day all day, limit News to 1 min per session and up to 30 min per day."_s},
    {"no_time_until_the_partner_gives_a_code",
        [] {
            auto input = news();
            input.accessModeChoice = Access::AllowNoTime;
            input.unlockMethod = Method::PartnerCode;
            return input;
        },
        u"Ongoing, every day all day, limit News. I'm locked out unless I ask my partner for a 6-digit code."_s,
        u"Ongoing, every day all day, limit News."_s},
    {"no_time_and_no_override_yet",
        [] {
            auto input = news();
            input.accessModeChoice = Access::AllowNoTime;
            return input;
        },
        u"Ongoing, every day all day, limit News. I'm locked out unless [unlock]."_s,
        u"Ongoing, every day all day, limit News."_s},
    {"long_wait_without_minutes",
        [] {
            auto input = news();
            input.duration = Lifetime::Next1Month;
            input.sessionMinutes = 5;
            input.dayLimitMinutes = 30;
            input.unlockMethod = Method::LongWait;
            return input;
        },
        u"For 1 month, every day all day, limit News. I get 5 min sessions. After my 30 min daily limit, I'm "
        u"locked out unless I wait a long time."_s,
        u"For 1 month, every day all day, limit News to 5 min per session and up to 30 min per day."_s},
    {"retired_mindful_pause",
        [] {
            auto input = news();
            input.duration = Lifetime::Next8Hours;
            input.accessModeChoice = Access::AllowNoTime;
            input.unlockMethod = Method::MindfulPause;
            return input;
        },
        u"For 8 hours, limit News. I'm locked out unless I choose a different override."_s,
        u"For 8 hours, limit News."_s},
    {"custom_day_is_short_lived",
        [] {
            auto input = news();
            input.duration = Lifetime::CustomDuration;
            input.fixedDuration = QuorvaneFixedDuration {.count = 1, .unit = Unit::Days};
            input.schedule = schedule({W::Monday});
            input.accessModeChoice.reset();
            return input;
        },
        u"For 1 day, limit News."_s, u"For 1 day, limit News."_s},
    {"custom_days_keep_the_schedule",
        [] {
            auto input = news();
            input.duration = Lifetime::CustomDuration;
            input.fixedDuration = QuorvaneFixedDuration {.count = 2, .unit = Unit::Days};
            input.schedule = schedule({W::Monday, W::Wednesday, W::Friday});
            input.accessModeChoice.reset();
            return input;
        },
        u"For 2 days, MWF all day, limit News."_s, u"For 2 days, MWF all day, limit News."_s},
    {"any_count_of_hours_is_short_lived",
        [] {
            auto input = news();
            input.duration = Lifetime::CustomDuration;
            input.fixedDuration = QuorvaneFixedDuration {.count = 30, .unit = Unit::Hours};
            input.accessModeChoice.reset();
            return input;
        },
        u"For 30 hours, limit News."_s, u"For 30 hours, limit News."_s},
    {"custom_duration_not_picked_yet",
        [] {
            auto input = news();
            input.duration = Lifetime::CustomDuration;
            input.schedule.reset();
            input.accessModeChoice.reset();
            return input;
        },
        u"For a chosen duration, [schedule], limit News."_s, u"For a chosen duration, [schedule], limit News."_s},
    {"timed_goal_without_its_date",
        [] {
            auto input = news();
            input.duration = Lifetime::Next30Days;
            input.schedule = schedule({W::Saturday, W::Sunday});
            input.accessModeChoice.reset();
            return input;
        },
        u"Timed goal, weekends all day, limit News."_s, u"Timed goal, weekends all day, limit News."_s},
    {"timed_goal_until_its_date",
        [] {
            auto input = news();
            input.duration = Lifetime::Next30Days;
            // Just after midnight in Berlin, still the 4th in UTC: the label follows the calendar's zone.
            input.durationEndDate = at(berlin(), 2025, 3, 5, 0, 30);
            input.accessModeChoice.reset();
            return input;
        },
        u"Until Mar 5, every day all day, limit News."_s, u"Until Mar 5, every day all day, limit News."_s},
    {"no_days_leave_a_double_space",
        [] {
            auto input = news();
            input.schedule = schedule({});
            input.accessModeChoice.reset();
            return input;
        },
        u"Ongoing,  all day, limit News."_s, u"Ongoing,  all day, limit News."_s},
    {"every_day_with_hours",
        [] {
            auto input = news();
            input.schedule = schedule(QuorvaneControlSchedule::everyDay().days, QuorvaneControlTimeWindow {540, 1020});
            input.accessModeChoice.reset();
            return input;
        },
        u"Ongoing, every day "_s + workHours + u", limit News."_s,
        u"Ongoing, every day "_s + workHours + u", limit News."_s},
    {"friction_choices_do_not_change_the_sentence",
        [] {
            auto input = news();
            input.friction = QuorvaneControlFrictionPreset::MindfulBreath;
            input.frictionBreathCount = 3;
            input.frictionWaitSeconds = 33;
            input.frictionStackCount = 4;
            input.frictionWaitIncreasesOverTime = true;
            input.frictionConfigurations = QuorvaneControlFrictionConfiguration::defaultConfigurations();
            return input;
        },
        u"Ongoing, every day all day, limit News. I get [X] min sessions. After my [Y] min daily limit, I'm locked "
        u"out unless [unlock]."_s,
        u"Ongoing, every day all day, limit News to [X] min per session and up to [Y] min per day."_s},
};

INSTANTIATE_TEST_SUITE_P(Choices, ControlSummarySentence, ::testing::ValuesIn(sentenceCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ControlSummaryPhrases, durationPhraseOfEveryLifetime)
{
    const struct {
        std::optional<Lifetime> lifetime;
        std::optional<QuorvaneFixedDuration> fixedDuration;
        const char16_t *phrase;
        bool isShortLived;
    } cases[] = {
        {std::nullopt, std::nullopt, u"[until]", false},
        {Lifetime::FromNowOn, std::nullopt, u"Ongoing", false},
        {Lifetime::Next1Hour, std::nullopt, u"For 1 hour", true},
        {Lifetime::Next4Hours, std::nullopt, u"For 4 hours", true},
        {Lifetime::Next8Hours, std::nullopt, u"For 8 hours", true},
        {Lifetime::Next1Day, std::nullopt, u"For 1 day", true},
        {Lifetime::Next1Week, std::nullopt, u"For 1 week", false},
        {Lifetime::Next1Month, std::nullopt, u"For 1 month", false},
        {Lifetime::Next30Days, std::nullopt, u"Timed goal", false},
        {Lifetime::CustomDuration, std::nullopt, u"For a chosen duration", false},
        {Lifetime::CustomDuration, QuorvaneFixedDuration {3, Unit::Days}, u"For 3 days", false},
        {Lifetime::CustomDuration, QuorvaneFixedDuration {1, Unit::Weeks}, u"For 1 week", false},
        {Lifetime::CustomDuration, QuorvaneFixedDuration {48, Unit::Hours}, u"For 48 hours", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.phrase).toStdString());
        QuorvaneControlSummaryInput input;
        input.duration = c.lifetime;
        input.fixedDuration = c.fixedDuration;
        EXPECT_EQ(
            QuorvaneControlTextBuilder::durationPhrase(input, usEnglish(), berlin()), QString::fromUtf16(c.phrase));
        EXPECT_EQ(input.isShortLived(), c.isShortLived);
    }
}

TEST(ControlSummaryPhrases, daysAndSchedules)
{
    const struct {
        QuorvaneWeekdaySet days;
        const char16_t *daysText;
    } cases[] = {
        {QuorvaneControlSchedule::everyDay().days, u"every day"},
        {weekdays, u"weekdays"},
        {{W::Saturday, W::Sunday}, u"weekends"},
        {{W::Sunday, W::Friday, W::Monday}, u"MFS"},
        {{W::Tuesday, W::Thursday}, u"TT"},
        {{W::Saturday}, u"S"},
        {{}, u""},
    };
    for (const auto &c : cases) {
        const QString daysText = QString::fromUtf16(c.daysText);
        SCOPED_TRACE(daysText.toStdString());
        EXPECT_EQ(QuorvaneControlTextBuilder::daysText(c.days), daysText);
        EXPECT_EQ(
            QuorvaneControlTextBuilder::schedulePhrase(c.days, std::nullopt, usEnglish()), daysText + u" all day"_s);
        const QuorvaneControlTimeWindow lateNight {1320, 360};
        EXPECT_EQ(QuorvaneControlTextBuilder::schedulePhrase(c.days, lateNight, usEnglish()),
            daysText + u' ' + lateNight.rangeLabel(usEnglish()));
    }
    QuorvaneControlSummaryInput input;
    EXPECT_EQ(QuorvaneControlTextBuilder::scheduleText(input, usEnglish()), u"[schedule]"_s);
}

TEST(ControlSummaryPhrases, placeholdersAndNumbers)
{
    QuorvaneControlSummaryInput input;
    EXPECT_EQ(QuorvaneControlTextBuilder::sessionsText(input), u"[X] min sessions"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::sessionLengthText(input), u"[X] min"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::dayLimitText(input), u"[Y] min"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::unlockText(input), u"[unlock]"_s);

    // No grouping separators and no plural for "min", whatever the numbers.
    input.sessionMinutes = 1;
    input.dayLimitMinutes = 1440;
    EXPECT_EQ(QuorvaneControlTextBuilder::sessionsText(input), u"1 min sessions"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::sessionLengthText(input), u"1 min"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::dayLimitText(input), u"1440 min"_s);

    input.unlockMethod = Method::LongWait;
    input.unlockWaitMinutes = 120;
    EXPECT_EQ(QuorvaneControlTextBuilder::unlockText(input), u"I wait 120 min"_s);
    EXPECT_EQ(summaryPhrase(Method::PartnerCode, 30), u"I ask my partner for a 6-digit code"_s);
    EXPECT_EQ(summaryPhrase(Method::NoWayOut, std::nullopt), u"there is no way out"_s);
}

TEST(ControlSummaryPhrases, endDateLabelFollowsLocaleAndTimeZone)
{
    const Date lateOnTheFourthInUtc = at(berlin(), 2025, 3, 5, 0, 30);
    EXPECT_EQ(QuorvaneControlTextBuilder::endDateLabel(lateOnTheFourthInUtc, usEnglish(), berlin()), u"Mar 5"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::endDateLabel(
                  lateOnTheFourthInUtc, usEnglish(), Calendar {QTimeZone(QByteArrayLiteral("UTC"))}),
        u"Mar 4"_s);
    EXPECT_EQ(QuorvaneControlTextBuilder::endDateLabel(
                  lateOnTheFourthInUtc, QLocale(QLocale::English, QLocale::UnitedKingdom), berlin()),
        u"5 Mar"_s);
}

TEST(ControlSummaryInput, initialiserClampsOnlyTheStackCount)
{
    const auto make = [](qint64 stackCount) {
        return QuorvaneControlSummaryInput(Lifetime::Next1Week, std::nullopt, std::nullopt, std::nullopt, u"News"_s,
            Access::AllowSomeTime, QuorvaneControlFrictionPreset::ShortWait, 200, std::nullopt, {}, stackCount, true,
            -5, 0, Method::LongWait, 999);
    };
    EXPECT_EQ(make(9).frictionStackCount, 5);
    EXPECT_EQ(make(-2).frictionStackCount, 0);
    const QuorvaneControlSummaryInput input = make(3);
    EXPECT_EQ(input.frictionStackCount, 3);
    EXPECT_EQ(input.frictionWaitSeconds, 200);
    EXPECT_EQ(input.sessionMinutes, -5);
    EXPECT_EQ(input.unlockWaitMinutes, 999);
    EXPECT_EQ(input.scopeText, u"News"_s);
}

TEST(SentencePunctuation, closesAPhraseOnce)
{
    const struct {
        QChar mark;
        const char16_t *text;
        const char16_t *result;
    } cases[] = {
        {u',', u"", u","},
        {u'.', u"", u"."},
        {u',', u"Ongoing", u"Ongoing,"},
        {u'.', u"I wait 10 min", u"I wait 10 min."},
        {u',', u"Ongoing,", u"Ongoing,"},
        {u',', u"Ongoing.", u"Ongoing."},
        {u'.', u"code,", u"code,"},
        {u'.', u"code.", u"code."},
        {u',', u"ends!", u"ends!,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(appendingSentencePunctuation(c.mark, QString::fromUtf16(c.text)), QString::fromUtf16(c.result));
    }
}

} // namespace
} // namespace quorvane
