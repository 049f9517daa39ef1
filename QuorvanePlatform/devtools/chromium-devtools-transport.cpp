#include "chromium-devtools-transport.h"

#include "apple-events/apple-event-send-error.h"
#include "devtools-connection.h"
#include "devtools-endpoint-discovery.h"
#include "foundation/json-coding.h"
#include "running-applications/proc-process-parsing.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorvane {

Q_LOGGING_CATEGORY(lcDevTools, "quorvane.devtools")

namespace {

using namespace appleEventCodes;

constexpr qint32 errorNeedsConsent = -1744;

/// A token cancelled as soon as either of two is: the caller's, or the transport's own lifetime.
class EitherCancellation {
public:
    EitherCancellation(const CancellationToken &first, const CancellationToken &second)
        : m_first(first.onCancel([token = m_token] { token.cancel(); }))
        , m_second(second.onCancel([token = m_token] { token.cancel(); }))
    {
    }
    [[nodiscard]] const CancellationToken &token() const { return m_token; }

private:
    CancellationToken m_token;
    CancellationToken::Subscription m_first;
    CancellationToken::Subscription m_second;
};
// The several events of one listing or redirect see one state of the browser.
constexpr TimeInterval snapshotLifetime = 0.25;
// A browser opens its endpoint a moment after it starts, or some seconds later when its start waits on a desktop
// service that is slow to answer (13 s seen on a Plasma session); until then, a young process is waited for.
constexpr TimeInterval youngBrowserAge = 30.0;
constexpr TimeInterval endpointPollInterval = 0.1;
constexpr TimeInterval detachTimeout = 5.0;

/// Seconds since the process started, from its start time in clock ticks after boot and the system's uptime.
std::optional<double> processAge(qint32 processIdentifier)
{
    QFile stat(u"/proc/"_s + QString::number(processIdentifier) + u"/stat"_s);
    QFile uptime(u"/proc/uptime"_s);
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<ProcessStatus> status = parseProcessStatus(stat.readAll());
    bool isNumber = false;
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble(&isNumber);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!status || !isNumber || ticksPerSecond <= 0)
        return std::nullopt;
    return upSeconds - static_cast<double>(status->startTime) / static_cast<double>(ticksPerSecond);
}

AppleEventDescriptor needsAccessReply()
{
    auto reply = AppleEventDescriptor::record();
    reply.setDescriptorForKeyword(keyErrorNumber, AppleEventDescriptor::int32(errorNeedsConsent));
    reply.setDescriptorForKeyword(
        keyErrorString, AppleEventDescriptor::text(ChromiumDevToolsTransport::needsAccessMessage()));
    return reply;
}

/// The browser's WebSocket address from its version listing, when it points back at the same loopback port.
std::optional<QUrl> browserSocketURL(const Json &version, quint16 port)
{
    if (!version.is_object())
        return std::nullopt;
    const auto field = version.find("webSocketDebuggerUrl");
    if (field == version.end() || !field->is_string())
        return std::nullopt;
    const QUrl url(toQString(field->get<std::string>()), QUrl::StrictMode);
    const QHostAddress host(url.host());
    const bool isLoopback = url.host() == u"localhost"_s || (!host.isNull() && host.isLoopback());
    if (!url.isValid() || url.scheme() != u"ws"_s || !isLoopback || url.port() != port
        || !url.path().startsWith(u"/devtools/browser/"_s))
        return std::nullopt;
    return url;
}

} // namespace

struct ChromiumDevToolsTransport::Link {
    quint16 port = 0;
    std::shared_ptr<DevToolsConnection> connection;
    std::optional<DevToolsBrowserSnapshot> snapshot;
    TimeInterval snapshotTakenAt = 0;
    /// Where we last sent each tab, until it shows an address of its own.
    QHash<QString, QString> navigatedURLs;
    /// The window whose page had the keyboard when last asked.
    std::optional<QString> focusedWindowID;
};

ChromiumDevToolsTransport::ChromiumDevToolsTransport(Scheduler &scheduler, const Clock &clock)
    : m_scheduler(scheduler)
    , m_clock(clock)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // The endpoints are on this computer: a proxy from the environment must never see them.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

ChromiumDevToolsTransport::~ChromiumDevToolsTransport()
{
    m_lifetime.cancel();
}

QString ChromiumDevToolsTransport::needsAccessMessage()
{
    return u"This browser was started without remote debugging, so its tabs can\u2019t be read. Quit it and request "
           u"access again so it reopens with browser monitoring, or start it with --remote-debugging-port=0."_s;
}

TimeInterval ChromiumDevToolsTransport::remaining(TimeInterval deadline) const
{
    const TimeInterval left = deadline - m_clock.monotonicNow();
    if (left <= 0)
        throw AppleEventSendError(AppleEventSendError::Case::TimedOut, u"no time left"_s);
    return left;
}

