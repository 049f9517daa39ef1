/*
 * Runs one toast at a time through hide, show, countdown and exit, with m_step holding the timer
 * for the next stage. showStatusBanner() takes a request, present() puts it on screen and books
 * expire(), which clears it and brings up a waiting request if there is one. The request id is set
 * before the toast appears and outlives it, and the timed steps compare against it before acting.
 * The deletion record shares the life of its Undo toast.
 */
#include "menu-bar-status-banner-presenter.h"

#include "foundation/main-thread.h"

#include <array>
#include <utility>

namespace quorvane {

namespace {

constexpr QStringView restoredText = u"Control restored.";
constexpr QStringView retryableUndoFailureText = u"Couldn’t undo deletion. Try again.";
constexpr QStringView finalUndoFailureText = u"Couldn’t undo deletion.";
constexpr std::array<QStringView, 2> previewTexts {u"Control updated.", u"Timed goal restarted."};

} // namespace

MenuBarStatusBannerPresenter::MenuBarStatusBannerPresenter(ViewClock &clock, ViewTheme &theme, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_theme(&theme)
{
}

MenuBarStatusBannerPresenter::~MenuBarStatusBannerPresenter() = default;

TimeInterval MenuBarStatusBannerPresenter::delay() const
{
    return m_theme && m_theme->reducesMotion() ? 0.0 : appearanceDelay;
}

void MenuBarStatusBannerPresenter::showStatusBanner(MenuBarStatusBanner banner)
{
    assertMainThread();
    // There is one waiting place, so a later plain request overwrites an earlier one. A request
    // that gets past this check drops whatever was waiting.
    if (!banner.showsUndo && m_pendingDeletion && m_requestID && m_requestShowsUndo) {
        m_waitingBanner = std::move(banner);
        return;
    }
    m_waitingBanner.reset();
    const TimeInterval d = delay();
    // A set id without a toast means a pause is still running: the last toast is on its way out or
    // another request is about to show.
    const bool isReplacing = m_statusBanner || m_requestID;
    m_requestID = banner.id;
    m_requestShowsUndo = banner.showsUndo;
    if (!isReplacing) {
        m_step.cancel();
        present(banner, d);
        return;
    }
    setStatusBanner(std::nullopt);
    // The old toast gets time to leave first: 0.1 + 0.18 = 0.28 s, or 0.18 s with reduced motion.
    m_step = m_clock->scheduler().runAfter(d + hideDuration, [this, banner, d] { present(banner, d); });
}

void MenuBarStatusBannerPresenter::present(const MenuBarStatusBanner &banner, TimeInterval d)
{
    if (m_requestID != banner.id)
        return;
    const TimeInterval lead = d + showDuration;
    MenuBarStatusBanner shown = banner;
    // The bar starts to drain once the toast has fully arrived, 0.1 + 0.22 = 0.32 s from now. A
    // plain toast therefore expires after 3.32 s and one with Undo after 5.32 s.
    shown.countdownStartsAt = m_clock->clock().now().addingSeconds(lead);
    setStatusBanner(shown);
    m_step
        = m_clock->scheduler().runAfter(lead + shown.countdownLength(), [this, id = banner.id, d] { expire(id, d); });
}

void MenuBarStatusBannerPresenter::expire(const QUuid &id, TimeInterval d)
{
    if (m_requestID != id || !m_statusBanner || m_statusBanner->id != id)
        return;
    setStatusBanner(std::nullopt);
    // Must go before the waiting banner is shown: m_requestShowsUndo still describes the old
    // toast, so with a record left showStatusBanner() would only park the banner again.
    m_pendingDeletion.reset();
    if (m_waitingBanner) {
        showStatusBanner(*std::exchange(m_waitingBanner, std::nullopt));
        return;
    }
    // The id is kept while the toast leaves, so a request arriving meanwhile takes the replacing
    // path instead of appearing over the exit.
    m_step = m_clock->scheduler().runAfter(d + hideDuration, [this, id] {
        if (m_requestID != id)
            return;
        m_requestID.reset();
        m_requestShowsUndo = false;
    });
}

void MenuBarStatusBannerPresenter::setPendingControlDeletion(std::unique_ptr<MenuBarPendingControlDeletion> deletion)
{
    assertMainThread();
    m_pendingDeletion = std::move(deletion);
}

void MenuBarStatusBannerPresenter::undoPendingControlDeletion()
{
    assertMainThread();
    if (!m_statusBanner || !m_statusBanner->showsUndo || m_statusBanner->id != m_requestID || !m_pendingDeletion)
        return;
    switch (m_pendingDeletion->restore(m_clock->clock().now())) {
    case MenuBarControlRestoreOutcome::Restored:
        // Dropped before the report is shown, since a plain toast would otherwise wait behind the
        // Undo toast it is meant to replace.
        m_pendingDeletion.reset();
        showStatusBanner(MenuBarStatusBanner::make(restoredText.toString(), false));
        return;
    case MenuBarControlRestoreOutcome::FailedTransiently:
        // The record stays: the new toast's Undo tries again.
        showStatusBanner(MenuBarStatusBanner::make(retryableUndoFailureText.toString(), true));
        return;
    case MenuBarControlRestoreOutcome::FailedForGood:
        m_pendingDeletion.reset();
        showStatusBanner(MenuBarStatusBanner::make(finalUndoFailureText.toString(), false));
        return;
    }
}

void MenuBarStatusBannerPresenter::clearStatusBanner()
{
    assertMainThread();
    m_step.cancel();
    m_requestID.reset();
    m_requestShowsUndo = false;
    setStatusBanner(std::nullopt, false);
    m_pendingDeletion.reset();
    m_waitingBanner.reset();
}

void MenuBarStatusBannerPresenter::setAccountUserID(const std::optional<QString> &accountUserID)
{
    assertMainThread();
    // The stored id starts as none, so the first id seen after launch clears the toast too.
    if (m_accountUserID == accountUserID)
        return;
    m_accountUserID = accountUserID;
    clearStatusBanner();
}

void MenuBarStatusBannerPresenter::startPreviewCycle()
{
    assertMainThread();
    m_previewIndex = 0;
    showNextPreview();
}

void MenuBarStatusBannerPresenter::stopPreviewCycle()
{
    m_preview.cancel();
}

void MenuBarStatusBannerPresenter::showNextPreview()
{
    const QStringView text = previewTexts[std::size_t(m_previewIndex) % previewTexts.size()];
    ++m_previewIndex;
    showStatusBanner(MenuBarStatusBanner::make(text.toString(), false));
    // A sample toast is gone after 3.32 s and its id after another 0.28 s, so the next one at 4.6
    // s finds nothing to replace.
    m_preview = m_clock->scheduler().runAfter(previewInterval, [this] { showNextPreview(); });
}

void MenuBarStatusBannerPresenter::setStatusBanner(std::optional<MenuBarStatusBanner> banner, bool isAnimated)
{
    // Set ahead of the banner, so that whoever reacts to bannerChanged already reads the right
    // flag.
    setChangeAnimated(isAnimated);
    if (m_statusBanner == banner)
        return;
    if (banner)
        m_lastBanner = *banner;
    m_statusBanner = std::move(banner);
    Q_EMIT bannerChanged();
}

void MenuBarStatusBannerPresenter::setChangeAnimated(bool isAnimated)
{
    if (m_isChangeAnimated == isAnimated)
        return;
    m_isChangeAnimated = isAnimated;
    Q_EMIT isChangeAnimatedChanged();
}

} // namespace quorvane
