/*
 * Pins the stored names of the control enumerations and the order in which allCases lists them.
 * One template runs the same checks for each string-valued type: write, read back, refuse a
 * changed capital and refuse an unknown name. Weekdays are tested apart because they are stored as
 * numbers.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-control-day-preset.h"
#include "control-model/quorvane-control-friction-preset.h"
#include "control-model/quorvane-control-friction-settings.h"
#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-hardcore-mode.h"
#include "control-model/quorvane-override-method.h"
#include "control-model/quorvane-override-settings.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::decodingError;

/// Every case in all-cases order writes its raw value, reads back, and an unknown or differently cased raw value
/// is refused with a message that names it.
template <class E> void expectRawValues(const QStringList &expected)
{
    const QList<E> cases = allCases<E>();
    // Must hold before the loop, which uses one index for both lists. A failed ASSERT leaves just
    // this helper, so the caller still goes on to its next enumeration.
    ASSERT_EQ(cases.size(), expected.size());
    for (qsizetype index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(expected[index].toStdString());
        const Json written = cases[index];
        EXPECT_EQ(written, Json(expected[index].toStdString()));
        EXPECT_EQ(decodeValue<E>(written), cases[index]);
        // Changes the first letter alone, "fromNowOn" to "FromNowOn". This works as long as the
        // raw value starts with a lower-case letter.
        const QString shouted = expected[index].left(1).toUpper() + expected[index].mid(1);
        EXPECT_EQ(fromRawValue<E>(shouted), std::nullopt);
    }
    // The argument is JSON text, so the inner quotes are needed to make it a string value.
    const auto error = decodingError<E>(R"("noSuchValue")");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorCase(), DecodingError::Case::InvalidValue);
    EXPECT_TRUE(error->message().contains(u"noSuchValue"_s)) << error->message().toStdString();
}

TEST(ControlModelRawValues, storedNamesAndOrder)
{
    // Names are matched by position, so a new case has to be added here at its place in allCases.
    // Changing a name would make values already stored under it unreadable.
    expectRawValues<QuorvaneControlLifetime>({u"fromNowOn"_s, u"next1Hour"_s, u"next4Hours"_s, u"next8Hours"_s,
        u"next1Day"_s, u"next1Week"_s, u"next1Month"_s, u"next30Days"_s, u"customDuration"_s});
    expectRawValues<QuorvaneControlFrictionPreset>({u"random"_s, u"noFriction"_s, u"wait15Seconds"_s,
        u"mindfulBreath"_s, u"factsAndQuotes"_s, u"minigame"_s, u"wait60Seconds"_s});
    expectRawValues<QuorvaneOverrideMethod>(
        {u"partnerCode"_s, u"beforeScrollWait10Minutes"_s, u"mindfulPause"_s, u"strictBlock"_s});
    expectRawValues<QuorvaneControlAccessModeChoice>({u"timeLimitedSessions"_s, u"blockedUnlessUnlocked"_s});
    expectRawValues<QuorvaneControlDayPreset>({u"everyDay"_s, u"weekdays"_s, u"weekends"_s, u"custom"_s});
    expectRawValues<QuorvaneFixedDuration::Unit>({u"hours"_s, u"days"_s, u"weeks"_s, u"months"_s});
    expectRawValues<QuorvaneControlHardcoreModeFeature>({u"editing"_s, u"uninstall"_s, u"quitting"_s});
    expectRawValues<QuorvaneControlFrictionSettings::Kind>({u"wait"_s, u"mindfulBreath"_s});
    expectRawValues<QuorvaneOverrideSettings::Kind>(
        {u"timedSession"_s, u"mindfulPause"_s, u"partnerCode"_s, u"strictBlock"_s});
}

TEST(ControlModelRawValues, weekdayIsANumber)
{
    // Sunday is 1 and Monday 2, so 0 and 8 fall just outside the week. A number written as a
    // string is refused as well.
    EXPECT_EQ(Json(QuorvaneWeekday::Sunday), Json(1));
    EXPECT_EQ(decodeValue<QuorvaneWeekday>(Json(2)), QuorvaneWeekday::Monday);
    for (const char *text : {"0", "8", "-1", "\"2\""}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(decodingError<QuorvaneWeekday>(text).has_value());
    }
}

TEST(ControlModelRawValues, rawValueMustBeAString)
{
    // A value that is no string gives WrongType, while InvalidValue is kept for a string that
    // names no case.
    const auto error = decodingError<QuorvaneControlLifetime>("3");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorCase(), DecodingError::Case::WrongType);
}

} // namespace
} // namespace quorvane
