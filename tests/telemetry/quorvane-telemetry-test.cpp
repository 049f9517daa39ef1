/*
 * Drives the telemetry hub with a recorder installed as its client and compares the calls that
 * reach the recorder, in order, with the expected list. Parameterised tables cover which captured
 * events pass, by value format, by keys allowed for the event and by values the event requires.
 * The remaining tests cover the hub's memory of the identified user across install, enable and
 * reset, the sharing check, the normalising of exceptions and calls from several threads. A
 * refused call shows up as a missing record or a false result.
 */
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/json-coding.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

using Name = QuorvaneTelemetryEventName;
using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;
using Record = QuorvaneTelemetryRecord;
using Surface = QuorvaneTelemetrySurface;

// Gives each test its own hub, recorder and sharing switch. The switch is declared before the hub
// because the hub's callback reads it, so it is built earlier and destroyed later.
class TelemetryHub : public ::testing::Test {
protected:
    // The recorder is declared after the hub, but the constructor body runs once all members
    // exist, so it is already created here.
    TelemetryHub() { hub.install(recorder); }

    [[nodiscard]] QList<Record> records() const { return recorder->records(); }

    // Atomic because the hub may ask for it from whichever thread calls in, as the many-threads
    // test does.
    std::atomic<bool> isSharingEnabled {true};
    QuorvaneTelemetry hub {[this] { return isSharingEnabled.load(); }};
    std::shared_ptr<QuorvaneTelemetryRecorder> recorder = std::make_shared<QuorvaneTelemetryRecorder>();
};

// One row of a capture table: the event, its properties and whether the recorder should see it.
struct CaptureCase {
    const char *name;
    Name event;
    QuorvaneTelemetryProperties properties;
    bool isForwarded;
};

// GoogleTest uses the result as part of the test name, so the name of a case may hold only ASCII
// letters, digits and underscores and must be unique within its table.
std::string caseName(const ::testing::TestParamInfo<CaptureCase> &info)
{
    return info.param.name;
}

class TelemetryHubCapture : public TelemetryHub, public ::testing::WithParamInterface<CaptureCase> { };

// A forwarded event must arrive with its name, surface and properties unchanged. A refused one
// must leave the recorder empty, so neither a trimmed event nor an error record may take its
// place.
TEST_P(TelemetryHubCapture, forwardsValidEventsAndDropsTheRestWithoutATrace)
{
    const CaptureCase &c = GetParam();
    hub.capture(c.event, Surface::Home, c.properties);
    if (c.isForwarded)
        EXPECT_EQ(records(), (QList<Record> {Record::Captured {{c.event, Surface::Home, c.properties}}}));
    else
        EXPECT_TRUE(records().isEmpty());
}

