#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// Who is at the other end of a loopback port, as the kernel reports its sockets: the user owning the socket that
/// listens on it, or the one owning the socket a connection came from. A service found on the port is trusted only
/// when it runs as the same user, and a loopback server serves only its own user's processes, since another user's
/// process could otherwise receive the app's session and data or act as its user.
class LoopbackPortOwner {
public:
    /// The user id of a socket listening where 127.0.0.1:`port` would bind (the loopback or any address, over IPv4
    /// or IPv6); another user's id when there are several. Absent when nobody listens there or the tables are
    /// unreadable.
    [[nodiscard]] static std::optional<uint> ofListener(
        quint16 port, const QString &tablesDirectory = QStringLiteral("/proc/net"));
    /// The same reading of one table in the format of `/proc/net/tcp` or `/proc/net/tcp6`.
    [[nodiscard]] static std::optional<uint> inTable(const QByteArray &table, quint16 port, uint preferredUser);

    /// The user id of the socket at the other end of `connectedSocket`, a TCP connection on loopback: the one whose
    /// local address is this connection's remote address and the other way round. Asked of the kernel's socket
    /// diagnostics by the connection's addresses; read from the tables in `tablesDirectory` where the diagnostics
    /// cannot be asked or another directory is named. Absent when the kernel does not list it (its process has closed
    /// it already) or cannot be asked.
    [[nodiscard]] static std::optional<uint> ofPeer(
        int connectedSocket, const QString &tablesDirectory = QStringLiteral("/proc/net"));
    /// The same reading of one table: the owner of the socket at `peerEndpoint` connected to `localEndpoint`, both
    /// written as the table writes addresses and ports ("0100007F:9C40").
    [[nodiscard]] static std::optional<uint> peerInTable(
        const QByteArray &table, QByteArrayView peerEndpoint, QByteArrayView localEndpoint);
};

} // namespace quorvane
