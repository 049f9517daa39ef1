/*
 * Checks how a control challenge preset is written as JSON and read back, and which JSON the
 * strict reader turns away. The tests start from one plain preset, evenings(), and change only
 * what they are about: typed presets go through written() and read(), while the refusal table
 * edits the written JSON itself. refusalOf() turns the outcome of a read into one comparable
 * value, so the table can fix the exact message or error case. Since written() and read() share
 * one date encoding, dates can survive the round trip.
 */
#include "qt-printers.h"

#include "challenges/quorvane-control-challenge-contract-error.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "foundation/quorvane-json-date-coding.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using Friction = QuorvaneControlFrictionPreset;
using Lifetime = QuorvaneControlLifetime;
using W = QuorvaneWeekday;
using Unit = QuorvaneFixedDuration::Unit;

constexpr DateEncoding iso = DateEncoding::Iso8601;
// Dates count seconds from 2001-01-01T00:00:00Z, as the 3600 written below as 01:00 shows, so this
// is 2025-03-30T04:00:00Z. The text form there carries no fraction, so a fractional value could
// come back unequal.
const Date endOfMarch {7.65e8};

// The defaults fit the limits the reader checks: a session of 10 minutes within a day limit of 30.
// The last three numbers are positional and of one type, so passing them in the wrong order would
// still compile.
QuorvaneControlOpeningRule sessions(Friction friction, qint64 waitSeconds, std::optional<qint64> breaths,
    QList<QuorvaneControlFrictionConfiguration> configurations, qint64 stack = 2, qint64 session = 10,
    qint64 day = 30)
{
    return QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
        friction, waitSeconds, breaths, configurations, stack, session, day));
}

QuorvaneControlFrictionConfiguration wait(Friction option, qint64 seconds)
{
    return {.option = option, .settings = QuorvaneControlFrictionSettings::wait(seconds)};
}

QuorvaneControlFrictionConfiguration breaths(qint64 count)
{
    return {.option = Friction::MindfulBreath, .settings = QuorvaneControlFrictionSettings::mindfulBreath(count)};
}

// The base that the tests alter. Version and source platform stay at their defaults, which the
// written text shows to be 1 and macos. The end date and fixed duration stay empty, so a case that
// picks a lifetime with an end has to supply them.
QuorvaneControlChallengePresetV1 evenings()
{
    QuorvaneControlChallengePresetV1 preset;
    preset.name = u"Evenings"_s;
    preset.duration = Lifetime::FromNowOn;
    preset.schedule = QuorvaneControlSchedule::everyDay();
    preset.targets = QuorvaneControlChallengeTargetsV1::macos({u"news.example"_s, u"video.example"_s});
    preset.openingRule = QuorvaneControlOpeningRule::allowNoTime();
    preset.overrideMethod = QuorvaneOverrideMethod::PartnerCode;
    preset.overrideSettings = QuorvaneOverrideSettings::partnerCode();
    return preset;
}

Json written(const QuorvaneControlChallengePresetV1 &preset)
{
    return encodeValue(preset, iso);
}

QuorvaneControlChallengePresetV1 read(const Json &json)
{
    return decodeValue<QuorvaneControlChallengePresetV1>(json, iso);
}

