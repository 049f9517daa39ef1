#pragma once

#include "focus-runtime-test-support.h"
#include "runtime-seeding.h"
#include "simulated-browser-world.h"
#include "temporary-home.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "account/service/quorvane-account-provider-token-service.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"
#include "login-item/in-memory-login-item.h"

#include <QDir>

#include <memory>
#include <vector>

namespace quorvane::testing_support {

/// A real store over a real defaults file whose snapshot writes can be made to fail, as a full disk or a defaults
/// database that does not read back what was written would.
class FailableFocusRuntimeStore final : public FocusRuntimeStore {
public:
    using FocusRuntimeStore::FocusRuntimeStore;

    void writeSnapshot(const FocusRuntimeSnapshot &snapshot) const override
    {
        ++writeCount;
        if (failsWrites)
            throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::SaveNotConfirmed);
        FocusRuntimeStore::writeSnapshot(snapshot);
    }

    bool failsWrites = false;
    mutable int writeCount = 0;
};

/// The runtime over a temporary home: its defaults suite and backup folder are real files, time is virtual and
/// telemetry goes to a recorder.
class FocusRuntimeFixture : public ::testing::Test {
protected:
    static constexpr double startSeconds = 7.6e8;

    FocusRuntimeFixture()
        : m_defaults(QStringLiteral("focus-runtime-test"), m_home.dataPath() + QStringLiteral("/defaults"))
        , m_scheduler(Date {startSeconds})
        , m_telemetry([this] { return m_isSharingEnabled; })
    {
        m_telemetry.install(m_recorder);
    }

    [[nodiscard]] QString backupRoot() const { return m_home.path() + QStringLiteral("/cloud"); }

    [[nodiscard]] std::shared_ptr<FailableFocusRuntimeStore> makeStore()
    {
        return std::make_shared<FailableFocusRuntimeStore>(
            m_defaults, QuorvaneBackupFileStore::withRoot(backupRoot()), m_scheduler);
    }

    /// The runtime over the fixture's store; the store is made on first use.
    FocusRuntime &runtime()
    {
        if (!m_runtime) {
            if (!m_store)
                m_store = makeStore();
            m_runtime = makeRuntime(m_store);
        }
        return *m_runtime;
    }

