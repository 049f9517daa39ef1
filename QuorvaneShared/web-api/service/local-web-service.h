#pragma once

#include "web-api/service/web-service-readiness.h"

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <sys/types.h>

class QNetworkAccessManager;

namespace quorvane {

class QuorvaneOrigin;

/// Where the app's own `quorvane-web` listens and how it is started.
struct LocalWebServiceSetup {
    quint16 port = 0;
    /// The service programs, by absolute path, in the order they are tried; the first that exists is started.
    QStringList executables {};
    /// The file the started service's output is appended to.
    QString logFile {};
    /// The service's database folder; empty for its own default in the XDG data folder.
    QString dataDirectory {};
};

/// The local web service that the app's origins name, brought up whenever the app needs it: a service of this user
/// that answers on the port is used as it is; with nobody on the port the service program is started in a session
/// of its own, so that it outlives the app. A port held by another user's process, or by anything that does not
/// answer as the service, is left alone and reported in `problemText`. Main thread only.
class LocalWebService final : public QObject, public WebServiceReadiness {
    Q_OBJECT
    /// One line for the user with what went wrong and what to do; empty while the service answers or has not been
    /// needed yet.
    Q_PROPERTY(QString problemText READ problemText NOTIFY problemChanged FINAL)
public:
    enum class Problem { None, MissingExecutable, ForeignListener, PortTaken, StartFailed };
    Q_ENUM(Problem)

    LocalWebService(LocalWebServiceSetup setup, Scheduler &scheduler, QObject *parent = nullptr);
    ~LocalWebService() override;

    /// The port of the local service when both origins are it: the same "http://127.0.0.1:N". Any other pair of
    /// origins is a deployment of its own, for which no service is started.
    [[nodiscard]] static std::optional<quint16> servedPort(const QuorvaneOrigin &api, const QuorvaneOrigin &website);
    /// `quorvane-web` beside `applicationDirectory`, then `builtExecutable` (where the build put it) when given.
    [[nodiscard]] static QStringList executableCandidates(
        const QString &applicationDirectory, const QString &builtExecutable);
    /// The log `scripts/run.sh` writes the service's output to: "quorvane/quorvane-web.log" in the XDG state folder
    /// ("XDG_STATE_HOME" when absolute, else "~/.local/state").
    [[nodiscard]] static QString logFileFor(const QString &stateHome, const QString &home);

    /// Checks the port, and starts the service when nobody holds it. Calls made while a check runs wait for it.
    [[nodiscard]] QCoro::Task<> ensureAnswering(CancellationToken token) override;
    /// Starts that check unless one runs, without waiting for it.
    void check();

    [[nodiscard]] Problem problem() const { return m_problem; }
    [[nodiscard]] QString problemText() const;
    [[nodiscard]] const LocalWebServiceSetup &setup() const { return m_setup; }
    /// How many times this object started the service program.
    [[nodiscard]] int startCount() const { return m_startCount; }
    /// The last program this object started, until it is seen to have ended.
    [[nodiscard]] std::optional<pid_t> startedProcess() const { return m_startedProcess; }

Q_SIGNALS:
    void problemChanged();

private:
    [[nodiscard]] QCoro::Task<> runCheck(CancellationToken token);
    /// Whether a service of this user answers on the port; asked only after the socket tables named this user.
    [[nodiscard]] QCoro::Task<bool> answersAsService(CancellationToken token);
    /// Starts the first existing program of the setup, detached; the reason when none could be started.
    [[nodiscard]] std::optional<Problem> startService();
    /// Whether the program this object started has ended; collects it then.
    [[nodiscard]] bool hasStartedServiceEnded();
    void setProblem(Problem problem, std::optional<uint> foreignUser = std::nullopt);

    LocalWebServiceSetup m_setup;
    Scheduler &m_scheduler;
    QNetworkAccessManager *m_network = nullptr;
    Problem m_problem = Problem::None;
    std::optional<uint> m_foreignUser;
    bool m_isChecking = false;
    int m_startCount = 0;
    std::optional<pid_t> m_startedProcess;
    std::optional<QCoro::Task<>> m_check;
    CancellationToken m_lifetime;
};

} // namespace quorvane
