#include "menu-bar-launch-reveal.h"

#include "foundation/main-thread.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Each wait starts as soon as the step before it has set its value; springs never hold the sequence back.
// Steps: 0 sun, 1–3 reflections, 4 completion.
constexpr std::array<TimeInterval, 5> revealWaits {0.08, 0.12, 0.18, 0.18, 2.0};
constexpr TimeInterval completionWait = 2.0;
constexpr int completionStep = 4;

} // namespace

MenuBarLaunchReveal::MenuBarLaunchReveal(QObject *parent)
    : QObject(parent)
{
}

void MenuBarLaunchReveal::setClock(ViewClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
}

void MenuBarLaunchReveal::setReducesMotion(bool reducesMotion)
{
    if (m_reducesMotion == reducesMotion)
        return;
    m_reducesMotion = reducesMotion;
    Q_EMIT reducesMotionChanged();
}

void MenuBarLaunchReveal::setShowsSpinner(bool showsSpinner)
{
    if (m_showsSpinner == showsSpinner)
        return;
    m_showsSpinner = showsSpinner;
    Q_EMIT showsSpinnerChanged();
}

QString MenuBarLaunchReveal::accessibleName() const
{
    return u"Checking account"_s;
}

int MenuBarLaunchReveal::lastStep() const
{
    return completionStep;
}

void MenuBarLaunchReveal::start()
{
    assertMainThread();
    m_wait.cancel();
    m_isRunning = true;
    if (m_isComplete) {
        m_isComplete = false;
        Q_EMIT revealChanged();
    }
    if (m_showsSpinner || m_reducesMotion) {
        // The whole mark shows at once; only the completion waits.
        if (!m_showsSpinner) {
            m_revealsPrimaryMark = true;
            m_revealedReflectionCount = 3;
            Q_EMIT revealChanged();
        }
        m_nextStep = completionStep;
        if (m_clock)
            m_wait = m_clock->scheduler().runAfter(completionWait, [this] { runStep(completionStep); });
        return;
    }
    m_nextStep = 0;
    if (m_clock)
        m_wait = m_clock->scheduler().runAfter(revealWaits[0], [this] { runStep(0); });
}

void MenuBarLaunchReveal::stop()
{
    assertMainThread();
    if (!m_isRunning)
        return;
    m_wait.cancel();
    // A cancelled wait returns at once: the remaining steps run without pause and the report still comes.
    for (int step = m_nextStep; step <= lastStep() && m_isRunning; ++step)
        applyStep(step);
}

void MenuBarLaunchReveal::runStep(int step)
{
    applyStep(step);
    if (!m_isRunning || step >= lastStep() || !m_clock)
        return;
    m_wait = m_clock->scheduler().runAfter(revealWaits[std::size_t(step + 1)], [this, step] { runStep(step + 1); });
}

void MenuBarLaunchReveal::applyStep(int step)
{
    m_nextStep = step + 1;
    if (step == completionStep) {
        m_isRunning = false;
        m_isComplete = true;
        Q_EMIT revealChanged();
        Q_EMIT animationComplete();
        return;
    }
    if (m_showsSpinner)
        return;
    // The sequence only ever raises what is shown.
    if (step == 0)
        m_revealsPrimaryMark = true;
    else
        m_revealedReflectionCount = std::max(m_revealedReflectionCount, step);
    Q_EMIT revealChanged();
}

} // namespace quorvane
