#include "loopback-port-owner.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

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
        QFile file(QDir(tablesDirectory).filePath(name));
        // The tables report a size of 0, so they are read to their end rather than by size.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::optional<uint> found = inTable(file.readAll(), port, self);
        if (found && (!owner || *owner == self))
            owner = found;
    }
    return owner;
}

} // namespace quorvane
