/*
 * Holds the state of the recap's flame: a phase that selects the look of layers and glow, the
 * streak number, and whether the flame breathes. `play` is the entry point and either jumps to the
 * final state or runs a staged sequence from the starting to the current streak. Its steps go
 * through three setters, which signal only real changes. Accent, glyph and the colours made from
 * the accent depend on the outcome, not on the phase.
 */
#include "menu-bar-daily-recap-flame-model.h"

#include "recap/menu-bar-daily-recap-palette.h"
#include "recap/menu-bar-daily-recap-styles.h"

namespace quorvane {

namespace {

using FlamePhase = MenuBarDailyRecapFlameModel::Phase;
using Curve = MenuBarDailyRecapCurve;

/// Per layer, outer to inner: font size, then blur, opacity and base scale for hidden, celebrating and settled.
struct LayerTable {
    double fontSize;
    // The three-value arrays are read with `phaseIndex`, so their order has to match it. The rest
    // and risen values below do not vary by phase.
    std::array<double, 3> blur;
    std::array<double, 3> opacity;
    std::array<double, 3> baseScale;
    double restScaleX, restScaleY, risenScaleX, risenScaleY;
    double restAngle, risenAngle, restShift, risenShift;
};

constexpr std::array<LayerTable, 3> layerTable {{
    {224, {38, 14, 20}, {0, 0.29, 0.22}, {0.62, 1.10, 1.03}, 1.015, 1.01, 0.985, 1.055, -0.6, 0.7, -2, 3},
    {164, {24, 4, 6}, {0, 0.60, 0.46}, {0.70, 1.08, 1.01}, 1.02, 1.015, 0.98, 1.065, -0.8, 0.9, -2, 2},
    {130, {18, 0, 0}, {0, 1, 1}, {0.58, 1.08, 1.00}, 1.02, 1.02, 0.975, 1.075, -0.9, 1.1, -1, 2},
}};

std::size_t phaseIndex(FlamePhase phase)
{
    // Any phase other than hidden and celebrating reads the settled column. For the outer layer,
    // celebrating gives blur 14 and opacity 0.29, settled 20 and 0.22.
    return phase == FlamePhase::Hidden ? 0 : phase == FlamePhase::Celebrating ? 1 : 2;
}

} // namespace

MenuBarDailyRecapFlameModel::MenuBarDailyRecapFlameModel(qint64 startingStreak, qint64 currentStreak,
    MenuBarDailyRecapStreakOutcome outcome, Scheduler &scheduler, std::function<bool()> reducesMotion,
    QObject *parent)
    : QObject(parent)
    , m_startingStreak(startingStreak)
    , m_currentStreak(currentStreak)
    , m_outcome(outcome)
    , m_reducesMotion(std::move(reducesMotion))
    , m_motion(scheduler)
{
}

QList<MenuBarDailyRecapFlameLayer> MenuBarDailyRecapFlameModel::layers() const
{
    const std::size_t at = phaseIndex(m_phase);
    QList<MenuBarDailyRecapFlameLayer> layers;
    // Keeps the table's order, outer to inner.
    for (const LayerTable &row : layerTable) {
        layers.append({.fontSize = row.fontSize,
            .blur = row.blur.at(at),
            .opacity = row.opacity.at(at),
            .baseScale = row.baseScale.at(at),
            .restScaleX = row.restScaleX,
            .restScaleY = row.restScaleY,
            .risenScaleX = row.risenScaleX,
            .risenScaleY = row.risenScaleY,
            .restAngle = row.restAngle,
            .risenAngle = row.risenAngle,
            .restShift = row.restShift,
            .risenShift = row.risenShift});
    }
    return layers;
}

double MenuBarDailyRecapFlameModel::glowScaleX() const
{
    constexpr std::array<double, 3> scales {0.45, 1.08, 0.92};
    return scales.at(phaseIndex(m_phase));
}

double MenuBarDailyRecapFlameModel::glowOpacity() const
{
    constexpr std::array<double, 3> opacities {0.0, 0.92, 0.72};
    return opacities.at(phaseIndex(m_phase));
}

QColor MenuBarDailyRecapFlameModel::accent() const
{
    return MenuBarDailyRecapPalette::flameAccent(m_outcome);
}

QColor MenuBarDailyRecapFlameModel::layerShadow() const
{
    return MenuBarDailyRecapStyles::withOpacity(accent(), 0.32);
}

QList<QColor> MenuBarDailyRecapFlameModel::glowFill() const
{
    // The clear ends keep the accent's hue, so the gradient does not pass through grey on its way out.
    const QColor clear = MenuBarDailyRecapStyles::withOpacity(accent(), 0);
    return {clear, MenuBarDailyRecapStyles::withOpacity(accent(), 0.2), clear};
}

QList<QColor> MenuBarDailyRecapFlameModel::numberFill() const
{
    return {QColor(Qt::white), QColor(0xff, 0xfd, 0xf2), accent()};
}

QColor MenuBarDailyRecapFlameModel::numberShadow() const
{
    return MenuBarDailyRecapStyles::withOpacity(accent(), 0.42);
}

MenuBarDailyRecapGlyphs::Glyph MenuBarDailyRecapFlameModel::glyph() const
{
    return MenuBarDailyRecapGlyphs::flameGlyph(m_outcome);
}

void MenuBarDailyRecapFlameModel::play(bool skipsAnimation)
{
    // Steps left from an earlier run would otherwise still change the state set below.
    m_motion.stop();
    const auto jump = MenuBarDailyRecapReveal::jump(true);
    if (skipsAnimation) {
        setPhase(FlamePhase::Settled, jump);
        setNumber(jump, m_currentStreak);
        setBreathing(true);
        return;
    }
    // Asked anew at each play, so a changed setting takes effect the next time.
    const bool reducesMotion = m_reducesMotion();
    setPhase(reducesMotion ? FlamePhase::Settled : FlamePhase::Hidden, jump);
    // With motion the number starts hidden but already holds the starting streak, which the second
    // step reveals.
    setNumber(MenuBarDailyRecapReveal::jump(reducesMotion), reducesMotion ? m_currentStreak : m_startingStreak);
    // Switching breathing off first means that a replay with reduced motion signals off and on
    // again, even if the flame was already breathing.
    setBreathing(false);
    if (reducesMotion) {
        setBreathing(true);
        return;
    }
    using Reveal = MenuBarDailyRecapReveal;
    // Each delay counts from the step before, so the steps fall at 0, 0.44, 0.68, 0.80 and 1.22
    // seconds. Breathing thus begins just as the 0.68-second entrance ends.
    m_motion.play({
        {0.0, [this] { setPhase(FlamePhase::Settled, Reveal::animated(true, 0.68, Curve::Entrance)); }},
        {0.44, [this] { setNumber(Reveal::animated(true, 0.22, Curve::Settle), m_displayedStreak); }},
        {0.24, [this] { setBreathing(true); }},
        {0.12,
            [this] {
                // The number changes in the same step as the flame flares, with equal duration and
                // curve. From 4 to 5, the 4 appears at 0.44 seconds and the 5 at 0.80.
                setNumber(Reveal::animated(true, 0.34, Curve::Settle), m_currentStreak);
                setPhase(FlamePhase::Celebrating, Reveal::animated(true, 0.34, Curve::Settle));
            }},
        {0.42, [this] { setPhase(FlamePhase::Settled, Reveal::animated(true, 0.32, Curve::Settle)); }},
    });
}

void MenuBarDailyRecapFlameModel::stop()
{
    // Leaves phase, number and breathing where they stand; nothing jumps to the final state, so a
    // run stopped early may still show the starting streak.
    m_motion.stop();
}

void MenuBarDailyRecapFlameModel::setPhase(FlamePhase phase, MenuBarDailyRecapReveal motion)
{
    // The motion is compared too: the same phase reached by another motion still has to be
    // announced.
    if (m_phase == phase && m_phaseMotion == motion)
        return;
    m_phase = phase;
    m_phaseMotion = motion;
    Q_EMIT phaseChanged();
}

void MenuBarDailyRecapFlameModel::setNumber(MenuBarDailyRecapReveal number, qint64 displayedStreak)
{
    // The reveal counts as a change by itself, as when the hidden starting streak is shown without
    // a new value.
    if (m_number == number && m_displayedStreak == displayedStreak)
        return;
    m_number = number;
    m_displayedStreak = displayedStreak;
    Q_EMIT numberChanged();
}

void MenuBarDailyRecapFlameModel::setBreathing(bool isBreathing)
{
    if (m_isBreathing == isBreathing)
        return;
    m_isBreathing = isBreathing;
    Q_EMIT isBreathingChanged();
}

} // namespace quorvane
