#pragma once

#include "apple-events/apple-event-transport.h"
#include "devtools-browser-snapshot.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QHash>
#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace quorvane {

class DevToolsConnection;

/// Answers the browser events of the automation layer ("cnte", "getd" and "setd" on windows, tabs, the front tab,
/// their URLs, titles and identifiers) by talking to a Chromium-family browser through its DevTools endpoint.
///
/// The endpoint is found from the browser process itself: a TCP socket that the process listens on, on the loopback
/// address, that answers DevTools' version request. Only sockets the kernel lists among the process's own open files
/// count, so another program listening on some port cannot pose as the browser. A browser that listens on no such
/// socket was started without remote debugging: events to it fail with -1744 ("needs consent") and a message that
/// says how to give access. A process seconds old may not have opened its endpoint yet: an event waits for it until
/// its deadline, and one that does not wait for starting processes fails at once with -600 instead.
///
/// Why a loopback port and not a pipe: a pipe ("--remote-debugging-pipe") would let only our own process drive the
/// browser, but it exists only for a browser that we start as our child, it closes when we quit or crash, and the
/// browser cannot be reached again until the user restarts it; a browser the user starts cannot offer one at all.
/// A port lets any local process of any user connect to it, which is the exposure the browser itself accepts when
/// started with "--remote-debugging-port" (it binds the loopback address only, and an ephemeral port is written only
/// into the profile folder). Enforcement that survives our own restarts, and browsers started by the user, are worth
/// more to this app than shutting out other local processes, so we use the port and never open it wider than
/// loopback.
///
/// Windows and tabs: DevTools has no tab strip, so a window's tabs are its page targets from the most recently
/// active to the least, which makes the front tab the first; windows come in the order of their most recent tab.
/// Tab identifiers are the target ids, window identifiers the browser's window ids. Everything is read in one
/// snapshot per operation, kept for a fraction of a second so that the several events of one listing see one state.
///
/// Which window has the keyboard is asked of the pages only for the application's "frontmost" property (the
/// display server cannot tell, as under Wayland): the front page of each window says whether its document has the
/// focus. That window then comes first in the snapshots that follow, as the frontmost window does.
class ChromiumDevToolsTransport final : public AppleEventTransport {
public:
    /// Time-outs run on `scheduler`; `clock` measures deadlines and how long a snapshot stays fresh.
    ChromiumDevToolsTransport(Scheduler &scheduler, const Clock &clock);
    ~ChromiumDevToolsTransport() override;

    [[nodiscard]] QCoro::Task<AppleEventDescriptor> send(
        AppleEvent event, TimeInterval timeout, CancellationToken token) override;
    /// 0 once the process's DevTools endpoint answers, -1744 while it has none, -600 when no such process runs.
    [[nodiscard]] QCoro::Task<qint32> determinePermissionToAutomate(
        qint32 processIdentifier, TimeInterval timeout, CancellationToken token) override;

    /// The message that events to a browser without an endpoint carry.
    [[nodiscard]] static QString needsAccessMessage();

private:
    struct Link;
    /// The open connection to the process's endpoint, made when there is none; none when the process has no
    /// endpoint. A young process without one yet is waited for when `waitsForStartingProcess`. Throws
    /// `AppleEventSendError` when the process is gone, is still starting and not waited for, or the deadline passes.
    [[nodiscard]] QCoro::Task<std::shared_ptr<Link>> link(
        qint32 processIdentifier, TimeInterval deadline, bool waitsForStartingProcess, CancellationToken token);
    [[nodiscard]] QCoro::Task<std::shared_ptr<Link>> connect(
        qint32 processIdentifier, TimeInterval deadline, CancellationToken token);
    [[nodiscard]] QCoro::Task<DevToolsBrowserSnapshot> snapshot(
        std::shared_ptr<Link> link, TimeInterval deadline, CancellationToken token);
    /// The snapshot with the window whose front page has the keyboard put first; pages that cannot be asked count as
    /// without it. Remembered for the next snapshots, until the next time.
    [[nodiscard]] QCoro::Task<DevToolsBrowserSnapshot> withFocus(
        std::shared_ptr<Link> link, DevToolsBrowserSnapshot state, TimeInterval deadline, CancellationToken token);
    [[nodiscard]] QCoro::Task<bool> pageHasFocus(
        std::shared_ptr<Link> link, QString targetID, TimeInterval deadline, CancellationToken token);
    [[nodiscard]] QCoro::Task<> navigate(
        std::shared_ptr<Link> link, DevToolsNavigation navigation, TimeInterval deadline, CancellationToken token);
    /// A session of its own on one page; throws `AppleEventSendError` when the browser hands out none.
    [[nodiscard]] QCoro::Task<QString> attachToPage(
        std::shared_ptr<Link> link, QString targetID, TimeInterval deadline, CancellationToken token);
    /// Ends a page's session without waiting for the answer.
    void detachFromPage(const Link &link, const QString &session, const CancellationToken &token);
    [[nodiscard]] TimeInterval remaining(TimeInterval deadline) const;

    Scheduler &m_scheduler;
    const Clock &m_clock;
    /// Cancelled when the transport goes, so that no call of its own still under way comes back into it.
    CancellationToken m_lifetime;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<qint32, std::shared_ptr<Link>> m_links;
};

} // namespace quorvane
