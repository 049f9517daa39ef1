#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace quorvane {

/// The TCP ports on which the sockets among `socketInodes` listen, read from the bytes of /proc/net/tcp or
/// /proc/net/tcp6. Only sockets bound to the loopback address or to every address count: those are the ones this
/// computer's own programs reach on the loopback interface. Lines that cannot be read are skipped.
[[nodiscard]] QList<quint16> listeningLoopbackPorts(const QByteArray &procNetTcp, const QSet<quint64> &socketInodes);

/// The inodes of the sockets that the process holds open, read from its /proc/<pid>/fd links under `procRoot`.
/// Empty when the process is gone or its files may not be read.
[[nodiscard]] QSet<quint64> processSocketInodes(
    qint32 processIdentifier, const QString &procRoot = QStringLiteral("/proc"));

/// The loopback ports the process itself listens on, lowest first: the candidates for its DevTools endpoint.
[[nodiscard]] QList<quint16> processListeningLoopbackPorts(
    qint32 processIdentifier, const QString &procRoot = QStringLiteral("/proc"));

/// Whether /proc holds the process (it may be a zombie).
[[nodiscard]] bool processExists(qint32 processIdentifier, const QString &procRoot = QStringLiteral("/proc"));

} // namespace quorvane
