/*
 * Checks the stored JSON form of three value types: a browser tab's address, a friction step and a
 * social profile. The tests decode text into a value, encode it again and compare the text, so a
 * changed key, key order or optional member shows up. Input that breaks a type's rules has to end
 * in a DecodingError and not in a half-filled value.
 */
#include "focus-runtime-test-support.h"

#include "browser-monitoring/interruption/quorvane-interruption-friction-step.h"
#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "browser-monitoring/tabs/browser-tab-address.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::json;

using Step = QuorvaneInterruptionFrictionStep;

TEST(BrowserTabAddress, validAddressesOnly)
{
    const struct {
        const char *text;
        // The expected identifier, or nullopt where decoding must fail. With both string ids and a
        // process the text is process:tab:tabID, as in 55:tab:9; otherwise it is window,tab with
        // the process appended if there is one.
        std::optional<QString> identifierText;
    } cases[] = {
        {R"({"window":1,"tab":2})", u"1,2"_s},
        {R"({"window":1,"tab":3,"processIdentifier":412})", u"1,3,412"_s},
        {R"({"window":1,"tab":2,"processIdentifier":55,"windowID":"7","tabID":"9"})", u"55:tab:9"_s},
        {R"({"window":1,"tab":2,"windowID":"7"})", std::nullopt},
        {R"({"window":1,"tab":2,"windowID":"7","tabID":"9"})", std::nullopt},
        {R"({"window":1,"tab":2,"processIdentifier":5,"windowID":"","tabID":"9"})", std::nullopt},
        {R"({"window":0,"tab":1})", std::nullopt},
        {R"({"window":1,"tab":1,"processIdentifier":0})", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const auto address = decodeValue<BrowserTabAddress>(json(c.text));
            // Reaching this point means decoding succeeded, so a row that expects a refusal fails
            // here.
            ASSERT_TRUE(c.identifierText.has_value());
            EXPECT_EQ(address.identifierText(), *c.identifierText);
            EXPECT_EQ(dumpJson(Json(address)), dumpJson(json(c.text)));
        } catch (const DecodingError &error) {
            EXPECT_FALSE(c.identifierText.has_value());
            // Members that are present but break a rule, such as window 0 or a windowID without
            // its tabID, are reported as InvalidValue.
            EXPECT_EQ(error.errorCase(), DecodingError::Case::InvalidValue);
        }
    }
    // A missing tab must throw as well; which error case it carries is left open here.
    EXPECT_THROW((void)decodeValue<BrowserTabAddress>(json(R"({"window":1})")), DecodingError);
}

TEST(QuorvaneInterruptionFrictionStep, storedFormHoldsExactlyTheMembersOfItsCase)
{
    const QuorvaneReflectionPrompt prompt {.id = u"f1"_s,
        .kind = QuorvaneReflectionPrompt::Kind::Fact,
        .text = u"Fact."_s,
        .attribution = std::nullopt,
        .source = std::nullopt};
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dumpJson(Json(c.step)), c.text);
        EXPECT_EQ(decodeValue<Step>(json(c.text)), c.step);
    }
    // A member that belongs to another case is ignored on reading, so the step equals a plain
    // minigame.
    EXPECT_EQ(decodeValue<Step>(json(R"({"kind":"minigame","durationSeconds":3})")), Step::minigame());
    // A reflection needs its duration: without durationSeconds the step is refused, not given a
    // default.
    EXPECT_THROW((void)decodeValue<Step>(
                     json(R"({"kind":"reflection","reflectionPrompt":{"id":"f1","kind":"fact","text":"F"}})")),
        DecodingError);
    EXPECT_THROW((void)decodeValue<Step>(json(R"({"kind":"nap"})")), DecodingError);
}

TEST(QuorvaneSocialProfile, imageIsLeftOutWhenAbsent)
{
    const QuorvaneSocialProfile profile {.id = u"u1"_s, .name = u"Jane Doe"_s, .image = std::nullopt};
    EXPECT_EQ(dumpJson(Json(profile)), R"({"id":"u1","name":"Jane Doe"})");
    // An explicit null reads the same as a missing image, though writing leaves the key out.
    EXPECT_EQ(decodeValue<QuorvaneSocialProfile>(json(R"({"id":"u1","name":"Jane Doe","image":null})")), profile);
    EXPECT_THROW((void)decodeValue<QuorvaneSocialProfile>(json(R"({"id":"u1"})")), DecodingError);
}

} // namespace
} // namespace quorvane