// These two tokens sit on either side of the length limit: 64 characters pass and 65 do not.
const QString token64(64, u'a');
const QString token65(65, u'a');
const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(ValueRules, TelemetryHubCapture,
    ::testing::Values(
        CaptureCase {"token_of_64", Name::DailyRecapPresented, {{Key::RecapSource, Value::token(token64)}}, true},
        CaptureCase {"token_of_65", Name::DailyRecapPresented, {{Key::RecapSource, Value::token(token65)}}, false},
        CaptureCase {"empty_token", Name::DailyRecapPresented, {{Key::RecapSource, Value::token({})}}, false},
        CaptureCase {
            "token_with_blank", Name::DailyRecapPresented, {{Key::RecapSource, Value::token(u"a b"_s)}}, false},
        CaptureCase {"token_with_dot", Name::DailyRecapPresented, {{Key::RecapSource, Value::token(u"a.b"_s)}}, false},
        CaptureCase {
            "token_with_accent", Name::DailyRecapPresented, {{Key::RecapSource, Value::token(u"caf\u00e9"_s)}}, false},
        CaptureCase {
            "token_with_line_break", Name::DailyRecapPresented, {{Key::RecapSource, Value::token(u"home\n"_s)}}, false},
        CaptureCase {"token_of_hyphens_and_underscores", Name::DailyRecapPresented,
            {{Key::RecapSource, Value::token(u"A-z_09"_s)}}, true},
        CaptureCase {"integer_zero", Name::DailyRecapStreakPresented, {{Key::CurrentStreak, Value::integer(0)}}, true},
        CaptureCase {
            "negative_integer", Name::DailyRecapStreakPresented, {{Key::CurrentStreak, Value::integer(-1)}}, false},
        CaptureCase {"negative_zero", Name::DailyRecapXpPresented, {{Key::CurrentXP, Value::number(-0.0)}}, true},
        CaptureCase {"negative_half", Name::DailyRecapXpPresented, {{Key::CurrentXP, Value::number(-0.5)}}, false},
        CaptureCase {"infinity", Name::DailyRecapXpPresented, {{Key::CurrentXP, Value::number(infinity)}}, false},
        CaptureCase {"nan", Name::DailyRecapXpPresented, {{Key::CurrentXP, Value::number(nan)}}, false},
        CaptureCase {"boolean", Name::ControlUpdated, {{Key::HardenEditing, Value::boolean(false)}}, true},
        CaptureCase {"one_bad_value_fails_all", Name::DailyRecapStreakPresented,
            {{Key::RecapSource, Value::token(u"home"_s)}, {Key::BestStreak, Value::integer(-3)}}, false}),
    caseName);

// Fills in the sixteen keys that ControlCreated accepts. Each gets the integer 1, even the ones
// that carry tokens or booleans elsewhere, because the tables that use it are about keys and not
// about value types.
QuorvaneTelemetryProperties controlCreatedProperties()
{
    QuorvaneTelemetryProperties properties;
    for (const Key key : {Key::CreationMode, Key::ComposerVersion, Key::Duration, Key::Schedule, Key::FrictionVariant,
             Key::OverrideVariant, Key::ControlledTargetAppCount, Key::ControlledTargetCategoryCount,
             Key::ControlledTargetWebsiteCount, Key::ControlledTargetCount, Key::AccessMode, Key::FrictionStackCount,
             Key::HardenEditing, Key::HardenUninstall, Key::HardenQuitting, Key::ScheduleDayCategory})
        properties.values.insert_or_assign(key, Value::integer(1));
    return properties;
}

// Each event has its own set of allowed keys, and one foreign key drops the whole event. The same
// sixteen keys pass for ControlCreated and fail for ControlUpdated. ChallengeCreated,
// UserSignedUp, ApiErrorReturned, Pageview and Exception are refused even without properties,
// whereas ControlDeleted passes bare.
INSTANTIATE_TEST_SUITE_P(AllowedKeys, TelemetryHubCapture,
    ::testing::Values(CaptureCase {"control_deleted_bare", Name::ControlDeleted, {}, true},
        CaptureCase {
            "control_deleted_with_a_property", Name::ControlDeleted, {{Key::Action, Value::token(u"x"_s)}}, false},
        CaptureCase {"challenge_created", Name::ChallengeCreated, {}, false},
        CaptureCase {"user_signed_up", Name::UserSignedUp, {}, false},
        CaptureCase {"api_error_returned", Name::ApiErrorReturned, {}, false},
        CaptureCase {"pageview", Name::Pageview, {}, false}, CaptureCase {"exception_name", Name::Exception, {}, false},
        CaptureCase {"step_viewed_with_its_keys", Name::OnboardingStepViewed,
            {{Key::Flow, Value::token(u"first_launch"_s)}, {Key::Step, Value::token(u"welcome"_s)}}, true},
        CaptureCase {"step_viewed_with_a_foreign_key", Name::OnboardingStepViewed,
            {{Key::Flow, Value::token(u"first_launch"_s)}, {Key::Outcome, Value::token(u"granted"_s)}}, false},
        CaptureCase {"control_created_with_every_key", Name::ControlCreated, controlCreatedProperties(), true},
        CaptureCase {"control_updated_with_creation_mode", Name::ControlUpdated, controlCreatedProperties(), false},
        CaptureCase {"user_error_action_selected", Name::UserErrorActionSelected,
            {{Key::ErrorCode, Value::token(u"rate_limited"_s)}, {Key::Action, Value::token(u"retry"_s)}}, true}),
    caseName);

