/*
 * Runs a hold-to-confirm button as a state machine fed by pressChanged and pressEnded. The first
 * press only arms it; a later press starts a hold that a monotonic deadline completes, by timer or
 * on release. Fill frames only animate progress and never decide completion. Leaving the button,
 * disabling it or releasing early goes through resetHold, which cancels the timers and drains the
 * fill. A clock must be set before a hold can start.
 */
#include "menu-bar-hold-progress.h"

#include "foundation/main-thread.h"

#include <QLocale>
#include <QRectF>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarHoldProgress::MenuBarHoldProgress(QObject *parent)
    : QObject(parent)
{
}

void MenuBarHoldProgress::setClock(ViewClock *clock)
{
    if (m_clock == clock)
        return;
    // A running hold's timers and deadline belong to the old clock, so the hold is dropped before
    // the switch.
    resetHold();
    m_clock = clock;
    Q_EMIT clockChanged();
}

void MenuBarHoldProgress::setHoldDuration(double seconds)
{
    // Written as a negation so that NaN is rejected along with zero and negative durations; the
    // fill divides by this value.
    if (!(seconds > 0) || m_holdDuration == seconds)
        return;
    m_holdDuration = seconds;
    Q_EMIT holdDurationChanged();
    Q_EMIT accessibleTextChanged();
}

void MenuBarHoldProgress::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titlesChanged();
    Q_EMIT accessibleTextChanged();
}

void MenuBarHoldProgress::setHoldTitle(const QString &holdTitle)
{
    if (m_holdTitle == holdTitle)
        return;
    m_holdTitle = holdTitle;
    Q_EMIT titlesChanged();
    Q_EMIT accessibleTextChanged();
}

void MenuBarHoldProgress::setEnabled(bool isEnabled)
{
    if (m_isEnabled == isEnabled)
        return;
    m_isEnabled = isEnabled;
    Q_EMIT isEnabledChanged();
    // Ends the gesture as well as the hold, so the next press after enabling counts as a new one.
    // The button stays armed.
    if (!isEnabled) {
        m_isTrackingGesture = false;
        m_gestureCanHold = false;
        resetHold();
    }
}

void MenuBarHoldProgress::setReducesMotion(bool reducesMotion)
{
    if (m_reducesMotion == reducesMotion)
        return;
    m_reducesMotion = reducesMotion;
    Q_EMIT reducesMotionChanged();
    Q_EMIT scaleChanged();
}

double MenuBarHoldProgress::scale() const
{
    if (m_reducesMotion)
        return 1.0;
    return (m_isPressing || m_didCompleteHold) ? pressedScale : 1.0;
}

QString MenuBarHoldProgress::accessibleHint() const
{
    if (!m_isArmed)
        return u"Click once to confirm, then hold"_s;
    // Rounded to a tenth, with the decimal dropped when it is zero: 2.04 reads as 2, 1.25 as 1.3.
    const double rounded = std::round(m_holdDuration * 10.0) / 10.0;
    const bool isWhole = rounded == std::trunc(rounded);
    return u"Hold for "_s + QLocale().toString(rounded, 'f', isWhole ? 0 : 1) + u" seconds"_s;
}

// Can be called repeatedly while the pointer moves. Sliding out resets the hold but not the
// gesture, so sliding back in with an armed button starts again from zero.
void MenuBarHoldProgress::pressChanged(QPointF location, QSizeF size)
{
    assertMainThread();
    // Only the button's rectangle counts, not its capsule.
    if (!m_isEnabled || !QRectF(QPointF(0, 0), size).contains(location)) {
        resetHold();
        return;
    }
    if (!m_isTrackingGesture) {
        // A completed hold keeps its look after release; the next gesture clears it here.
        if (m_didCompleteHold)
            resetHold();
        m_isTrackingGesture = true;
        m_gestureCanHold = m_isArmed;
        if (!m_isArmed) {
            // The press that arms the button never starts a hold, however long it lasts.
            setArmed(true);
            return;
        }
    }
    // Further moves during a hold must not restart it, nor start another right after completion.
    if (m_gestureCanHold && !m_isPressing && !m_didCompleteHold)
        beginHold();
}

void MenuBarHoldProgress::pressEnded()
{
    assertMainThread();
    m_isTrackingGesture = false;
    m_gestureCanHold = false;
    // A release at or after the deadline completes the hold even when the timer has not fired yet.
    if (const auto generation = m_holdDeadline.generation())
        completeHoldIfDue(*generation);
    // A completed hold stays full after release, while an unfinished one drains.
    if (m_didCompleteHold)
        setHoldState(false, true);
    else
        resetHold();
}

