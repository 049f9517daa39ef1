#pragma once

#include "popup-chrome/banner/menu-bar-status-banner.h"
#include "popup-chrome/view-clock.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// The toast's countdown bar: how much of it is still full, following the clock at most 30 times a second while
/// the bar is on screen, and not at all while it is hidden, before its start or after its end.
class MenuBarStatusBannerCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ViewClock *clock READ clock WRITE setClock NOTIFY clockChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarStatusBanner banner READ banner WRITE setBanner NOTIFY bannerChanged FINAL)
    /// The bar is on screen.
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY isActiveChanged FINAL)
    /// 1 for a full bar, 0 for an empty one.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
public:
    static constexpr TimeInterval frameInterval = 1.0 / 30.0;

    explicit MenuBarStatusBannerCountdown(QObject *parent = nullptr);

    [[nodiscard]] ViewClock *clock() const { return m_clock; }
    void setClock(ViewClock *clock);
    [[nodiscard]] const MenuBarStatusBanner &banner() const { return m_banner; }
    void setBanner(const MenuBarStatusBanner &banner);
    [[nodiscard]] bool isActive() const { return m_isActive; }
    void setActive(bool isActive);
    [[nodiscard]] double progress() const { return m_progress; }

Q_SIGNALS:
    void clockChanged();
    void bannerChanged();
    void isActiveChanged();
    void progressChanged();

private:
    /// Recomputes the progress and schedules the next redraw while one can change anything.
    void redraw();
    void setProgress(double progress);

    QPointer<ViewClock> m_clock;
    MenuBarStatusBanner m_banner;
    bool m_isActive = false;
    double m_progress = 0.0;
    ScheduledCall m_frame;
};

} // namespace quorvane
