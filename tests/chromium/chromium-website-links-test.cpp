#include "chromium-end-to-end-fixture.h"
#include "desktop-link-opener.h"

#include "challenges/control-challenge-deep-link.h"

#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "challenges/quorvane-pending-control-challenge-data.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"

#include "app-url/app-url-handoff.h"
#include "foundation/timer-scheduler.h"

#include <QTemporaryDir>

namespace quorvane::testing {

namespace {

using Preset = QuorvaneControlChallengePresetV1;

/// An installation of the app signed in on the web service.
struct SignedInApp {
    std::shared_ptr<QuorvaneInMemoryAccountSessionStore> store;
    QuorvaneAccountService service;
};

class ChromiumWebsiteLinks : public ChromiumEndToEnd {
protected:
    SignedInApp signedInApp(const std::string &name, const std::string &email)
    {
        auto store = std::make_shared<QuorvaneInMemoryAccountSessionStore>(signIn(name, email));
        return SignedInApp {store, accountService(store)};
    }

    QuorvaneSocialDashboard dashboardOf(const SignedInApp &app)
    {
        return resultOf(app.service.loadSocialDashboard<QuorvaneSocialDashboardData>(
            QuorvaneSocialDashboardRequest {.currentWeekKey = u"2025-01-27"_s}, {}));
    }

    void open(const QString &url)
    {
        m_page = std::make_unique<ChromiumPage>(m_chromium->port(), m_chromium->openTab(QUrl(url)));
        m_page->setViewport(900, 820);
    }

    [[nodiscard]] bool shows(const QString &id) const
    {
        return m_page->waitFor(u"document.getElementById('%1') !== null"_s.arg(id));
    }

    /// The page in the light appearance and in the dark one.
    void screenshots(const QString &name)
    {
        screenshot(u"website-"_s + name);
        m_page->call("Emulation.setEmulatedMedia",
            {{"features", nlohmann::json::array({{{"name", "prefers-color-scheme"}, {"value", "dark"}}})}});
        screenshot(u"website-"_s + name + u"-dark"_s);
        m_page->call("Emulation.setEmulatedMedia", {{"features", nlohmann::json::array()}});
    }

    /// Fills in the website's sign-in form the page led to, with the keyboard as a person would.
    void signInOnTheSite(const QString &name, const QString &email)
    {
        ASSERT_TRUE(shows(u"email"_s));
        m_page->fillIn(u"#name"_s, name);
        m_page->fillIn(u"#email"_s, email);
        screenshots(u"sign-in"_s);
        m_page->click(u"#continue"_s);
    }
};

TEST_F(ChromiumWebsiteLinks, anInviteAndAChallengeLeadFromTheLinkToTheConnectionAndTheApp)
{
    QTemporaryDir folder;
    TimerScheduler handoffScheduler;
    AppUrlHandoff handoff(folder.filePath(u"app-url"_s), handoffScheduler);
    ASSERT_NO_THROW(handoff.listen());
    QStringList appURLs;
    QObject::connect(&handoff, &AppUrlHandoff::urlReceived, &handoff, [&](const QString &url) { appURLs.append(url); });
    // The user allowed the website to open Quorvane, as Chromium asks the first time.
    nlohmann::json preferences;
    preferences["protocol_handler"]["allowed_origin_protocol_pairs"][m_web.origin().toStdString()]["quorvane"] = true;
    startChromium({.startURL = QUrl(u"about:blank"_s),
        .programDirectories = {writeDesktopLinkOpener(folder, handoff.serverName())},
        .preferences = preferences});

    // The inviter's partner invite shows the link; the invited person opens it, signs in on the site and accepts.
    const SignedInApp inviter = signedInApp("Pat Okafor", "pat@example.com");
    open(dashboardOf(inviter).socialLink.url);
    ASSERT_TRUE(shows(u"sign-in-to-accept"_s));
    screenshots(u"invite"_s);
    m_page->click(u"#sign-in-to-accept"_s);
    signInOnTheSite(u"Kiri Tamsen"_s, u"kiri@example.com"_s);
    ASSERT_TRUE(shows(u"accept"_s));
    screenshots(u"invite-signed-in"_s);
    m_page->click(u"#accept"_s);
    ASSERT_TRUE(shows(u"connected"_s));
    screenshots(u"invite-connected"_s);
    logStep(u"the invite was accepted on the website"_s);
    // What the inviter's "Ready, they're in" finds.
    const QuorvaneSocialDashboard afterInvite = dashboardOf(inviter);
    ASSERT_EQ(afterInvite.connections.size(), 1);
    EXPECT_EQ(afterInvite.connections.front().profile.name, u"Kiri Tamsen"_s);
    ASSERT_TRUE(afterInvite.accountabilityPartner);
    EXPECT_EQ(afterInvite.accountabilityPartner->name, u"Kiri Tamsen"_s);

    // A challenge from someone new: the same browser is signed in, accepts, and hands the app its link.
    const SignedInApp challenger = signedInApp("Robin Hale", "robin@example.com");
    const auto preset = decodeValue<Preset>(
        Json::parse(R"({"version":1,"sourcePlatform":"macos","name":"Workday focus","duration":"fromNowOn",
        "schedule":{"days":[2,3,4,5,6],"timeWindow":{"startMinutes":540,"endMinutes":1020}},
        "targets":{"kind":"macos","domains":["video.example","news.example"]},
        "openingRule":{"kind":"blockedUnlessUnlocked"},"overrideMethod":"partnerCode",
        "overrideSettings":{"kind":"partnerCode"}})"),
        QuorvaneAccountAPIClient::decoder().dateCoding());
    const QuorvaneControlChallengePreviewOf<Preset> challenge
        = resultOf(challenger.service.createControlChallenge<QuorvaneControlChallengeDataOf<Preset>>(preset, {}));
    open(challenge.link.url);
    ASSERT_TRUE(shows(u"accept"_s));
    EXPECT_TRUE(m_page->evaluate(u"document.getElementById('challenge-facts').textContent"_s)
                    .get<std::string>()
                    .find("video.example, news.example")
        != std::string::npos);
    screenshots(u"challenge"_s);
    m_page->click(u"#accept"_s);
    ASSERT_TRUE(shows(u"open-in-quorvane"_s));
    screenshots(u"challenge-accepted"_s);
    m_page->click(u"#open-in-quorvane"_s);
    ASSERT_TRUE(runEventLoopUntil([&] { return !appURLs.isEmpty(); }));
    EXPECT_EQ(QuorvaneControlChallengeDeepLink::slug(QUrl(appURLs.front())), challenge.link.slug);
    logStep(u"the challenge's page handed its link to the app"_s);

    // The visitor's app finds the challenge the site accepted, as its import does after that link.
    const SignedInApp visitorsApp = signedInApp("Kiri Tamsen", "kiri@example.com");
    const auto claimed
        = resultOf(visitorsApp.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({}));
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->preset, preset);
    EXPECT_EQ(dashboardOf(challenger).connections.size(), 1);

    // The home's mission card opens the mission page, which leads to the home page and back.
    open(m_web.origin() + u"/mission"_s);
    ASSERT_TRUE(shows(u"get-quorvane"_s));
    screenshots(u"mission"_s);
    m_page->click(u"#get-quorvane"_s);
    ASSERT_TRUE(shows(u"read-mission"_s));
    screenshots(u"home"_s);
}

} // namespace

} // namespace quorvane::testing