void MenuBarHoldProgress::disappear()
{
    resetHold();
}

void MenuBarHoldProgress::beginHold()
{
    if (!m_clock)
        return;
    m_completion.cancel();
    const QUuid generation = m_holdDeadline.start(m_holdDuration, monotonicNow());
    setHoldState(true, false);
    // After an earlier reset the phase is still Draining, so it passes through Empty at progress 0
    // before filling starts.
    setFillPhase(HoldFill::Phase::Empty);
    setFillProgress(0.0);
    setFillPhase(HoldFill::Phase::Filling);
    // Drives the fill only; completion is judged by m_holdDeadline.
    m_holdStart = monotonicNow();
    scheduleFillFrame();
    scheduleCompletion(generation, m_holdDuration);
}

void MenuBarHoldProgress::scheduleFillFrame()
{
    // Each frame schedules the next until the press ends. At 0.6 s of a 1.5 s hold the progress is
    // 0.4; the cap keeps a late frame from passing 1.
    m_fillFrame = m_clock->scheduler().runAfter(fillFrameInterval, [this] {
        if (!m_isPressing)
            return;
        setFillProgress(std::min(1.0, (monotonicNow() - m_holdStart) / m_holdDuration));
        scheduleFillFrame();
    });
}

void MenuBarHoldProgress::scheduleCompletion(const QUuid &generation, TimeInterval delay)
{
    // The captured generation ties the timer to its own hold: it reschedules only while that hold
    // is still current. Waking 0.002 s early leads to one more wait of 0.002 s.
    m_completion = m_clock->scheduler().runAfter(delay, [this, generation] {
        completeHoldIfDue(generation);
        // A timer may wake a hair before the deadline on the monotonic clock: wait out the rest instead of
        // leaving the hold to complete only on release.
        if (m_isPressing && m_holdDeadline.generation() == generation && m_holdDeadline.deadline())
            scheduleCompletion(generation, std::max(*m_holdDeadline.deadline() - monotonicNow(), 0.0));
    });
}

// Both the timer and the release come through here, and the completed flag keeps one hold from
// being reported twice.
void MenuBarHoldProgress::completeHoldIfDue(const QUuid &generation)
{
    if (!m_isEnabled || !m_isPressing || m_didCompleteHold)
        return;
    if (!m_holdDeadline.complete(generation, monotonicNow()))
        return;
    // State, timers and fill are settled before holdCompleted goes out last, so its listeners see
    // a finished hold and may reset it.
    setHoldState(false, true);
    m_completion.cancel();
    m_fillFrame.cancel();
    setFillPhase(HoldFill::Phase::Full);
    setFillProgress(1.0);
    Q_EMIT holdCompleted();
}

void MenuBarHoldProgress::resetHold()
{
    m_holdDeadline.reset();
    m_completion.cancel();
    m_fillFrame.cancel();
    setHoldState(false, false);
    // An empty fill stays Empty, so resetting an idle button starts no drain. The phase changes
    // before the progress, so whoever sees the drop to 0 already finds Draining.
    if (m_fillPhase != HoldFill::Phase::Empty)
        setFillPhase(HoldFill::Phase::Draining);
    setFillProgress(0.0);
}

void MenuBarHoldProgress::setArmed(bool isArmed)
{
    if (m_isArmed == isArmed)
        return;
    m_isArmed = isArmed;
    Q_EMIT isArmedChanged();
    Q_EMIT accessibleTextChanged();
}

void MenuBarHoldProgress::setHoldState(bool isPressing, bool didCompleteHold)
{
    if (m_isPressing == isPressing && m_didCompleteHold == didCompleteHold)
        return;
    // Both flags change together before a signal goes out. Going from pressing to completed keeps
    // the pressed scale, so scaleChanged stays silent then.
    const double oldScale = scale();
    m_isPressing = isPressing;
    m_didCompleteHold = didCompleteHold;
    Q_EMIT holdStateChanged();
    if (scale() != oldScale)
        Q_EMIT scaleChanged();
}

void MenuBarHoldProgress::setFillPhase(HoldFill::Phase phase)
{
    if (m_fillPhase == phase)
        return;
    m_fillPhase = phase;
    Q_EMIT fillPhaseChanged();
}

void MenuBarHoldProgress::setFillProgress(double progress)
{
    if (m_fillProgress == progress)
        return;
    m_fillProgress = progress;
    Q_EMIT fillProgressChanged();
}

TimeInterval MenuBarHoldProgress::monotonicNow() const
{
    // The 0 without a clock never starts a deadline, because beginHold returns early in that case.
    return m_clock ? m_clock->clock().monotonicNow() : 0.0;
}

} // namespace quorvane
