// The blocked page's loopback endpoint on its own, for measuring it from another process (bench/loopback-siege.py):
// the endpoint the app runs, on the port given as the only argument (0 for a free one), with actions answered at
// once. It prints the port it listens on and serves until it is terminated.
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"

#include "foundation/timer-scheduler.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class AnsweringPerformer final : public QObject {
public:
    QCoro::Task<quorvane::QuorvaneInterruptionActionResponse> handleInterruptionAction(
        quorvane::QuorvaneInterruptionActionRequest request)
    {
        co_return quorvane::QuorvaneInterruptionActionResponse::succeeded().withRequestID(request.requestID);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QProcessEnvironment environment;
    environment.insert(u"QUORVANE_BLOCKED_PAGE_PORT_OVERRIDE"_s, arguments.value(1, u"0"_s));
    quorvane::TimerScheduler scheduler;
    quorvane::BlockedPageLocalServer server(
        0, environment, scheduler, [] { return std::optional<QString>(u"https://quorvane.example"_s); });
    AnsweringPerformer performer;
    server.setActionHandler(quorvane::weakActionHandler(performer));
    if (!server.ensureListening()) {
        std::fprintf(stderr, "the endpoint does not listen on port %u\n", unsigned(server.port()));
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