TEST(QuorvaneControlChallengePreset, everyControlShapeSurvivesWritingAndStrictReading)
{
    const struct {
        const char *name;
        std::function<void(QuorvaneControlChallengePresetV1 &)> shape;
    } cases[] = {
        {"blocked from now on", [](auto &) {}},
        {"by date, weekday window, long wait",
            [](auto &p) {
                p.duration = Lifetime::Next30Days;
                p.durationEndDate = endOfMarch;
                // This is the widest window accepted: the end may equal 1440, the minutes of a
                // day, but the start may not.
                p.schedule = {.days = {W::Monday, W::Friday}, .timeWindow = QuorvaneControlTimeWindow {0, 1440}};
                p.openingRule = sessions(Friction::ShortWait, 15, std::nullopt, {wait(Friction::ShortWait, 15)});
                p.overrideMethod = QuorvaneOverrideMethod::LongWait;
                p.overrideSettings = QuorvaneOverrideSettings::timedSession(30);
            }},
        {"custom 24 hours, mindful breaths, no way out",
            [](auto &p) {
                p.duration = Lifetime::CustomDuration;
                p.fixedDuration = QuorvaneFixedDuration {.count = 24, .unit = Unit::Hours};
                p.durationEndDate = endOfMarch;
                // Three breaths go with 33 seconds, 11 for each. A session of 5 minutes under a
                // day limit of 5 shows that the limit may equal one session.
                p.openingRule = sessions(Friction::MindfulBreath, 33, 3, {breaths(3)}, 1, 5, 5);
                p.overrideMethod = QuorvaneOverrideMethod::NoWayOut;
                p.overrideSettings = QuorvaneOverrideSettings::noWayOut();
            }},
        {"random pool", [](auto &p) {
             // A random rule keeps its own wait of 10 seconds and a pool whose members have their
             // own settings. Inside the pool a short wait may last 20 seconds, where the fixed
             // short wait above uses 15.
             p.openingRule = sessions(Friction::Random, 10, std::nullopt,
                 {wait(Friction::ShortWait, 20), breaths(2), wait(Friction::Random, 10)}, 5, 1440, 1440);
         }},
        {"facts, a one-week lifetime with its end",
            [](auto &p) {
                p.duration = Lifetime::Next1Week;
                p.durationEndDate = endOfMarch;
                p.openingRule = sessions(Friction::FactsAndQuotes, 5, std::nullopt, {wait(Friction::FactsAndQuotes, 5)});
            }},
        {"minigame and no friction",
            [](auto &p) {
                p.openingRule = sessions(Friction::Minigame, 0, std::nullopt, {wait(Friction::Minigame, 0)}, 0);
            }},
        {"phone apps", [](auto &p) {
             p.sourcePlatform = QuorvanePlatform::Ios;
             // One name stands for three apps here: the count may exceed the names, but the names
             // may not exceed the count.
             p.targets = QuorvaneControlChallengeTargetsV1::ios({u"Photos"_s}, 3);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneControlChallengePresetV1 preset = evenings();
        c.shape(preset);
        EXPECT_EQ(read(written(preset)), preset);
        EXPECT_EQ(read(written(preset)).version, 1);
    }
}

TEST(QuorvaneControlChallengePreset, writesTheContractsKeysInOrderAndLeavesAbsentValuesOut)
{
    // Compares raw text and not parsed JSON, because the order of keys is part of the check and an
    // empty optional must be absent, not null. The days come out as 2 to 7 followed by 1, and
    // neither a time window nor an end date appears.
    EXPECT_EQ(dumpJson(written(evenings())),
        R"({"version":1,"sourcePlatform":"macos","name":"Evenings","duration":"fromNowOn",)"
        R"("schedule":{"days":[2,3,4,5,6,7,1]},"targets":{"kind":"macos","domains":["news.example","video.example"]},)"
        R"("openingRule":{"kind":"blockedUnlessUnlocked"},"overrideMethod":"partnerCode",)"
        R"("overrideSettings":{"kind":"partnerCode"}})");

    QuorvaneControlChallengePresetV1 custom = evenings();
    custom.duration = Lifetime::CustomDuration;
    custom.fixedDuration = QuorvaneFixedDuration {.count = 2, .unit = Unit::Weeks};
    custom.durationEndDate = Date {3600};
    const Json json = written(custom);
    EXPECT_EQ(json.at("durationEndDate"), "2001-01-01T01:00:00Z");
    EXPECT_EQ(dumpJson(json.at("fixedDuration")), R"({"count":2,"unit":"weeks"})");

    // The order of targets counts for equality, so the same two domains swapped make a different
    // preset.
    QuorvaneControlChallengePresetV1 reordered = evenings();
    reordered.targets = QuorvaneControlChallengeTargetsV1::macos({u"video.example"_s, u"news.example"_s});
    EXPECT_NE(reordered, evenings());
}

/// What a refused preset reports: a contract error's text, or the key path of a decoding error.
using Refusal = std::variant<QString, DecodingError::Case>;

// The edit works on JSON because a typed preset cannot hold a wrong type, an unknown key or a
// missing one.
struct BadPreset {
    const char *name;
    std::function<void(Json &)> mutate;
    Refusal refusal;
};

// Runs a read and keeps only how it ended. The kind of the result counts as well as its value:
// text never equals an error case, so a contract refusal cannot pass for a decoding failure.
// Exceptions of other types are not caught and fail the test.
Refusal refusalOf(const Json &json)
{
    try {
        (void)read(json);
    } catch (const QuorvaneControlChallengeContractError &error) {
        return error.message();
    } catch (const DecodingError &error) {
        return error.errorCase();
    }
    // A successful read needs a value too. This word matches no expected refusal, so a bad preset
    // that is accepted shows up as a failed comparison.
    return u"accepted"_s;
}

// Builds a time-limited rule whose fixed parts are valid: a stack of 1, and 10 minutes a session
// out of 30 a day. frictionBreathCount is left out, so a case that needs it adds it afterwards.
Json sessionsRule(const char *friction, int waitSeconds, Json configurations)
{
    return Json {{"kind", "timeLimitedSessions"}, {"friction", friction}, {"frictionWaitSeconds", waitSeconds},
        {"frictionConfigurations", std::move(configurations)}, {"frictionStackCount", 1}, {"sessionMinutes", 10},
        {"dayLimitMinutes", 30}};
}

Json waitSetting(const char *option, int seconds, bool increases = false)
{
    return Json {{"option", option},
        {"settings", Json {{"kind", "wait"}, {"waitSeconds", seconds}, {"increasesOverTime", increases}}}};
}

// Some rows break two rules at once, and the expected answer then fixes which check comes first.
// Reordering the reader's checks can therefore fail this test even when the same input is still
// refused.
TEST(QuorvaneControlChallengePreset, refusesEveryValueOutsideTheContractWithItsPlaceAndReason)
{
    using Case = DecodingError::Case;
    // The two-argument arg() fills both markers in one pass, so a percent sign in the first text
    // is not taken for a marker.
    const auto invalid = [](const char *path, const char *reason) {
        return Refusal(u"Invalid control challenge value at %1: %2."_s.arg(QString::fromUtf8(path), QString::fromUtf8(reason)));
    };
    // Unknown keys are judged by presence, so a null value counts, and they are named in sorted
    // order: zeta is added first, yet alpha leads the message. They are reported before an
    // unsupported version. A version given as text is a decoding error, while the number 2 is a
    // contract error.
    const BadPreset cases[] = {
        {"extra top-level keys, named sorted", [](Json &j) { j["zeta"] = 1; j["alpha"] = nullptr; },
            u"Unexpected field(s) at preset: alpha, zeta."_s},
        {"extra key wins over version 2", [](Json &j) { j["version"] = 2; j["x"] = 1; },
            u"Unexpected field(s) at preset: x."_s},
        {"version 2", [](Json &j) { j["version"] = 2; }, u"Unsupported control challenge version: 2."_s},
        {"version as text", [](Json &j) { j["version"] = "1"; }, Case::WrongType},
        {"name with a leading space", [](Json &j) { j["name"] = " Evenings"; },
            invalid("name", "must already be trimmed")},
        {"name of 65 UTF-16 units", [](Json &j) { j["name"] = std::string(65, 'a'); },
            invalid("name", "length must be 1...64")},
        {"name of 33 characters beyond the basic plane", [](Json &j) {
             // Length is counted in UTF-16 units. Each of these characters takes 4 bytes in UTF-8
             // and 2 units in UTF-16, so 33 of them make 66 and pass the limit of 64.
             std::string name;
             for (int i = 0; i < 33; ++i)
                 name += "\xF0\x9F\x98\x80";
             j["name"] = name;
         }, invalid("name", "length must be 1...64")},
        {"empty name", [](Json &j) { j["name"] = ""; }, invalid("name", "length must be 1...64")},
        {"blocked rule carrying a friction",
            [](Json &j) { j["openingRule"]["friction"] = "random"; }, u"Unexpected field(s) at openingRule: friction."_s},
        {"extra key in a wait setting", [](Json &j) {
             Json rule = sessionsRule("wait15Seconds", 15, Json::array({waitSetting("wait15Seconds", 15)}));
             rule["frictionConfigurations"][0]["settings"]["colour"] = "red";
             j["openingRule"] = rule;
         }, u"Unexpected field(s) at friction.settings: colour."_s},
        {"six mindful breaths", [](Json &j) {
             // Six breaths at 11 seconds make 66. The count itself lies within 1...10, so it is
             // the wait, limited to 60, that is refused.
             j["openingRule"] = sessionsRule("mindfulBreath", 66,
                 Json::array({Json {{"option", "mindfulBreath"}, {"settings", Json {{"kind", "mindfulBreath"}, {"breathCount", 6}}}}}));
             j["openingRule"]["frictionBreathCount"] = 6;
         }, invalid("openingRule.frictionWaitSeconds", "must be 0...60")},
        {"an increasing short wait is not canonical", [](Json &j) {
             j["openingRule"] = sessionsRule("wait15Seconds", 15, Json::array({waitSetting("wait15Seconds", 15, true)}));
         }, invalid("openingRule.frictionConfigurations", "must contain the one canonical configuration")},
        {"a setting that does not fit its option", [](Json &j) {
             // Members of a random pool are checked too: facts and quotes are accepted elsewhere
             // with 5 seconds, and 6 does not match that option.
             j["openingRule"] = sessionsRule("random", 10, Json::array({waitSetting("factsAndQuotes", 6)}));
         }, invalid("openingRule.frictionConfigurations[].settings", "must match the selected option")},
        {"no configurations", [](Json &j) { j["openingRule"] = sessionsRule("random", 10, Json::array()); },
            invalid("openingRule", "has an invalid friction count")},
        {"a day limit below the session", [](Json &j) {
             j["openingRule"] = sessionsRule("wait15Seconds", 15, Json::array({waitSetting("wait15Seconds", 15)}));
             j["openingRule"]["dayLimitMinutes"] = 5;
         }, invalid("openingRule", "has invalid session limits")},
        {"eleven breaths counted", [](Json &j) {
             j["openingRule"] = sessionsRule("wait15Seconds", 15, Json::array({waitSetting("wait15Seconds", 15)}));
             // The range is checked even though a short wait uses no breath count. A count within
             // range, such as the 3 in the next test, is read and then dropped.
             j["openingRule"]["frictionBreathCount"] = 11;
         }, invalid("openingRule.frictionBreathCount", "must be 1...10")},
        {"mindful pause settings", [](Json &j) {
             // Settings of this kind already fail in decoding, ahead of any complaint about the
             // method. The next row changes the method alone, and its own refusal comes before the
             // mismatch with the partner code settings.
             j["overrideMethod"] = "mindfulPause";
             j["overrideSettings"] = Json {{"kind", "mindfulPause"}, {"pauseSeconds", 30}};
         }, Case::InvalidValue},
        {"mindful pause method", [](Json &j) { j["overrideMethod"] = "mindfulPause"; },
            invalid("overrideMethod", "is no longer offered")},
        {"settings of another method", [](Json &j) { j["overrideMethod"] = "strictBlock"; },
            invalid("overrideSettings.kind", "must match overrideMethod")},
        {"a timed session of 4 minutes", [](Json &j) {
             j["overrideMethod"] = "beforeScrollWait10Minutes";
             j["overrideSettings"] = Json {{"kind", "timedSession"}, {"waitMinutes", 4}};
         }, invalid("overrideSettings.waitMinutes", "must be 5...120")},
        {"a window starting at 1440",
            [](Json &j) { j["schedule"]["timeWindow"] = Json {{"startMinutes", 1440}, {"endMinutes", 1440}}; },
            invalid("schedule.timeWindow", "must be within one day and start before end")},
        {"a window ending at 1441",
            [](Json &j) { j["schedule"]["timeWindow"] = Json {{"startMinutes", 0}, {"endMinutes", 1441}}; },
            invalid("schedule.timeWindow", "must be within one day and start before end")},
        {"a window of no length",
            [](Json &j) { j["schedule"]["timeWindow"] = Json {{"startMinutes", 60}, {"endMinutes", 60}}; },
            invalid("schedule.timeWindow", "must be within one day and start before end")},
        {"a repeated weekday", [](Json &j) { j["schedule"]["days"] = Json::array({2, 2}); },
            invalid("schedule.days", "days must be unique")},
        {"no weekday", [](Json &j) { j["schedule"]["days"] = Json::array(); },
            invalid("schedule.days", "must contain 1...7 days")},
        {"weekday 8", [](Json &j) { j["schedule"]["days"] = Json::array({8}); }, Case::InvalidValue},
        {"custom 25 hours", [](Json &j) {
             // The end date is present, so the 25 hours alone cause the refusal; 24 is still
             // accepted. The next row has a valid count but no end and gets the same message,
             // since the parts are judged together.
             j["duration"] = "customDuration";
             j["durationEndDate"] = "2026-03-01T10:00:00Z";
             j["fixedDuration"] = Json {{"count", 25}, {"unit", "hours"}};
         }, invalid("fixedDuration", "custom duration requires a valid count, unit, and end date")},
        {"custom without an end", [](Json &j) {
             j["duration"] = "customDuration";
             j["fixedDuration"] = Json {{"count", 2}, {"unit", "days"}};
         }, invalid("fixedDuration", "custom duration requires a valid count, unit, and end date")},
        {"next30Days without an end", [](Json &j) { j["duration"] = "next30Days"; },
            invalid("durationEndDate", "is required for next30Days")},
        {"a fixed duration from now on", [](Json &j) { j["fixedDuration"] = Json {{"count", 2}, {"unit", "days"}}; },
            invalid("fixedDuration", "is only allowed for custom duration")},
        {"a malformed end date", [](Json &j) { j["durationEndDate"] = "tomorrow"; }, Case::InvalidValue},
        {"four app names for three apps", [](Json &j) {
             j["sourcePlatform"] = "ios";
             j["targets"] = Json {{"kind", "ios"}, {"appNames", Json::array({"a", "b", "c", "d"})}, {"appCount", 3}};
         }, invalid("targets", "has an invalid app count")},
        {"an untrimmed app name", [](Json &j) {
             j["sourcePlatform"] = "ios";
             j["targets"] = Json {{"kind", "ios"}, {"appNames", Json::array({"Photos\n"})}, {"appCount", 1}};
         }, invalid("targets.appNames[]", "must already be trimmed")},
        {"phone source with website targets", [](Json &j) { j["sourcePlatform"] = "ios"; },
            invalid("targets.kind", "must match sourcePlatform")},
        {"a capital letter", [](Json &j) { j["targets"]["domains"][0] = "News.example"; },
            invalid("targets.domains[]", "must be a canonical lowercase domain")},
        {"an underscore", [](Json &j) { j["targets"]["domains"][0] = "my_site.example"; },
            invalid("targets.domains[]", "must be a canonical lowercase domain")},
        {"a leading hyphen", [](Json &j) { j["targets"]["domains"][0] = "-site.example"; },
            invalid("targets.domains[]", "must be a canonical lowercase domain")},
        {"a trailing dot", [](Json &j) { j["targets"]["domains"][0] = "site.example."; },
            invalid("targets.domains[]", "must be a canonical lowercase domain")},
        {"254 characters", [](Json &j) { j["targets"]["domains"][0] = std::string(254, 'a'); },
            invalid("targets.domains[]", "must be a canonical lowercase domain")},
        {"51 domains", [](Json &j) { j["targets"]["domains"] = Json(std::vector<std::string>(51, "a.example")); },
            invalid("targets.domains", "must contain 1...50 domains")},
        {"an extra key set to null in the schedule", [](Json &j) { j["schedule"]["x"] = nullptr; },
            u"Unexpected field(s) at schedule: x."_s},
        {"a missing schedule", [](Json &j) { j.erase("schedule"); }, Case::MissingKey},
    };
    // Each row edits its own copy, so no change carries over to the next. The source is a preset
    // that reads back without error, so a refusal must come from the edit.
    const Json good = written(evenings());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json json = good;
        c.mutate(json);
        EXPECT_EQ(refusalOf(json), c.refusal);
    }
}

TEST(QuorvaneControlChallengePreset, acceptsTheContractsEdgesAndNormalisesOnlyThroughTheAllowance)
{
    Json json = written(evenings());
    // 1 + 251 + 1 makes 253 characters, the longest length accepted, one below the 254 refused
    // above.
    json["targets"]["domains"][0] = std::string(1, 'a') + std::string(251, '.') + "z";
    json["schedule"]["timeWindow"] = Json {{"startMinutes", 0}, {"endMinutes", 1440}};
    // A known key set to null reads as absent, unlike an unknown key, which is refused even when
    // null.
    json["fixedDuration"] = nullptr;
    // An end date may accompany a lifetime from now on, whereas a fixed duration may not.
    json["durationEndDate"] = "2026-03-01T10:00:00Z";
    json["openingRule"] = sessionsRule("factsAndQuotes", 5, Json::array({waitSetting("factsAndQuotes", 5)}));
    // The 3 passes the range check, but facts and quotes take no breath count, so the allowance
    // that is read has none.
    json["openingRule"]["frictionBreathCount"] = 3;
    const QuorvaneControlChallengePresetV1 preset = read(json);
    ASSERT_NE(preset.openingRule.allowance(), nullptr);
    EXPECT_EQ(preset.openingRule.allowance()->frictionBreathCount, std::nullopt);
    EXPECT_FALSE(preset.fixedDuration);

    json = written(evenings());
    // The pool holds a wait of 20 and two breaths, yet the rule keeps its own 10 seconds and no
    // breath count: settings of pool members do not move up into the rule.
    json["openingRule"] = sessionsRule("random", 10,
        Json::array({waitSetting("wait15Seconds", 20),
            Json {{"option", "mindfulBreath"}, {"settings", Json {{"kind", "mindfulBreath"}, {"breathCount", 2}}}}}));
    // The preset from read() is a temporary that ends with this statement, so the allowance is
    // copied and not kept by pointer.
    const QuorvaneControlTimeLimitedAllowance random = *read(json).openingRule.allowance();
    EXPECT_EQ(random.frictionWaitSeconds, 10);
    EXPECT_EQ(random.frictionBreathCount, std::nullopt);
    EXPECT_EQ(random.frictionConfigurations.size(), 2);

    json = written(evenings());
    json["duration"] = "customDuration";
    json["durationEndDate"] = "2026-03-01T10:00:00Z";
    // An unknown key inside fixedDuration is ignored, unlike one at the top level or in the
    // schedule, the rule or the friction settings.
    json["fixedDuration"] = Json {{"count", 24}, {"unit", "hours"}, {"note", "ignored"}};
    EXPECT_EQ(read(json).fixedDuration, (QuorvaneFixedDuration {.count = 24, .unit = Unit::Hours}));
}

} // namespace
} // namespace quorvane
