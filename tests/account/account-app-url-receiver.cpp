// Plays the running instance for the hand-off crash test: listens under the given name, prints "listening", and
// keeps every URL it is handed in the "received" suite of the given directory (under the key "received", a string
// array) before the batch is confirmed, as the app keeps a link before its sender may exit. Once it has been handed
// its Nth URL (the third argument) it kills itself with SIGKILL before keeping that URL: the batch holding it is
// received but never confirmed.

#include "app-url/app-url-handoff.h"
#include "defaults/user-defaults.h"
#include "foundation/timer-scheduler.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool isNumber = false;
    const int killAt = arguments.value(3).toInt(&isNumber);
    if (arguments.size() != 4 || !isNumber || killAt < 1) {
        std::fputs("usage: account-app-url-receiver <server name> <defaults directory> <kill at url>\n", stderr);
        return 64;
    }
    quorvane::UserDefaults received(QStringLiteral("received"), arguments.at(2));
    const QString key = QStringLiteral("received");
    quorvane::TimerScheduler scheduler;
    quorvane::AppUrlHandoff handoff(arguments.at(1), scheduler);
    int count = 0;
    QObject::connect(&handoff, &quorvane::AppUrlHandoff::urlReceived, [&](const QString &url) {
        if (++count == killAt)
            std::raise(SIGKILL);
        QStringList urls = received.stringArray(key).value_or(QStringList {});
        urls.append(url);
        received.set(key, quorvane::DefaultsValue::stringArray(urls));
    });
    try {
        handoff.listen();
    } catch (const quorvane::AppUrlHandoffError &error) {
        std::fprintf(stderr, "account-app-url-receiver: %s\n", qPrintable(error.message()));
        return 1;
    }
    std::puts("listening");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
