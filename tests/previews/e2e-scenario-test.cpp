/*
 * Feeds launch argument lists to `E2EScenario` and checks what `parse` makes of them, how its
 * errors read and how `current` ends the process. `launch` puts the executable's path in front of
 * each list, and `parseResult` turns a thrown error into a value, so that one table can hold
 * scenarios, empty results and errors alike. `current` is called inside the test process only with
 * arguments that select no scenario. Lists that do select one go through death tests, because that
 * call exits.
 */
#include "previews/e2e-scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace e2e_scenario_test {

using Case = E2EScenario::Case;
using ParseError = E2EScenario::ParseError;
/// What parsing gives: a scenario, none, or the error it throws.
using ParseResult = std::variant<std::optional<Case>, ParseError>;

// Catches `ParseError` alone: any other exception leaves the function and fails the test that
// called it.
ParseResult parseResult(const QStringList &arguments)
{
    try {
        return E2EScenario::parse(arguments);
    } catch (const ParseError &error) {
        // Copies the error into the variant, so the result no longer depends on the exception
        // object, which ends with this handler.
        return error;
    }
}

// Takes the list by value, so prepending leaves the caller's table row as it was. An empty list
// becomes one holding just the path, which is how an ordinary launch looks.
QStringList launch(QStringList arguments)
{
    arguments.prepend(u"/usr/bin/quorvane"_s);
    return arguments;
}

