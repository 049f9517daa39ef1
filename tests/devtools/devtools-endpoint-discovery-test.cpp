/*
 * Checks which loopback ports a process is found to listen on. The first test passes socket tables
 * written out by hand, with a set of socket inodes, to the parser. The second asks the running
 * system about this process, which opens a real server, and about a child that does not own it.
 */
#include "devtools/devtools-endpoint-discovery.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

TEST(DevToolsEndpointDiscovery, readsTheLoopbackListeningSocketsOfTheGivenInodes)
{
    // Columns as the kernel writes them; addresses in host byte order.
    const QByteArray tcp
        = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 0100007F:B0B5 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1001 1 0 100 0 0 "
          "10 0\n"
          "   1: 00000000:0016 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1002 1 0 100 0 0 "
          "10 0\n"
          "   2: 0A00020F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1003 1 0 100 0 0 "
          "10 0\n"
          "   3: 0100007F:B0B6 0100007F:C350 01 00000000:00000000 00:00000000 00000000     0        0 1004 1 0 100 0 0 "
          "10 0\n"
          "   4: 0100007F:B0B7 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 9999 1 0 100 0 0 "
          "10 0\n"
          "   5: garbage\n";
    // Inode 9999 is left out, so row 4 fails on ownership alone. Rows 2 and 3 are ours but fail on
    // address and on state, where 0A means listening and 01 connected. The malformed last row is
    // skipped.
    const QSet<quint64> ours {1001, 1002, 1003, 1004};
    // The loopback listener and the one on every address; not the one on a network address, not a connection,
    // not another process's listener.
    EXPECT_EQ(listeningLoopbackPorts(tcp, ours), (QList<quint16> {0xB0B5, 0x0016}));

    // An IPv6 address is four 32-bit words, each in host byte order, so ::1 ends in 01000000. The
    // second row has the same ending but a network prefix, and is left out.
    const QByteArray tcp6
        = "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
          "tm->when retrnsmt   uid  timeout inode\n"
          "   0: 00000000000000000000000001000000:2328 00000000000000000000000000000000:0000 0A 00000000:00000000 "
          "00:00000000 00000000     0        0 2001 1 0 100 0 0 10 0\n"
          "   1: B80D0120000000000000000001000000:2329 00000000000000000000000000000000:0000 0A 00000000:00000000 "
          "00:00000000 00000000     0        0 2002 1 0 100 0 0 10 0\n";
    EXPECT_EQ(listeningLoopbackPorts(tcp6, {2001, 2002}), (QList<quint16> {0x2328}));
}

TEST(DevToolsEndpointDiscovery, findsOnlyThePortsTheProcessItselfListensOn)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const auto self = static_cast<qint32>(QCoreApplication::applicationPid());
    EXPECT_TRUE(processListeningLoopbackPorts(self).contains(server.serverPort()));
    EXPECT_TRUE(processExists(self));

    // Another process does not own our socket.
    QProcess other;
    other.start(u"sleep"_s, {u"30"_s});
    ASSERT_TRUE(other.waitForStarted());
    const auto otherID = static_cast<qint32>(other.processId());
    EXPECT_FALSE(processListeningLoopbackPorts(otherID).contains(server.serverPort()));
    other.kill();
    // Killing only sends the signal; the wait lets the child end and be reaped before its absence
    // is checked.
    other.waitForFinished();
    EXPECT_FALSE(processExists(otherID));
    EXPECT_TRUE(processListeningLoopbackPorts(otherID).isEmpty());
}

} // namespace

} // namespace quorvane
