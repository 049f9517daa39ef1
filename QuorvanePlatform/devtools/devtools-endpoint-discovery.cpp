#include "devtools-endpoint-discovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QByteArrayView listeningSocketState = "0A";
// The kernel writes addresses as the bytes of the address in host order, in hexadecimal: on the little-endian
// machines we run on, 127.0.0.1 is "0100007F" and ::1 is its last word "01000000".
constexpr QByteArrayView anyAddressV4 = "00000000";
constexpr QByteArrayView anyAddressV6 = "00000000000000000000000000000000";
constexpr QByteArrayView loopbackAddressV6 = "00000000000000000000000001000000";
// ::ffff:127.0.0.1 in the same layout.
constexpr QByteArrayView mappedLoopbackAddressV6 = "0000000000000000FFFF00000100007F";

bool isLoopbackOrAny(QByteArrayView address)
{
    if (address.size() == 8)
        return address == anyAddressV4 || address.endsWith("7F");
    if (address.size() == 32)
        return address == anyAddressV6 || address == loopbackAddressV6
            || address.compare(mappedLoopbackAddressV6, Qt::CaseInsensitive) == 0;
    return false;
}

} // namespace

QList<quint16> listeningLoopbackPorts(const QByteArray &procNetTcp, const QSet<quint64> &socketInodes)
{
    QList<quint16> ports;
    const QList<QByteArray> lines = procNetTcp.split('\n');
    // The first line names the columns.
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QList<QByteArray> fields = lines.at(index).simplified().split(' ');
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode …
        if (fields.size() < 10 || fields.at(3) != listeningSocketState)
            continue;
        const QByteArray &local = fields.at(1);
        const qsizetype colon = local.indexOf(':');
        if (colon < 0)
            continue;
        bool isPort = false;
        bool isInode = false;
        const uint port = local.mid(colon + 1).toUInt(&isPort, 16);
        const quint64 inode = fields.at(9).toULongLong(&isInode);
        if (!isPort || !isInode || port == 0 || port > 65535 || !socketInodes.contains(inode))
            continue;
        if (!isLoopbackOrAny(QByteArrayView(local).first(colon)))
            continue;
        ports.append(static_cast<quint16>(port));
    }
    return ports;
}

QSet<quint64> processSocketInodes(qint32 processIdentifier, const QString &procRoot)
{
    QSet<quint64> inodes;
    if (processIdentifier <= 0)
        return inodes;
    const QDir descriptors(procRoot + u'/' + QString::number(processIdentifier) + u"/fd"_s);
    const QStringList names = descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // The link's own text, "socket:[12345]", which no path resolution may rewrite.
        char buffer[64];
        const QByteArray path = QFile::encodeName(descriptors.filePath(name));
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer))
            continue;
        const QString text = QString::fromLatin1(buffer, length);
        if (!text.startsWith(u"socket:["_s) || !text.endsWith(u']'))
            continue;
        bool isNumber = false;
        const quint64 inode = QStringView(text).sliced(8, text.size() - 9).toULongLong(&isNumber);
        if (isNumber)
            inodes.insert(inode);
    }
    return inodes;
}

QList<quint16> processListeningLoopbackPorts(qint32 processIdentifier, const QString &procRoot)
{
    const QSet<quint64> inodes = processSocketInodes(processIdentifier, procRoot);
    if (inodes.isEmpty())
        return {};
    QList<quint16> ports;
    for (const QString &table : {u"/net/tcp"_s, u"/net/tcp6"_s}) {
        // The process's own view of the network, which is ours unless it lives in another namespace.
        QFile file(procRoot + u'/' + QString::number(processIdentifier) + table);
        if (file.open(QIODevice::ReadOnly))
            ports.append(listeningLoopbackPorts(file.readAll(), inodes));
    }
    std::ranges::sort(ports);
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

bool processExists(qint32 processIdentifier, const QString &procRoot)
{
    return processIdentifier > 0 && QFileInfo::exists(procRoot + u'/' + QString::number(processIdentifier));
}

} // namespace quorvane
