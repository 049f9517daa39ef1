/*
 * Runs one cancellable delay per showing and publishes the result as two properties under one
 * signal. appear() takes a new token and starts runReveal() with it. disappear(), another appear()
 * or destruction cancels that token, which ends the pending wait without a reveal.
 */
#include "onboarding/mac-onboarding-delayed-reveal.h"

#include "foundation/main-thread.h"
#include "foundation/scheduler.h"

#include <QPointer>

namespace quorvane {

MacOnboardingDelayedReveal::MacOnboardingDelayedReveal(
    Scheduler &scheduler, TimeInterval delay, std::function<bool()> showsAtOnce, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_delay(delay)
    , m_showsAtOnce(std::move(showsAtOnce))
{
}

MacOnboardingDelayedReveal::~MacOnboardingDelayedReveal()
{
    m_token.cancel();
}

void MacOnboardingDelayedReveal::appear()
{
    assertMainThread();
    m_token.cancel();
    m_token = CancellationToken {};
    const bool showsAtOnce = m_showsAtOnce && m_showsAtOnce();
    // After a finished reveal this goes from shown and animated to hidden and still, so the item
    // vanishes at once and only the later reveal animates.
    setReveal(showsAtOnce, false);
    if (showsAtOnce) {
        m_reveal.reset();
        return;
    }
    m_reveal = runReveal(m_token);
}

void MacOnboardingDelayedReveal::disappear()
{
    assertMainThread();
    m_token.cancel();
}

QCoro::Task<> MacOnboardingDelayedReveal::runReveal(CancellationToken token)
{
    // The object may be destroyed during the sleep, so this guard is checked before a member is
    // touched again.
    QPointer self {this};
    try {
        co_await m_scheduler.sleep(m_delay, token);
    } catch (const CancelledError &) {
        co_return;
    }
    if (!self || token.isCancelled())
        co_return;
    setReveal(true, true);
}

void MacOnboardingDelayedReveal::setReveal(bool isRevealed, bool animates)
{
    if (isRevealed == m_isRevealed && animates == m_animates)
        return;
    m_isRevealed = isRevealed;
    m_animates = animates;
    Q_EMIT revealChanged();
}

} // namespace quorvane
