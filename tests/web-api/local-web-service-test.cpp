/*
 * Runs LocalWebService against real processes and listeners on loopback ports and checks whether
 * it starts the service, reuses it or reports a problem. A test builds a setup from a port and
 * candidate executables, drives ensureAnswering to its end with finish, and then reads problem,
 * problemText and startCount. A started service leads its own session, so the test that starts one
 * also has to stop and collect it. The origin test at the end needs no process: it checks which
 * pairs of API and website origins give a port to serve.
 */
#include "web-api/hosts/quorvane-origin.h"
#include "web-api/service/local-web-service.h"

#include "foundation/timer-scheduler.h"
#include "reserved-loopback-port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

/// Real time for a check that waits on nothing but a service starting on loopback.
constexpr int checkLimitMilliseconds = 30000;

/// Runs the event loop until `task` ends; false when it did not within the limit.
bool finish(QCoro::Task<> &task)
{
    // The task makes progress only while events are handled, so the loop is pumped here in passes
    // of at most 50 ms, with the deadline looked at between them.
    QDeadlineTimer deadline(checkLimitMilliseconds);
    while (!task.isReady() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so a task that ended during the last pass counts even if the deadline has
    // passed by then.
    return task.isReady();
}

/// Whether something of this user answers on the port as the service does.
bool answersAsService(quint16 port)
{
    // The process is bash despite the variable's name. It opens the port as descriptor 3 through
    // /dev/tcp, sends an HTTP/1.0 request and copies the answer until the other side closes. A
    // refused connection ends the && chain, which leaves the output empty and the result false.
    QProcess curl;
    curl.start(u"bash"_s,
        {u"-c"_s,
            u"exec 3<>/dev/tcp/127.0.0.1/%1 && printf 'GET /api/v1/service HTTP/1.0\\r\\nHost: 127.0.0.1:%1\\r\\n\\r\\n' >&3 && cat <&3"_s
                .arg(port)});
    curl.waitForFinished(checkLimitMilliseconds);
    return curl.readAllStandardOutput().contains(R"("service":"quorvane-web")");
}

/// Ends a service a check started and collects it.
void stop(pid_t process)
{
    ::kill(process, SIGTERM);
    // The wait blocks until the child has ended, so the next check does not meet a service that is
    // still shutting down.
    int status = 0;
    ::waitpid(process, &status, 0);
}

// The members outlive the locals of a test body, so a service made there can use the folder and
// the scheduler for its whole life.
class LocalWebServiceTest : public ::testing::Test {
protected:
    // filePath only joins names and creates nothing, so the log's parent folders do not exist
    // until something on the way to a started service makes them. The same port and list give
    // equal setups within one test.
    [[nodiscard]] LocalWebServiceSetup setup(quint16 port, QStringList executables) const
    {
        return {.port = port,
            .executables = std::move(executables),
            .logFile = m_folder.filePath(u"state/quorvane/quorvane-web.log"_s),
            .dataDirectory = m_folder.filePath(u"web"_s)};
    }

    // Removed with its contents when the fixture goes, so one test's log and data never reach the
    // next.
    QTemporaryDir m_folder;
    TimerScheduler m_scheduler;
};

// Nobody on the port: the check starts the service, detached in a session of its own and logging to the file; the
// next check reuses it, and one after it stopped starts it again.
TEST_F(LocalWebServiceTest, startsTheServiceWhereNobodyListensAndAgainOnceItStopped)
{
    ReservedLoopbackPort port;
    LocalWebService service(setup(port.port(), {QStringLiteral(QUORVANE_TEST_WEB_SERVICE)}), m_scheduler);
    const CancellationToken token;

    QCoro::Task<> first = service.ensureAnswering(token);
    ASSERT_TRUE(finish(first));
    ASSERT_EQ(service.problem(), LocalWebService::Problem::None) << service.problemText().toStdString();
    EXPECT_TRUE(service.problemText().isEmpty());
    EXPECT_EQ(service.startCount(), 1);
    // Guards the dereference below, as the process is optional.
    ASSERT_TRUE(service.startedProcess());
    const pid_t started = *service.startedProcess();
    EXPECT_TRUE(answersAsService(port.port()));
    // A session's id is the pid of its leader, so equality means the service does not belong to
    // the session of the test run.
    EXPECT_EQ(::getsid(started), started) << "the service leads a session of its own";
    // Called only for the log path, which does not depend on the executables.
    QFile log(setup(port.port(), {}).logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("quorvane-web listens on"));

    QCoro::Task<> again = service.ensureAnswering(token);
    ASSERT_TRUE(finish(again));
    // The count staying at 1 is what tells reuse from a second start, since the problem is None in
    // both cases.
    EXPECT_EQ(service.startCount(), 1) << "a service that answers is reused";

    stop(started);
    QCoro::Task<> afterStop = service.ensureAnswering(token);
    ASSERT_TRUE(finish(afterStop));
    EXPECT_EQ(service.problem(), LocalWebService::Problem::None) << service.problemText().toStdString();
    // The same object goes from 1 to 2: the earlier good answer is not remembered once the service
    // has gone.
    EXPECT_EQ(service.startCount(), 2);
    EXPECT_TRUE(answersAsService(port.port()));
    ASSERT_TRUE(service.startedProcess());
    // This is now the second process, as the first was collected above. In a session of its own it
    // would outlive the test run.
    stop(*service.startedProcess());
}

// What cannot be brought up is said in one line with what to do, and nothing is started on a port someone holds.
TEST_F(LocalWebServiceTest, reportsWhatKeepsTheServiceDownAndStartsNothingOnAHeldPort)
{
    // Listens from within the test process, hence as the same user, which makes the expected
    // problem PortTaken and not ForeignListener.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Takes every connection and answers nothing.
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&silent] {
        // Runs inside the event loop that finish pumps, so no thread is needed. One signal may
        // stand for several connections, hence the loop.
        while (QTcpSocket *peer = silent.nextPendingConnection())
            peer->close();
    });
    // Two rows can share this port because neither leaves a listener behind: one starts nothing
    // and the other's program ends at once.
    ReservedLoopbackPort free;
    const QString service = QStringLiteral(QUORVANE_TEST_WEB_SERVICE);
    // The starts column separates a program that was never launched (0) from one that was launched
    // and failed (1).
    const struct {
        const char *name;
        quint16 port;
        QStringList executables;
        LocalWebService::Problem problem;
        QString hint;
        int starts;
    } cases[] = {
        {"a listener that is not the service", silent.serverPort(), {service}, LocalWebService::Problem::PortTaken,
            u"another program holds port %1"_s.arg(silent.serverPort()), 0},
        {"no service program", free.port(), {m_folder.filePath(u"missing/quorvane-web"_s)},
            LocalWebService::Problem::MissingExecutable, u"scripts/run.sh"_s, 0},
        {"a program that ends at once", free.port(), {u"/bin/false"_s}, LocalWebService::Problem::StartFailed,
            u"quorvane-web.log"_s, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so the start count begins at zero and no earlier problem
        // carries over.
        LocalWebService supervisor(setup(c.port, c.executables), m_scheduler);
        QCoro::Task<> check = supervisor.ensureAnswering(CancellationToken {});
        ASSERT_TRUE(finish(check));
        EXPECT_EQ(supervisor.problem(), c.problem);
        // Only the part that helps the user is compared, so the rest of the wording may change as
        // long as it stays on one line.
        EXPECT_TRUE(supervisor.problemText().contains(c.hint)) << supervisor.problemText().toStdString();
        EXPECT_EQ(supervisor.problemText().count(u'\n'), 0);
        EXPECT_EQ(supervisor.startCount(), c.starts);
    }
}

