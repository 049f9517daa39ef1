/*
 * Carries signals from an async handler to the Qt event loop through a pipe. The handler writes
 * the signal's number as one byte, a socket notifier on the read end wakes the loop, and the main
 * thread drains the pipe into the callback. The pipe, the write descriptor and the previous
 * actions are file-level state because a signal handler receives no object, so two live instances
 * would overwrite each other's. The order is construct, listen, stop listening, destroy.
 */
#include "app-shell/launch/termination-signal-notifier.h"

#include "app-shell/app-shell-logging.h"

#include "foundation/logging.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quorvane {

namespace {

constexpr std::array handledSignals {SIGTERM, SIGINT};

// Written by the handler, read on the main thread; -1 while no notifier is installed.
volatile sig_atomic_t signalWriteDescriptor = -1;
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[handledSignals.size()];

extern "C" void writeSignalNumber(int signalNumber)
{
    // Only async-signal-safe calls here: write(2) of one byte, keeping errno for the interrupted code.
    const int savedErrno = errno;
    const int descriptor = signalWriteDescriptor;
    if (descriptor >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // The pipe does not block, so when it is full the byte is dropped instead of hanging the
        // interrupted thread.
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignalNotifier::TerminationSignalNotifier()
{
    // O_NONBLOCK also ends the read loop in readSignals once the pipe is empty; O_CLOEXEC keeps
    // both ends out of programs started by exec.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        logWarning(lcAppShell(), "termination_signal_pipe_failed", {{"errno", errno}});
        return;
    }
    // Set before the handlers go in, so a signal arriving right after sigaction already finds the
    // pipe.
    signalWriteDescriptor = signalPipe[1];

    struct sigaction action { };
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_isInstalled = true;
    for (std::size_t index = 0; index < handledSignals.size(); ++index) {
        if (::sigaction(handledSignals[index], &action, &previousActions[index]) != 0) {
            logWarning(lcAppShell(), "termination_signal_handler_failed",
                {{"signal", handledSignals[index]}, {"errno", errno}});
            m_isInstalled = false;
        }
    }
}

TerminationSignalNotifier::~TerminationSignalNotifier()
{
    if (signalPipe[0] < 0)
        return;
    // The old handlers come back before the descriptors close, otherwise a late signal could write
    // to a number already reused for another file.
    for (std::size_t index = 0; index < handledSignals.size(); ++index)
        ::sigaction(handledSignals[index], &previousActions[index], nullptr);
    signalWriteDescriptor = -1;
    stopListening();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignalNotifier::listen(std::function<void(int)> onSignal)
{
    m_onSignal = std::move(onSignal);
    if (m_notifier || signalPipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    // A signal that came before is still in the pipe: the notifier reports it on the event loop's first turn.
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalNotifier::readSignals);
}

void TerminationSignalNotifier::stopListening()
{
    m_onSignal = nullptr;
    delete m_notifier;
    m_notifier = nullptr;
}

void TerminationSignalNotifier::readSignals()
{
    unsigned char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) {
        logInfo(lcAppShell(), "termination_signal_received", {{"signal", int(byte)}});
        if (m_onSignal)
            m_onSignal(byte);
    }
}

} // namespace quorvane
