/*
 * Starts the web service from the command line and turns each way it can end into a message and an
 * exit code. `main` parses the arguments and hands a valid set to `serve`, which runs the service
 * until it stops or a signal arrives. If the port can't be opened, `serve` finds out who holds it,
 * and a quorvane-web already running for the same user counts as success.
 */
#include "loopback/loopback-port-owner.h"
#include "web-api/web-service-database.h"
#include "web-api/web-service-key.h"
#include "web-service-options.h"
#include "web-service.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed at once, because output to a pipe or file is otherwise held back and the address
    // would appear late.
    std::fflush(stream);
}

/// Whether a quorvane-web already answers on the port, so a second start can leave it be. Asked only of a listener
/// of the same user.
bool isServiceRunning(quint16 port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    const httplib::Result result = client.Get("/api/v1/service");
    if (!result || result->status != 200)
        return false;
    // With exceptions turned off, a body that isn't JSON becomes a discarded value, which fails
    // the object test below and counts as not running.
    const nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
    return body.is_object() && body.contains("data") && body["data"].is_object()
        && body["data"].value("service", std::string()) == "quorvane-web";
}

int serve(const quorvane::WebServiceOptions::Run &options)
{
    // Termination signals are taken by a thread of their own, which ends the service cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the service is made, since new threads inherit the mask. A thread that left
    // these signals open could take one and end the process before `sigwait` sees it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        quorvane::WebService service({.dataDirectory = options.dataDirectory, .port = options.port, .clock = {}});
        print(stdout, u"quorvane-web listens on %1 (data in %2)\n"_s.arg(service.origin(), options.dataDirectory));
        // Uses the service by reference, so it has to be joined before the service is destroyed.
        std::thread stopper([&service, signals] {
            int received = 0;
            sigwait(&signals, &received);
            service.stop();
        });
        service.run();
        // The service may have ended without a signal; one more lets the waiting thread go.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        return 0;
    } catch (const quorvane::WebServiceListenError &error) {
        const std::optional<uint> owner
            = error.port() == 0 ? std::nullopt : quorvane::LoopbackPortOwner::ofListener(error.port());
        // The owner is compared before `isServiceRunning` is called, so another user's process is
        // reported by its user id and never queried.
        if (owner && *owner != ::getuid()) {
            print(stderr,
                u"quorvane-web: port %1 on 127.0.0.1 is taken by another user's process (user id %2); choose another "
                "port with --port=N (scripts/run.sh: QUORVANE_WEB_PORT=N)\n"_s.arg(error.port())
                    .arg(*owner));
            return 1;
        }
        // A second start by the same user returns 0, so a script can start the service without
        // checking first. Without a known owner, or when the answer isn't the expected one, the
        // plain error below is printed.
        if (owner && isServiceRunning(error.port())) {
            print(stdout, u"quorvane-web already runs on http://127.0.0.1:%1\n"_s.arg(error.port()));
            return 0;
        }
        print(stderr, u"quorvane-web: "_s + error.message() + u'\n');
        return 1;
    } catch (const quorvane::WebServiceKeyError &error) {
        print(stderr, u"quorvane-web: "_s + error.message() + u'\n');
        return 1;
    } catch (const quorvane::WebServiceDatabaseError &error) {
        print(stderr, u"quorvane-web: "_s + error.message() + u'\n');
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    const auto parsed = quorvane::WebServiceOptions::parse(arguments);
    if (const auto *help = std::get_if<quorvane::WebServiceOptions::Help>(&parsed)) {
        print(stdout, help->text);
        return 0;
    }
    if (const auto *invalid = std::get_if<quorvane::WebServiceOptions::Invalid>(&parsed)) {
        print(stderr,
            u"quorvane-web: %1\nUsage: quorvane-web [--port=N] [--data-dir=DIR] [--help]\n"_s.arg(invalid->message));
        // Bad arguments give 2, which sets them apart from the 1 of a failed start.
        return 2;
    }
    return serve(std::get<quorvane::WebServiceOptions::Run>(parsed));
}