// Here the keys are allowed and the event asks for particular values. A resolved permission needs
// an outcome that is a token from a fixed list, matched by case, so "Granted" fails. A status
// change also needs a known permission, and its list of outcomes differs: "restricted" passes for
// the first event and fails for the second.
INSTANTIATE_TEST_SUITE_P(RequiredValues, TelemetryHubCapture,
    ::testing::Values(CaptureCase {"resolved_skipped", Name::OnboardingPermissionResolved,
                          {{Key::Outcome, Value::token(u"skipped"_s)}}, true},
        CaptureCase {"resolved_restricted", Name::OnboardingPermissionResolved,
            {{Key::Outcome, Value::token(u"restricted"_s)}}, true},
        CaptureCase {"resolved_outcome_as_boolean", Name::OnboardingPermissionResolved,
            {{Key::Outcome, Value::boolean(true)}}, false},
        CaptureCase {"resolved_without_outcome", Name::OnboardingPermissionResolved,
            {{Key::Flow, Value::token(u"first_launch"_s)}}, false},
        CaptureCase {"resolved_unknown_outcome", Name::OnboardingPermissionResolved,
            {{Key::Outcome, Value::token(u"Granted"_s)}}, false},
        CaptureCase {"status_screen_time_granted", Name::PermissionStatusChanged,
            {{Key::Permission, Value::token(u"screen_time"_s)}, {Key::Outcome, Value::token(u"granted"_s)}}, true},
        CaptureCase {"status_notifications_not_determined", Name::PermissionStatusChanged,
            {{Key::Permission, Value::token(u"notifications"_s)}, {Key::Outcome, Value::token(u"not_determined"_s)}},
            true},
        CaptureCase {"status_restricted", Name::PermissionStatusChanged,
            {{Key::Permission, Value::token(u"screen_time"_s)}, {Key::Outcome, Value::token(u"restricted"_s)}}, false},
        CaptureCase {"status_unknown_permission", Name::PermissionStatusChanged,
            {{Key::Permission, Value::token(u"camera"_s)}, {Key::Outcome, Value::token(u"granted"_s)}}, false},
        CaptureCase {"status_without_permission", Name::PermissionStatusChanged,
            {{Key::Outcome, Value::token(u"granted"_s)}}, false}),
    caseName);

