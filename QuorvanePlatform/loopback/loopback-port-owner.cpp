#include "loopback-port-owner.h"

#include <QDir>
#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr char listenState[] = "0A";

/// Addresses, as the tables write them, whose listener takes 127.0.0.1's port: loopback, any, and their IPv6 forms.
bool takesLoopback(QByteArrayView address)
{
    constexpr const char *addresses[] = {"0100007F", "00000000", "00000000000000000000000000000000",
        "00000000000000000000000001000000", "0000000000000000FFFF00000100007F"};
    return std::any_of(std::begin(addresses), std::end(addresses),
        [&](const char *known) { return address.compare(QByteArrayView(known), Qt::CaseInsensitive) == 0; });
}

/// The user id field of the table line that holds `position`.
std::optional<uint> userOnLine(const QByteArray &table, qsizetype position)
{
    const qsizetype start = table.lastIndexOf('\n', position) + 1;
    qsizetype end = table.indexOf('\n', position);
    if (end < 0)
        end = table.size();
    // "sl local_address rem_address st tx:rx tr:when retrnsmt uid ..."
    const QList<QByteArray> fields = table.sliced(start, end - start).simplified().split(' ');
    bool isUser = false;
    const uint user = fields.value(7).toUInt(&isUser, 10);
    return fields.size() >= 8 && isUser ? std::optional(user) : std::nullopt;
}

/// An address and port as the tables write them: the address's 32-bit words in the machine's byte order, then the
/// port, in upper-case hexadecimal.
QByteArray tableEndpoint(const sockaddr_storage &address)
{
    QByteArray text;
    const auto words = [&text](const void *bytes, int count) {
        for (int index = 0; index < count; ++index) {
            quint32 word = 0;
            std::memcpy(&word, static_cast<const char *>(bytes) + 4 * index, sizeof word);
            text += QByteArray::number(word, 16).rightJustified(8, '0').toUpper();
        }
    };
    quint16 port = 0;
    if (address.ss_family == AF_INET) {
        const auto &inet = reinterpret_cast<const sockaddr_in &>(address);
        words(&inet.sin_addr, 1);
        port = ntohs(inet.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &inet6 = reinterpret_cast<const sockaddr_in6 &>(address);
        words(&inet6.sin6_addr, 4);
        port = ntohs(inet6.sin6_port);
    } else {
        return {};
    }
    return text + ':' + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
}

/// The same endpoint as an IPv6 socket sees an IPv4 one, for a peer that connected over IPv6.
sockaddr_storage mappedToIPv6(const sockaddr_storage &address)
{
    if (address.ss_family != AF_INET)
        return address;
    const auto &inet = reinterpret_cast<const sockaddr_in &>(address);
    sockaddr_storage mapped {};
    auto &inet6 = reinterpret_cast<sockaddr_in6 &>(mapped);
    inet6.sin6_family = AF_INET6;
    inet6.sin6_port = inet.sin_port;
    inet6.sin6_addr.s6_addr[10] = 0xFF;
    inet6.sin6_addr.s6_addr[11] = 0xFF;
    std::memcpy(&inet6.sin6_addr.s6_addr[12], &inet.sin_addr, 4);
    return mapped;
}

std::optional<QByteArray> readTable(const QString &tablesDirectory, const QString &name)
{
    QFile file(QDir(tablesDirectory).filePath(name));
    // The tables report a size of 0, so they are read to their end rather than by size.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

std::optional<uint> LoopbackPortOwner::inTable(const QByteArray &table, quint16 port, uint preferredUser)
{
    std::optional<uint> owner;
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QList<QByteArray> fields = lines[index].simplified().split(' ');
        // "sl local_address rem_address st tx:rx tr:when retrnsmt uid ..."
        if (fields.size() < 8 || fields[3] != listenState)
            continue;
        const qsizetype colon = fields[1].lastIndexOf(':');
        bool isPort = false;
        bool isUser = false;
        const uint localPort = fields[1].sliced(colon + 1).toUInt(&isPort, 16);
        const uint user = fields[7].toUInt(&isUser, 10);
        if (colon <= 0 || !isPort || !isUser || localPort != port || !takesLoopback(fields[1].first(colon)))
            continue;
        if (!owner || *owner == preferredUser)
            owner = user;
    }
    return owner;
}

std::optional<uint> LoopbackPortOwner::ofListener(quint16 port, const QString &tablesDirectory)
{
    const uint self = ::getuid();
    std::optional<uint> owner;
    for (const QString &name : {u"tcp"_s, u"tcp6"_s}) {
        const std::optional<QByteArray> table = readTable(tablesDirectory, name);
        if (!table)
            continue;
        const std::optional<uint> found = inTable(*table, port, self);
        if (found && (!owner || *owner == self))
            owner = found;
    }
    return owner;
}

std::optional<uint> LoopbackPortOwner::peerInTable(
    const QByteArray &table, QByteArrayView peerEndpoint, QByteArrayView localEndpoint)
{
    const QByteArray pair = ' ' + peerEndpoint.toByteArray() + ' ' + localEndpoint.toByteArray() + ' ';
    const qsizetype found = table.indexOf(pair);
    return found < 0 ? std::nullopt : userOnLine(table, found);
}

std::optional<uint> LoopbackPortOwner::ofPeer(int connectedSocket, const QString &tablesDirectory)
{
    sockaddr_storage local {};
    sockaddr_storage remote {};
    socklen_t localLength = sizeof local;
    socklen_t remoteLength = sizeof remote;
    if (::getsockname(connectedSocket, reinterpret_cast<sockaddr *>(&local), &localLength) != 0
        || ::getpeername(connectedSocket, reinterpret_cast<sockaddr *>(&remote), &remoteLength) != 0)
        return std::nullopt;
    // The peer's own socket is listed in the table of its family: an IPv4 connection may come from an IPv6 socket.
    const struct {
        QString name;
        QByteArray peer;
        QByteArray local;
    } places[] = {
        {u"tcp"_s, tableEndpoint(remote), tableEndpoint(local)},
        {u"tcp6"_s, tableEndpoint(mappedToIPv6(remote)), tableEndpoint(mappedToIPv6(local))},
    };
    for (const auto &place : places) {
        if (place.peer.isEmpty() || place.local.isEmpty() || (place.name == u"tcp"_s && remote.ss_family != AF_INET))
            continue;
        if (const std::optional<QByteArray> table = readTable(tablesDirectory, place.name))
            if (const std::optional<uint> owner = peerInTable(*table, place.peer, place.local))
                return owner;
    }
    return std::nullopt;
}

} // namespace quorvane
