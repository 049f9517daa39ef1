#include "app-shell/launch/command-line-information.h"
#include "app-shell/launch/mac-app.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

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

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvane.app"));
    quorvane::MacApp::applyDesktopIdentity();
    // The onboarding window and previews come and go; only the application's own quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    quorvane::MacApp app(QCoreApplication::arguments(), quorvane::currentProcessEnvironment());
    app.start();
    const int status = QApplication::exec();
    app.shutDown();
    return status;
}