QCoro::Task<AppleEventDescriptor> ChromiumDevToolsTransport::send(
    AppleEvent event, TimeInterval timeout, CancellationToken callerToken)
{
    callerToken.throwIfCancelled();
    const EitherCancellation cancellation(callerToken, m_lifetime);
    const CancellationToken token = cancellation.token();
    const TimeInterval deadline = m_clock.monotonicNow() + timeout;
    (void)remaining(deadline);
    const std::shared_ptr<Link> found
        = co_await link(event.targetProcess, deadline, event.waitsForStartingProcess, token);
    if (!found)
        co_return needsAccessReply();
    try {
        DevToolsBrowserSnapshot state = co_await snapshot(found, deadline, token);
        if (isFrontmostQuery(event))
            state = co_await withFocus(found, std::move(state), deadline, token);
        DevToolsEventAnswer answer = answerDevToolsEvent(event, state);
        if (answer.navigation)
            co_await navigate(found, *answer.navigation, deadline, token);
        co_return std::move(answer.reply);
    } catch (const DevToolsCommandError &error) {
        // The browser turned down a command of ours: a tab that went away between listing and use, most often.
        qCWarning(lcDevTools).noquote() << "command refused" << error.message();
        auto reply = AppleEventDescriptor::record();
        reply.setDescriptorForKeyword(keyErrorNumber, AppleEventDescriptor::int32(-1728));
        co_return reply;
    } catch (const AppleEventSendError &error) {
        if (error.errorCase() != AppleEventSendError::Case::TimedOut)
            m_links.remove(event.targetProcess);
        throw;
    }
}

QCoro::Task<qint32> ChromiumDevToolsTransport::determinePermissionToAutomate(
    qint32 processIdentifier, TimeInterval timeout, CancellationToken callerToken)
{
    callerToken.throwIfCancelled();
    const EitherCancellation cancellation(callerToken, m_lifetime);
    const CancellationToken token = cancellation.token();
    const TimeInterval deadline = m_clock.monotonicNow() + timeout;
    std::shared_ptr<Link> found;
    try {
        // A browser started a moment ago, as the permission request starts one, opens its endpoint shortly.
        found = co_await link(processIdentifier, deadline, true, token);
    } catch (const AppleEventSendError &error) {
        if (error.errorCase() == AppleEventSendError::Case::TimedOut)
            throw;
        co_return error.number();
    }
    if (found)
        co_return 0;
    // Still young at the deadline, it may open its endpoint yet: it serves no events so far, and a later look tells.
    const std::optional<double> age = processAge(processIdentifier);
    co_return age && *age <= youngBrowserAge ? processNotFoundErrorNumber : errorNeedsConsent;
}

QCoro::Task<std::shared_ptr<ChromiumDevToolsTransport::Link>> ChromiumDevToolsTransport::link(
    qint32 processIdentifier, TimeInterval deadline, bool waitsForStartingProcess, CancellationToken token)
{
    const auto existing = m_links.constFind(processIdentifier);
    if (existing != m_links.cend() && (*existing)->connection->isOpen() && processExists(processIdentifier)) {
        // A copy: QCoro moves what `co_return` names.
        std::shared_ptr<Link> kept = *existing;
        co_return kept;
    }
    m_links.remove(processIdentifier);
    for (bool isWaiting = false;; isWaiting = true) {
        if (!processExists(processIdentifier))
            throw AppleEventSendError(
                AppleEventSendError::Case::ProcessNotFound, u"no process "_s + QString::number(processIdentifier));
        std::shared_ptr<Link> made;
        try {
            made = co_await connect(processIdentifier, deadline, token);
        } catch (const AppleEventSendError &error) {
            // A young process that had no endpoint at the first look and none by the deadline has none: on a busy
            // machine the wait may end past the deadline, which is no browser's slowness.
            if (!isWaiting || error.errorCase() != AppleEventSendError::Case::TimedOut)
                throw;
        }
        if (made) {
            // Browsers that have quit since leave their links behind; a new link is the moment to drop them.
            m_links.removeIf([](const auto &entry) { return !processExists(entry.key()); });
            m_links.insert(processIdentifier, made);
            co_return made;
        }
        const std::optional<double> age = processAge(processIdentifier);
        if (!age || *age > youngBrowserAge)
            co_return std::shared_ptr<Link>();
        // Not needs-consent: it may open its endpoint yet, and one that was not waited for is asked again later.
        if (!waitsForStartingProcess)
            throw AppleEventSendError(AppleEventSendError::Case::ProcessNotFound,
                u"process "_s + QString::number(processIdentifier) + u" is still starting"_s);
        if (deadline - m_clock.monotonicNow() <= endpointPollInterval)
            co_return std::shared_ptr<Link>();
        co_await m_scheduler.sleep(endpointPollInterval, token);
    }
}

