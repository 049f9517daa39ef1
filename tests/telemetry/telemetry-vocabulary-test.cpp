/*
 * Pins the text and JSON that the telemetry types turn into, so that a renamed, moved or added
 * enumerator shows up as a failure. The enum checks go through allCases, rawValue and
 * fromRawValue, or through Json conversion. The context check encodes one value, compares the
 * dumped text and then decodes copies in which a single key was removed or altered. The property
 * checks compare values by kind and content, then read one property set both as a JSON object and
 * as a list of entries.
 */
#include "telemetry/vocabulary/quorvane-telemetry-context.h"
#include "telemetry/vocabulary/quorvane-telemetry-control-composer-step.h"
#include "telemetry/vocabulary/quorvane-telemetry-event-name.h"
#include "telemetry/vocabulary/quorvane-telemetry-permission-authorization-status.h"
#include "telemetry/vocabulary/quorvane-telemetry-properties.h"

#include <gtest/gtest.h>

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <QSet>

#include <cmath>
#include <limits>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

// Keeps the order of allCases, so a caller can check positions as well as texts.
template <class E> QStringList rawValues()
{
    QStringList values;
    for (const E value : allCases<E>())
        values.append(rawValue(value));
    return values;
}

TEST(TelemetryEventName, rawValuesAreTheSnakeCaseNamesWithDollarForTheFirstFive)
{
    const QStringList values = rawValues<QuorvaneTelemetryEventName>();
    // A new event needs this number raised here and in the next check. The stop on failure also
    // keeps last() below from running on an empty list.
    ASSERT_EQ(values.size(), 80);
    // A set drops duplicates, so fewer than 80 entries means two events share a text and
    // fromRawValue could not tell them apart.
    EXPECT_EQ(QSet<QString>(values.cbegin(), values.cend()).size(), 80) << "raw values repeat";
    for (qsizetype index = 0; index < values.size(); ++index) {
        SCOPED_TRACE(values.at(index).toStdString());
        // Checks both directions: indexes 0 to 4 must start with a dollar sign and index 5 onwards
        // must not.
        EXPECT_EQ(values.at(index).startsWith(u'$'), index < 5);
    }
    constexpr struct {
        QuorvaneTelemetryEventName name;
        const char16_t *raw;
    } cases[] = {
        {QuorvaneTelemetryEventName::Pageview, u"$pageview"},
        {QuorvaneTelemetryEventName::WebVitals, u"$web_vitals"},
        {QuorvaneTelemetryEventName::MarketingCtaClicked, u"marketing_cta_clicked"},
        {QuorvaneTelemetryEventName::DailyRecapXpPresented, u"daily_recap_xp_presented"},
        {QuorvaneTelemetryEventName::UserErrorActionSelected, u"user_error_action_selected"},
        {QuorvaneTelemetryEventName::ApiErrorReturned, u"api_error_returned"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(rawValue(c.name), QString::fromUtf16(c.raw));
        EXPECT_EQ(fromRawValue<QuorvaneTelemetryEventName>(QString::fromUtf16(c.raw)), c.name);
    }
    EXPECT_EQ(values.last(), u"api_error_returned"_s);
}

TEST(TelemetryVocabulary, constructionFromRawTextIsExact)
{
    // Text that matches no case gives nullopt instead of throwing, unlike the Json conversion used
    // further down.
    EXPECT_EQ(fromRawValue<QuorvaneTelemetryEventName>(u"pageview"), std::nullopt);
    EXPECT_EQ(fromRawValue<QuorvaneTelemetryEventName>(u"$pageview"), QuorvaneTelemetryEventName::Pageview);
    EXPECT_EQ(fromRawValue<QuorvaneTelemetryPropertyKey>(u"attempt_id"), QuorvaneTelemetryPropertyKey::AttemptID);
    // Near misses in spelling, letter case and leading space: the lookup neither folds case nor
    // trims.
    for (const QString &text : {u"attemptID"_s, u"Attempt_id"_s, u"attempt_ID"_s, u" attempt_id"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(fromRawValue<QuorvaneTelemetryPropertyKey>(text), std::nullopt);
    }
    EXPECT_EQ(allCases<QuorvaneTelemetryPropertyKey>().size(), 41);
    EXPECT_EQ(rawValue(QuorvaneTelemetryPropertyKey::AllTimeXP), u"all_time_xp"_s);
}

TEST(TelemetryVocabulary, caseListsKeepTheirOrder)
{
    const auto surfaces = allCases<QuorvaneTelemetrySurface>();
    ASSERT_EQ(surfaces.size(), 11);
    EXPECT_EQ(surfaces.first(), QuorvaneTelemetrySurface::Onboarding);
    EXPECT_EQ(surfaces.last(), QuorvaneTelemetrySurface::AllowedSession);
    EXPECT_EQ(rawValue(QuorvaneTelemetrySurface::ControlComposer), u"control_composer"_s);
    const auto steps = allCases<QuorvaneTelemetryControlComposerStep>();
    ASSERT_EQ(steps.size(), 14);
    EXPECT_EQ(steps.last(), QuorvaneTelemetryControlComposerStep::Review);
    // Compares the whole list, so both the order and the texts are fixed. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rawValues<QuorvaneTelemetryPermissionAuthorizationStatus>(),
        (QStringList {u"granted"_s, u"denied"_s, u"not_determined"_s, u"unavailable"_s}));
}

TEST(TelemetryVocabulary, hardcoreModeStepKeepsItsOlderName)
{
    // The enumerator and its written text differ, so deriving the text from the enumerator's name
    // would break both directions.
    EXPECT_EQ(Json(QuorvaneTelemetryControlComposerStep::HardcoreMode), Json("hardening"));
    EXPECT_EQ(Json("hardening").get<QuorvaneTelemetryControlComposerStep>(),
        QuorvaneTelemetryControlComposerStep::HardcoreMode);
    // The text that would follow from the enumerator's name is not accepted as an alias.
    EXPECT_THROW((void)Json("hardcore_mode").get<QuorvaneTelemetryControlComposerStep>(), DecodingError);
}

TEST(TelemetryContext, writesEveryKeyAndRequiresEveryKey)
{
    const QuorvaneTelemetryContext context(QuorvaneTelemetryPlatform::Macos, QuorvaneTelemetrySource::MacosApp,
        QuorvaneTelemetryEnvironment::Staging, u"macos@1.2+34"_s, u"1.2"_s, u"34"_s,
        QuorvaneTelemetrySurface::DailyRecap);
    const Json encoded = context;
    // Comparing dumped text fixes the key order too. The event_version of 1 is no constructor
    // argument, yet it is written and, as the loop below shows, required when reading.
    EXPECT_EQ(dumpJson(encoded),
        R"({"platform":"macos","source":"macos_app","environment":"staging","release":"macos@1.2+34",)"
        R"("app_version":"1.2","build":"34","event_version":1,"surface":"daily_recap"})");
    EXPECT_EQ(encoded.get<QuorvaneTelemetryContext>(), context);

    for (const char *key : {"surface", "event_version", "platform", "app_version"}) {
        SCOPED_TRACE(key);
        // Each round starts from a fresh copy, so exactly one key is absent and the reported key
        // path can only mean that one.
        Json missing = encoded;
        missing.erase(key);
        try {
            (void)missing.get<QuorvaneTelemetryContext>();
            ADD_FAILURE() << "decoded without " << key;
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::MissingKey);
            EXPECT_EQ(error.keyPath(), QString::fromUtf8(key));
        }
    }
    // Here the key is present but its text names no surface, which must fail as well instead of
    // falling back to some default.
    Json unknownSurface = encoded;
    unknownSurface["surface"] = "dashboard";
    EXPECT_THROW((void)unknownSurface.get<QuorvaneTelemetryContext>(), DecodingError);
}

