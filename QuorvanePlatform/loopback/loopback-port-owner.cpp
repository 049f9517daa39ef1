#include "loopback-port-owner.h"

#include <QDir>
#include <QFile>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

/// The IPv4 endpoint behind an IPv4-mapped IPv6 one, for a connection that a listener on both families took from an
/// IPv4 socket; any other endpoint as it is.
sockaddr_storage unmappedToIPv4(const sockaddr_storage &address)
{
    const auto &inet6 = reinterpret_cast<const sockaddr_in6 &>(address);
    if (address.ss_family != AF_INET6 || !IN6_IS_ADDR_V4MAPPED(&inet6.sin6_addr))
        return address;
    sockaddr_storage unmapped {};
    auto &inet = reinterpret_cast<sockaddr_in &>(unmapped);
    inet.sin_family = AF_INET;
    inet.sin_port = inet6.sin6_port;
    std::memcpy(&inet.sin_addr, &inet6.sin6_addr.s6_addr[12], 4);
    return unmapped;
}

/// The kernel's own tables, which the listener question reads unless a test names other ones.
constexpr QStringView kernelTablesDirectory = u"/proc/net";

/// TCP's listening state in the kernel's numbering, and as a bit of a socket-diagnostics request.
constexpr quint8 kernelListenState = 10;
constexpr quint32 listenStateBit = 1u << kernelListenState;

/// Whether a listener's local address, as the kernel reports it in network byte order, takes 127.0.0.1's port.
bool takesLoopback(int family, const std::array<quint32, 4> &address)
{
    if (family == AF_INET)
        return address[0] == htonl(INADDR_LOOPBACK) || address[0] == htonl(INADDR_ANY);
    const bool isAny = address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == 0;
    const bool isLoopback = address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == htonl(1);
    const bool isMappedLoopback
        = address[0] == 0 && address[1] == 0 && address[2] == htonl(0xFFFF) && address[3] == htonl(INADDR_LOOPBACK);
    return isAny || isLoopback || isMappedLoopback;
}

/// Sends one request to the kernel's socket diagnostics and hands `found` each socket the answer reports: a dump
/// (`flags` with NLM_F_DUMP) reports every socket that matches, an exact request the one socket it names. False when
/// the kernel could not be asked or refused the request; an exact request for a socket that is gone reports none.
template <typename Found> bool askSocketDiagnostics(const inet_diag_req_v2 &request, quint16 flags, Found &&found)
{
    const int socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (socket < 0)
        return false;
    const auto closed = [socket](bool answer) {
        ::close(socket);
        return answer;
    };
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | flags;
    message.request = request;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket, &message, sizeof message, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel)
        != static_cast<ssize_t>(sizeof message))
        return closed(false);
    alignas(nlmsghdr) std::array<char, 16384> buffer {};
    for (;;) {
        const ssize_t received = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (received <= 0)
            return closed(false);
        int left = static_cast<int>(received);
        for (auto *header = reinterpret_cast<nlmsghdr *>(buffer.data()); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE)
                return closed(true);
            if (header->nlmsg_type == NLMSG_ERROR) {
                const bool isGone = header->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))
                    && static_cast<const nlmsgerr *>(NLMSG_DATA(header))->error == -ENOENT && !(flags & NLM_F_DUMP);
                return closed(isGone);
            }
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return closed(false);
            found(*static_cast<const inet_diag_msg *>(NLMSG_DATA(header)));
            // An exact request's answer is a single message.
            if (!(header->nlmsg_flags & NLM_F_MULTI))
                return closed(true);
        }
    }
}

/// The owner of the TCP sockets of `family` listening where 127.0.0.1:`port` would bind, asked of the kernel's
/// socket diagnostics, which hand out only the listening sockets of that port instead of every socket of the
/// machine (a busy machine's tables hold tens of thousands). Absent inside when nobody listens there; absent outside
/// when the kernel could not be asked.
std::optional<std::optional<uint>> kernelListener(int family, quint16 port, uint preferredUser)
{
    inet_diag_req_v2 request {};
    request.sdiag_family = static_cast<quint8>(family);
    request.sdiag_protocol = IPPROTO_TCP;
    request.idiag_states = listenStateBit;
    request.id.idiag_sport = htons(port);
    std::optional<uint> owner;
    const bool answered = askSocketDiagnostics(request, NLM_F_DUMP, [&](const inet_diag_msg &found) {
        std::array<quint32, 4> address {};
        std::memcpy(address.data(), found.id.idiag_src, sizeof found.id.idiag_src);
        // The kernel narrows a dump to the port asked for; the state, the port and the address are checked here all
        // the same.
        if (found.idiag_state != kernelListenState || ntohs(found.id.idiag_sport) != port
            || !takesLoopback(found.idiag_family, address))
            return;
        if (!owner || *owner == preferredUser)
            owner = found.idiag_uid;
    });
    return answered ? std::optional(owner) : std::nullopt;
}

