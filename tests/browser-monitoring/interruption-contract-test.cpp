/*
 * These tests pin the JSON contract of the interruption types: the payload and its nested steps,
 * timed wait and witnesses, plus the action request and response. Two helpers feed the payload
 * tests: one decodes hand-written JSON text, the other builds a filled-in value in memory to be
 * written out. Cases then either compare exact dumped text, read text back into a value, or check
 * the key path and kind of the decoding error. Because dumps are compared as whole strings, member
 * order and number format are part of what is fixed here. The last tests also cover the failure
 * reason codes and the clean-up of typed partner codes.
 */
#include "browser-monitoring-test-support.h"

#include "browser-monitoring/interruption/quorvane-interruption-action-request.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-response.h"
#include "browser-monitoring/interruption/quorvane-interruption-partner-code.h"
#include "browser-monitoring/interruption/quorvane-interruption-payload.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Step = QuorvaneInterruptionFrictionStep;

// Shared by the full payload and the step cases. Its JSON form is spelled out by hand in the tests
// as id, kind and text alone, so a change to these values, or filling in attribution or source,
// means changing those strings too.
const QuorvaneReflectionPrompt prompt {
    .id = u"f1"_s, .kind = QuorvaneReflectionPrompt::Kind::Fact, .text = u"Fact."_s, .attribution = {}, .source = {}};

/// The required members of a payload, to which each case adds its own.
constexpr std::string_view requiredMembers
    = R"("requestID":"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d","pactID":"1A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D",)"
      R"("matchedDomain":"example.com","returnURL":"https://www.example.com/feed?x=1",)"
      R"("interruptionActionURL":"http://127.0.0.1:48211/interruption/action",)"
      R"("browserBundleIdentifier":"com.google.Chrome","kind":"overLimit","unlockMethod":"beforeScrollWait10Minutes",)"
      R"("sessionMinutes":60)";

// Wraps the required members and the caller's extra ones in braces, parses the text and decodes
// it; a decoding error passes through to the caller. The shared members leave out
// waitDurationSeconds, which decoding also demands, so a case meant to succeed must supply it.
QuorvaneInterruptionPayload decodedPayload(std::string_view members)
{
    // The view is copied into a std::string first because concatenation needs a string operand.
    std::string text = "{" + std::string(requiredMembers);
    // The comma is added only when something follows it, since JSON allows no trailing comma.
    if (!members.empty())
        text += "," + std::string(members);
    text += "}";
    return decodeValue<QuorvaneInterruptionPayload>(json(text));
}

// Sets the optional members as well as the required ones, so a round trip through JSON notices if
// one is dropped. Designated initializers must follow the declaration order of the struct, so a
// new member has to go in at its matching place.
QuorvaneInterruptionPayload fullPayload()
{
    return QuorvaneInterruptionPayload {
        .requestID = uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"),
        .controlID = uuid(u"1A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"),
        .matchedDomain = u"example.com"_s,
        .returnURL = QUrl(u"https://www.example.com/feed?x=1"_s),
        .interruptionActionURL = QUrl(u"http://127.0.0.1:48211/interruption/action"_s),
        .browserBundleIdentifier = u"com.google.Chrome"_s,
        .kind = QuorvaneInterruptionFlowKind::OverLimit,
        .unlockMethod = QuorvaneOverrideMethod::PartnerCode,
        .waitDurationSeconds = 30,
        .sessionMinutes = 60,
        .frictionSteps = {Step::wait(15), Step::minigame()},
        .reflectionPrompt = prompt,
        .breathExercise = QuorvaneBreathExercise::standard(3),
        .allowanceStatusText = u"12 of 30 minutes used"_s,
        .allowanceStatusEmphasizedText = u"12"_s,
        .accountabilityPartnerDisplayName = u"Jane"_s,
        .commitmentWitnessNames = {u"Jane"_s, u"Ola"_s},
        .commitmentWitnesses
        = {QuorvaneSocialProfile {.id = u"u1"_s, .name = u"Jane"_s, .image = u"https://i.example/j"_s}},
        .currentStreakDays = 4,
        .overrideReason = QuorvaneInterruptionOverrideReason::FullBlock,
        .timedWait = QuorvaneInterruptionTimedWait::endingAt(Date::fromUnixSeconds(1.75)),
    };
}

