/*
 * Checks how a FocusAllowedSessionRequest is read from JSON, which values stand in for missing
 * keys, and how it is written back. Most cases go through decoded(), which joins the required keys
 * with a few extra members and decodes them at the fixed moment decodedAt, so that defaults
 * depending on time can be compared exactly. Further cases cover the key path reported on failure,
 * the round trip through the stored form, and the rules for readiness and for having no way out.
 */
#include "../focus-runtime/focus-runtime-test-support.h"

#include "browser-monitoring/unlock/focus-allowed-session-request.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using Step = QuorvaneInterruptionFrictionStep;

// A quarter second is exact in binary and survives std::to_string, which keeps six decimals, so
// dates can be compared without a tolerance.
const Date decodedAt {7.6e8 + 0.25};

// Members without the outer braces, so that callers can append more. The pactID is in lower case
// here, while the stored form below is expected in upper case.
constexpr std::string_view requiredKeys = R"("id":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D",
    "pactID":"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f","matchedDomain":"news.example",
    "returnURL":"https://news.example/today?x=1","browserBundleIdentifier":"com.google.Chrome")";

/// A request object with the required keys and `extra` members.
FocusAllowedSessionRequest decoded(std::string_view extra = {})
{
    // `extra` must be bare members without a leading comma or braces; both are added here.
    std::string text = "{" + std::string(requiredKeys);
    if (!extra.empty())
        text += "," + std::string(extra);
    return FocusAllowedSessionRequest::fromJson(json(text + "}"), decodedAt);
}

// Used as the source of the JSON and as the expected value, so the two cannot drift apart.
QuorvaneReflectionPrompt samplePrompt()
{
    return QuorvaneReflectionPrompt {.id = u"q1"_s,
        .kind = QuorvaneReflectionPrompt::Kind::Quote,
        .text = u"Attend."_s,
        .attribution = u"A."_s,
        .source = std::nullopt};
}

// The single pactID fills both controlID and sourceControlIDs. Without a creation date the
// decoding moment is used, and with a wait of 0 the request is ready at that same moment. Whole
// values are compared, so the members not listed here must be at their defaults as well.
TEST(FocusAllowedSessionRequest, requiredKeysAloneReadWithTheirDefaults)
{
    const FocusAllowedSessionRequest request = decoded();
    EXPECT_EQ(request,
        (FocusAllowedSessionRequest {.id = requestID,
            .createdAt = decodedAt,
            .controlID = controlID,
            .sourceControlIDs = {controlID},
            .kind = QuorvaneInterruptionFlowKind::Normal,
            .unlockMethod = QuorvaneOverrideMethod::LongWait,
            .matchedDomain = u"news.example"_s,
            .returnURL = QUrl(u"https://news.example/today?x=1"_s),
            .browserBundleIdentifier = u"com.google.Chrome"_s,
            .waitDurationSeconds = 0,
            .sessionMinutes = 1,
            .readyAt = decodedAt}));
}

// An unlockMethod that is present wins, and "strictBlock" is the stored name of NoWayOut. Without
// one, an over-limit request with no wait reads as PartnerCode, and one with a wait, such as 600
// seconds, as LongWait; a normal request reads as LongWait even with a wait of 0.
TEST(FocusAllowedSessionRequest, unlockMethodOfOlderRequestsFollowsKindAndWait)
{
    const struct {
        const char *extra;
        QuorvaneOverrideMethod method;
    } cases[] = {
        {R"("kind":"overLimit")", QuorvaneOverrideMethod::PartnerCode},
        {R"("kind":"overLimit","waitDurationSeconds":0)", QuorvaneOverrideMethod::PartnerCode},
        {R"("kind":"overLimit","waitDurationSeconds":600)", QuorvaneOverrideMethod::LongWait},
        {R"("kind":"normal","waitDurationSeconds":0)", QuorvaneOverrideMethod::LongWait},
        {R"("kind":"overLimit","unlockMethod":"strictBlock")", QuorvaneOverrideMethod::NoWayOut},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(decoded(c.extra).unlockMethod, c.method);
    }
}

