#include "qt-printers.h"
#include "web-api/hosts/quorvane-build-presentation.h"
#include "web-api/hosts/quorvane-hosts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

const QString releaseBundle = u"app.quorvane.macos"_s;
const QString developmentBundle = u"app.quorvane.macos.dev"_s;
const QString apiKey = u"quorvane.development-host.api-origin.v1"_s;
const QString websiteKey = u"quorvane.development-host.website-origin.v1"_s;

class HostResolution : public ::testing::Test {
protected:
    [[nodiscard]] QuorvaneHostOverrideContext context(
        QStringList arguments, const QStringList &environment, std::optional<QString> bundleIdentifier)
    {
        QProcessEnvironment processEnvironment;
        for (const QString &entry : environment)
            processEnvironment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        return {std::move(arguments), processEnvironment, std::move(bundleIdentifier), m_defaults};
    }

    QTemporaryDir m_directory;
    UserDefaults m_defaults {u"standard"_s, m_directory.path()};
};

TEST_F(HostResolution, releaseBundleUsesOverridesOrTheProductionOrigins)
{
    const struct {
        const char *name;
        QStringList arguments;
        QStringList environment;
        QString api;
        QString website;
        /// What a later start needs to reach the same services.
        QStringList carried;
    } cases[] = {
        {"nothing given", {}, {}, u"https://api.quorvane.app"_s, u"https://quorvane.app"_s, {}},
        {"environment", {}, {u"QUORVANE_API_ORIGIN=https://api.example.com"_s}, u"https://api.example.com"_s,
            u"https://quorvane.app"_s, {u"--api-origin=https://api.example.com"_s}},
        {"argument beats environment", {u"quorvane"_s, u"--api-origin=http://127.0.0.1:3000"_s},
            {u"QUORVANE_API_ORIGIN=https://api.example.com"_s}, u"http://127.0.0.1:3000"_s, u"https://quorvane.app"_s,
            {u"--api-origin=http://127.0.0.1:3000"_s}},
        {"first argument wins",
            {u"--api-origin=https://first.example.com"_s, u"--api-origin=https://second.example.com"_s,
                u"--website-origin=HTTPS://WWW.Example.com:443/"_s},
            {}, u"https://first.example.com"_s, u"https://www.example.com"_s,
            {u"--api-origin=https://first.example.com"_s, u"--website-origin=https://www.example.com"_s}},
        {"invalid override falls back", {u"--api-origin=https://api.example.com/v2"_s}, {},
            u"https://api.quorvane.app"_s, u"https://quorvane.app"_s, {}},
        {"empty override falls back", {u"--api-origin="_s}, {u"QUORVANE_API_ORIGIN=https://api.example.com"_s},
            u"https://api.quorvane.app"_s, u"https://quorvane.app"_s, {}},
        {"plain http to a remote host falls back", {}, {u"QUORVANE_WEBSITE_ORIGIN=http://quorvane.example"_s},
            u"https://api.quorvane.app"_s, u"https://quorvane.app"_s, {}},
        {"the local web service",
            {u"--api-origin=http://127.0.0.1:28220"_s, u"--website-origin=http://127.0.0.1:28220"_s,
                u"--keep-menu-bar-popup-open"_s},
            {}, u"http://127.0.0.1:28220"_s, u"http://127.0.0.1:28220"_s,
            {u"--api-origin=http://127.0.0.1:28220"_s, u"--website-origin=http://127.0.0.1:28220"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QuorvaneHostOverrideContext resolution = context(c.arguments, c.environment, releaseBundle);
        EXPECT_EQ(QuorvaneHosts::apiOriginString(resolution), c.api);
        EXPECT_EQ(QuorvaneHosts::websiteOriginString(resolution), c.website);
        EXPECT_EQ(QuorvaneHosts::overrideArguments(resolution), c.carried);
        // The carried arguments alone resolve to the same origins.
        const QuorvaneHostOverrideContext later = context(c.carried, {}, releaseBundle);
        EXPECT_EQ(QuorvaneHosts::apiOriginString(later), c.api);
        EXPECT_EQ(QuorvaneHosts::websiteOriginString(later), c.website);
    }
    // Outside development bundles the defaults are neither read nor written.
    m_defaults.set(apiKey, DefaultsValue::string(u"https://stored.example.com"_s));
    EXPECT_EQ(QuorvaneHosts::apiOriginString(context({u"--website-origin=https://w.example.com"_s}, {}, releaseBundle)),
        u"https://api.quorvane.app"_s);
    EXPECT_EQ(m_defaults.string(websiteKey), std::nullopt);
}

TEST_F(HostResolution, developmentBundleKeepsTheLastOverride)
{
    const QuorvaneHostOverrideContext plain = context({}, {}, developmentBundle);
    EXPECT_EQ(QuorvaneHosts::apiOriginString(plain), u"https://develop.quorvane.app"_s);
    EXPECT_EQ(QuorvaneHosts::websiteOriginString(plain), u"https://develop.quorvane.app"_s);

    EXPECT_EQ(
        QuorvaneHosts::apiOriginString(context({u"--api-origin=http://LOCALHOST:8787/"_s}, {}, developmentBundle)),
        u"http://localhost:8787"_s);
    EXPECT_EQ(m_defaults.string(apiKey), u"http://localhost:8787"_s);
    EXPECT_EQ(m_defaults.string(websiteKey), std::nullopt);

    // A later launch without the override still uses it; the website is untouched.
    EXPECT_EQ(QuorvaneHosts::apiOriginString(plain), u"http://localhost:8787"_s);
    EXPECT_EQ(QuorvaneHosts::websiteOriginString(plain), u"https://develop.quorvane.app"_s);
    EXPECT_EQ(QuorvaneHosts::runtimeEnvironment(plain), QuorvaneRuntimeEnvironment::Develop);

    // A stored value that is no origin, or not text, is passed over.
    m_defaults.set(apiKey, DefaultsValue::string(u"ftp://nowhere"_s));
    EXPECT_EQ(QuorvaneHosts::apiOriginString(plain), u"https://develop.quorvane.app"_s);
    m_defaults.set(apiKey, DefaultsValue::integer(7));
    EXPECT_EQ(QuorvaneHosts::apiOriginString(plain), u"https://develop.quorvane.app"_s);
    // An override that is refused is not kept.
    EXPECT_EQ(QuorvaneHosts::apiOriginString(context({u"--api-origin=http://evil.example"_s}, {}, developmentBundle)),
        u"https://develop.quorvane.app"_s);
    EXPECT_EQ(m_defaults.integer(apiKey), 7);
}

TEST(QuorvaneHosts, developmentBundleIsOneOfTwoExactIdentifiers)
{
    const struct {
        std::optional<QString> identifier;
        bool isDevelopment;
    } cases[] = {
        {u"app.quorvane.macos.dev"_s, true},
        {u"app.quorvane.dev"_s, true},
        {u"app.quorvane.macos"_s, false},
        {u"com.example.dev"_s, false},
        {u"APP.quorvane.dev"_s, false},
        {u"app.quorvane.macos.dev.x"_s, false},
        {std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier.value_or(u"<none>"_s).toStdString());
        EXPECT_EQ(QuorvaneHosts::isDevelopmentBundle(c.identifier), c.isDevelopment);
    }
}

TEST(QuorvaneRuntimeEnvironment, followsTheAPIOrigin)
{
    const struct {
        QString apiOrigin;
        QuorvaneRuntimeEnvironment environment;
    } cases[] = {
        {u"https://API.quorvane.app:443/"_s, QuorvaneRuntimeEnvironment::Production},
        {u"https://api.staging.quorvane.app"_s, QuorvaneRuntimeEnvironment::Staging},
        {u"https://develop.quorvane.app"_s, QuorvaneRuntimeEnvironment::Develop},
        {u"http://127.0.0.1:8787"_s, QuorvaneRuntimeEnvironment::Develop},
        {u"https://api.quorvane.app:8443"_s, QuorvaneRuntimeEnvironment::Develop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.apiOrigin.toStdString());
        EXPECT_EQ(runtimeEnvironmentFromAPIOrigin(QuorvaneOrigin(c.apiOrigin)), c.environment);
    }
    EXPECT_EQ(fromRawValue<QuorvaneRuntimeEnvironment>(u"staging"), QuorvaneRuntimeEnvironment::Staging);
    EXPECT_EQ(fromRawValue<QuorvaneRuntimeEnvironment>(u"Staging"), std::nullopt);
    EXPECT_EQ(titlePrefix(QuorvaneRuntimeEnvironment::Develop), u"[DEVELOP]"_s);
    EXPECT_EQ(marker(QuorvaneRuntimeEnvironment::Staging), u"S"_s);
    EXPECT_EQ(marker(QuorvaneRuntimeEnvironment::Production), std::nullopt);
}

TEST(QuorvaneBuildPresentation, readsTheBundleWithFallbacks)
{
    const struct {
        const char *name;
        QVariantMap info;
        QuorvaneRuntimeEnvironment environment;
        QString displayText;
    } cases[] = {
        {"release build number wins",
            {{u"CFBundleShortVersionString"_s, u"1.4.2"_s}, {u"CFBundleVersion"_s, u"90"_s},
                {u"QVReleaseBuildNumber"_s, u"317"_s}},
            QuorvaneRuntimeEnvironment::Production, u"v1.4.2 (317)"_s},
        {"bundle version as build",
            {{u"CFBundleShortVersionString"_s, u"1.4.2"_s}, {u"CFBundleVersion"_s, u"90"_s},
                {u"QVReleaseBuildNumber"_s, u""_s}},
            QuorvaneRuntimeEnvironment::Staging, u"[STAGING] · v1.4.2 (90)"_s},
        {"nothing known", {{u"CFBundleShortVersionString"_s, u""_s}, {u"CFBundleVersion"_s, 7}},
            QuorvaneRuntimeEnvironment::Develop, u"[DEVELOP] · v0 (0)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneBuildPresentation::fromBundle({u"app.quorvane.macos"_s, c.info}, c.environment).displayText(),
            c.displayText);
    }
}

} // namespace
} // namespace quorvane
