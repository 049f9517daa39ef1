#pragma once

#include "foundation/error.h"

#include <QString>

namespace quorvane {

/// Why app URLs could not be handed from one launch to the running instance, or why a launch could not take over
/// receiving them. `detail` names the socket or the system's reason, for the log.
class AppUrlHandoffError final : public Error {
public:
    enum class Case {
        /// No runtime directory that only this user can enter, so there is nowhere safe for the socket.
        NoPrivateDirectory,
        /// The process at the other end of the socket runs as another user; nothing was sent to it or taken from it.
        ForeignPeer,
        /// The running instance answered but did not take the URLs (too many, one too long, or not text).
        Refused,
        /// The running instance accepted the connection but did not answer in time.
        NoAnswer,
        /// Another instance answers on the socket, so this one must not replace it.
        InstanceRunning,
        /// The socket could not be created or reached.
        SocketFailed,
    };

    AppUrlHandoffError(Case errorCase, QString detail);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
    QString m_detail;
};

} // namespace quorvane