    /// A runtime over `store` with the fixture's clock, telemetry and login item, and no browsers.
    [[nodiscard]] std::unique_ptr<FocusRuntime> makeRuntime(std::shared_ptr<FocusRuntimeStore> store)
    {
        watchSaves(store);
        const auto sessions = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
        QuorvaneAccountService service(QuorvaneAccountAPIClient(QUrl(QStringLiteral("https://api.quorvane.test")),
                                           nullptr, sessions, [] { return false; }),
            sessions, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
        return std::make_unique<FocusRuntime>(std::move(store), std::move(service),
            quorvane::testing::makeIdleBrowserAutomation(m_scheduler, m_scheduler),
            FocusRuntimeEnvironment {.clock = m_scheduler,
                .scheduler = m_scheduler,
                .calendar = berlin(),
                .locale = QLocale(QLocale::German, QLocale::Germany),
                .telemetry = m_telemetry,
                .isAnalyticsSharingEnabled = [this] { return m_isSharingEnabled; },
                .loginItem = m_loginItem,
                .isApplicationInstalled = [](const QString &) { return true; },
                .browserCheckAnswers = m_browserCheckAnswers
                    ? std::function<QList<BrowserInstrumentSurface>()>([this] { return *m_browserCheckAnswers; })
                    : nullptr});
    }

    /// From the launch on, every check of the browsers finds `surfaces` instead of asking the browsers. Before the
    /// runtime is made; later calls change what the next check finds.
    void answerBrowserChecks(QList<BrowserInstrumentSurface> surfaces)
    {
        EXPECT_TRUE(!m_runtime || m_browserCheckAnswers) << "the runtime already asks the browsers";
        m_browserCheckAnswers = std::move(surfaces);
    }

    /// Waits until the saves handed to the writers of the fixture's store and of every store passed to
    /// `watchSaves` are written, so that what the test reads from the defaults is what the runtime saved.
    void waitForSaves() const
    {
        if (m_store)
            m_store->waitForSaves();
        for (const std::weak_ptr<FocusRuntimeStore> &watched : m_watchedStores) {
            if (const std::shared_ptr<FocusRuntimeStore> store = watched.lock())
                store->waitForSaves();
        }
    }

    void watchSaves(const std::shared_ptr<FocusRuntimeStore> &store) { m_watchedStores.push_back(store); }

    /// The snapshot under the current key, decoded, once the saves handed over so far are written.
    [[nodiscard]] std::optional<FocusRuntimeSnapshot> storedSnapshot() const
    {
        waitForSaves();
        const std::optional<QByteArray> data = m_defaults.data(FocusRuntimeStore::snapshotKey.toString());
        if (!data)
            return std::nullopt;
        return FocusRuntimeSnapshot::fromJson(parseJson(data->toStdString()));
    }

    [[nodiscard]] Date now() const { return m_scheduler.now(); }

    /// Stores `snapshot` as the account's, as an earlier run left it, then makes the runtime over the fixture's store
    /// and loads the account's data as a launch does, without the launch's browser work. Before the runtime is made.
    void launchWith(const FocusRuntimeSnapshot &snapshot, const QString &userID)
    {
        ASSERT_FALSE(m_runtime);
        if (!m_store)
            m_store = makeStore();
        testing::storeSnapshot(*m_store, snapshot, userID);
        ASSERT_TRUE(runtime().accountActivation().loadAccountData(userID));
    }

    /// Makes the account's data live, as signing in does.
    void signIn(const QString &userID)
    {
        m_telemetry.identify(userID);
        ASSERT_TRUE(runtime().accountActivation().activateAccountData(userID));
    }

    /// The telemetry events captured so far.
    [[nodiscard]] QList<QuorvaneTelemetryEvent> capturedEvents() const
    {
        QList<QuorvaneTelemetryEvent> events;
        for (const QuorvaneTelemetryRecord &record : m_recorder->records()) {
            if (const auto *captured = std::get_if<QuorvaneTelemetryRecord::Captured>(&record.payload))
                events.append(captured->event);
        }
        return events;
    }

    [[nodiscard]] QList<QuorvaneTelemetryPersonProperties> sentPersonProperties() const
    {
        QList<QuorvaneTelemetryPersonProperties> sent;
        for (const QuorvaneTelemetryRecord &record : m_recorder->records()) {
            if (const auto *properties = std::get_if<QuorvaneTelemetryRecord::PersonProperties>(&record.payload))
                sent.append(properties->properties);
        }
        return sent;
    }

    testing::TemporaryHome m_home;
    UserDefaults m_defaults;
    ManualScheduler m_scheduler;
    bool m_isSharingEnabled = true;
    QuorvaneTelemetry m_telemetry;
    std::shared_ptr<QuorvaneTelemetryRecorder> m_recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    std::shared_ptr<InMemoryLoginItem> m_loginItem = std::make_shared<InMemoryLoginItem>();
    std::shared_ptr<FailableFocusRuntimeStore> m_store;
    std::vector<std::weak_ptr<FocusRuntimeStore>> m_watchedStores;
    std::optional<QList<BrowserInstrumentSurface>> m_browserCheckAnswers;
    std::unique_ptr<FocusRuntime> m_runtime;
};

/// A control limiting one site to 30 minutes a day in 5-minute sessions.
inline Control siteControl(const QUuid &id, const QString &domain, double createdAt = 7.5e8)
{
    return control(id, {domain}, someTime(30, 5), Date {createdAt});
}

/// The runtime over a temporary home as an object of its own, for tests whose fixture is another one (the session
/// model's, the popup's).
class FocusRuntimeHost final : public FocusRuntimeFixture {
public:
    using FocusRuntimeFixture::m_scheduler;
    using FocusRuntimeFixture::runtime;
    using FocusRuntimeFixture::signIn;

    void TestBody() override { }
};

/// A signed-in account with two controls: the active news.example and the older video.example.
class TwoControlsFixture : public FocusRuntimeFixture {
protected:
    void SetUp() override
    {
        signIn(QStringLiteral("user-a"));
        runtime().applyControlMutation({siteControl(firstID, QStringLiteral("news.example")),
                                           siteControl(secondID, QStringLiteral("video.example"), 7.4e8)},
            firstID, std::nullopt, std::nullopt, now());
    }
};

} // namespace quorvane::testing_support
