#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorvane.app"));
    // The shell has nothing to show yet: start the event loop once and leave cleanly.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
