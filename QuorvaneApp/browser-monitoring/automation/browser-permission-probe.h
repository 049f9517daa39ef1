#pragma once

#include "browser-automation-error.h"
#include "browser-instances.h"
#include "browser-permission-probe-result.h"

#include "apple-events/apple-event-transport.h"
#include "foundation/cancellation-token.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

/// The outcome of one permission lookup: the status number the system gave, or none when it did not answer within
/// the lookup's limit.
struct AutomationPermissionLookup {
    std::optional<qint32> status;

    friend bool operator==(const AutomationPermissionLookup &, const AutomationPermissionLookup &) = default;
};

/// Finds out, for each supported browser and without ever prompting the user, whether it is installed, whether an
/// instance the app can talk to runs and is frontmost, and whether the app may automate it. Also turns the outcome
/// of an explicit access request into the same kind of result. The transport and the services must outlive it.
class BrowserPermissionProbe {
public:
    /// How long one permission lookup may take before the browser counts as not checkable.
    static constexpr TimeInterval lookupLimit = 2.0;

    /// `browserName` gives the name the user knows a browser by here ("Chromium" for Debian's Chromium).
    BrowserPermissionProbe(AppleEventTransport &transport, const RunningApplications &applications,
        const BrowserInstances &instances, std::function<bool(const QString &bundleIdentifier)> isApplicationInstalled,
        std::function<QString(SupportedBrowser browser)> browserName);

    /// The full probe of one browser; never fails and never prompts.
    [[nodiscard]] QCoro::Task<BrowserPermissionProbeResult> probeBrowserPermission(
        SupportedBrowser browser, CancellationToken token) const;
    /// One result per supported browser in browser order, whatever order the probes finish in. Browsers whose
    /// bundle identifier is in `probing` are probed, all at once; the others are only checked for being installed
    /// and running.
    [[nodiscard]] QCoro::Task<QList<BrowserPermissionProbeResult>> probeBrowserPermissions(
        QSet<QString> probing, CancellationToken token) const;
    [[nodiscard]] QCoro::Task<AutomationPermissionLookup> lookUpAutomationPermission(
        qint32 processIdentifier, CancellationToken token) const;

    /// The result for a status number of the system.
    [[nodiscard]] BrowserPermissionProbeResult probeResult(
        qint32 osStatus, SupportedBrowser browser, bool isFrontmost) const;
    /// The result when no permission check is made; `isRunning` none means "find out".
    [[nodiscard]] BrowserPermissionProbeResult unprobedResult(
        SupportedBrowser browser, std::optional<bool> isRunning) const;
    /// A result with fresh installed, running and frontmost flags.
    [[nodiscard]] BrowserPermissionProbeResult probeResult(
        SupportedBrowser browser, BrowserAutomationStatus status, QString message) const;
    /// What a browser whose access is not known yet says while it is asked, such as "Checking Chromium’s access…".
    [[nodiscard]] static QString checkingMessage(const QString &name);
    /// The result of an explicit access request that failed with `error`, or succeeded without one.
    [[nodiscard]] BrowserPermissionProbeResult permissionRequestResult(
        SupportedBrowser browser, const std::optional<BrowserAutomationError> &error) const;

private:
    [[nodiscard]] QString browserName(SupportedBrowser browser) const;
    [[nodiscard]] bool isInstalled(SupportedBrowser browser) const;

    AppleEventTransport &m_transport;
    const RunningApplications &m_applications;
    const BrowserInstances &m_instances;
    std::function<bool(const QString &)> m_isApplicationInstalled;
    std::function<QString(SupportedBrowser)> m_browserName;
};

} // namespace quorvane