// A frictionSteps list that is present wins, even when empty. Otherwise one step at most is built:
// the breath if there is one, else the prompt together with the wait, else the wait alone if it is
// above 0. With a breath, the 45 seconds give no step of their own. A null list counts as missing,
// so the 30 seconds become a wait step.
TEST(FocusAllowedSessionRequest, frictionStepsOfOlderRequestsComeFromTheSingleFrictionFields)
{
    const std::string quote = dumpJson(Json(samplePrompt()));
    const std::string breath = dumpJson(Json(QuorvaneBreathExercise::standard(3)));
    const struct {
        const char *name;
        std::string extra;
        QList<Step> steps;
    } cases[] = {
        {"breath before prompt",
            R"("waitDurationSeconds":45,"reflectionPrompt":)" + quote + R"(,"breathExercise":)" + breath,
            {Step::breath(QuorvaneBreathExercise::standard(3))}},
        {"prompt with a wait", R"("waitDurationSeconds":45,"reflectionPrompt":)" + quote,
            {Step::reflection(samplePrompt(), 45)}},
        {"prompt without a wait", R"("reflectionPrompt":)" + quote, {Step::reflection(samplePrompt(), 0)}},
        {"wait alone", R"("waitDurationSeconds":20)", {Step::wait(20)}},
        {"negative wait", R"("waitDurationSeconds":-5)", {}},
        {"present empty list", R"("waitDurationSeconds":30,"frictionSteps":[])", {}},
        {"null list", R"("waitDurationSeconds":30,"frictionSteps":null)", {Step::wait(30)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.extra).frictionSteps, c.steps);
    }
}

TEST(FocusAllowedSessionRequest, readinessOfOlderRequestsCountsFromTheirCreation)
{
    // Created 1000 seconds before decodedAt with a wait of 600, so it became ready at -1000 + 600
    // = -400 seconds and is ready by now.
    const FocusAllowedSessionRequest request = decoded(
        R"("createdAt":)" + std::to_string(decodedAt.secondsSinceReference() - 1000) + R"(,"waitDurationSeconds":600)");
    EXPECT_EQ(request.readyAt, decodedAt.addingSeconds(-400));
    EXPECT_TRUE(request.isReady(decodedAt));

    const struct {
        const char *name;
        double offset;
        bool ready;
    } moments[] = {{"half a second early", -0.5, false}, {"at the ready moment", 0.0, true}, {"later", 3.0, true}};
    // The ready moment itself counts as ready; half a second earlier does not.
    for (const auto &moment : moments) {
        SCOPED_TRACE(moment.name);
        EXPECT_EQ(request.isReady(request.readyAt.addingSeconds(moment.offset)), moment.ready);
    }
}

TEST(FocusAllowedSessionRequest, nullCountsAsMissingOnlyForOptionalKeys)
{
    EXPECT_FALSE(decoded(R"("browserTabAddress":null,"timedWaitID":null)").browserTabAddress.has_value());
    const struct {
        const char *name;
        std::string text;
        // Names the member that failed. List positions count from 0, so frictionSteps.1.kind is
        // the kind of the second step.
        const char *keyPath;
    } failures[] = {
        {"null control", R"({"id":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D","pactID":null,"matchedDomain":"a",
            "returnURL":"https://a.example","browserBundleIdentifier":"b"})",
            "pactID"},
        {"empty return URL",
            R"({"id":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D","pactID":"0A0B0C0D-1E2F-4A5B-8C6D-7E8F9A0B1C2D",
            "matchedDomain":"a","returnURL":"","browserBundleIdentifier":"b"})",
            "returnURL"},
        {"unknown kind", "{" + std::string(requiredKeys) + R"(,"kind":"sometimes"})", "kind"},
        {"invalid tab address",
            "{" + std::string(requiredKeys) + R"(,"browserTabAddress":{"window":1,"tab":2,"windowID":"7"}})",
            "browserTabAddress"},
        {"unknown friction step",
            "{" + std::string(requiredKeys)
                + R"(,"frictionSteps":[{"kind":"wait","durationSeconds":3},{"kind":"nap"}]})",
            "frictionSteps.1.kind"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        try {
            (void)FocusAllowedSessionRequest::fromJson(json(failure.text), decodedAt);
            // Reached only when decoding returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.keyPath(), QString::fromUtf8(failure.keyPath));
        }
    }
}