// The rows fix the order of the rules. `--e2e-bootstrap` counts only when no scenario value is
// given, so next to `nope` the result is the error and not `CiControlCreateFree`. Two values are
// refused before either is looked up: `b` with `override-use` gives `multipleValues`, not
// `unknownValue`, and a repeated valid name is refused too. An argument that misses the prefix,
// such as the one in capitals, is ignored without an error.
TEST(E2EScenario, parsesLaunchArguments)
{
    const struct {
        const char *name;
        QStringList arguments;
        ParseResult expected;
    } cases[] = {
        {"no_arguments", {}, std::optional<Case> {}},
        {"ordinary_preview", {u"--preview-menu-bar-home"_s}, std::optional<Case> {}},
        {"named", {u"--e2e-scenario=strict-blocked"_s}, std::optional(Case::StrictBlocked)},
        {"first_case", {u"--e2e-scenario=ci-account-switch-preserve"_s}, std::optional(Case::CiAccountSwitchPreserve)},
        {"last_case", {u"--e2e-scenario=post-run-safe"_s}, std::optional(Case::PostRunSafe)},
        {"bootstrap_alone", {u"--e2e-bootstrap"_s}, std::optional(Case::CiControlCreateFree)},
        {"scenario_beats_bootstrap", {u"--e2e-bootstrap"_s, u"--e2e-scenario=override-use"_s},
            std::optional(Case::OverrideUse)},
        {"unknown_beats_bootstrap", {u"--e2e-bootstrap"_s, u"--e2e-scenario=nope"_s},
            ParseError::unknownValue(u"nope"_s)},
        {"unknown", {u"--e2e-scenario=nope"_s}, ParseError::unknownValue(u"nope"_s)},
        {"empty_value", {u"--e2e-scenario="_s}, ParseError::unknownValue(QString())},
        {"other_letter_case", {u"--e2e-scenario=Strict-Blocked"_s}, ParseError::unknownValue(u"Strict-Blocked"_s)},
        {"same_twice", {u"--e2e-scenario=strict-blocked"_s, u"--e2e-scenario=strict-blocked"_s},
            ParseError::multipleValues({u"strict-blocked"_s, u"strict-blocked"_s})},
        {"two_in_order", {u"--e2e-scenario=b"_s, u"--e2e-scenario=override-use"_s},
            ParseError::multipleValues({u"b"_s, u"override-use"_s})},
        {"prefix_in_capitals", {u"--E2E-SCENARIO=strict-blocked"_s}, std::optional<Case> {}},
        {"bootstrap_with_suffix", {u"--e2e-bootstrapped"_s}, std::optional<Case> {}},
        {"other_e2e_argument", {u"--e2e-fixture=x"_s}, std::optional<Case> {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Variants are equal only if they hold the same alternative, so an error can't pass for an
        // empty result.
        EXPECT_EQ(parseResult(launch(c.arguments)), c.expected);
    }
}

// The list must follow the enumerators of `Case`, which have to run from 0 without gaps:
// `strict-blocked` is at position 22 and so must parse to `Case(22)`. A new scenario needs its
// name at the matching place here.
TEST(E2EScenario, everyScenarioNameParsesToItsCaseInDeclarationOrder)
{
    const char *const names[] = {"ci-account-switch-preserve", "ci-account-delete", "ci-account-session-recovery",
        "ci-harden-sign-out", "ci-social-connection-manage", "ci-control-challenge-share-import",
        "ci-control-migrate-legacy", "ci-daily-recap-complete", "ci-control-create-free", "ci-control-edit-free",
        "ci-control-save-recovery", "ci-control-delete-free", "ci-control-restart", "ci-control-quick-add-unverified",
        "ci-onboarding-complete", "ci-social-partner-view", "ci-social-leaderboard-recovery",
        "ci-activity-report-render", "ci-harden-edit-partner-code", "ci-harden-edit-no-way-out",
        "ci-harden-quit-partner-code", "permission-preflight", "strict-blocked", "one-minute-session",
        "session-start-recovery", "session-cancellation", "override-use", "report-rendering", "post-run-safe"};
    int index = 0;
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const QString value = QString::fromUtf8(name);
        // The index moves on here and nowhere else in the loop, once per name, so the two checks
        // below must not touch it.
        EXPECT_EQ(parseResult(launch({u"--e2e-scenario="_s + value})), ParseResult(std::optional(Case(index++))));
        // Matched whole and with its letter case.
        EXPECT_EQ(parseResult(launch({u"--e2e-scenario="_s + value.toUpper()})),
            ParseResult(ParseError::unknownValue(value.toUpper())));
        // `strict-blocked-x` still starts with a valid name, so a lookup that compared only the
        // beginning would accept it.
        EXPECT_EQ(parseResult(launch({u"--e2e-scenario="_s + value + u"-x"_s})),
            ParseResult(ParseError::unknownValue(value + u"-x"_s)));
    }
    // The 29 names leave the index at 29, and `PostRunSafe` is 28. An enumerator added before it
    // without a name here breaks the count; the count covers the whole enum as long as
    // `PostRunSafe` stays last.
    EXPECT_EQ(index, static_cast<int>(Case::PostRunSafe) + 1);
}

TEST(E2EScenario, errorTextNamesTheValues)
{
    EXPECT_EQ(ParseError::unknownValue(u"nope"_s).message(), u"unknownValue(\"nope\")"_s);
    // A null string must read like an empty one, as a bare pair of quotes.
    EXPECT_EQ(ParseError::unknownValue(QString()).message(), u"unknownValue(\"\")"_s);
    EXPECT_EQ(ParseError::multipleValues({u"a"_s, u"b"_s}).message(), u"multipleValues([\"a\", \"b\"])"_s);
}

TEST(E2EScenario, currentIsNoneWithoutScenario)
{
    EXPECT_EQ(E2EScenario::current(launch({u"--preview-menu-bar-home"_s, u"--e2e-other"_s})), std::nullopt);
}

/// A scenario launch stops the process with a fatal-error line and a failure status; a release build refuses every
/// scenario, valid or not.
TEST(E2EScenarioDeathTest, currentStopsEveryScenarioLaunch)
{
    // In this style each `EXPECT_EXIT` starts the test program afresh and runs it up to that
    // statement, instead of only forking, so the child isn't a copy of a process whose other
    // threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char *name;
        QStringList arguments;
        // Used as a regular expression that may match anywhere in the child's error output.
        // Literal parentheses and brackets are therefore escaped, and the last row can start in
        // the middle of the line.
        const char *message;
    } cases[] = {
        {"named", {u"--e2e-scenario=strict-blocked"_s}, "Fatal error: Production Quorvane builds reject E2E mode"},
        {"bootstrap", {u"--e2e-bootstrap"_s}, "Fatal error: Production Quorvane builds reject E2E mode"},
        {"unknown", {u"--e2e-scenario=nope"_s},
            R"(Fatal error: Quorvane received an invalid E2E scenario: unknownValue\("nope"\))"},
        {"empty", {u"--e2e-scenario="_s}, R"(Fatal error: Quorvane received an invalid E2E scenario: unknownValue\(""\))"},
        {"twice", {u"--e2e-scenario=a"_s, u"--e2e-scenario=a"_s},
            R"(invalid E2E scenario: multipleValues\(\["a", "a"\]\))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT((void)E2EScenario::current(launch(c.arguments)), ::testing::ExitedWithCode(EXIT_FAILURE),
            c.message);
    }
}

} // namespace e2e_scenario_test
} // namespace quorvane::testing