TEST(TelemetryPropertyValue, equalityFollowsKindAndPayload)
{
    using Value = QuorvaneTelemetryPropertyValue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Payloads compare as doubles do, not by their bits: NaN differs from itself, while -0.0 and
    // 0.0 below are equal.
    EXPECT_NE(Value::number(nan), Value::number(nan));
    // The kind counts before the content, so an integer 1 and a number 1.0 stay different.
    EXPECT_NE(Value::integer(1), Value::number(1.0));
    EXPECT_NE(Value::token(u"true"_s), Value::boolean(true));
    EXPECT_EQ(Value::number(-0.0), Value::number(0.0));
    // A token made from an enumerator equals one made from its raw text, so the enum type is not
    // part of the value.
    EXPECT_EQ(Value::token(QuorvaneTelemetrySurface::ControlDetails), Value::token(u"control_details"_s));
}

TEST(TelemetryProperties, payloadUsesRawKeysAndPlainValues)
{
    using Key = QuorvaneTelemetryPropertyKey;
    using Value = QuorvaneTelemetryPropertyValue;
    // StepIndex is given first but comes out last in both forms below, so the output does not
    // follow the order of this list.
    const QuorvaneTelemetryProperties properties {{Key::StepIndex, Value::integer(3)},
        {Key::AttemptID, Value::token(u"a-1"_s)}, {Key::HardenEditing, Value::boolean(false)},
        {Key::CurrentXP, Value::number(2.5)}};
    EXPECT_EQ(dumpJson(properties.payload()),
        R"({"attempt_id":"a-1","current_xp":2.5,"harden_editing":false,"step_index":3})");
    const auto entries = properties.payloadEntries();
    // Stops here on a wrong size, as first() and last() need a list that is not empty.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.first().first, u"attempt_id"_s);
    EXPECT_EQ(entries.last().second, Json(3));
}

} // namespace