// A listener of another user may be anything that user runs; the app hands it nothing and starts nothing there.
TEST_F(LocalWebServiceTest, refusesAPortHeldByAnotherUser)
{
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    const QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
    if (::geteuid() != 0 || setpriv.isEmpty() || python.isEmpty())
        GTEST_SKIP() << "needs root, setpriv and /usr/bin/python3 to listen as the user nobody";
    ReservedLoopbackPort port;
    QProcess foreign;
    // Error text from setpriv or Python ends the wait for output too, so a failed start is noticed
    // at the check for "listening" instead of after the full limit.
    foreign.setProcessChannelMode(QProcess::MergedChannels);
    // The script prints only after listen() and flushes, as piped output would otherwise stay in
    // the buffer; seeing the word therefore means the port is held. It then blocks on its standard
    // input, which keeps the port held until the test closes that channel.
    foreign.start(setpriv,
        {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, python, u"-c"_s,
            u"import socket, sys\n"
            "s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
            "s.bind(('127.0.0.1', %1)); s.listen(); print('listening', flush=True); sys.stdin.read()"_s.arg(
                port.port())});
    ASSERT_TRUE(foreign.waitForReadyRead(checkLimitMilliseconds)) << foreign.errorString().toStdString();
    ASSERT_TRUE(foreign.readAll().contains("listening"));

    LocalWebService service(setup(port.port(), {QStringLiteral(QUORVANE_TEST_WEB_SERVICE)}), m_scheduler);
    QCoro::Task<> check = service.ensureAnswering(CancellationToken {});
    ASSERT_TRUE(finish(check));
    EXPECT_EQ(service.problem(), LocalWebService::Problem::ForeignListener);
    EXPECT_TRUE(service.problemText().contains(u"another user’s program holds port"_s))
        << service.problemText().toStdString();
    // Zero although a working executable was offered, so the refusal comes before any attempt to
    // start.
    EXPECT_EQ(service.startCount(), 0);
    // End of input lets the script's read return, and the script ends by itself.
    foreign.closeWriteChannel();
    foreign.waitForFinished(checkLimitMilliseconds);
}

TEST(LocalWebServiceOrigins, servesOnlyTheSameLoopbackOriginForTheAPIAndTheWebsite)
{
    const struct {
        const char *api;
        const char *website;
        std::optional<quint16> port;
    } cases[] = {
        {"http://127.0.0.1:28220", "http://127.0.0.1:28220", 28220},
        {"http://127.0.0.1:28232", "http://127.0.0.1:28232/", 28232},
        {"http://127.0.0.1:28220", "http://127.0.0.1:28221", std::nullopt},
        {"https://127.0.0.1:28220", "https://127.0.0.1:28220", std::nullopt},
        {"http://localhost:28220", "http://localhost:28220", std::nullopt},
        {"https://api.quorvane.app", "https://quorvane.app", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.api) + " " + c.website);
        EXPECT_EQ(LocalWebService::servedPort(
                      QuorvaneOrigin(QString::fromLatin1(c.api)), QuorvaneOrigin(QString::fromLatin1(c.website))),
            c.port);
    }
}

} // namespace

} // namespace quorvane::testing
