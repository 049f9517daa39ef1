/*
 * Pins down how an installation is identified and which E2E arguments are recognised. A
 * fingerprint joins the executable's path with its build ID, except in a build tree, and the
 * version comes from the bundle's dictionary. For the E2E arguments, parse returns a scenario,
 * nothing or a ParseError, while current lets a launch go on only when no scenario was asked for.
 */
#include "account-test-support.h"
#include "account/installation-identity.h"
#include "previews/e2e-scenario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

TEST(InstallationIdentity, fingerprintFollowsTheInstalledBuild)
{
    QTemporaryDir installed;
    const QString executable = installed.filePath(u"bin/quorvane"_s);
    const QByteArray buildID = QByteArray::fromHex("9f3c01");
    // The bytes are appended as lower-case hex after a "#". Without a build ID the path stands
    // alone, with no "#".
    EXPECT_EQ(installationFingerprint(executable, buildID), executable + u"#9f3c01"_s);
    EXPECT_NE(installationFingerprint(executable, QByteArray::fromHex("9f3c02")),
        installationFingerprint(executable, buildID));
    EXPECT_EQ(installationFingerprint(executable, std::nullopt), executable);

    QTemporaryDir buildTree;
    // CMakeCache.txt one level above the executable's directory marks a build tree. The build ID
    // no longer counts then, so rebuilding doesn't change the fingerprint.
    QFile cache(buildTree.filePath(u"CMakeCache.txt"_s));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    EXPECT_EQ(installationFingerprint(buildTree.filePath(u"QuorvaneApp/quorvane"_s), buildID), u"development"_s);
}

TEST(InstallationIdentity, runningExecutableCarriesABuildID)
{
    const std::optional<QByteArray> buildID = runningExecutableBuildID();
    ASSERT_TRUE(buildID);
    EXPECT_GE(buildID->size(), 8);
    EXPECT_EQ(runningExecutableBuildID(), buildID);
}

TEST(InstallationIdentity, versionIsTheBundleVersionText)
{
    QuorvaneBundle bundle;
    EXPECT_EQ(bundleVersion(bundle), u"unknown"_s);
    // A number is not converted to text; it counts as unknown until the insert below replaces it
    // with a string.
    bundle.infoDictionary.insert(u"CFBundleVersion"_s, 12);
    EXPECT_EQ(bundleVersion(bundle), u"unknown"_s);
    bundle.infoDictionary.insert(u"CFBundleVersion"_s, u"12"_s);
    EXPECT_EQ(bundleVersion(bundle), u"12"_s);
}

TEST(E2EScenarioArguments, parseAtMostOneKnownScenario)
{
    using Case = E2EScenario::Case;
    const QString app = u"/usr/bin/quorvane"_s;
    // Flags are case-sensitive, and an unknown one is ignored rather than refused.
    EXPECT_EQ(E2EScenario::parse({app, u"--e2e-other"_s, u"--E2E-SCENARIO=strict-blocked"_s}), std::nullopt);
    EXPECT_EQ(E2EScenario::parse({app, u"--e2e-scenario=strict-blocked"_s}), Case::StrictBlocked);
    EXPECT_EQ(E2EScenario::parse({app, u"--e2e-bootstrap"_s}), Case::CiControlCreateFree);
    // The flag has to match as a whole, not as a prefix.
    EXPECT_EQ(E2EScenario::parse({app, u"--e2e-bootstrapped"_s}), std::nullopt);
    // An empty value, a different case and a repeated scenario are all errors, even when both
    // values agree. A valid bootstrap flag doesn't hide a bad scenario beside it.
    const struct {
        QStringList arguments;
        QString message;
    } refused[] = {
        {{app, u"--e2e-bootstrap"_s, u"--e2e-scenario=nope"_s}, u"unknownValue(\"nope\")"_s},
        {{app, u"--e2e-scenario="_s}, u"unknownValue(\"\")"_s},
        {{app, u"--e2e-scenario=Strict-Blocked"_s}, u"unknownValue(\"Strict-Blocked\")"_s},
        {{app, u"--e2e-scenario=strict-blocked"_s, u"--e2e-scenario=strict-blocked"_s},
            u"multipleValues([\"strict-blocked\", \"strict-blocked\"])"_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            static_cast<void>(E2EScenario::parse(c.arguments));
            ADD_FAILURE() << "parsed";
        } catch (const E2EScenario::ParseError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
    EXPECT_EQ(E2EScenario::current({app}), std::nullopt);
}

TEST(E2EScenarioArgumentsDeathTest, anyScenarioStopsTheLaunch)
{
    // This style runs the test program anew for each death test instead of only forking, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(static_cast<void>(E2EScenario::current({u"quorvane"_s, u"--e2e-scenario=strict-blocked"_s})),
        ::testing::ExitedWithCode(EXIT_FAILURE), "Fatal error: Production Quorvane builds reject E2E mode");
    // The text is a pattern, so it stops before the parentheses of the value, which would not be
    // matched literally.
    EXPECT_EXIT(static_cast<void>(E2EScenario::current({u"quorvane"_s, u"--e2e-scenario=nope"_s})),
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "Fatal error: Quorvane received an invalid E2E scenario: unknownValue");
}

} // namespace
} // namespace quorvane::testing
