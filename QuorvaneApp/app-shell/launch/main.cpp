#include "app-shell/launch/mac-app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvane.app"));
    // The onboarding window and previews come and go; only the application's own quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    quorvane::MacApp app(QCoreApplication::arguments(), quorvane::currentProcessEnvironment());
    app.start();
    const int status = QApplication::exec();
    app.shutDown();
    return status;
}
