#pragma once

#include "popup-chrome/view-clock.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// Hover and tooltip of one icon button: the tooltip shows once the pointer has rested 0.25 s on the unpressed
/// button, and hides at once when the pointer leaves or a press begins.
class PopupChromeButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::ViewClock *clock READ clock WRITE setClock NOTIFY clockChanged FINAL)
    Q_PROPERTY(bool hasTooltip READ hasTooltip WRITE setHasTooltip NOTIFY hasTooltipChanged FINAL)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY isHoveredChanged FINAL)
    Q_PROPERTY(bool isPressed READ isPressed NOTIFY isPressedChanged FINAL)
    Q_PROPERTY(bool showsTooltip READ showsTooltip NOTIFY showsTooltipChanged FINAL)
public:
    static constexpr TimeInterval tooltipDelay = 0.25;

    explicit PopupChromeButtonState(QObject *parent = nullptr);

    [[nodiscard]] ViewClock *clock() const { return m_clock; }
    void setClock(ViewClock *clock);
    [[nodiscard]] bool hasTooltip() const { return m_hasTooltip; }
    void setHasTooltip(bool hasTooltip);
    [[nodiscard]] bool isHovered() const { return m_isHovered; }
    [[nodiscard]] bool isPressed() const { return m_isPressed; }
    [[nodiscard]] bool showsTooltip() const { return m_showsTooltip; }

    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerLeft();
    Q_INVOKABLE void pressBegan();
    Q_INVOKABLE void pressEnded();

Q_SIGNALS:
    void clockChanged();
    void hasTooltipChanged();
    void isHoveredChanged();
    void isPressedChanged();
    void showsTooltipChanged();

private:
    /// The delay restarts whenever "hovered and not pressed" changes.
    void restartDelay();
    void setShowsTooltip(bool showsTooltip);

    QPointer<ViewClock> m_clock;
    bool m_hasTooltip = false;
    bool m_isHovered = false;
    bool m_isPressed = false;
    bool m_showsTooltip = false;
    ScheduledCall m_delay;
};

} // namespace quorvane
