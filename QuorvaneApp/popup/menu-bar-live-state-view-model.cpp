/*
 * Feeds the popup's card from one cached snapshot, which QML reads through the getters. Runtime
 * signals and the ticker lead to rebuild(), which makes a new snapshot, and setSnapshot()
 * announces it only if it differs from the last. setOnScreen() and a changed session go through
 * updateTicker(), which lets the ticker run only while the card is on screen and a session has
 * time left.
 */
#include "popup/menu-bar-live-state-view-model.h"

#include "popup/popup-logging.h"

#include "focus-runtime/runtime/focus-runtime.h"
#include "focus-runtime/unlock/allowed-session-countdown.h"
#include "popup-chrome/menu-bar-ticker.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarLiveStateViewModel::MenuBarLiveStateViewModel(
    FocusRuntime *runtime, const Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_clock(clock)
    , m_ticker(new MenuBarTicker(clock, scheduler, this))
{
    connect(m_ticker, &MenuBarTicker::nowChanged, this, &MenuBarLiveStateViewModel::rebuild);
    connect(m_ticker, &MenuBarTicker::isRunningChanged, this, &MenuBarLiveStateViewModel::isTickingChanged);
    if (m_runtime) {
        connect(m_runtime, &FocusRuntime::activeSessionChanged, this, &MenuBarLiveStateViewModel::updateTicker);
        connect(m_runtime, &FocusRuntime::clockTickChanged, this, &MenuBarLiveStateViewModel::rebuild);
    }
    // No signal announces a session that is already live at construction, so the first card is
    // made here. The ticker itself stays stopped until the card comes on screen.
    rebuild();
}

QString MenuBarLiveStateViewModel::stateId() const
{
    return m_snapshot ? m_snapshot->id : QString();
}

QString MenuBarLiveStateViewModel::symbolName() const
{
    return m_snapshot ? m_snapshot->symbolName : QString();
}

QColor MenuBarLiveStateViewModel::tint() const
{
    return m_snapshot ? m_snapshot->tint : QColor();
}

QString MenuBarLiveStateViewModel::title() const
{
    return m_snapshot ? m_snapshot->title : QString();
}

QString MenuBarLiveStateViewModel::subtitle() const
{
    // A missing card and a card without a subtitle both read as an empty string; isShown() tells
    // them apart.
    return m_snapshot ? m_snapshot->subtitle.value_or(QString()) : QString();
}

QString MenuBarLiveStateViewModel::valueText() const
{
    return m_snapshot ? m_snapshot->valueText.value_or(QString()) : QString();
}

QString MenuBarLiveStateViewModel::detail() const
{
    return m_snapshot ? m_snapshot->detail.value_or(QString()) : QString();
}

bool MenuBarLiveStateViewModel::countsDown() const
{
    return m_snapshot && m_snapshot->countsDown;
}

QList<MenuBarPopupAction> MenuBarLiveStateViewModel::actions() const
{
    return m_snapshot ? m_snapshot->actions : QList<MenuBarPopupAction>();
}

bool MenuBarLiveStateViewModel::showsOpenControlsHint() const
{
    return m_snapshot && m_snapshot->showsOpenControlsHint;
}

bool MenuBarLiveStateViewModel::isTicking() const
{
    return m_ticker->isRunning();
}

QString MenuBarLiveStateViewModel::openControlsTitle()
{
    return u"Open controls"_s;
}

void MenuBarLiveStateViewModel::setOnScreen(bool isOnScreen)
{
    assertMainThread();
    if (m_isOnScreen == isOnScreen)
        return;
    m_isOnScreen = isOnScreen;
    updateTicker();
}

void MenuBarLiveStateViewModel::updateTicker()
{
    const bool runs = m_isOnScreen && m_runtime
        && AllowedSessionCountdown::remainingSeconds(m_runtime->activeSession(), m_clock.now()).has_value();
    // Restarting publishes the current second, which also rebuilds the card for a session that just began or ended.
    m_ticker->setRunning(runs);
    // Stopping the ticker need not publish a second, so the card is rebuilt here too. A repeat
    // costs nothing, because setSnapshot() drops an equal card.
    rebuild();
}

void MenuBarLiveStateViewModel::rebuild()
{
    if (!m_runtime) {
        setSnapshot(std::nullopt);
        return;
    }
    setSnapshot(
        MenuBarLiveStateSnapshot::make(m_runtime->activeSession(), m_runtime->isSessionLive(), m_ticker->now()));
}

void MenuBarLiveStateViewModel::setSnapshot(std::optional<MenuBarLiveStateSnapshot> snapshot)
{
    // The runtime's clock tick and the ticker can both rebuild within one second; this test keeps
    // the second, equal card from notifying QML again.
    if (m_snapshot == snapshot)
        return;
    m_snapshot = std::move(snapshot);
    Q_EMIT snapshotChanged();
}

void MenuBarLiveStateViewModel::runAction(int index)
{
    assertMainThread();
    // The index only has to name an enabled button: whichever it is, the session is stopped, as
    // make() offers just that action. A click that arrives after the card has gone finds no
    // snapshot and does nothing.
    if (!m_snapshot || index < 0 || index >= m_snapshot->actions.size() || m_snapshot->actions.at(index).isDisabled
        || !m_runtime)
        return;
    try {
        m_runtime->unlockRequests().stopAllowedSession();
    } catch (const std::exception &error) {
        // The runtime shows its own failure; the card stays until the session really ends.
        logWarning(lcPopup(), "live_state_stop_failed", {{"error", error.what()}});
    }
}

void MenuBarLiveStateViewModel::openControls()
{
    Q_EMIT openControlsRequested();
}

} // namespace quorvane
