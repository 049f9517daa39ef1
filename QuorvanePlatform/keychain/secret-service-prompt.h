#pragma once

#include <QDBusAbstractInterface>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <qcoro/qcorotask.h>

namespace quorvane {

/// A Secret Service prompt: a window in which the service asks the user something (to unlock a keyring, to create
/// one), shown when asked for and answered once.
class SecretServicePrompt final : public QDBusAbstractInterface {
    Q_OBJECT

public:
    enum class Outcome {
        Completed,
        Dismissed,
        /// The service left the bus before the answer came.
        ServiceGone,
        /// The service refused to show the window.
        Failed,
    };

    struct Answer {
        Outcome outcome = Outcome::Failed;
        QDBusVariant result;
        QDBusError error;
    };

    /// `owner` is the service's unique bus name: only its answer counts, and its leaving the bus ends the wait.
    SecretServicePrompt(const QString &owner, const QDBusObjectPath &path, const QDBusConnection &bus);

    /// Shows the window and waits for the answer, however long the user takes, on the event loop. `callTimeout` is
    /// for the request to show it.
    [[nodiscard]] QCoro::Task<Answer> perform(int callTimeout);

Q_SIGNALS:
    // Named as the service names it: the bus relays its signal of that name and signature here.
    void Completed(bool dismissed, const QDBusVariant &result);
};

} // namespace quorvane
