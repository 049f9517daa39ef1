#pragma once

#include "recap/menu-bar-daily-recap-domain.h"
#include "recap/menu-bar-daily-recap-glyphs.h"
#include "recap/menu-bar-daily-recap-reveal.h"
#include "recap/menu-bar-daily-recap-staged-motion.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

/// One of the flame's three blurred copies at the flame's current stage: the symbol's font size, its blur and
/// opacity and its base scale, and how it sways (stretch, tilt in degrees, sideways shift in points) at rest and
/// risen.
struct MenuBarDailyRecapFlameLayer {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapFlameLayer)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT FINAL)
    Q_PROPERTY(double blur MEMBER blur CONSTANT FINAL)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT FINAL)
    Q_PROPERTY(double baseScale MEMBER baseScale CONSTANT FINAL)
    Q_PROPERTY(double restScaleX MEMBER restScaleX CONSTANT FINAL)
    Q_PROPERTY(double restScaleY MEMBER restScaleY CONSTANT FINAL)
    Q_PROPERTY(double risenScaleX MEMBER risenScaleX CONSTANT FINAL)
    Q_PROPERTY(double risenScaleY MEMBER risenScaleY CONSTANT FINAL)
    Q_PROPERTY(double restAngle MEMBER restAngle CONSTANT FINAL)
    Q_PROPERTY(double risenAngle MEMBER risenAngle CONSTANT FINAL)
    Q_PROPERTY(double restShift MEMBER restShift CONSTANT FINAL)
    Q_PROPERTY(double risenShift MEMBER risenShift CONSTANT FINAL)
public:
    double fontSize = 0;
    double blur = 0;
    double opacity = 0;
    double baseScale = 1;
    double restScaleX = 1;
    double restScaleY = 1;
    double risenScaleX = 1;
    double risenScaleY = 1;
    double restAngle = 0;
    double risenAngle = 0;
    double restShift = 0;
    double risenShift = 0;

    friend bool operator==(const MenuBarDailyRecapFlameLayer &, const MenuBarDailyRecapFlameLayer &) = default;
};

/// The streak page's flame: it grows out of a small glow, the number fades in, changes from the streak before the
/// day to the streak after it while the flame swells, and the flame then sways for as long as it is shown.
/// Main thread only.
class MenuBarDailyRecapFlameModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the daily recap")
    Q_PROPERTY(quorvane::MenuBarDailyRecapFlameModel::Phase phase READ phase NOTIFY phaseChanged FINAL)
    /// The animation towards the current phase.
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal phaseMotion READ phaseMotion NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyRecapFlameLayer> layers READ layers NOTIFY phaseChanged FINAL)
    Q_PROPERTY(double glowScaleX READ glowScaleX NOTIFY phaseChanged FINAL)
    Q_PROPERTY(double glowScaleY READ glowScaleY NOTIFY phaseChanged FINAL)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY phaseChanged FINAL)
    Q_PROPERTY(double numberScale READ numberScale NOTIFY phaseChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal number READ number NOTIFY numberChanged FINAL)
    Q_PROPERTY(QString numberText READ numberText NOTIFY numberChanged FINAL)
    Q_PROPERTY(bool isBreathing READ isBreathing NOTIFY isBreathingChanged FINAL)
    /// One half of a sway, out or back, in milliseconds.
    Q_PROPERTY(int breathingDuration READ breathingDuration CONSTANT FINAL)
    Q_PROPERTY(QEasingCurve breathingEasing READ breathingEasing CONSTANT FINAL)
    Q_PROPERTY(QColor accent READ accent CONSTANT FINAL)
    /// Each flame copy casts a glow of the accent; the copy's own opacity scales it.
    Q_PROPERTY(QColor layerShadow READ layerShadow CONSTANT FINAL)
    Q_PROPERTY(double layerShadowRadius READ layerShadowRadius CONSTANT FINAL)
    /// The glow behind the flame: a tall rounded pane, clear at both ends and tinted in the middle, blurred.
    Q_PROPERTY(QList<QColor> glowFill READ glowFill CONSTANT FINAL)
    Q_PROPERTY(double glowBlurRadius READ glowBlurRadius CONSTANT FINAL)
    Q_PROPERTY(double glowCornerRadius READ glowCornerRadius CONSTANT FINAL)
    /// The streak number's fill from top to bottom, and the accent's shadow it casts downwards.
    Q_PROPERTY(QList<QColor> numberFill READ numberFill CONSTANT FINAL)
    Q_PROPERTY(QColor numberShadow READ numberShadow CONSTANT FINAL)
    Q_PROPERTY(double numberShadowRadius READ numberShadowRadius CONSTANT FINAL)
    Q_PROPERTY(double numberShadowOffset READ numberShadowOffset CONSTANT FINAL)
    Q_PROPERTY(int glyph READ glyphCode CONSTANT FINAL)