// The member called controlID in C++ travels as "pactID" in JSON, and the new name is not accepted
// in its place on reading.
TEST(QuorvaneInterruptionPayload, roundTripsWithTheControlUnderItsOlderKey)
{
    const QuorvaneInterruptionPayload payload = fullPayload();
    const Json written = Json(payload);
    EXPECT_EQ(written.at("pactID"), "1A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D");
    EXPECT_FALSE(written.contains("controlID"));
    EXPECT_EQ(written.at("returnURL"), "https://www.example.com/feed?x=1");
    // The deadline is given as 1.75 seconds and written as 1750.0 milliseconds, a floating-point
    // number, hence the ".0".
    EXPECT_EQ(dumpJson(written.at("timedWait")), R"({"status":"started","endsAtEpochMilliseconds":1750.0})");
    // Going through text and back, rather than decoding the Json value directly, also proves that
    // the dumped form parses.
    EXPECT_EQ(decodeValue<QuorvaneInterruptionPayload>(parseJson(dumpJson(written))), payload);

    // Moves the identifier to the key "controlID". Decoding must then report "pactID" as missing,
    // which shows that there is no fallback to the other name.
    Json renamed = written;
    renamed["controlID"] = renamed.at("pactID");
    renamed.erase("pactID");
    const DecodingError error = decodingError([&] { (void)decodeValue<QuorvaneInterruptionPayload>(renamed); });
    EXPECT_EQ(error.errorCase(), DecodingError::Case::MissingKey);
    EXPECT_EQ(error.keyPath(), u"pactID"_s);
}