QCoro::Task<std::shared_ptr<ChromiumDevToolsTransport::Link>> ChromiumDevToolsTransport::connect(
    qint32 processIdentifier, TimeInterval deadline, CancellationToken token)
{
    // Only ports that the process itself listens on: nothing else on this computer can stand in for the browser.
    const QList<quint16> ports = processListeningLoopbackPorts(processIdentifier);
    for (const quint16 port : ports) {
        QUrl versionURL;
        versionURL.setScheme(u"http"_s);
        versionURL.setHost(u"127.0.0.1"_s);
        versionURL.setPort(port);
        versionURL.setPath(u"/json/version"_s);
        std::optional<QUrl> socketURL;
        try {
            const Json version
                = co_await fetchDevToolsJson(*m_network, versionURL, m_scheduler, remaining(deadline), token);
            socketURL = browserSocketURL(version, port);
        } catch (const AppleEventSendError &error) {
            if (error.errorCase() == AppleEventSendError::Case::TimedOut)
                throw;
            // Some other service of the browser's: try the next port.
        }
        if (!socketURL)
            continue;
        auto made = std::make_shared<Link>();
        made->port = port;
        made->connection = co_await DevToolsConnection::open(*socketURL, m_scheduler, remaining(deadline), token);
        qCInfo(lcDevTools).noquote() << "connected pid" << processIdentifier << "port" << port;
        co_return made;
    }
    co_return std::shared_ptr<Link>();
}

QCoro::Task<DevToolsBrowserSnapshot> ChromiumDevToolsTransport::snapshot(
    std::shared_ptr<Link> link, TimeInterval deadline, CancellationToken token)
{
    if (link->snapshot && m_clock.monotonicNow() - link->snapshotTakenAt < snapshotLifetime) {
        // A copy: QCoro moves what `co_return` names.
        DevToolsBrowserSnapshot kept = *link->snapshot;
        co_return kept;
    }
    const TimeInterval takenAt = m_clock.monotonicNow();
    QUrl listURL;
    listURL.setScheme(u"http"_s);
    listURL.setHost(u"127.0.0.1"_s);
    listURL.setPort(link->port);
    listURL.setPath(u"/json/list"_s);
    // The HTTP listing, unlike the protocol's own, comes most recently active first.
    const Json listing = co_await fetchDevToolsJson(*m_network, listURL, m_scheduler, remaining(deadline), token);
    const QStringList targets = DevToolsBrowserSnapshot::pageTargetIDs(listing);

    // Every window lookup goes out at once; a target that went away since the listing is left out.
    std::vector<QCoro::Task<Json>> lookups;
    lookups.reserve(static_cast<std::size_t>(targets.size()));
    const TimeInterval left = remaining(deadline);
    for (const QString &target : targets) {
        Json parameters = Json::object();
        parameters["targetId"] = toStdString(target);
        lookups.push_back(
            link->connection->call(u"Browser.getWindowForTarget"_s, std::move(parameters), QString(), left, token));
    }
    QHash<QString, QString> windowOfTarget;
    for (qsizetype index = 0; index < targets.size(); ++index) {
        try {
            const Json window = co_await std::move(lookups[static_cast<std::size_t>(index)]);
            const auto id = window.find("windowId");
            if (id != window.end() && id->is_number_integer())
                windowOfTarget.insert(targets.at(index), QString::number(id->get<qint64>()));
        } catch (const DevToolsCommandError &) {
        }
    }
    DevToolsBrowserSnapshot state = DevToolsBrowserSnapshot::fromTargets(listing, windowOfTarget, link->navigatedURLs);
    // A tab that shows an address of its own again no longer needs the one we sent it to.
    for (const Json &target : listing) {
        const auto url = target.is_object() ? target.find("url") : target.end();
        const auto id = target.is_object() ? target.find("id") : target.end();
        if (url != target.end() && url->is_string() && !url->get<std::string>().empty() && id != target.end()
            && id->is_string())
            link->navigatedURLs.remove(toQString(id->get<std::string>()));
    }
    link->navigatedURLs.removeIf([&](const auto &entry) { return !targets.contains(entry.key()); });
    // The focus is asked for only now and then; until then the window that had it stays in front.
    state = state.withFocusedWindow(link->focusedWindowID);
    state.hasFocus = false;
    link->snapshot = state;
    link->snapshotTakenAt = takenAt;
    co_return state;
}

