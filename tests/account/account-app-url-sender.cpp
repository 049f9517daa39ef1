// Plays a second launch of the app: hands the URLs on its command line to the instance listening under the given
// name and exits 0 once that instance confirmed them, 1 when none listens or it did not take them, 2 when it gave
// up waiting.

#include "app-url/app-url-handoff.h"
#include "foundation/timer-scheduler.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

QCoro::Task<> forwardAndQuit(QString serverName, QStringList urls, quorvane::CancellationToken token)
{
    try {
        const auto delivery = co_await quorvane::AppUrlHandoff::forward(serverName, urls, token);
        QCoreApplication::exit(delivery == quorvane::AppUrlHandoff::Delivery::HandedOver ? 0 : 1);
    } catch (const quorvane::AppUrlHandoffError &error) {
        std::fprintf(stderr, "account-app-url-sender: %s\n", qPrintable(error.message()));
        QCoreApplication::exit(1);
    } catch (const quorvane::CancelledError &) {
        QCoreApplication::exit(2);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: account-app-url-sender <server name> <url>…\n", stderr);
        return 64;
    }
    arguments.removeFirst();
    const QString serverName = arguments.takeFirst();

    quorvane::TimerScheduler scheduler;
    quorvane::CancellationToken deadline;
    const quorvane::ScheduledCall giveUp = scheduler.runAfter(30.0, [deadline] { deadline.cancel(); });
    const QCoro::Task<> forwarding = forwardAndQuit(serverName, arguments, deadline);
    return QCoreApplication::exec();
}