TEST(FocusAllowedSessionRequest, storedFormWritesOptionalsOnlyWhenSet)
{
    FocusAllowedSessionRequest request = decoded(R"("waitDurationSeconds":-30,"sessionMinutes":0)");
    Json written = Json(request);
    // 15 members are written whatever the request holds; the six listed below are the optional
    // ones. The wait of -30 gives no friction steps, yet the list is still written, as an empty
    // array.
    EXPECT_EQ(written.size(), 15u);
    for (const char *key : {"browserTabAddress", "reflectionPrompt", "breathExercise", "allowanceStatusText",
             "allowanceStatusEmphasizedText", "timedWaitID"})
        EXPECT_FALSE(written.contains(key)) << key;
    EXPECT_EQ(written["frictionSteps"], Json::array());
    EXPECT_EQ(written["pactID"], "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F");
    // Decoded at a different moment on purpose: if the creation or ready date were missing from
    // the stored form, Date {} would take its place and the values would differ.
    EXPECT_EQ(FocusAllowedSessionRequest::fromJson(written, Date {}), request);

    request.browserTabAddress
        = BrowserTabAddress {.window = 2, .tab = 5, .processIdentifier = 412, .windowID = u"w"_s, .tabID = u"t"_s};
    request.reflectionPrompt = samplePrompt();
    request.breathExercise = QuorvaneBreathExercise::standard(2);
    request.allowanceStatusText = u"10 minutes left"_s;
    request.allowanceStatusEmphasizedText = u"10 minutes"_s;
    request.commitmentWitnessNames = {u"Jane D."_s};
    request.commitmentWitnesses = {QuorvaneSocialProfile {.id = u"u1"_s, .name = u"Jane Doe"_s, .image = std::nullopt}};
    request.frictionSteps = {Step::minigame(), Step::wait(15)};
    request.timedWaitID = uuid(u"12345678-1234-4234-8234-123456789abc");
    written = Json(request);
    // The 15 from before plus the six optionals, all set now. The witness lists and the friction
    // steps add nothing to the count because they were written while empty too.
    EXPECT_EQ(written.size(), 21u);
    EXPECT_EQ(FocusAllowedSessionRequest::fromJson(written, Date {}), request);
}

// Two requests that differ only in timedWaitID are unequal. NoWayOut binds only together with
// OverLimit: a normal request with that method still has a way through its friction.
TEST(FocusAllowedSessionRequest, equalityAndNoWayOutRule)
{
    const FocusAllowedSessionRequest request = decoded();
    FocusAllowedSessionRequest waiting = request;
    waiting.timedWaitID = uuid(u"12345678-1234-4234-8234-123456789abc");
    EXPECT_NE(request, waiting);

    const struct {
        QuorvaneInterruptionFlowKind kind;
        QuorvaneOverrideMethod method;
        bool noWayOut;
    } cases[] = {
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::NoWayOut, true},
        {QuorvaneInterruptionFlowKind::Normal, QuorvaneOverrideMethod::NoWayOut, false},
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneOverrideMethod::LongWait, false},
    };
    for (const auto &c : cases) {
        FocusAllowedSessionRequest variant = request;
        variant.kind = c.kind;
        variant.unlockMethod = c.method;
        EXPECT_EQ(variant.isNoWayOut(), c.noWayOut);
    }
}

} // namespace
} // namespace quorvane
