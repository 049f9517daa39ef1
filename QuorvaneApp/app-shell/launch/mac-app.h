#pragma once

#include "app-shell/launch/app-services.h"
#include "app-shell/launch/unit-test-host.h"

#include "foundation/cancellation-token.h"
#include "foundation/timer-scheduler.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QWindow;

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvane {

class AppDelegate;
class AppUrlHandoff;
class Error;
class ConfiguredTelemetry;
class TerminationSignalNotifier;

/// The top of the process: starts telemetry first, keeps one running instance per user (a later launch hands its
/// app URLs over and leaves; one without URLs has the running instance show itself), builds the application delegate
/// and runs its launch, turns SIGTERM and SIGINT into a saved quit, and offers the two commands "Settings…" (Ctrl+,)
/// and "Quit Quorvane…" (Ctrl+Q) in every window of the application. There is no main window. Main thread only.
class MacApp final : public QObject {
    Q_OBJECT
public:
    /// Seconds a launch waits for the running instance to take its URLs.
    static constexpr double handoffDeadline = 5.0;

    /// `services` and `terminationSignals` must outlive the application; a signal that comes before the delegate
    /// exists ends the launch with 0.
    MacApp(QStringList arguments, ProcessEnvironment environment, AppServices services,
        TerminationSignalNotifier &terminationSignals, QObject *parent = nullptr);
    ~MacApp() override;

    /// Starts the launch on the event loop; it ends the loop with 0 after handing the URLs to a running instance,
    /// or with 1 when the running instance refused them or did not answer, when there is no private place for the
    /// hand-off socket, or when the delegate cannot be built.
    void start();

    /// After the event loop has ended: cancels every job and releases the delegate, then lets the cancelled jobs
    /// run to their end.
    void shutDown();

    /// None until the launch has built it.
    [[nodiscard]] AppDelegate *delegate() const { return m_delegate.get(); }

    /// The desktop entry's name ("quorvane") and the application icon, which every window shows unless it sets its
    /// own. Call once the application object exists.
    static void applyDesktopIdentity();
    /// The desktop entry's name alone: the icon, whose drawing loads the SVG icon engine, can wait for the first
    /// window, which is made after the status item shows.
    static void applyDesktopFileName();
    static void applyWindowIcon();
    /// The brand mark in the application's resources, the same file the desktop entry's icon installs.
    static constexpr char16_t applicationIconPath[] = u":/Quorvane/App/icons/quorvane.svg";

    /// The launch arguments that are app URLs ("quorvane:" or "quorvane-dev:"), in order.
    [[nodiscard]] static QList<QUrl> appUrlArguments(const QStringList &arguments);

    /// "Quit Quorvane…".
    void quitCommand();
    /// "Settings…".
    void settingsCommand();
    /// Another launch without URLs: shows the application, as reopening an application does.
    void reopen();
    /// The app's windows now on screen (the onboarding window, the popup panel).
    [[nodiscard]] QList<QWindow *> shownWindows() const;

private:
    [[nodiscard]] QCoro::Task<> runLaunch(CancellationToken token);
    void finishLaunch(const QList<QUrl> &urls);
    void failLaunch(const Error &error);
    void handleTerminationSignal(int signalNumber);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QStringList m_arguments;
    ProcessEnvironment m_environment;
    /// The activation token of the batch the hand-off is delivering now.
    QString m_activationToken;
    AppServices m_services;
    std::unique_ptr<ConfiguredTelemetry> m_telemetry;
    TimerScheduler m_scheduler;
    std::unique_ptr<AppDelegate> m_delegate;
    AppUrlHandoff *m_handoff = nullptr;
    TerminationSignalNotifier &m_terminationSignals;
    CancellationToken m_lifetime;
    std::optional<QCoro::Task<>> m_launch;
};

} // namespace quorvane
