/*
 * Checks the three hardening flags of a control, the queries derived from them and their strict
 * JSON form. The flags are the only state; the set of enabled features, the any-enabled answer and
 * the per-feature answer must agree for each combination tried.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-hardcore-mode.h"

namespace quorvane {
namespace {

using namespace testing_support;

using F = QuorvaneControlHardcoreModeFeature;

TEST(QuorvaneHardcoreMode, derivedQueries)
{
    // The braces fill the flags in the order editing, uninstall, quitting. The rows with a single
    // flag set would expose two flags swapped in the feature mapping.
    const struct {
        QuorvaneHardcoreMode mode;
        std::set<F> features;
    } cases[] = {
        {QuorvaneHardcoreMode::disabled(), {}},
        {{true, false, false}, {F::Editing}},
        {{false, true, false}, {F::Uninstall}},
        {{false, false, true}, {F::Quitting}},
        {{true, false, true}, {F::Editing, F::Quitting}},
        {{true, true, true}, {F::Editing, F::Uninstall, F::Quitting}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(dumpJson(Json(c.mode)));
        EXPECT_EQ(c.mode.enabledFeatures(), c.features);
        EXPECT_EQ(c.mode.isAnyEnabled(), !c.features.empty());
        // Asks about the features that are off as well, so {true, false, false} must answer true
        // for Editing and false for Uninstall and Quitting.
        for (const F feature : allCases<F>())
            EXPECT_EQ(c.mode.isEnabled(feature), c.features.contains(feature));
    }
}

TEST(QuorvaneHardcoreMode, jsonHasExactlyTheThreeRequiredFlags)
{
    const QuorvaneHardcoreMode mode {.hardenEditing = true, .hardenUninstall = false, .hardenQuitting = true};
    const char *written = R"({"hardenEditing":true,"hardenUninstall":false,"hardenQuitting":true})";
    EXPECT_EQ(dumpJson(Json(mode)), written);
    EXPECT_EQ(decodeValue<QuorvaneHardcoreMode>(json(written)), mode);

    // The decoder keeps three failures apart: an absent key, a value of another type, where 1 does
    // not pass for true, and an explicit null. None of them falls back to false.
    const struct {
        const char *stored;
        DecodingError::Case errorCase;
        const char16_t *path;
    } cases[] = {
        {R"({"hardenEditing":true,"hardenQuitting":true})", DecodingError::Case::MissingKey, u"hardenUninstall"},
        {R"({"hardenEditing":1,"hardenUninstall":false,"hardenQuitting":true})", DecodingError::Case::WrongType,
            u"hardenEditing"},
        {R"({"hardenEditing":true,"hardenUninstall":null,"hardenQuitting":true})", DecodingError::Case::NullValue,
            u"hardenUninstall"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto error = decodingError<QuorvaneHardcoreMode>(c.stored);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), c.errorCase);
        EXPECT_EQ(error->keyPath(), QString::fromUtf16(c.path));
    }
}

TEST(QuorvaneControlHardcoreModeFeature, rawValuesAreCaseSensitive)
{
    EXPECT_EQ(fromRawValue<F>(u"quitting"), F::Quitting);
    EXPECT_EQ(fromRawValue<F>(u"Quitting"), std::nullopt);
}

} // namespace
} // namespace quorvane
