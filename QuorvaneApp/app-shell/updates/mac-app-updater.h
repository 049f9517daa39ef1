#pragma once

#include "app-shell/updates/software-updating.h"
#include "settings/mac-app-updating.h"

#include "foundation/clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quorvane {

class UserDefaults;

/// The working update client: switches automatic checks on once by default, checks at launch and again when the
/// popup opens (at most once an hour), offers a manual check and a beta channel unlocked by an access word.
class MacAppUpdater final : public QObject, public MacAppUpdating, private SoftwareUpdaterDelegate {
    Q_OBJECT
public:
    static constexpr char16_t automaticEnabledKey[] = u"quorvane.macos.updates.automatic-enabled.v1";
    static constexpr char16_t betaEnrolledKey[] = u"quorvane.macos.updates.beta-enrolled.v1";
    static constexpr char16_t expectedUpdateVersionKey[] = u"quorvane.macos.installation.expected-update-version.v1";
    static constexpr char16_t betaChannel[] = u"beta";
    static constexpr TimeInterval popupCheckInterval = 3600.0;

    using UpdaterFactory = std::function<std::unique_ptr<SoftwareUpdater>(SoftwareUpdaterDelegate &delegate)>;

    /// The access word this build accepts for the beta channel.
    [[nodiscard]] static QString configuredBetaAccessWord();

    /// Creates the engine through `makeUpdater`, applies the first-launch default of automatic checks and
    /// downloads, and starts the engine. `prepareImmediateTermination` runs before the engine relaunches the app;
    /// `prepareUpdatePresentation` before it shows its interface.
    MacAppUpdater(UserDefaults &defaults, const Clock &clock, UpdaterFactory makeUpdater, QString betaAccessWord,
        std::function<void()> prepareImmediateTermination, std::function<void()> prepareUpdatePresentation,
        QObject *parent = nullptr);
    ~MacAppUpdater() override;

    [[nodiscard]] bool automaticallyChecksForUpdates() const override;
    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] bool isEnrolledInBetaUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    bool enrollInBetaUpdates(const QString &accessWord) override;
    void leaveBetaUpdates() override;
    void checkForUpdatesAtLaunch() override;
    void checkForUpdatesIfDue() override;
    /// A check asked for while another is pending joins it: every caller's completion runs, once, when the cycle
    /// ends.
    void checkForUpdates(std::function<void()> completion) override;

    /// The engine's events, public for the engine and for tests.
    [[nodiscard]] SoftwareUpdaterDelegate &engineDelegate() { return *this; }

private:
    void updaterDidFinishUpdateCycle() override;
    void updaterWillInstallUpdate(const std::optional<QString> &version) override;
    void updaterWillRelaunchApplication() override;
    void updaterWillShowModalAlert() override;
    void updaterWillHandleShowingUpdate(bool handlesShowingUpdate) override;
    [[nodiscard]] QSet<QString> allowedChannels() const override;

    [[nodiscard]] SoftwareUpdater &updater();
    [[nodiscard]] bool readFlag(const QString &key) const;

    UserDefaults &m_defaults;
    const Clock &m_clock;
    UpdaterFactory m_makeUpdater;
    QString m_betaAccessWord;
    std::function<void()> m_prepareImmediateTermination;
    std::function<void()> m_prepareUpdatePresentation;
    QList<std::function<void()>> m_updateCompletions;
    std::unique_ptr<SoftwareUpdater> m_updater;
};

} // namespace quorvane
