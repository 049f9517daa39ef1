#pragma once

#include "app-shell/updates/release-feed.h"
#include "app-shell/updates/software-updating.h"
#include "app-shell/updates/update-offer-presenter.h"

#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace quorvane {

class UserDefaults;

/// Where the release feed lives and how often it is read.
struct ReleaseFeedConfiguration {
    QUrl feedUrl;
    QString currentVersion;
    /// Between scheduled background checks.
    TimeInterval checkInterval = 86400.0;
    TimeInterval requestTimeout = 15.0;
    /// How long a restarted cycle waits before it looks at the schedule again.
    TimeInterval rescheduleDelay = 1.0;

    /// The feed and version this build was configured with.
    [[nodiscard]] static ReleaseFeedConfiguration forThisBuild();
};

/// The update engine on Linux: reads a release feed over HTTPS and offers the newest release of the allowed
/// channels that is newer than this build by opening its download page on request. It downloads, installs and
/// runs nothing. Its switches and the date of its last completed check are kept in the user defaults.
class ReleaseFeedUpdater final : public QObject, public SoftwareUpdater {
    Q_OBJECT
public:
    static constexpr char16_t checksAutomaticallyKey[] = u"quorvane.updates.feed.checks-automatically.v1";
    static constexpr char16_t downloadsAutomaticallyKey[] = u"quorvane.updates.feed.downloads-automatically.v1";
    static constexpr char16_t lastCheckDateKey[] = u"quorvane.updates.feed.last-check-date.v1";

    /// A feed address that is neither https nor loopback http makes every check fail with `InsecureFeed`.
    ReleaseFeedUpdater(QNetworkAccessManager &network, const Clock &clock, Scheduler &scheduler, UserDefaults &defaults,
        UpdateOfferPresenter &presenter, SoftwareUpdaterDelegate &delegate, ReleaseFeedConfiguration configuration,
        QObject *parent = nullptr);
    ~ReleaseFeedUpdater() override;

    [[nodiscard]] bool checksAutomatically() const override;
    void setChecksAutomatically(bool enabled) override;
    [[nodiscard]] bool downloadsAutomatically() const override;
    void setDownloadsAutomatically(bool enabled) override;
    [[nodiscard]] std::optional<Date> lastCheckDate() const override;
    void checkInBackground() override;
    void checkInteractively() override;
    void rescheduleUpdateCycle() override;
    void startUpdater() override;
    void showUpdateInFocus() override;

    [[nodiscard]] bool isChecking() const { return m_isChecking; }
    [[nodiscard]] bool isStarted() const { return m_isStarted; }

Q_SIGNALS:
    /// A check finished; for tests and diagnostics.
    void checkFinished();

private:
    void startCheck(bool isInteractive);
    void scheduleNextCheck(TimeInterval delay);
    /// Starts a background check when one is due, else waits for the moment it is.
    void evaluateSchedule();
    QCoro::Task<> runCheck(CancellationToken token);
    QCoro::Task<QByteArray> fetchFeed(CancellationToken token);
    [[nodiscard]] bool readFlag(const QString &key) const;
    void writeFlag(const QString &key, bool value);

    QPointer<QNetworkAccessManager> m_network;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    UserDefaults &m_defaults;
    UpdateOfferPresenter &m_presenter;
    SoftwareUpdaterDelegate &m_delegate;
    ReleaseFeedConfiguration m_configuration;
    std::optional<ReleaseVersion> m_currentVersion;
    bool m_isStarted = false;
    bool m_isChecking = false;
    bool m_isInteractive = false;
    std::optional<QCoro::Task<>> m_check;
    CancellationToken m_checkToken;
    ScheduledCall m_nextCheck;
};

} // namespace quorvane
