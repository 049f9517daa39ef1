#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace quorvane {

/// Turns SIGTERM and SIGINT, which an application cannot refuse, into a call on the main thread. The handler only
/// writes the signal's number to a pipe; everything else happens when the event loop reads it. One instance per
/// process; the previous handlers come back when it is destroyed.
class TerminationSignalNotifier final : public QObject {
    Q_OBJECT
public:
    /// `onSignal` gets the signal's number, once per delivered signal.
    explicit TerminationSignalNotifier(std::function<void(int signalNumber)> onSignal, QObject *parent = nullptr);
    ~TerminationSignalNotifier() override;

    /// False when the pipe or the handlers could not be installed (logged).
    [[nodiscard]] bool isInstalled() const { return m_isInstalled; }

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
    bool m_isInstalled = false;
};

} // namespace quorvane
