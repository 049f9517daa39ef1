/*
 * Works out the popup's card for a browser that runs without access. Texts and flags are computed
 * from the runtime at each read; the one thing remembered here is the browser being restarted,
 * which keeps the card up until its permission request ends. Changes to surfaces, included
 * browsers or permission requests all end in `cardChanged`, which makes QML read the properties
 * again.
 */
#include "menu-bar-browser-access-card-model.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarBrowserAccessCardModel::MenuBarBrowserAccessCardModel(FocusRuntime *runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
{
    if (!m_runtime)
        return;
    connect(m_runtime, &FocusRuntime::browserSurfacesChanged, this, &MenuBarBrowserAccessCardModel::cardChanged);
    connect(m_runtime, &FocusRuntime::includedBrowserIdsChanged, this, &MenuBarBrowserAccessCardModel::cardChanged);
    connect(&m_runtime->browserEnforcement(), &FocusRuntimeBrowserEnforcement::permissionRequestChanged, this, [this] {
        // The restart is over when its request is no longer active. The memory is cleared before
        // the signal, so that readers already see the card's next state.
        if (m_restarting && m_runtime && !m_runtime->browserEnforcement().isPermissionRequestActive(*m_restarting))
            m_restarting.reset();
        Q_EMIT cardChanged();
    });
}

std::optional<SupportedBrowser> MenuBarBrowserAccessCardModel::browser() const
{
    if (!m_runtime)
        return std::nullopt;
    // With several such browsers the card deals with one at a time; the next moves up when the
    // first leaves the list.
    const QList<SupportedBrowser> browsers = m_runtime->browserEnforcement().browsersRunningWithoutAccess();
    return browsers.isEmpty() ? std::nullopt : std::optional(browsers.first());
}

bool MenuBarBrowserAccessCardModel::isRestarting() const
{
    return m_restarting.has_value();
}

QString MenuBarBrowserAccessCardModel::browserName() const
{
    // A restarting browser may already have left the list, so the remembered one wins. Otherwise
    // the card could lose its name or switch to another browser midway.
    const std::optional<SupportedBrowser> shown = m_restarting ? m_restarting : browser();
    return m_runtime && shown ? m_runtime->browserEnforcement().browserName(*shown) : QString();
}

QString MenuBarBrowserAccessCardModel::title() const
{
    if (!isShown())
        return {};
    return browserName() + u" isn\u2019t monitored"_s;
}

QString MenuBarBrowserAccessCardModel::message() const
{
    if (!isShown())
        return {};
    const QString name = browserName();
    if (m_restarting)
        return name + u" is closing its windows and reopening with access."_s;
    // With no restart under way, `isShown` can only have been true through `browser()`, so there
    // is a runtime and a browser to dereference.
    if (!m_runtime->browserEnforcement().canRestartWithAccess(*browser()))
        return name
            + u" is open without browser access, so Quorvane can\u2019t block sites in it. Quit it, then open "_s + name
            + u" again from your menu."_s;
    return name
        + u" is open without browser access, so Quorvane can\u2019t block sites in it. Restart it with access: "_s
        + u"it reopens with your profile and tabs."_s;
}

QString MenuBarBrowserAccessCardModel::restartTitle(const QString &browserName)
{
    return u"Restart "_s + browserName + u" with access"_s;
}

QString MenuBarBrowserAccessCardModel::actionTitle() const
{
    if (!isShown())
        return {};
    // For a browser named Chromium this reads "Restart Chromium with access" and, once started,
    // "Restarting Chromium…".
    return m_restarting ? u"Restarting "_s + browserName() + u"\u2026"_s : restartTitle(browserName());
}

bool MenuBarBrowserAccessCardModel::isActionEnabled() const
{
    const std::optional<SupportedBrowser> shown = browser();
    return m_runtime && shown && !m_restarting && !m_runtime->browserEnforcement().isPermissionRequestActive(*shown)
        && m_runtime->browserEnforcement().canRestartWithAccess(*shown);
}

bool MenuBarBrowserAccessCardModel::showsAction() const
{
    const std::optional<SupportedBrowser> shown = browser();
    // Stays true during a restart, when `isActionEnabled` is false, so the button remains in
    // place, disabled, with its progress text.
    return m_restarting || (m_runtime && shown && m_runtime->browserEnforcement().canRestartWithAccess(*shown));
}

void MenuBarBrowserAccessCardModel::restart()
{
    assertMainThread();
    // Passing this check also guarantees the runtime and the browser that the lines below use
    // without asking again.
    if (!isActionEnabled())
        return;
    const SupportedBrowser shown = *browser();
    // Remembered before the request is made, so that a permission signal sent from inside the call
    // already finds it.
    m_restarting = shown;
    m_runtime->browserEnforcement().restartBrowserWithAccess(shown, std::nullopt);
    // A request that could not start (another one runs) leaves nothing to wait for.
    if (!m_runtime->browserEnforcement().isPermissionRequestActive(shown))
        m_restarting.reset();
    Q_EMIT cardChanged();
}

} // namespace quorvane
