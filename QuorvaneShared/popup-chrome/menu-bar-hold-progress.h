#pragma once

#include "popup-chrome/quorvane-hold-deadline.h"
#include "popup-chrome/view-clock.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QtQmlIntegration>

namespace quorvane {

/// How the hold button's fill moves; the view animates between these.
namespace HoldFill {
Q_NAMESPACE
QML_ELEMENT
enum class Phase {
    Empty, ///< no fill, set at once
    Filling, ///< from empty to full, linearly over the hold duration
    Full, ///< full, set at once
    Draining, ///< back to empty in a short ease-out
};
Q_ENUM_NS(Phase)
} // namespace HoldFill

/// The state of the hold-to-confirm button: the first press arms it, a later press held for the whole duration runs
/// the action once. Completion is decided by the clock's deadline, never by the fill animation.
class MenuBarHoldProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ViewClock *clock READ clock WRITE setClock NOTIFY clockChanged FINAL)
    Q_PROPERTY(double holdDuration READ holdDuration WRITE setHoldDuration NOTIFY holdDurationChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titlesChanged FINAL)
    Q_PROPERTY(QString holdTitle READ holdTitle WRITE setHoldTitle NOTIFY titlesChanged FINAL)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged FINAL)
    Q_PROPERTY(bool reducesMotion READ reducesMotion WRITE setReducesMotion NOTIFY reducesMotionChanged FINAL)
    Q_PROPERTY(bool isArmed READ isArmed NOTIFY isArmedChanged FINAL)
    Q_PROPERTY(bool isPressing READ isPressing NOTIFY holdStateChanged FINAL)
    Q_PROPERTY(bool didCompleteHold READ didCompleteHold NOTIFY holdStateChanged FINAL)
    Q_PROPERTY(quorvane::HoldFill::Phase fillPhase READ fillPhase NOTIFY fillPhaseChanged FINAL)
    /// The share of the width that the fill covers, 0…1: it follows the clock while a hold runs.
    Q_PROPERTY(double fillProgress READ fillProgress NOTIFY fillProgressChanged FINAL)
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged FINAL)
    Q_PROPERTY(double opacity READ opacity NOTIFY isEnabledChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY accessibleTextChanged FINAL)
    Q_PROPERTY(QString accessibleHint READ accessibleHint NOTIFY accessibleTextChanged FINAL)
public:
    static constexpr double pressedScale = 1.05;
    static constexpr double disabledOpacity = 0.44;
    /// How often the fill follows the clock while a hold runs.
    static constexpr TimeInterval fillFrameInterval = 1.0 / 60.0;

    explicit MenuBarHoldProgress(QObject *parent = nullptr);

    [[nodiscard]] ViewClock *clock() const { return m_clock; }
    void setClock(ViewClock *clock);
    [[nodiscard]] double holdDuration() const { return m_holdDuration; }
    void setHoldDuration(double seconds);
    [[nodiscard]] const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    [[nodiscard]] const QString &holdTitle() const { return m_holdTitle; }
    void setHoldTitle(const QString &holdTitle);
    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }
    /// Disabling cancels a running or completed hold; enabling changes nothing else.
    void setEnabled(bool isEnabled);
    [[nodiscard]] bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reducesMotion);

    [[nodiscard]] bool isArmed() const { return m_isArmed; }
    [[nodiscard]] bool isPressing() const { return m_isPressing; }
    [[nodiscard]] bool didCompleteHold() const { return m_didCompleteHold; }
    [[nodiscard]] HoldFill::Phase fillPhase() const { return m_fillPhase; }
    [[nodiscard]] double fillProgress() const { return m_fillProgress; }
    [[nodiscard]] double scale() const;
    [[nodiscard]] double opacity() const { return m_isEnabled ? 1.0 : disabledOpacity; }
    [[nodiscard]] QString accessibleName() const { return m_isArmed ? m_holdTitle : m_title; }
    /// "Hold for 3 seconds" once armed, with at most one fraction digit in the user's locale.
    [[nodiscard]] QString accessibleHint() const;

    /// A press began or moved; `location` in the button's own coordinates, `size` the button's.
    Q_INVOKABLE void pressChanged(QPointF location, QSizeF size);
    Q_INVOKABLE void pressEnded();
    /// The button left the screen.
    Q_INVOKABLE void disappear();

Q_SIGNALS:
    /// A hold lasted its full duration; the caller's action runs.
    void holdCompleted();
    void clockChanged();
    void holdDurationChanged();
    void titlesChanged();
    void isEnabledChanged();
    void reducesMotionChanged();
    void isArmedChanged();
    void holdStateChanged();
    void fillPhaseChanged();
    void fillProgressChanged();
    void scaleChanged();
    void accessibleTextChanged();

private:
    void beginHold();
    void scheduleCompletion(const QUuid &generation, TimeInterval delay);
    void completeHoldIfDue(const QUuid &generation);
    void resetHold();
    void setArmed(bool isArmed);
    void setHoldState(bool isPressing, bool didCompleteHold);
    void setFillPhase(HoldFill::Phase phase);
    void setFillProgress(double progress);
    void scheduleFillFrame();
    [[nodiscard]] TimeInterval monotonicNow() const;

    QPointer<ViewClock> m_clock;
    double m_holdDuration = QuorvaneHoldDuration::standard;
    QString m_title;
    QString m_holdTitle;
    bool m_isEnabled = true;
    bool m_reducesMotion = false;
    bool m_isArmed = false;
    bool m_isTrackingGesture = false;
    bool m_gestureCanHold = false;
    bool m_isPressing = false;
    bool m_didCompleteHold = false;
    HoldFill::Phase m_fillPhase = HoldFill::Phase::Empty;
    double m_fillProgress = 0.0;
    TimeInterval m_holdStart = 0.0;
    QuorvaneHoldDeadline m_holdDeadline;
    ScheduledCall m_completion;
    ScheduledCall m_fillFrame;
};

} // namespace quorvane
