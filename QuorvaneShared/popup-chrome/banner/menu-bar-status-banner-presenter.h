#pragma once

#include "control-model/menu-bar-pending-control-deletion.h"
#include "popup-chrome/banner/menu-bar-status-banner.h"
#include "popup-chrome/view-clock.h"
#include "popup-chrome/view-theme.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <memory>
#include <optional>

namespace quorvane {

/// The popup's toast and its life: every action reports its outcome here, the toast appears, counts down and
/// leaves by itself, and a newer request supersedes an older one at its next step. It also holds the record of a
/// control deleted moments ago, which the toast's Undo puts back.
///
/// A request without Undo that arrives while the Undo of a pending deletion is offered waits behind that toast
/// and shows once its countdown has run out, so an unrelated message never takes the Undo away early.
class MenuBarStatusBannerPresenter final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup")
    Q_PROPERTY(bool isBannerShown READ isBannerShown NOTIFY bannerChanged FINAL)
    /// The toast on screen; once it has left, the one that left, so that its exit can still draw it.
    Q_PROPERTY(quorvane::MenuBarStatusBanner shownBanner READ shownBanner NOTIFY bannerChanged FINAL)
    /// False only for a change that must not animate: the reset on an account change.
    Q_PROPERTY(bool isChangeAnimated READ isChangeAnimated NOTIFY isChangeAnimatedChanged FINAL)
public:
    /// The longest a pause between toasts lasts: a hide animation.
    static constexpr TimeInterval hideDuration = 0.18;
    /// A toast's show animation; its countdown starts when it has played.
    static constexpr TimeInterval showDuration = 0.22;
    /// Between the blur band and the toast; none with reduced motion.
    static constexpr TimeInterval appearanceDelay = 0.1;
    static constexpr TimeInterval previewInterval = 4.6;

    MenuBarStatusBannerPresenter(ViewClock &clock, ViewTheme &theme, QObject *parent = nullptr);
    ~MenuBarStatusBannerPresenter() override;

    /// The toast on screen, none while none is.
    [[nodiscard]] const std::optional<MenuBarStatusBanner> &statusBanner() const { return m_statusBanner; }
    /// The id of the newest request; it stays set for a short pause after its toast has left.
    [[nodiscard]] const std::optional<QUuid> &statusBannerRequestID() const { return m_requestID; }
    [[nodiscard]] bool hasPendingControlDeletion() const { return m_pendingDeletion != nullptr; }
    /// A request without Undo waiting for a deletion's Undo toast to run out.
    [[nodiscard]] const std::optional<MenuBarStatusBanner> &waitingBanner() const { return m_waitingBanner; }

    [[nodiscard]] bool isBannerShown() const { return m_statusBanner.has_value(); }
    [[nodiscard]] const MenuBarStatusBanner &shownBanner() const { return m_lastBanner; }
    [[nodiscard]] bool isChangeAnimated() const { return m_isChangeAnimated; }

    /// Shows `banner`, replacing any toast on screen or still in its life, and runs its life on the clock.
    void showStatusBanner(MenuBarStatusBanner banner);
    /// Called by the deletion of a control just before it asks for its "Control deleted." toast with Undo.
    void setPendingControlDeletion(std::unique_ptr<MenuBarPendingControlDeletion> deletion);
    /// The toast's Undo: puts the pending deletion back and reports how that went. Does nothing unless the toast
    /// on screen offers Undo, is the newest request, and a deletion is pending.
    Q_INVOKABLE void undoPendingControlDeletion();
    /// Forgets the toast, the request and the pending deletion at once, without animation; for an account change.
    void clearStatusBanner();
    /// Follows the signed-in account: whenever its user id differs from the last one seen (a sign-in, a sign-out
    /// or a switch, none counting as an id of its own), the toast and the pending deletion are cleared.
    void setAccountUserID(const std::optional<QString> &accountUserID);

    /// Cycles the sample toasts of a preview launch every 4.6 s, until stopped or destroyed.
    void startPreviewCycle();
    void stopPreviewCycle();

Q_SIGNALS:
    void bannerChanged();
    void isChangeAnimatedChanged();

private:
    /// 0.1 s, none with reduced motion.
    [[nodiscard]] TimeInterval delay() const;
    /// `d` is the appearance delay that held when the request came.
    void present(const MenuBarStatusBanner &banner, TimeInterval d);
    void expire(const QUuid &id, TimeInterval d);
    void showNextPreview();

    void setStatusBanner(std::optional<MenuBarStatusBanner> banner, bool isAnimated = true);
    void setChangeAnimated(bool isAnimated);

    QPointer<ViewClock> m_clock;
    QPointer<ViewTheme> m_theme;
    std::optional<MenuBarStatusBanner> m_statusBanner;
    /// The latest toast that was on screen.
    MenuBarStatusBanner m_lastBanner;
    std::optional<QUuid> m_requestID;
    /// Whether the newest request offers Undo.
    bool m_requestShowsUndo = false;
    std::optional<MenuBarStatusBanner> m_waitingBanner;
    std::unique_ptr<MenuBarPendingControlDeletion> m_pendingDeletion;
    bool m_isChangeAnimated = true;
    std::optional<QString> m_accountUserID;
    /// The newest request's next step; an older request's steps would find their id outdated, so they are
    /// cancelled instead.
    ScheduledCall m_step;
    ScheduledCall m_preview;
    int m_previewIndex = 0;
};

} // namespace quorvane