/// The owner of the socket whose local end is `peer` and whose remote end is `local`, asked of the kernel by that
/// connection's addresses: the kernel looks the one socket up instead of listing every socket of the machine.
/// Absent inside when no such socket is open; absent outside when the kernel could not be asked.
std::optional<std::optional<uint>> kernelPeer(const sockaddr_storage &local, const sockaddr_storage &peer)
{
    if (local.ss_family != peer.ss_family || (local.ss_family != AF_INET && local.ss_family != AF_INET6))
        return std::nullopt;
    inet_diag_req_v2 request {};
    request.sdiag_family = static_cast<quint8>(local.ss_family);
    request.sdiag_protocol = IPPROTO_TCP;
    request.idiag_states = ~0u;
    request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    // The kernel finds an IPv4 peer behind IPv4-mapped IPv6 addresses itself.
    const auto name = [](const sockaddr_storage &end, __be16 &port, __be32 *address) {
        if (end.ss_family == AF_INET) {
            const auto &inet = reinterpret_cast<const sockaddr_in &>(end);
            port = inet.sin_port;
            std::memcpy(address, &inet.sin_addr, sizeof inet.sin_addr);
        } else {
            const auto &inet6 = reinterpret_cast<const sockaddr_in6 &>(end);
            port = inet6.sin6_port;
            std::memcpy(address, &inet6.sin6_addr, sizeof inet6.sin6_addr);
        }
    };
    name(peer, request.id.idiag_sport, request.id.idiag_src);
    name(local, request.id.idiag_dport, request.id.idiag_dst);
    std::optional<uint> owner;
    const bool answered = askSocketDiagnostics(request, 0, [&](const inet_diag_msg &found) {
        if (found.id.idiag_sport == request.id.idiag_sport && found.id.idiag_dport == request.id.idiag_dport)
            owner = found.idiag_uid;
    });
    return answered ? std::optional(owner) : std::nullopt;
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
    if (tablesDirectory == kernelTablesDirectory) {
        const std::optional<std::optional<uint>> overIPv4 = kernelListener(AF_INET, port, self);
        const std::optional<std::optional<uint>> overIPv6
            = overIPv4 ? kernelListener(AF_INET6, port, self) : std::nullopt;
        if (overIPv4 && overIPv6) {
            for (const std::optional<uint> &found : {*overIPv4, *overIPv6}) {
                if (found && (!owner || *owner == self))
                    owner = found;
            }
            return owner;
        }
        // No socket diagnostics here (a kernel without them, a sandbox that forbids them): the tables say the same.
    }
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
    if (tablesDirectory == kernelTablesDirectory) {
        if (const std::optional<std::optional<uint>> owner = kernelPeer(local, remote))
            return *owner;
        // No socket diagnostics here: the tables say the same.
    }
    // The peer's own socket is listed in the table of its family: an IPv4 connection may come from an IPv6 socket,
    // and an IPv6 listener on both families takes connections from IPv4 sockets.
    const sockaddr_storage remote4 = unmappedToIPv4(remote);
    const struct {
        QString name;
        QByteArray peer;
        QByteArray local;
        bool fits;
    } places[] = {
        {u"tcp"_s, tableEndpoint(remote4), tableEndpoint(unmappedToIPv4(local)), remote4.ss_family == AF_INET},
        {u"tcp6"_s, tableEndpoint(mappedToIPv6(remote)), tableEndpoint(mappedToIPv6(local)), true},
    };
    for (const auto &place : places) {
        if (place.peer.isEmpty() || place.local.isEmpty() || !place.fits)
            continue;
        if (const std::optional<QByteArray> table = readTable(tablesDirectory, place.name))
            if (const std::optional<uint> owner = peerInTable(*table, place.peer, place.local))
                return owner;
    }
    return std::nullopt;
}

} // namespace quorvane
