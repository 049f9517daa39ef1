#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace quorvane {

/// Turns SIGTERM and SIGINT, which an application cannot refuse, into a call on the main thread. The handlers go in
/// when the notifier is made, first thing in `main`, so that a signal during start-up never ends the process by its
/// default action and leaves a half-written store or a preview's folder behind: it waits in a pipe until `listen`
/// has something to hand it to. The handler only writes the signal's number to that pipe; everything else happens
/// when the event loop reads it. One instance per process, alive until `main` returns; the previous handlers come
/// back when it is destroyed.
class TerminationSignalNotifier final : public QObject {
    Q_OBJECT
public:
    TerminationSignalNotifier();
    ~TerminationSignalNotifier() override;
    TerminationSignalNotifier(const TerminationSignalNotifier &) = delete;
    TerminationSignalNotifier &operator=(const TerminationSignalNotifier &) = delete;

    /// False when the pipe or the handlers could not be installed (logged).
    [[nodiscard]] bool isInstalled() const { return m_isInstalled; }

    /// Needs the application object. `onSignal` gets each signal's number on the main thread, once per delivered
    /// signal, those that came before this call included. A later call replaces `onSignal`.
    void listen(std::function<void(int signalNumber)> onSignal);
    /// Before the application object goes: later signals are still caught, and dropped, as the process is ending.
    void stopListening();

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
    bool m_isInstalled = false;
};

} // namespace quorvane