// Absent optionals leave no key at all, not a null, while the three lists are written as [] even
// when empty.
TEST(QuorvaneInterruptionPayload, absentOptionalsAreLeftOutButListsAlwaysWritten)
{
    QuorvaneInterruptionPayload payload = decodedPayload(R"("waitDurationSeconds":0)");
    // The input spells this UUID in lower case, yet it equals the upper-case one, so letter case
    // does not matter on reading.
    EXPECT_EQ(payload.requestID, uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"));
    const Json written = Json(payload);
    for (const char *key :
        {"reflectionPrompt", "breathExercise", "allowanceStatusText", "allowanceStatusEmphasizedText",
            "accountabilityPartnerDisplayName", "currentStreakDays", "overrideReason", "timedWait"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(written.contains(key));
    }
    EXPECT_EQ(dumpJson(written.at("frictionSteps")), "[]");
    EXPECT_EQ(dumpJson(written.at("commitmentWitnessNames")), "[]");
    EXPECT_EQ(dumpJson(written.at("commitmentWitnesses")), "[]");
    // Nine members from the shared text, waitDurationSeconds and the three lists make 13. An
    // optional that slipped in under a key not listed above would break this count.
    EXPECT_EQ(written.size(), 13u);
}

// When frictionSteps is missing or null, the steps are built from the breath exercise, the prompt
// and the wait, in that order of preference, and at most one step results. A list that is present
// is used as it stands, even if empty.
TEST(QuorvaneInterruptionPayload, missingStepsAreDerivedFromTheOlderFrictionFields)
{
    const std::string promptJson = R"("reflectionPrompt":{"id":"f1","kind":"fact","text":"Fact."})";
    // There is no holdSeconds here, yet the result must equal standard(2), whose written form
    // elsewhere in these tests has a hold of 2 seconds.
    const std::string breathJson = R"("breathExercise":{"breathCount":2,"inhaleSeconds":4,"exhaleSeconds":5})";
    // With a prompt and a wait of 30, the result is a single reflection step of 30 seconds. Adding
    // a breath exercise turns it into a single breath step, and the wait of 30 is not added as a
    // further step. A wait of 0 or -5 alone gives no step.
    const struct {
        const char *name;
        std::string members;
        QList<Step> steps;
    } cases[] = {
        {"breath wins over prompt", promptJson + "," + breathJson + R"(,"waitDurationSeconds":30)",
            {Step::breath(QuorvaneBreathExercise::standard(2))}},
        {"prompt lasts the wait", promptJson + R"(,"waitDurationSeconds":30)", {Step::reflection(prompt, 30)}},
        {"plain wait", R"("waitDurationSeconds":15)", {Step::wait(15)}},
        {"no wait", R"("waitDurationSeconds":0)", {}},
        {"negative wait", R"("waitDurationSeconds":-5,"frictionSteps":null)", {}},
        {"explicit empty list wins", breathJson + R"(,"waitDurationSeconds":15,"frictionSteps":[])", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodedPayload(c.members).frictionSteps, c.steps);
    }
}

TEST(QuorvaneInterruptionPayload, refusesUnknownValuesAndKeepsReadingOrder)
{
    // Key paths join nested names and list positions with dots, so the first witness lacking a
    // name gives "commitmentWitnesses.0.name". The third case holds two errors at once: reporting
    // waitDurationSeconds proves that it is read before timedWait, so moving those reads would
    // change the reported error.
    const struct {
        const char *name;
        std::string text;
        const char *keyPath;
    } cases[] = {
        {"unknown override reason", std::string(R"("waitDurationSeconds":0,"overrideReason":"sometimes")"),
            "overrideReason"},
        {"witness without name", std::string(R"("waitDurationSeconds":0,"commitmentWitnesses":[{"id":"u1"}])"),
            "commitmentWitnesses.0.name"},
        {"bad timed wait before missing wait", std::string(R"("timedWait":{"status":"started"})"),
            "waitDurationSeconds"},
        {"started wait without deadline", std::string(R"("waitDurationSeconds":0,"timedWait":{"status":"started"})"),
            "timedWait.endsAtEpochMilliseconds"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodingError([&] { (void)decodedPayload(c.text); }).keyPath(), QString::fromUtf8(c.keyPath));
    }
    // Starting from a payload that decodes, each round below replaces one member, so the reported
    // path can only come from that change.
    const Json base = Json(fullPayload());
    // The values are JSON text, which is why the strings carry their own quotes. "overlimit"
    // differs from the accepted "overLimit" only in case, and the empty string shows that
    // returnURL must not be blank.
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, const char *>> {
             {"kind", R"("overlimit")"}, {"unlockMethod", R"("longWait")"}, {"returnURL", R"("")"},
             {"interruptionActionURL", R"("http://exa mple.com")"}, {"requestID", R"("not-a-uuid")"}}) {
        SCOPED_TRACE(key);
        Json changed = base;
        changed[key] = json(value);
        EXPECT_EQ(decodingError([&] { (void)decodeValue<QuorvaneInterruptionPayload>(changed); }).keyPath(),
            QString::fromUtf8(key));
    }
}

// Equality compares the steps as a sequence: a wait followed by a minigame is not the same payload
// as a minigame followed by a wait.
TEST(QuorvaneInterruptionPayload, stepOrderMatters)
{
    QuorvaneInterruptionPayload one = fullPayload();
    QuorvaneInterruptionPayload other = one;
    std::ranges::reverse(other.frictionSteps);
    EXPECT_NE(one, other);
}

TEST(QuorvaneInterruptionFrictionStep, storedFormHoldsExactlyTheMembersOfItsCase)
{
    const struct {
        Step step;
        const char *text;
    } cases[] = {
        {Step::wait(15), R"({"kind":"wait","durationSeconds":15})"},
        {Step::breath(QuorvaneBreathExercise::standard(2)),
            R"({"kind":"breath","breathExercise":{"breathCount":2,"inhaleSeconds":4,"holdSeconds":2,"exhaleSeconds":5}})"},
        {Step::reflection(prompt, 5),
            R"({"kind":"reflection","reflectionPrompt":{"id":"f1","kind":"fact","text":"Fact."},"durationSeconds":5})"},
        {Step::minigame(), R"({"kind":"minigame"})"},
    };
    // Each text is checked in both directions, so a writer and a reader that drift apart together
    // are still caught.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dumpJson(Json(c.step)), c.text);
        EXPECT_EQ(decodeValue<Step>(json(c.text)), c.step);
    }
    // A member that belongs to another kind of step is ignored on reading, not refused.
    EXPECT_EQ(decodeValue<Step>(json(R"({"kind":"minigame","durationSeconds":3})")), Step::minigame());
    // A reflection step must state its own duration; the decoder does not fill one in.
    EXPECT_THROW((void)decodeValue<Step>(
                     json(R"({"kind":"reflection","reflectionPrompt":{"id":"f1","kind":"fact","text":"F"}})")),
        DecodingError);
    EXPECT_THROW((void)decodeValue<Step>(json(R"({"kind":"nap"})")), DecodingError);
}

// Reading enforces the pairing of status and deadline, while writing does not check it. A started
// wait needs a deadline above zero, and an unstarted one must not carry the key.
TEST(QuorvaneInterruptionTimedWait, deadlineMustMatchTheStatus)
{
    EXPECT_EQ(dumpJson(Json(QuorvaneInterruptionTimedWait::endingAt(std::nullopt))), R"({"status":"notStarted"})");
    EXPECT_EQ(QuorvaneInterruptionTimedWait::endingAt(Date::fromUnixSeconds(0.75)).endsAtEpochMilliseconds, 750.0);
    // Written unchecked, as the caller built it.
    EXPECT_EQ(dumpJson(Json(QuorvaneInterruptionTimedWait {
                  .status = QuorvaneInterruptionTimedWait::Status::NotStarted, .endsAtEpochMilliseconds = 5.0})),
        R"({"status":"notStarted","endsAtEpochMilliseconds":5.0})");

    // The half millisecond must survive, so the value has to stay a double and not pass through an
    // integer.
    EXPECT_EQ(decodeValue<QuorvaneInterruptionTimedWait>(
                  json(R"({"status":"started","endsAtEpochMilliseconds":1712345678901.5})"))
                  .endsAtEpochMilliseconds,
        1712345678901.5);
    // In the first case the mere presence of the key is refused, even with null, so null does not
    // count as absent here as it does for other optional members. A started wait without the key
    // is a missing key with an empty detail, whereas 0 and -3.5 are invalid values.
    const struct {
        const char *text;
        DecodingError::Case errorCase;
        const char *detail;
    } failures[] = {
        {R"({"status":"notStarted","endsAtEpochMilliseconds":null})", DecodingError::Case::InvalidValue,
            "An unstarted wait must not contain a deadline"},
        {R"({"status":"notStarted","endsAtEpochMilliseconds":5})", DecodingError::Case::InvalidValue,
            "An unstarted wait must not contain a deadline"},
        {R"({"status":"started","endsAtEpochMilliseconds":0})", DecodingError::Case::InvalidValue,
            "A started wait requires a finite positive deadline"},
        {R"({"status":"started","endsAtEpochMilliseconds":-3.5})", DecodingError::Case::InvalidValue,
            "A started wait requires a finite positive deadline"},
        {R"({"status":"started"})", DecodingError::Case::MissingKey, ""},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.text);
        const DecodingError error
            = decodingError([&] { (void)decodeValue<QuorvaneInterruptionTimedWait>(json(f.text)); });
        EXPECT_EQ(error.errorCase(), f.errorCase);
        EXPECT_EQ(error.keyPath(), u"endsAtEpochMilliseconds"_s);
        EXPECT_EQ(error.detail(), QString::fromUtf8(f.detail));
    }
}

// A null partnerCode reads as absent, but requestID is required and an unknown kind is refused.
// The code keeps its spaces in both directions, so the request itself does not normalize what was
// typed.
TEST(QuorvaneInterruptionActionRequest, partnerCodeIsOptional)
{
    const QuorvaneInterruptionActionRequest request {
        .kind = QuorvaneInterruptionActionKind::StartSessionWithPartnerCode,
        .requestID = uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"),
        .partnerCode = u"12 34 56"_s};
    const std::string text
        = R"({"kind":"startSessionWithPartnerCode","requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D","partnerCode":"12 34 56"})";
    EXPECT_EQ(dumpJson(Json(request)), text);
    EXPECT_EQ(decodeValue<QuorvaneInterruptionActionRequest>(json(text)), request);
    EXPECT_EQ(
        decodeValue<QuorvaneInterruptionActionRequest>(
            json(R"({"kind":"cancelUnlock","requestID":"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d","partnerCode":null})"))
            .partnerCode,
        std::nullopt);
    EXPECT_THROW(
        (void)decodeValue<QuorvaneInterruptionActionRequest>(json(R"({"kind":"cancelUnlock"})")), DecodingError);
    EXPECT_THROW((void)decodeValue<QuorvaneInterruptionActionRequest>(
                     json(R"({"kind":"unlockForever","requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})")),
        DecodingError);
}

TEST(QuorvaneInterruptionActionResponse, constructorsFillOnlyTheirFields)
{
    EXPECT_EQ(dumpJson(Json(QuorvaneInterruptionActionResponse::succeeded())), R"({"ok":true})");
    EXPECT_EQ(dumpJson(Json(QuorvaneInterruptionActionResponse::failed(u"enter the full 6-digit code"_s))),
        R"({"ok":false,"errorMessage":"enter the full 6-digit code"})");
    // Adds a reason and a request identifier to the failure; the cases above show that without
    // them neither key is written.
    const auto refused = QuorvaneInterruptionActionResponse::failed(
        u"the unlock is still waiting"_s, QuorvaneInterruptionFailureReason::SessionNotReady)
                             .withRequestID(uuid(u"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"));
    EXPECT_EQ(dumpJson(Json(refused)),
        R"({"ok":false,"errorMessage":"the unlock is still waiting","errorReason":"session_not_ready","requestID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D"})");
    EXPECT_EQ(decodeValue<QuorvaneInterruptionActionResponse>(Json(refused)), refused);
    // The reason is kept as plain text, so a code outside the known set is preserved instead of
    // failing the whole response.
    EXPECT_EQ(decodeValue<QuorvaneInterruptionActionResponse>(json(R"({"ok":false,"errorReason":"brand_new_reason"})"))
                  .errorReason,
        u"brand_new_reason"_s);
}

// Code and reason must map to each other one to one. PersistenceUnavailable is the only reason
// without a default message, so callers must handle an empty result.
TEST(QuorvaneInterruptionFailureReason, codesAndMessagesOfEveryReason)
{
    const QList<QuorvaneInterruptionFailureReason> reasons = allFailureReasons();
    // Stops the test at once if the number of reasons changes, so adding one means updating both
    // counts here.
    ASSERT_EQ(reasons.size(), 13);
    QSet<QString> codes;
    for (const auto reason : reasons) {
        const QString text = code(reason);
        SCOPED_TRACE(text.toStdString());
        codes.insert(text);
        EXPECT_EQ(failureReasonFromCode(text), reason);
        EXPECT_EQ(
            defaultMessage(reason).has_value(), reason != QuorvaneInterruptionFailureReason::PersistenceUnavailable);
    }
    // The set drops duplicates, so 13 entries prove that no two reasons share a code.
    EXPECT_EQ(codes.size(), 13);
    EXPECT_EQ(
        code(QuorvaneInterruptionFailureReason::AccountabilityPartnerInactive), u"accountability_partner_inactive"_s);
    EXPECT_EQ(defaultMessage(QuorvaneInterruptionFailureReason::PartnerCodeUnverified),
        u"Couldn\u2019t verify the partner code. Try again."_s);
    EXPECT_EQ(failureReasonFromCode(u"Pending_Missing"), std::nullopt);
}

// Characters other than 0 to 9 are skipped and reading ends after six digits. The result may be
// shorter, as "12345" stays five digits long, so a caller that needs a full code must check the
// length itself.
TEST(PartnerCode, keepsTheFirstSixAsciiDigits)
{
    // Full-width and Arabic-Indic digits are Unicode digits but not ASCII, so a general digit test
    // would wrongly keep them. In the fifth case the three full-width digits are dropped and "456"
    // remains. No input gives an empty string.
    const struct {
        std::optional<QString> typed;
        const char16_t *normalized;
    } cases[] = {
        {u"123456"_s, u"123456"},
        {u" 12-34 56 "_s, u"123456"},
        {u"1234567"_s, u"123456"},
        {u"12345"_s, u"12345"},
        {u"\uFF11\uFF12\uFF13456"_s, u"456"},
        {u"\u0661\u0662\u0663\u0664\u0665\u0666"_s, u""},
        {std::nullopt, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(normalizedPartnerCode(c.typed), QString::fromUtf16(c.normalized));
    }
}

// A missing image is written as no key, and null is read back as missing. The name has no such
// leeway: without it, decoding throws.
TEST(QuorvaneSocialProfile, imageIsLeftOutWhenAbsent)
{
    const QuorvaneSocialProfile profile {.id = u"u1"_s, .name = u"Jane Doe"_s, .image = std::nullopt};
    EXPECT_EQ(dumpJson(Json(profile)), R"({"id":"u1","name":"Jane Doe"})");
    EXPECT_EQ(decodeValue<QuorvaneSocialProfile>(json(R"({"id":"u1","name":"Jane Doe","image":null})")), profile);
    EXPECT_THROW((void)decodeValue<QuorvaneSocialProfile>(json(R"({"id":"u1"})")), DecodingError);
}

} // namespace
} // namespace quorvane
