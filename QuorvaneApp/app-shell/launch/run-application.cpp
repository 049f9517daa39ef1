#include "app-shell/launch/run-application.h"

#include "app-shell/launch/command-line-information.h"
#include "app-shell/launch/display-platform-choice.h"
#include "app-shell/launch/graphics-api-choice.h"
#include "app-shell/launch/mac-app.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/termination-signal-notifier.h"
#include "previews/e2e-scenario.h"
#include "previews/preview-data-isolation.h"
#include "previews/preview-launch-arguments.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <optional>

namespace quorvane {

int runApplication(int argc, char *argv[], const RunningApplicationsScope &scope)
{
    // Before the application: these answers need no display and never reach a running instance.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    switch (CommandLineInformation::request(arguments)) {
    case CommandLineInformation::Request::Help:
        std::fputs(CommandLineInformation::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineInformation::Request::Version:
        std::fputs(CommandLineInformation::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineInformation::Request::None:
        break;
    }

    // From here on SIGTERM and SIGINT wait for the event loop instead of ending the process where it stands, which
    // would leave a preview's folder, or a store half written, behind.
    TerminationSignalNotifier terminationSignals;
    // A scripted-scenario launch stops here, before a preview's folder exists that its stop would leave behind.
    (void)E2EScenario::current(arguments);
    // Before anything reads a path: a preview keeps all it stores in a folder of its own, removed on the way out.
    std::optional<PreviewDataIsolation> previewIsolation;
    if (PreviewLaunchArguments::isPreviewLaunch(arguments))
        previewIsolation.emplace();

    // Only for this process's own platform choice: the programs it starts (browsers, links) choose their own.
    const std::optional<QByteArray> platforms = DisplayPlatformChoice::preferredPlatforms(currentProcessEnvironment());
    if (platforms)
        qputenv("QT_QPA_PLATFORM", *platforms);
    // Takes `argc` by reference and keeps it: it lives on this frame, as long as the application.
    QApplication application(argc, argv);
    if (platforms)
        qunsetenv("QT_QPA_PLATFORM");
    // Before the first window.
    if (GraphicsApiChoice::drawsInSoftware(currentProcessEnvironment(), GraphicsApiChoice::currentDisplayRendering()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvane.app"));
    // The window icon follows once the status item shows, before the first window.
    MacApp::applyDesktopFileName();
    // The onboarding window and previews come and go; only the application's own quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Made once and handed down; they outlive the application that uses them.
    ProcessServices processServices;
    AppServices services = processServices.services();
    services.runningApplicationsScope = scope;
    MacApp app(QCoreApplication::arguments(), currentProcessEnvironment(), std::move(services), terminationSignals);
    app.start();
    const int status = QApplication::exec();
    app.shutDown();
    processServices.finishKeychainTurns(std::chrono::seconds(2));
    return status;
}

} // namespace quorvane
