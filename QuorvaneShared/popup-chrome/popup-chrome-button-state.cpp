/*
 * Turns pointer and press events into hover, press and tooltip state. Each input that really
 * changes ends in restartDelay, which drops the pending call and schedules a new one only while a
 * clock, a tooltip, hover and no press come together. The rest time therefore counts from the last
 * change, not from the first entry.
 */
#include "popup-chrome-button-state.h"

#include "foundation/main-thread.h"

namespace quorvane {

PopupChromeButtonState::PopupChromeButtonState(QObject *parent)
    : QObject(parent)
{
}

void PopupChromeButtonState::setClock(ViewClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    restartDelay();
}

void PopupChromeButtonState::setHasTooltip(bool hasTooltip)
{
    if (m_hasTooltip == hasTooltip)
        return;
    m_hasTooltip = hasTooltip;
    Q_EMIT hasTooltipChanged();
    // restartDelay only cancels a pending call, so a tooltip that already shows has to be hidden
    // here.
    if (!hasTooltip)
        setShowsTooltip(false);
    restartDelay();
}

void PopupChromeButtonState::pointerEntered()
{
    assertMainThread();
    if (m_isHovered)
        return;
    m_isHovered = true;
    Q_EMIT isHoveredChanged();
    restartDelay();
}

void PopupChromeButtonState::pointerLeft()
{
    assertMainThread();
    setShowsTooltip(false);
    if (!m_isHovered)
        return;
    m_isHovered = false;
    Q_EMIT isHoveredChanged();
    restartDelay();
}

void PopupChromeButtonState::pressBegan()
{
    assertMainThread();
    setShowsTooltip(false);
    if (m_isPressed)
        return;
    m_isPressed = true;
    Q_EMIT isPressedChanged();
    restartDelay();
}

void PopupChromeButtonState::pressEnded()
{
    assertMainThread();
    if (!m_isPressed)
        return;
    m_isPressed = false;
    Q_EMIT isPressedChanged();
    // A release over the button starts the full delay again.
    restartDelay();
}

void PopupChromeButtonState::restartDelay()
{
    // Cancelling comes before the checks, so a state that no longer qualifies leaves no call
    // pending.
    m_delay.cancel();
    if (!m_clock || !m_hasTooltip || !m_isHovered || m_isPressed)
        return;
    m_delay = m_clock->scheduler().runAfter(tooltipDelay, [this] {
        if (m_isHovered && !m_isPressed && m_hasTooltip)
            setShowsTooltip(true);
    });
}

void PopupChromeButtonState::setShowsTooltip(bool showsTooltip)
{
    if (m_showsTooltip == showsTooltip)
        return;
    m_showsTooltip = showsTooltip;
    Q_EMIT showsTooltipChanged();
}

} // namespace quorvane