public:
    enum class Phase { Hidden, Celebrating, Settled };
    Q_ENUM(Phase)

    MenuBarDailyRecapFlameModel(qint64 startingStreak, qint64 currentStreak, MenuBarDailyRecapStreakOutcome outcome,
        Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent = nullptr);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] MenuBarDailyRecapReveal phaseMotion() const { return m_phaseMotion; }
    [[nodiscard]] QList<MenuBarDailyRecapFlameLayer> layers() const;
    [[nodiscard]] double glowScaleX() const;
    [[nodiscard]] double glowScaleY() const { return m_phase == Phase::Hidden ? 0.42 : 1.0; }
    [[nodiscard]] double glowOpacity() const;
    [[nodiscard]] double numberScale() const { return m_phase == Phase::Celebrating ? 1.08 : 1.0; }
    [[nodiscard]] MenuBarDailyRecapReveal number() const { return m_number; }
    [[nodiscard]] QString numberText() const { return QString::number(m_displayedStreak); }
    [[nodiscard]] qint64 displayedStreak() const { return m_displayedStreak; }
    [[nodiscard]] bool isBreathing() const { return m_isBreathing; }
    [[nodiscard]] int breathingDuration() const { return 1240; }
    [[nodiscard]] QEasingCurve breathingEasing() const { return easingCurve(MenuBarDailyRecapCurve::Breathing); }
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] QColor layerShadow() const;
    [[nodiscard]] static double layerShadowRadius() { return 24; }
    [[nodiscard]] QList<QColor> glowFill() const;
    [[nodiscard]] static double glowBlurRadius() { return 30; }
    [[nodiscard]] static double glowCornerRadius() { return 100; }
    [[nodiscard]] QList<QColor> numberFill() const;
    [[nodiscard]] QColor numberShadow() const;
    [[nodiscard]] static double numberShadowRadius() { return 16; }
    [[nodiscard]] static double numberShadowOffset() { return 6; }
    [[nodiscard]] MenuBarDailyRecapGlyphs::Glyph glyph() const;
    [[nodiscard]] int glyphCode() const { return int(glyph()); }

    /// Plays the entrance from the hidden look, or, when `skipsAnimation`, jumps to the settled look with the
    /// final number. Reduced motion shows the settled flame at once; the sway runs either way.
    void play(bool skipsAnimation);
    /// The flame left the screen.
    void stop();

Q_SIGNALS:
    void phaseChanged();
    void numberChanged();
    void isBreathingChanged();

private:
    void setPhase(Phase phase, MenuBarDailyRecapReveal motion);
    void setNumber(MenuBarDailyRecapReveal number, qint64 displayedStreak);
    void setBreathing(bool isBreathing);

    qint64 m_startingStreak;
    qint64 m_currentStreak;
    MenuBarDailyRecapStreakOutcome m_outcome;
    std::function<bool()> m_reducesMotion;
    MenuBarDailyRecapStagedMotion m_motion;
    Phase m_phase = Phase::Hidden;
    MenuBarDailyRecapReveal m_phaseMotion;
    MenuBarDailyRecapReveal m_number;
    qint64 m_displayedStreak = 0;
    bool m_isBreathing = false;
};

} // namespace quorvane
