#pragma once

#include "account-test-support.h"
#include "account/desktop-account-auth-service.h"
#include "account/push-token-defaults.h"
#include "account/user-session-model.h"
#include "foundation/manual-scheduler.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorvane {

inline void PrintTo(const UserSessionStatus &status, std::ostream *os)
{
    *os << userSessionStatusName(status.kind()).toStdString();
    if (status.account())
        *os << '(' << status.account()->user.id.toStdString() << ')';
}

} // namespace quorvane

namespace quorvane::testing {

/// Stands in for the user's browser; no page is ever opened because the website below answers in its place.
class UnusedBrowser final : public WebBrowserLauncher {
public:
    [[nodiscard]] QCoro::Task<bool> open(QUrl) override { co_return false; }
};

/// Plays the website of the browser sign-in: answers the authorization page as the test tells it.
class ScriptedWebsite final : public DesktopAccountAuthCallbackRunner {
public:
    enum class Answer {
        /// The sign-in succeeded for the attempt.
        Success,
        /// The user closed the sign-in.
        Cancel,
        /// The website reported a failed sign-in.
        AuthError,
    };

    [[nodiscard]] QCoro::Task<QString> run(QUrl authorizationURL, CancellationToken token) override
    {
        ++runCount;
        const QString state = QUrlQuery(authorizationURL).queryItemValue(QStringLiteral("state"));
        co_await NextTurn {};
        token.throwIfCancelled();
        if (beforeAnswer)
            beforeAnswer();
        switch (answer) {
        case Answer::Success:
            co_return QStringLiteral("quorvane://auth/account?result=success&state=") + state;
        case Answer::Cancel:
            throw CancelledError();
        case Answer::AuthError:
            co_return QStringLiteral("quorvane://auth/account?result=auth_error&state=") + state;
        }
        throw CancelledError();
    }

    Answer answer = Answer::Success;
    int runCount = 0;
    /// Runs while the user is "in the browser", before the website answers.
    std::function<void()> beforeAnswer;
};

/// A session model over the fake server, browser sign-in through the scripted website, a recording telemetry hub
/// and a defaults suite of its own.
class UserSessionModelFixture : public AccountServiceFixture {
protected:
    UserSessionModelFixture()
    {
        m_telemetry.install(m_recorder);
        m_clock->setWallClock(Date::fromUnixSeconds(1'784'462'400.0)); // 2026-07-19 12:00 UTC
    }

    std::unique_ptr<UserSessionModel> makeModel(UserSessionStatus status, bool withBrowser = true)
    {
        return makeModelWith(std::move(status), service(), withBrowser);
    }

    std::unique_ptr<UserSessionModel> makeModelWith(
        UserSessionStatus status, QuorvaneAccountService accountService, bool withBrowser = true)
    {
        DesktopAccountAuthService *browser = nullptr;
        if (withBrowser) {
            browser = new DesktopAccountAuthService(
                std::make_shared<UnusedBrowser>(), std::make_shared<ManualScheduler>(), m_website);
        }
        UserSessionModelDependencies dependencies;
        dependencies.clock = m_clock;
        dependencies.telemetry = &m_telemetry;
        dependencies.deletionEvents = &m_deletionEvents;
        dependencies.installation = InstallationIdentity {QStringLiteral("7"), QStringLiteral("/usr/bin/quorvane#ab")};
        return std::make_unique<UserSessionModel>(std::move(status), std::move(accountService), m_defaults.defaults(),
            browser, false, std::move(dependencies));
    }

    /// Stores a live session of the account, with the account as the server reports it; the account.
    QuorvaneAccountMeData storeSignedIn(const std::string &accountID = "account-1")
    {
        signIn(accountID);
        return awaitTask(service().fetchCurrentAccount({}));
    }

    /// How many of the recorded telemetry calls were resets.
    [[nodiscard]] int telemetryResetCount() const
    {
        int count = 0;
        for (const QuorvaneTelemetryRecord &record : m_recorder->records())
            count += std::holds_alternative<QuorvaneTelemetryRecord::Reset>(record.payload) ? 1 : 0;
        return count;
    }

    [[nodiscard]] QuorvaneAccountSessionSnapshot stored() const { return m_store->snapshot(); }

    TemporaryDefaults m_defaults;
    std::shared_ptr<ManualScheduler> m_clock = std::make_shared<ManualScheduler>();
    std::shared_ptr<QuorvaneTelemetryRecorder> m_recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    QuorvaneTelemetry m_telemetry {[] { return true; }};
    std::shared_ptr<ScriptedWebsite> m_website = std::make_shared<ScriptedWebsite>();
};

} // namespace quorvane::testing
