#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/date.h"

#include <QObject>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

class Scheduler;

/// Something the onboarding window shows a moment after it comes on screen: the content after the window's
/// intro, the menu-bar card's arrow, the privacy statement's highlight. Each showing starts over: hidden (or at
/// once, shown and still, when `showsAtOnce` says so), then revealed with its animation after the delay unless it
/// left the screen meanwhile. Main thread only.
class MacOnboardingDelayedReveal final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
    Q_PROPERTY(bool isRevealed READ isRevealed NOTIFY revealChanged FINAL)
    /// The last change should play its animation; false when it was shown at once.
    Q_PROPERTY(bool animates READ animates NOTIFY revealChanged FINAL)
public:
    MacOnboardingDelayedReveal(
        Scheduler &scheduler, TimeInterval delay, std::function<bool()> showsAtOnce, QObject *parent = nullptr);
    ~MacOnboardingDelayedReveal() override;

    [[nodiscard]] bool isRevealed() const { return m_isRevealed; }
    [[nodiscard]] bool animates() const { return m_animates; }

    /// The item came on screen.
    Q_INVOKABLE void appear();
    /// The item left the screen; a pending reveal is dropped.
    Q_INVOKABLE void disappear();

Q_SIGNALS:
    void revealChanged();

private:
    [[nodiscard]] QCoro::Task<> runReveal(CancellationToken token);
    void setReveal(bool isRevealed, bool animates);

    Scheduler &m_scheduler;
    TimeInterval m_delay;
    std::function<bool()> m_showsAtOnce;
    bool m_isRevealed = false;
    bool m_animates = false;
    CancellationToken m_token;
    std::optional<QCoro::Task<>> m_reveal;
};

} // namespace quorvane
