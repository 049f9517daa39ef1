/*
 * Checks the settings that go with each override method, their stored form and whether settings
 * and method fit together. The settings hold one of four kinds, and the kind decides which number,
 * if any, is written and read next to it. Decoding checks the form alone; whether the kind suits a
 * method and its number is allowed is left to matches. The smaller settings types are also stored
 * alone, without a kind, and are tried that way too.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-override-configuration.h"

namespace quorvane {
namespace {

using namespace testing_support;

using M = QuorvaneOverrideMethod;
using O = QuorvaneOverrideSettings;

TEST(QuorvaneOverrideSettings, jsonForms)
{
    // The stored kind is independent of the enumerator's name: NoWayOut is written as
    // "strictBlock", and renaming that text would leave stored settings unreadable.
    const struct {
        const char *name;
        O settings;
        const char *written;
    } cases[] = {
        {"timed session", O::timedSession(30), R"({"kind":"timedSession","waitMinutes":30})"},
        {"mindful pause", O::mindfulPause(45), R"({"kind":"mindfulPause","pauseSeconds":45})"},
        {"partner code", O::partnerCode(), R"({"kind":"partnerCode"})"},
        {"no way out keeps its older name", O::noWayOut(), R"({"kind":"strictBlock"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dumpJson(Json(c.settings)), c.written);
        EXPECT_EQ(decodeValue<O>(json(c.written)), c.settings);
    }
    EXPECT_EQ(decodeValue<O>(json(R"({"kind":"strictBlock"})")).kind(), O::Kind::NoWayOut);
    // Fields belonging to another kind are not looked at, so a waitMinutes of the wrong type does
    // no harm beside partnerCode.
    EXPECT_EQ(decodeValue<O>(json(R"({"kind":"partnerCode","waitMinutes":"ignored"})")), O::partnerCode());

    // The 10 in the option is part of a fixed raw value. The real length is in waitMinutes, which
    // for this method may be anything from 5 to 120.
    EXPECT_EQ(dumpJson(Json(QuorvaneOverrideConfiguration {M::LongWait, O::timedSession(10)})),
        R"({"option":"beforeScrollWait10Minutes","settings":{"kind":"timedSession","waitMinutes":10}})");
    EXPECT_EQ(decodeValue<QuorvaneOverrideConfiguration>(
                  json(R"({"option":"strictBlock","settings":{"kind":"strictBlock"}})")),
        (QuorvaneOverrideConfiguration {M::NoWayOut, O::noWayOut()}));

    // Standing alone.
    EXPECT_EQ(dumpJson(Json(QuorvanePartnerCodeUnlockSettings {})), "{}");
    // Unknown keys are ignored, yet the value must still be an object; the next test has "[]"
    // refused.
    EXPECT_EQ(decodeValue<QuorvaneStrictBlockUnlockSettings>(json(R"({"anything":1})")),
        QuorvaneStrictBlockUnlockSettings {});
    EXPECT_EQ(decodeValue<QuorvaneTimedSessionUnlockSettings>(json(R"({"waitMinutes":60})")).waitMinutes, 60);
    EXPECT_EQ(dumpJson(Json(QuorvaneMindfulPauseUnlockSettings {})), R"({"pauseSeconds":30})");
}

TEST(QuorvaneOverrideSettings, rejectsBadForms)
{
    const struct {
        const char *name;
        // The errors are produced while the table is built, since the decoded type differs from
        // row to row and the loop could not choose it.
        std::optional<DecodingError> error;
        DecodingError::Case errorCase;
        const char16_t *path;
    } cases[] = {
        {"timed session without minutes", decodingError<O>(R"({"kind":"timedSession"})"),
            DecodingError::Case::MissingKey, u"waitMinutes"},
        {"pause without seconds", decodingError<O>(R"({"kind":"mindfulPause","waitMinutes":3})"),
            DecodingError::Case::MissingKey, u"pauseSeconds"},
        {"unknown kind", decodingError<O>(R"({"kind":"noWayOut"})"), DecodingError::Case::InvalidValue, u"kind"},
        {"not an object", decodingError<QuorvanePartnerCodeUnlockSettings>("[]"), DecodingError::Case::WrongType, u""},
        {"standalone minutes missing", decodingError<QuorvaneTimedSessionUnlockSettings>("{}"),
            DecodingError::Case::MissingKey, u"waitMinutes"},
        {"configuration without settings", decodingError<QuorvaneOverrideConfiguration>(R"({"option":"partnerCode"})"),
            DecodingError::Case::MissingKey, u"settings"},
    };
    // A missing number is reported under the key its kind needs, so waitMinutes does not stand in
    // for pauseSeconds. "noWayOut" is refused because the stored name is "strictBlock", and a
    // value that is no object has an empty path, as the failure is at the root.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.error.has_value());
        EXPECT_EQ(c.error->errorCase(), c.errorCase);
        EXPECT_EQ(c.error->keyPath(), QString::fromUtf16(c.path));
    }
}

TEST(QuorvaneOverrideSettings, defaultsFitTheirMethods)
{
    const struct {
        M method;
        O defaults;
    } cases[] = {
        {M::PartnerCode, O::partnerCode()},
        {M::LongWait, O::timedSession(10)},
        {M::MindfulPause, O::mindfulPause(30)},
        {M::NoWayOut, O::noWayOut()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.method).toStdString());
        EXPECT_EQ(O::defaultSettings(c.method), c.defaults);
        // Ties the defaults to the allowed ranges: 10 minutes lies within 5 to 120 and 30 seconds
        // is at least 1. A change to either side that parts them fails here.
        EXPECT_TRUE(c.defaults.matches(c.method));
    }
}

TEST(QuorvaneOverrideSettings, matchesNeedsTheOwnCaseWithAnAllowedValue)
{
    // Both ends of the range count as allowed, 5 and 120 minutes, and a pause starts at 1 second.
    // A number that would be fine for its own kind does not help when the kind belongs to another
    // method.
    const struct {
        const char *name;
        O settings;
        M method;
        bool matches;
    } cases[] = {
        {"5 minutes", O::timedSession(5), M::LongWait, true},
        {"120 minutes", O::timedSession(120), M::LongWait, true},
        {"4 minutes", O::timedSession(4), M::LongWait, false},
        {"121 minutes", O::timedSession(121), M::LongWait, false},
        {"pause for the long wait", O::mindfulPause(30), M::LongWait, false},
        {"pause of 1 s", O::mindfulPause(1), M::MindfulPause, true},
        {"pause of 0 s", O::mindfulPause(0), M::MindfulPause, false},
        {"strict block for partner code", O::noWayOut(), M::PartnerCode, false},
        {"partner code for no way out", O::partnerCode(), M::NoWayOut, false},
        {"timed session for partner code", O::timedSession(10), M::PartnerCode, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.settings.matches(c.method), c.matches);
    }
}

} // namespace
} // namespace quorvane
