#include "secret-service-prompt.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>

#include <qcoro/qcorodbuspendingcall.h>

#include <coroutine>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Waits until `answer` holds a value; `waiting` is where the suspended wait is kept for whoever sets it.
struct AnswerAwaiter {
    std::optional<SecretServicePrompt::Answer> &answer;
    std::coroutine_handle<> &waiting;

    [[nodiscard]] bool await_ready() const noexcept { return answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { waiting = handle; }
    [[nodiscard]] SecretServicePrompt::Answer await_resume() const { return *answer; }
};

} // namespace

SecretServicePrompt::SecretServicePrompt(const QString &owner, const QDBusObjectPath &path, const QDBusConnection &bus)
    : QDBusAbstractInterface(owner, path.path(), "org.freedesktop.Secret.Prompt", bus, nullptr)
{
}

QCoro::Task<SecretServicePrompt::Answer> SecretServicePrompt::perform(int callTimeout)
{
    std::optional<Answer> answer;
    std::coroutine_handle<> waiting;
    // The wait resumes on a later turn of the event loop, never inside the bus's delivery of the signal.
    const auto settle = [&answer, &waiting](Answer value) {
        if (answer)
            return;
        answer = std::move(value);
        if (const std::coroutine_handle<> handle = std::exchange(waiting, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    };
    // Both connections end with this frame's `listener`, so nothing reaches a finished wait.
    const QObject listener;
    QDBusServiceWatcher watcher(service(), connection(), QDBusServiceWatcher::WatchForUnregistration);
    // Listening starts before the window is asked for, so an answer given at once is never missed.
    connect(this, &SecretServicePrompt::Completed, &listener, [settle](bool dismissed, const QDBusVariant &result) {
        settle({.outcome = dismissed ? Outcome::Dismissed : Outcome::Completed, .result = result, .error = {}});
    });
    connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &listener,
        [settle] { settle({.outcome = Outcome::ServiceGone, .result = {}, .error = {}}); });

    QDBusMessage request = QDBusMessage::createMethodCall(service(), path(), interface(), u"Prompt"_s);
    // No parent window: the service centres its window on the screen.
    request << QString();
    const QDBusMessage reply = co_await connection().asyncCall(request, callTimeout);
    if (reply.type() == QDBusMessage::ErrorMessage)
        settle({.outcome = Outcome::Failed, .result = {}, .error = QDBusError(reply)});
    co_return co_await AnswerAwaiter {answer, waiting};
}

} // namespace quorvane
