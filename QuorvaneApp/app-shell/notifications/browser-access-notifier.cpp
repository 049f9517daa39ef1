/*
 * Watches which included browsers run without access and posts one notification for each new
 * process. Both runtime signals, construction and release from a hold lead to the same update,
 * which compares the runtime's current list with the processes already reported. The user info put
 * into a notification comes back with the user's response, which either restarts that browser or
 * opens the popup.
 */
#include "browser-access-notifier.h"

#include "app-shell/app-shell-logging.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "popup/menu-bar-browser-access-card-model.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

BrowserAccessNotifier::BrowserAccessNotifier(FocusRuntime &runtime,
    std::function<void(const DesktopNotification &)> post, std::function<void()> openPopup, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_post(std::move(post))
    , m_openPopup(std::move(openPopup))
{
    connect(&runtime, &FocusRuntime::browserSurfacesChanged, this, &BrowserAccessNotifier::update);
    connect(&runtime, &FocusRuntime::includedBrowserIdsChanged, this, &BrowserAccessNotifier::update);
    // Covers browsers that were already open before the signals were connected, so the post
    // callback must be ready to run during construction.
    update();
}

void BrowserAccessNotifier::setHeld(bool isHeld)
{
    assertMainThread();
    if (m_isHeld == isHeld)
        return;
    // Changed before the update, which returns early while held. Changes during a hold are not
    // recorded, so the release finds them as new.
    m_isHeld = isHeld;
    update();
}

void BrowserAccessNotifier::update()
{
    assertMainThread();
    if (!m_runtime || m_isHeld)
        return;
    const FocusRuntimeBrowserEnforcement &enforcement = m_runtime->browserEnforcement();
    const QList<SupportedBrowser> withoutAccess = enforcement.browsersRunningWithoutAccess();
    // A browser that leaves the list is forgotten, so it is reported again if it returns, even
    // with the same process id.
    std::erase_if(
        m_reported, [&withoutAccess](const auto &reported) { return !withoutAccess.contains(reported.first); });
    for (const SupportedBrowser browser : withoutAccess) {
        const std::optional<qint32> process = enforcement.interactiveProcess(browser);
        // Nothing is recorded here, so a later update can still report the browser once it has an
        // interactive process.
        if (!process)
            continue;
        const auto reported = m_reported.find(browser);
        // If process 4100 was reported, further updates stay silent until the browser runs as
        // another process, say 4200.
        if (reported != m_reported.end() && reported->second == *process)
            continue;
        m_reported[browser] = *process;
        const QString name = enforcement.browserName(browser);
        logInfo(lcAppShell(), "browser_access_notified", {{"browser", bundleIdentifier(browser)}, {"pid", *process}});
        QVariantMap userInfo;
        userInfo.insert(u"kind"_s, QString(kind));
        userInfo.insert(u"browser"_s, bundleIdentifier(browser));
        m_post(DesktopNotification {.title = name + u" isn\u2019t monitored"_s,
            .body = name
                + u" is open without browser access, so Quorvane can\u2019t block sites in it. Restart it with access: "
                  u"it reopens with your profile and tabs."_s,
            .userInfo = userInfo,
            .actions = {{QString(restartAction), MenuBarBrowserAccessCardModel::restartTitle(name)}}});
    }
}

void BrowserAccessNotifier::respond(const QVariantMap &userInfo, const QString &actionKey)
{
    assertMainThread();
    if (!m_runtime || userInfo.value(u"kind"_s).toString() != kind)
        return;
    const std::optional<SupportedBrowser> browser
        = supportedBrowserFromBundleIdentifier(userInfo.value(u"browser"_s).toString());
    // A click on the notification itself, or a restart whose browser identifier is not recognised,
    // falls through to the popup.
    if (actionKey == restartAction && browser) {
        m_runtime->browserEnforcement().restartBrowserWithAccess(*browser, std::nullopt);
        return;
    }
    if (m_openPopup)
        m_openPopup();
}

} // namespace quorvane