TEST_F(TelemetryHub, identifyAcceptsOnlyWellFormedIdentifiers)
{
    hub.identify(u"previous"_s);
    const struct {
        const char *name;
        QString userID;
        bool isAccepted;
    } cases[] = {
        {"128 characters", QString(128, u'x'), true},
        {"129 characters", QString(129, u'x'), false},
        {"empty", QString(), false},
        {"dot", u"user.1"_s, false},
        {"blank", u"user 1"_s, false},
        {"non-ASCII letter", u"us\u00e9r"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the hub back to the same user before each case, because an accepted identifier from
        // the case before has replaced it. The count is taken afterwards so that the records of
        // this step are left out.
        hub.identify(u"previous"_s);
        const auto before = records().size();
        hub.identify(c.userID);
        EXPECT_EQ(records().size() > before, c.isAccepted);
        // Empty properties are valid and sharing is on, so the result depends only on who is
        // identified. It is true exactly when "previous" is still the current user.
        EXPECT_EQ(hub.setPersonPropertiesForUser({}, u"previous"_s), !c.isAccepted)
            << "a refused identifier must leave the previous user identified";
    }
}

TEST_F(TelemetryHub, identifyResetsOnlyWhenTheUserChanges)
{
    // Repeating the same user is forwarded again without a reset. Moving from "a" to "b" puts a
    // reset in between, so that the two users are not joined.
    hub.identify(u"a"_s);
    hub.identify(u"a"_s);
    hub.identify(u"b"_s);
    // An explicit reset forgets the user. Identifying "c" next therefore adds no second reset.
    hub.reset();
    hub.identify(u"c"_s);
    EXPECT_EQ(records(),
        (QList<Record> {Record::Identified {u"a"_s}, Record::Identified {u"a"_s}, Record::Reset {},
            Record::Identified {u"b"_s}, Record::Reset {}, Record::Identified {u"c"_s}}));
}

TEST_F(TelemetryHub, installIdentifiesTheStoredUserOnTheNewClientOnly)
{
    hub.identify(u"user-1"_s);
    auto next = std::make_shared<QuorvaneTelemetryRecorder>();
    // The hub remembers the user and replays it to the client it is given. The old client gets
    // nothing more: neither the replay nor the surface view that follows.
    hub.install(next);
    hub.surfaceViewed(Surface::Settings);
    EXPECT_EQ(records(), (QList<Record> {Record::Identified {u"user-1"_s}}));
    EXPECT_EQ(
        next->records(), (QList<Record> {Record::Identified {u"user-1"_s}, Record::SurfaceViewed {Surface::Settings}}));

    auto fresh = std::make_shared<QuorvaneTelemetryRecorder>();
    // With no user stored there is nothing to replay, so installing alone must not reach the
    // client.
    QuorvaneTelemetry unidentified {[] { return true; }};
    unidentified.install(fresh);
    EXPECT_TRUE(fresh->records().isEmpty());
}

TEST_F(TelemetryHub, enablingReidentifiesTheStoredUser)
{
    // Nobody is identified yet, so enabling is forwarded on its own.
    hub.setEnabled(true);
    hub.identify(u"user-1"_s);
    hub.setEnabled(false);
    // Disabling did not clear the stored user, and enabling again sends it after the enabled call.
    // The order matters to a client that ignores identification while it is off.
    hub.setEnabled(true);
    EXPECT_EQ(records(),
        (QList<Record> {Record::Enabled {true}, Record::Identified {u"user-1"_s}, Record::Enabled {false},
            Record::Enabled {true}, Record::Identified {u"user-1"_s}}));
}

TEST_F(TelemetryHub, personPropertiesForUserNeedSharingTheIdentifiedUserAndValidity)
{
    // The same valid properties are offered under changing conditions, and each refusal returns
    // false and records nothing. The final list proves that just one of the six calls got through.
    QuorvaneTelemetryPersonProperties properties;
    properties.socialConnectionCount = 4;
    EXPECT_FALSE(hub.setPersonPropertiesForUser(properties, u"user-1"_s)) << "before identify";
    hub.identify(u"user-1"_s);
    EXPECT_FALSE(hub.setPersonPropertiesForUser(properties, u"user-2"_s)) << "another user";
    isSharingEnabled = false;
    EXPECT_FALSE(hub.setPersonPropertiesForUser(properties, u"user-1"_s)) << "sharing off";
    isSharingEnabled = true;
    QuorvaneTelemetryPersonProperties invalid;
    invalid.socialConnectionCount = -1;
    EXPECT_FALSE(hub.setPersonPropertiesForUser(invalid, u"user-1"_s)) << "invalid";
    EXPECT_TRUE(hub.setPersonPropertiesForUser(properties, u"user-1"_s));
    hub.reset();
    EXPECT_FALSE(hub.setPersonPropertiesForUser(properties, u"user-1"_s)) << "after reset";
    EXPECT_EQ(records(),
        (QList<Record> {Record::Identified {u"user-1"_s}, Record::PersonProperties {properties}, Record::Reset {}}));
}

TEST_F(TelemetryHub, setPersonPropertiesChecksOnlyValidity)
{
    // With sharing off and nobody identified, valid properties still reach the client. Unlike
    // setPersonPropertiesForUser, this call leaves those two checks to its caller, and an invalid
    // source such as "Direct" is dropped silently.
    isSharingEnabled = false;
    QuorvaneTelemetryPersonProperties signup;
    signup.signupSource = u"direct"_s;
    hub.setPersonProperties(signup);
    QuorvaneTelemetryPersonProperties invalid;
    invalid.signupSource = u"Direct"_s;
    hub.setPersonProperties(invalid);
    EXPECT_EQ(records(), (QList<Record> {Record::PersonProperties {signup}}));
}

TEST_F(TelemetryHub, setOnceSendsTheRecordThenTheLastObservedDate)
{
    const Date now = Date::fromUnixSeconds(1741064767.0);
    // Needs an identified user, because the set-once record carries the user's identifier.
    hub.setPersonPropertiesOnce(QuorvaneTelemetryPlatform::Macos, now);
    EXPECT_TRUE(records().isEmpty()) << "nobody identified";
    hub.identify(u"user-1"_s);
    // Identification went through before sharing is turned off, so the refusal that follows can
    // only come from the sharing check.
    isSharingEnabled = false;
    hub.setPersonPropertiesOnce(QuorvaneTelemetryPlatform::Macos, now);
    isSharingEnabled = true;
    // One accepted call gives two records: the first-observed date under the user's identifier,
    // then an ordinary property with the same date as last observed.
    hub.setPersonPropertiesOnce(QuorvaneTelemetryPlatform::Macos, now);
    QuorvaneTelemetryPersonProperties lastObserved;
    lastObserved.macosLastObservedAt = now;
    EXPECT_EQ(records(),
        (QList<Record> {Record::Identified {u"user-1"_s},
            Record::PersonPropertiesOnce {u"user-1"_s, {QuorvaneTelemetryPlatform::Macos, now}},
            Record::PersonProperties {lastObserved}}));
}

TEST_F(TelemetryHub, exceptionsAreNormalisedAndAlwaysForwarded)
{
    const DecodingError error(DecodingError::Case::MissingKey, u"pacts"_s);
    // Covers several limits at once: blanks and hyphens in the code become underscores, the
    // 300-character message is cut to 256, and the step index of -1 makes the properties invalid.
    // The exception is still sent, without those properties.
    hub.captureException(error, u"Account Session-Changed"_s, u"Sign In"_s, Surface::Settings, QString(300, u'm'), 42,
        {{Key::StepIndex, Value::integer(-1)}});
    // Sends capitals and digits outside ASCII, an operation of 70 characters that is cut to 64,
    // and a message of nothing but white space.
    hub.captureException(std::runtime_error("boom"), u"\u00c9CHEC r\u00e9seau \u0661\u0662"_s, QString(70, u'o'),
        Surface::Home, u"  \n "_s);
    hub.captureException(std::runtime_error("boom"), u"code"_s, u"op"_s, Surface::Home);

    const auto recorded = records();
    ASSERT_EQ(recorded.size(), 3);
    // std::get throws if the record holds another kind of call, so a wrong record fails the test
    // here instead of being misread.
    const auto &first = std::get<Record::Exception>(recorded.at(0).payload).exception;
    EXPECT_EQ(first.code, u"account_session_changed"_s);
    EXPECT_EQ(first.operation, u"sign_in"_s);
    // The type is the class name in lower case. No underscore is put between its words, while
    // runtime_error below keeps the one it has and loses its std qualifier.
    EXPECT_EQ(first.type, u"decodingerror"_s);
    EXPECT_EQ(first.surface, Surface::Settings);
    EXPECT_EQ(first.message, QString(256, u'm'));
    EXPECT_EQ(first.errorCode, 42);
    EXPECT_EQ(first.properties, QuorvaneTelemetryProperties {}) << "invalid properties are replaced by none";

    const auto &second = std::get<Record::Exception>(recorded.at(1).payload).exception;
    EXPECT_EQ(second.code, u"\u00e9chec_r\u00e9seau_\u0661\u0662"_s) << "letters and digits of any script stay";
    EXPECT_EQ(second.operation, QString(64, u'o'));
    EXPECT_EQ(second.type, u"runtime_error"_s);
    EXPECT_EQ(second.message, QString()) << "white space only becomes empty, not absent";
    EXPECT_EQ(second.errorCode, std::nullopt);

    const auto &third = std::get<Record::Exception>(recorded.at(2).payload).exception;
    // Without a message argument the field stays absent. The text "boom" inside the exception is
    // not used in its place.
    EXPECT_EQ(third.message, std::nullopt);
}

TEST_F(TelemetryHub, normalisedTextsCountUserPerceivedCharacters)
{
    // "e" with a combining accent is one character: 64 of them are kept whole, and the token never ends between
    // a letter and its accent.
    QString decomposed;
    // Seventy letters with an accent are 70 characters but 140 UTF-16 units, so the two ways of
    // counting give different results.
    for (int index = 0; index < 70; ++index)
        decomposed += u"e\u0301"_s;
    hub.captureException(std::runtime_error("x"), decomposed, u"op"_s, Surface::Home, decomposed);
    const auto &exception = std::get<Record::Exception>(records().at(0).payload).exception;
    // The limit of 64 characters keeps 64 pairs, which are 128 units. Counting units instead would
    // have kept 32 letters.
    EXPECT_EQ(exception.code.size(), 128);
    EXPECT_TRUE(exception.code.endsWith(u"e\u0301"_s));
    EXPECT_EQ(exception.message->size(), 140) << "70 characters fit within 256";
}

TEST_F(TelemetryHub, recorderKeepsEveryCallInOrder)
{
    hub.setEnabled(false);
    hub.surfaceViewed(Surface::Friction);
    // Capturing without a properties argument is recorded as an event with an empty set.
    hub.capture(Name::UserSignedOut, Surface::Settings);
    hub.reset();
    EXPECT_EQ(records(),
        (QList<Record> {Record::Enabled {false}, Record::SurfaceViewed {Surface::Friction},
            Record::Captured {{Name::UserSignedOut, Surface::Settings, {}}}, Record::Reset {}}));
}

// Four threads capture 200 events each while the client is being installed again, and none of the
// 800 may be lost. Nobody is identified, so the repeated installs add no records of their own.
TEST_F(TelemetryHub, acceptsCallsFromManyThreads)
{
    constexpr int threads = 4;
    constexpr int eventsPerThread = 200;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < threads; ++worker) {
        workers.emplace_back([this, worker] {
            for (int index = 0; index < eventsPerThread; ++index) {
                // The worker number, 0 to 3, is a valid token, so the rules for values drop none
                // of these events.
                hub.capture(Name::FrictionStarted, Surface::Friction,
                    {{Key::AttemptID, Value::token(QString::number(worker))}});
                // Runs at 0, 50, 100 and 150 in each thread. It is the same recorder each time, so
                // an event lands in the same list whichever side of the install it falls on.
                if (index % 50 == 0)
                    hub.install(recorder);
            }
        });
    }
    // All workers must have finished before the records are counted, and a std::thread destroyed
    // while still joinable ends the program.
    for (std::thread &worker : workers)
        worker.join();
    qsizetype captured = 0;
    for (const Record &record : records())
        captured += std::holds_alternative<Record::Captured>(record.payload) ? 1 : 0;
    EXPECT_EQ(captured, threads * eventsPerThread);
}

} // namespace
