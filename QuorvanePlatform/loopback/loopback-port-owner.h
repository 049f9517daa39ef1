#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// Who listens on a loopback port: the user owning the listening socket, as the kernel's socket tables show it.
/// A service found on the port is trusted only when it runs as the same user, since another user's process could
/// otherwise receive the app's session and data.
class LoopbackPortOwner {
public:
    /// The user id of a socket listening where 127.0.0.1:`port` would bind (the loopback or any address, over IPv4
    /// or IPv6); another user's id when there are several. Absent when nobody listens there or the tables are
    /// unreadable.
    [[nodiscard]] static std::optional<uint> ofListener(
        quint16 port, const QString &tablesDirectory = QStringLiteral("/proc/net"));
    /// The same reading of one table in the format of `/proc/net/tcp` or `/proc/net/tcp6`.
    [[nodiscard]] static std::optional<uint> inTable(const QByteArray &table, quint16 port, uint preferredUser);
};

} // namespace quorvane
