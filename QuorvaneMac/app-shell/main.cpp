#include "telemetry/telemetry-start-up.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvane.app"));
    // Telemetry comes first so that start-up failures can be reported; the owner outlives the event loop.
    const auto telemetry = quorvane::configureAppTelemetry();
    // The shell has nothing to show yet: start the event loop once and leave cleanly.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