QCoro::Task<DevToolsBrowserSnapshot> ChromiumDevToolsTransport::withFocus(
    std::shared_ptr<Link> link, DevToolsBrowserSnapshot state, TimeInterval deadline, CancellationToken token)
{
    // Every window's front page is asked at once.
    std::vector<QCoro::Task<bool>> answers;
    answers.reserve(static_cast<std::size_t>(state.windows.size()));
    for (const DevToolsBrowserSnapshot::Window &window : std::as_const(state.windows))
        answers.push_back(pageHasFocus(link, window.tabs.constFirst().targetID, deadline, token));
    std::optional<QString> focused;
    std::exception_ptr interruption;
    for (qsizetype index = 0; index < state.windows.size(); ++index) {
        try {
            if (co_await std::move(answers[static_cast<std::size_t>(index)]) && !focused)
                focused = state.windows.at(index).id;
        } catch (const DevToolsCommandError &) {
            // A page that went away, or one that runs no script (a crashed tab): it has no keyboard to tell of.
        } catch (...) {
            if (!interruption)
                interruption = std::current_exception();
        }
    }
    if (interruption)
        std::rethrow_exception(interruption);
    link->focusedWindowID = focused;
    DevToolsBrowserSnapshot result = state.withFocusedWindow(focused);
    DevToolsBrowserSnapshot kept = result;
    kept.hasFocus = false;
    link->snapshot = std::move(kept);
    co_return result;
}

QCoro::Task<bool> ChromiumDevToolsTransport::pageHasFocus(
    std::shared_ptr<Link> link, QString targetID, TimeInterval deadline, CancellationToken token)
{
    const QString session = co_await attachToPage(link, targetID, deadline, token);
    Json evaluateParameters = Json::object();
    evaluateParameters["expression"] = "document.hasFocus()";
    evaluateParameters["returnByValue"] = true;
    bool hasFocus = false;
    std::exception_ptr failure;
    try {
        const Json evaluated = co_await link->connection->call(
            u"Runtime.evaluate"_s, std::move(evaluateParameters), session, remaining(deadline), token);
        const auto result = evaluated.find("result");
        if (result != evaluated.end() && result->is_object()) {
            const auto value = result->find("value");
            hasFocus = value != result->end() && value->is_boolean() && value->get<bool>();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    detachFromPage(*link, session, token);
    if (failure)
        std::rethrow_exception(failure);
    co_return hasFocus;
}

QCoro::Task<> ChromiumDevToolsTransport::navigate(
    std::shared_ptr<Link> link, DevToolsNavigation navigation, TimeInterval deadline, CancellationToken token)
{
    link->snapshot.reset();
    const QString session = co_await attachToPage(link, navigation.targetID, deadline, token);
    Json navigateParameters = Json::object();
    navigateParameters["url"] = toStdString(navigation.url);
    std::exception_ptr failure;
    try {
        const Json navigated = co_await link->connection->call(
            u"Page.navigate"_s, std::move(navigateParameters), session, remaining(deadline), token);
        Q_UNUSED(navigated);
    } catch (...) {
        failure = std::current_exception();
    }
    detachFromPage(*link, session, token);
    if (failure)
        std::rethrow_exception(failure);
    link->navigatedURLs.insert(navigation.targetID, navigation.url);
}

QCoro::Task<QString> ChromiumDevToolsTransport::attachToPage(
    std::shared_ptr<Link> link, QString targetID, TimeInterval deadline, CancellationToken token)
{
    // Parameters are built before any co_await: g++ 12 cannot keep braced string literals alive across one.
    Json attachParameters = Json::object();
    attachParameters["targetId"] = toStdString(targetID);
    attachParameters["flatten"] = true;
    const Json attached = co_await link->connection->call(
        u"Target.attachToTarget"_s, std::move(attachParameters), QString(), remaining(deadline), token);
    const auto sessionField = attached.find("sessionId");
    const QString session = sessionField != attached.end() && sessionField->is_string()
        ? toQString(sessionField->get<std::string>())
        : QString();
    if (session.isEmpty())
        throw AppleEventSendError(AppleEventSendError::Case::CorruptReply, u"attach without a session"_s);
    co_return session;
}

void ChromiumDevToolsTransport::detachFromPage(const Link &link, const QString &session, const CancellationToken &token)
{
    // Detaching is good manners, not part of the answer: it is sent and not waited for. Not after a cancellation,
    // though: the owner that cancelled may be gone, and with it the scheduler that times the connection's calls.
    if (!link.connection->isOpen() || token.isCancelled())
        return;
    Json detachParameters = Json::object();
    detachParameters["sessionId"] = toStdString(session);
    auto detach = link.connection->call(
        u"Target.detachFromTarget"_s, std::move(detachParameters), QString(), detachTimeout, {});
    Q_UNUSED(detach);
}

} // namespace quorvane
