/*
 * Drains the toast's bar by reading the clock afresh on each redraw rather than by counting
 * frames, so a late frame costs no accuracy. A new clock, banner or visibility leads to redraw(),
 * which publishes the progress and then books its own next call while the bar is visible and
 * unfinished.
 */
#include "menu-bar-status-banner-countdown.h"

#include <algorithm>

namespace quorvane {

MenuBarStatusBannerCountdown::MenuBarStatusBannerCountdown(QObject *parent)
    : QObject(parent)
{
}

void MenuBarStatusBannerCountdown::setClock(ViewClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    redraw();
}

void MenuBarStatusBannerCountdown::setBanner(const MenuBarStatusBanner &banner)
{
    if (m_banner == banner)
        return;
    m_banner = banner;
    Q_EMIT bannerChanged();
    redraw();
}

void MenuBarStatusBannerCountdown::setActive(bool isActive)
{
    if (m_isActive == isActive)
        return;
    m_isActive = isActive;
    Q_EMIT isActiveChanged();
    redraw();
}

void MenuBarStatusBannerCountdown::redraw()
{
    // Cancelled ahead of the early returns, so a hidden bar or one without a clock leaves no frame
    // pending.
    m_frame.cancel();
    if (!m_clock || !m_banner.countdownStartsAt) {
        setProgress(0.0);
        return;
    }
    const Date now = m_clock->clock().now();
    setProgress(m_banner.countdownProgress(now));
    if (!m_isActive)
        return;
    const Date start = *m_banner.countdownStartsAt;
    const Date end = start.addingSeconds(m_banner.countdownLength());
    if (now >= end)
        return;
    // A full bar waits for its start without redrawing.
    const TimeInterval wait = now < start ? start.secondsSince(now) : frameInterval;
    // The last frame is cut to land on the end: with 0.01 s left it comes after 0.01 s, not 0.033
    // s.
    m_frame = m_clock->scheduler().runAfter(std::min(wait, end.secondsSince(now)), [this] { redraw(); });
}

void MenuBarStatusBannerCountdown::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

} // namespace quorvane
