#pragma once

#include "recap/menu-bar-daily-recap-reveal.h"
#include "recap/menu-bar-daily-recap-staged-motion.h"

#include "ledger/recap/quorvane-daily-recap-firework-timeline.h"

#include "foundation/cancellation-token.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

/// One firework of the XP page: while active it launches a trail, lights a core, bursts into eight sparks and
/// fades, over and over on its own schedule. Scale, brightness and colour of each burst come from fixed tables by
/// the seed and the burst count, never from chance. Main thread only.
class MenuBarDailyRecapFirework final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the daily recap")
    /// The centre as fractions of the layer's width and height, and the size factor of the whole firework.
    Q_PROPERTY(double x READ x CONSTANT FINAL)
    Q_PROPERTY(double y READ y CONSTANT FINAL)
    Q_PROPERTY(double scale READ scale CONSTANT FINAL)
    Q_PROPERTY(bool launchIsRaised READ launchIsRaised NOTIFY stateChanged FINAL)
    Q_PROPERTY(double launchHeight READ launchHeight NOTIFY stateChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal launchMotion READ launchMotion NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool coreIsVisible READ coreIsVisible NOTIFY stateChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal coreMotion READ coreMotion NOTIFY stateChanged FINAL)
    Q_PROPERTY(double sparkWidth READ sparkWidth NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool sparksAreExtended READ sparksAreExtended NOTIFY stateChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal sparkMotion READ sparkMotion NOTIFY stateChanged FINAL)
    Q_PROPERTY(double effectOpacity READ effectOpacity NOTIFY stateChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal fadeMotion READ fadeMotion NOTIFY stateChanged FINAL)
    Q_PROPERTY(int cycle READ cycle NOTIFY stateChanged FINAL)
    Q_PROPERTY(double burstScale READ burstScale NOTIFY stateChanged FINAL)
    /// The burst colour at 0.96 and at 0.58 opacity: the gradients run from the first to the second.
    Q_PROPERTY(QColor firstColour READ firstColour NOTIFY stateChanged FINAL)
    Q_PROPERTY(QColor secondColour READ secondColour NOTIFY stateChanged FINAL)
public:
    struct Configuration {
        int seed;
        double x;
        double y;
        double scale;
        double delay;
        double cycleDelay;
    };

    MenuBarDailyRecapFirework(Configuration configuration, Scheduler &scheduler, QObject *parent = nullptr);
    ~MenuBarDailyRecapFirework() override;

    [[nodiscard]] double x() const { return m_configuration.x; }
    [[nodiscard]] double y() const { return m_configuration.y; }
    [[nodiscard]] double scale() const { return m_configuration.scale; }
    [[nodiscard]] bool launchIsRaised() const { return m_launchIsRaised; }
    [[nodiscard]] double launchHeight() const { return m_launchHeight; }
    [[nodiscard]] MenuBarDailyRecapReveal launchMotion() const { return m_launchMotion; }
    [[nodiscard]] bool coreIsVisible() const { return m_coreIsVisible; }
    [[nodiscard]] MenuBarDailyRecapReveal coreMotion() const { return m_coreMotion; }
    [[nodiscard]] double sparkWidth() const { return m_sparkWidth; }
    [[nodiscard]] bool sparksAreExtended() const { return m_sparksAreExtended; }
    [[nodiscard]] MenuBarDailyRecapReveal sparkMotion() const { return m_sparkMotion; }
    [[nodiscard]] double effectOpacity() const { return m_effectOpacity; }
    [[nodiscard]] MenuBarDailyRecapReveal fadeMotion() const { return m_fadeMotion; }
    [[nodiscard]] int cycle() const { return m_cycle; }
    [[nodiscard]] double burstScale() const;
    [[nodiscard]] double burstOpacity() const;
    [[nodiscard]] QColor firstColour() const;
    [[nodiscard]] QColor secondColour() const;

    /// Restarts the show: reset at once, then, when active, bursts after the configured delay until inactive.
    void setActive(bool isActive);

    void apply(QuorvaneDailyRecapFireworkTimeline::Phase phase);

Q_SIGNALS:
    void stateChanged();

private:
    void resetState();

    Configuration m_configuration;
    Scheduler &m_scheduler;
    MenuBarDailyRecapStagedMotion m_launch;
    CancellationToken m_token;
    std::optional<QCoro::Task<>> m_show {};
    bool m_launchIsRaised = false;
    double m_launchHeight = 0;
    MenuBarDailyRecapReveal m_launchMotion;
    bool m_coreIsVisible = false;
    MenuBarDailyRecapReveal m_coreMotion;
    double m_sparkWidth = 0;
    bool m_sparksAreExtended = false;
    MenuBarDailyRecapReveal m_sparkMotion;
    double m_effectOpacity = 0;
    MenuBarDailyRecapReveal m_fadeMotion;
    int m_cycle = 0;
};

} // namespace quorvane
