#pragma once

#include "popup-chrome/view-clock.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// The account check splash's sequence: the sun rises into place, the three reflections appear one after another,
/// and a moment later the splash reports that it is over. A wide container shows a plain spinner instead, with the
/// same report after 2 s. The report comes exactly once per start, also when the view leaves the screen early.
class MenuBarLaunchReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ViewClock *clock READ clock WRITE setClock NOTIFY clockChanged FINAL)
    Q_PROPERTY(bool reducesMotion READ reducesMotion WRITE setReducesMotion NOTIFY reducesMotionChanged FINAL)
    Q_PROPERTY(bool showsSpinner READ showsSpinner WRITE setShowsSpinner NOTIFY showsSpinnerChanged FINAL)
    Q_PROPERTY(bool revealsPrimaryMark READ revealsPrimaryMark NOTIFY revealChanged FINAL)
    Q_PROPERTY(int revealedReflectionCount READ revealedReflectionCount NOTIFY revealChanged FINAL)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY revealChanged FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT FINAL)
    Q_PROPERTY(int splashSide READ splashSide CONSTANT FINAL)
    Q_PROPERTY(int lightBackdropInset READ lightBackdropInset CONSTANT FINAL)
    Q_PROPERTY(double lightBackdropOpacity READ lightBackdropOpacity CONSTANT FINAL)
public:
    /// Containers up to this width show the splash, wider ones the spinner.
    static constexpr double splashWidthLimit = 520.0;

    explicit MenuBarLaunchReveal(QObject *parent = nullptr);

    [[nodiscard]] ViewClock *clock() const { return m_clock; }
    void setClock(ViewClock *clock);
    [[nodiscard]] bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reducesMotion);
    [[nodiscard]] bool showsSpinner() const { return m_showsSpinner; }
    void setShowsSpinner(bool showsSpinner);
    [[nodiscard]] bool revealsPrimaryMark() const { return m_revealsPrimaryMark; }
    [[nodiscard]] int revealedReflectionCount() const { return m_revealedReflectionCount; }
    [[nodiscard]] bool isComplete() const { return m_isComplete; }
    [[nodiscard]] QString accessibleName() const;
    [[nodiscard]] int splashSide() const { return 92; }
    [[nodiscard]] int lightBackdropInset() const { return 14; }
    [[nodiscard]] double lightBackdropOpacity() const { return 0.15; }

    Q_INVOKABLE [[nodiscard]] bool usesSplash(double width) const { return width <= splashWidthLimit; }

    /// The view came on screen: runs the sequence from the values already reached.
    Q_INVOKABLE void start();
    /// The view left the screen: the remaining steps run at once and the report follows.
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void animationComplete();
    void clockChanged();
    void reducesMotionChanged();
    void showsSpinnerChanged();
    void revealChanged();

private:
    void runStep(int step);
    void applyStep(int step);
    [[nodiscard]] int lastStep() const;

    QPointer<ViewClock> m_clock;
    bool m_reducesMotion = false;
    bool m_showsSpinner = false;
    bool m_revealsPrimaryMark = false;
    int m_revealedReflectionCount = 0;
    bool m_isComplete = false;
    bool m_isRunning = false;
    int m_nextStep = 0;
    ScheduledCall m_wait;
};

} // namespace quorvane
