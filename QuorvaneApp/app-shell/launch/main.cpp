#include "app-shell/launch/command-line-information.h"
#include "app-shell/launch/mac-app.h"
#include "app-shell/launch/process-services.h"
#include "app-shell/launch/termination-signal-notifier.h"
#include "previews/e2e-scenario.h"
#include "previews/preview-data-isolation.h"
#include "previews/preview-launch-arguments.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    // Before the application: these answers need no display and never reach a running instance.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    switch (quorvane::CommandLineInformation::request(arguments)) {
    case quorvane::CommandLineInformation::Request::Help:
        std::fputs(quorvane::CommandLineInformation::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case quorvane::CommandLineInformation::Request::Version:
        std::fputs(quorvane::CommandLineInformation::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case quorvane::CommandLineInformation::Request::None:
        break;
    }

    // From here on SIGTERM and SIGINT wait for the event loop instead of ending the process where it stands, which
    // would leave a preview's folder, or a store half written, behind.
    quorvane::TerminationSignalNotifier terminationSignals;
    // A scripted-scenario launch stops here, before a preview's folder exists that its stop would leave behind.
    (void)quorvane::E2EScenario::current(arguments);
    // Before anything reads a path: a preview keeps all it stores in a folder of its own, removed on the way out.
    std::optional<quorvane::PreviewDataIsolation> previewIsolation;
    if (quorvane::PreviewLaunchArguments::isPreviewLaunch(arguments))
        previewIsolation.emplace();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvane.app"));
    quorvane::MacApp::applyDesktopIdentity();
    // The onboarding window and previews come and go; only the application's own quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Made once and handed down; they outlive the application that uses them.
    quorvane::ProcessServices services;
    quorvane::MacApp app(
        QCoreApplication::arguments(), quorvane::currentProcessEnvironment(), services.services(), terminationSignals);
    app.start();
    const int status = QApplication::exec();
    app.shutDown();
    return status;
}
