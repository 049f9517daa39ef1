/*
 * Drives one firework as a set of display values that change phase by phase. `setActive` starts a
 * timeline, which calls `apply` for each phase; `apply` sets the new values with the motion that
 * leads to them and then signals once. The launch trail and core have steps inside a phase, so
 * `m_launch` plays those and each step signals for itself. The cycle count picks scale, opacity
 * and colour, and it runs on across resets and restarts.
 */
#include "menu-bar-daily-recap-firework.h"

#include "recap/menu-bar-daily-recap-palette.h"

#include "foundation/main-thread.h"

#include <QPointer>

#include <array>

namespace quorvane {

namespace {

using FireworkPhase = QuorvaneDailyRecapFireworkTimeline::Phase;
using Reveal = MenuBarDailyRecapReveal;
using Curve = MenuBarDailyRecapCurve;

constexpr std::array<double, 5> burstScales {0.76, 0.88, 1.0, 0.82, 1.08};
constexpr std::array<double, 5> burstOpacities {0.48, 0.72, 0.58, 0.82, 0.64};
/// The platform's plain ease-out, which the launch uses, lasts this long.
constexpr double easeOutSeconds = 0.35;

std::size_t tableIndex(int value)
{
    // The remainder of a negative number is negative in C++, so 5 is added before the second
    // remainder: -1 gives 4, and 7 gives 2. The 5 has to equal the length of both tables.
    return std::size_t(((value % 5) + 5) % 5);
}

} // namespace

MenuBarDailyRecapFirework::MenuBarDailyRecapFirework(
    Configuration configuration, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_configuration(configuration)
    , m_scheduler(scheduler)
    , m_launch(scheduler)
{
}

MenuBarDailyRecapFirework::~MenuBarDailyRecapFirework()
{
    m_token.cancel();
}

double MenuBarDailyRecapFirework::burstScale() const
{
    return burstScales.at(tableIndex(m_configuration.seed + m_cycle));
}

double MenuBarDailyRecapFirework::burstOpacity() const
{
    // Steps of 2 through five entries still visit each one before repeating, but in another order
    // than the scale. With seed 0, cycles 1, 2 and 3 give 0.58, 0.64 and 0.72.
    return burstOpacities.at(tableIndex(m_configuration.seed + 2 * m_cycle));
}

QColor MenuBarDailyRecapFirework::firstColour() const
{
    QColor colour = MenuBarDailyRecapPalette::burstColour(m_configuration.seed + 3 * m_cycle);
    colour.setAlphaF(0.96f);
    return colour;
}

QColor MenuBarDailyRecapFirework::secondColour() const
{
    // The same palette index as `firstColour`, so the two differ only in alpha; change the index
    // in both.
    QColor colour = MenuBarDailyRecapPalette::burstColour(m_configuration.seed + 3 * m_cycle);
    colour.setAlphaF(0.58f);
    return colour;
}

void MenuBarDailyRecapFirework::setActive(bool isActive)
{
    assertMainThread();
    // The old show is cancelled and its staged steps stopped before the new one starts, so they do
    // not write into it. The new show needs a fresh token, as the old one is now cancelled.
    m_token.cancel();
    m_token = CancellationToken {};
    m_launch.stop();
    QPointer self {this};
    m_show = QuorvaneDailyRecapFireworkTimeline::run(
        isActive,
        [self](FireworkPhase phase) {
            // The timeline's callback may outlive this object; the guarded pointer then drops the
            // phase.
            if (self)
                self->apply(phase);
        },
        m_configuration.delay, m_configuration.cycleDelay, &m_scheduler, m_token);
}

void MenuBarDailyRecapFirework::resetState()
{
    m_launch.stop();
    const Reveal jump = Reveal::jump(false);
    // No signal is sent here: `apply` sends one after the new values are complete, so no
    // half-reset state is announced.
    m_launchIsRaised = false;
    m_launchHeight = 0;
    m_coreIsVisible = false;
    m_sparkWidth = 0;
    m_sparksAreExtended = false;
    m_effectOpacity = 0;
    m_launchMotion = m_coreMotion = m_sparkMotion = m_fadeMotion = jump;
}

void MenuBarDailyRecapFirework::apply(FireworkPhase phase)
{
    switch (phase) {
    case FireworkPhase::Reset:
        resetState();
        break;
    case FireworkPhase::CycleStarted:
        resetState();
        // Has to precede `burstOpacity()`, which reads the count. The first burst therefore uses
        // cycle 1, not 0.
        ++m_cycle;
        m_effectOpacity = burstOpacity();
        m_launchIsRaised = true;
        m_launchHeight = 46;
        m_launchMotion = Reveal::animated(true, easeOutSeconds, Curve::EaseOut);
        m_launch.play({
            {QuorvaneDailyRecapFireworkTimeline::launchFollowUpDelaySeconds,
                [this] {
                    m_launchHeight = 9;
                    Q_EMIT stateChanged();
                }},
            {QuorvaneDailyRecapFireworkTimeline::coreRevealDelaySeconds
                    - QuorvaneDailyRecapFireworkTimeline::launchFollowUpDelaySeconds,
                [this] {
                    m_coreIsVisible = true;
                    m_coreMotion = Reveal::animated(
                        true, QuorvaneDailyRecapFireworkTimeline::coreRevealSpringResponseSeconds, Curve::Settle);
                    m_launchHeight = 0;
                    m_launchMotion = m_coreMotion;
                    Q_EMIT stateChanged();
                }},
        });
        break;
    case FireworkPhase::SparksExpanded: {
        const auto timing = QuorvaneDailyRecapFireworkTimeline::sparkExpandTiming;
        m_sparkWidth = 36;
        m_sparksAreExtended = true;
        m_sparkMotion = Reveal::animated(true, timing.duration, Curve::Reveal);
        break;
    }
    case FireworkPhase::CoreHidden:
        m_coreIsVisible = false;
        m_coreMotion
            = Reveal::animated(false, QuorvaneDailyRecapFireworkTimeline::coreHideDurationSeconds, Curve::EaseOut);
        break;
    case FireworkPhase::SparksRetracted: {
        const auto timing = QuorvaneDailyRecapFireworkTimeline::sparkRetractTiming;
        // Only the width shrinks. `m_sparksAreExtended` stays true until the next reset, so the
        // sparks are not told to move back.
        m_sparkWidth = 0;
        m_sparkMotion = Reveal::animated(false, timing.duration, Curve::Retraction);
        break;
    }
    case FireworkPhase::EffectFaded:
        m_effectOpacity = 0;
        m_fadeMotion
            = Reveal::animated(false, QuorvaneDailyRecapFireworkTimeline::fadeDurationSeconds, Curve::Linear);
        break;
    }
    Q_EMIT stateChanged();
}

} // namespace quorvane
