/*
 * Turns a control draft's hardcore mode and override into the texts, colours and animation
 * progress of one card. Draft and partner name changes meet in one handler, which announces new
 * content and replays the reveal only when the notice wording differs from the last one recorded.
 * Texts are computed from the draft on demand, so just the animation state and the recorded
 * wording are kept here. The reveal runs in two stages, with the highlighter's sweep scheduled
 * separately after the notice starts to appear.
 */
#include "menu-bar-control-hardcore-mode-row.h"

#include "control-model/protection/quorvane-hardcore-mode-summary.h"
#include "popup-chrome/popup-palette.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QuorvaneHardcoreModeSummary summaryOf(const ControlDraft &draft, const std::optional<QString> &partnerDisplayName)
{
    // A draft without a chosen override is summarised as if it used the partner code.
    return QuorvaneHardcoreModeSummary::make(draft.hardcoreMode,
        draft.unlockMethod.value_or(QuorvaneOverrideMethod::PartnerCode), draft.unlockSettings,
        QuorvaneControlHardcoreModePlatform::MacOS, partnerDisplayName);
}

} // namespace

MenuBarControlHardcoreModeRow::MenuBarControlHardcoreModeRow(
    ControlDraftModel *draft, const ViewTheme &theme, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
    , m_theme(&theme)
    , m_scheduler(scheduler)
{
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlHardcoreModeRow::handleInputChange);
    // A theme change refreshes the content, stroke colour included, without replaying the reveal.
    connect(&theme, &ViewTheme::appearanceChanged, this, &MenuBarControlHardcoreModeRow::contentChanged);
    // Recorded before the first play, so a later draft change that leaves the wording alone does
    // not restart it.
    m_playedNotice = noticeText();
    playNoticeAnimation();
}

void MenuBarControlHardcoreModeRow::setPartnerDisplayName(std::optional<QString> name)
{
    if (name == m_partnerDisplayName)
        return;
    m_partnerDisplayName = std::move(name);
    handleInputChange();
}

bool MenuBarControlHardcoreModeRow::isOn() const
{
    return m_draft && m_draft->draft().hardcoreMode.isAnyEnabled();
}

bool MenuBarControlHardcoreModeRow::isOffered() const
{
    // An unset override differs from the mindful pause too, so the row is offered before a choice
    // is made.
    return m_draft && m_draft->draft().unlockMethod != QuorvaneOverrideMethod::MindfulPause;
}

QString MenuBarControlHardcoreModeRow::title() const
{
    if (!showsNotice())
        return u"Hardcore mode"_s;
    return summaryOf(m_draft->draft(), m_partnerDisplayName).title;
}

QString MenuBarControlHardcoreModeRow::statusText() const
{
    if (!isOffered())
        return u"Unavailable"_s;
    return isOn() ? QString() : u"Off"_s;
}

QString MenuBarControlHardcoreModeRow::unavailableText() const
{
    return isOffered() ? QString() : u"Choose another override to use Hardcore mode."_s;
}

double MenuBarControlHardcoreModeRow::noticeOpacity(double progress)
{
    // Clamped because easing may overshoot: 0 gives 0.18, 0.5 gives 0.59, and 1.05 still gives 1.
    return 0.18 + 0.82 * std::clamp(progress, 0.0, 1.0);
}

double MenuBarControlHardcoreModeRow::noticeBlurRadius(double progress)
{
    return 2 * (1 - std::clamp(progress, 0.0, 1.0));
}

double MenuBarControlHardcoreModeRow::noticeDrop(double progress)
{
    // Left unclamped, so an overshoot carries through: 1.05 gives about -0.4, slightly past the
    // resting place.
    return 8 * (1 - progress);
}

QList<HardcoreModeNoticeFragment> MenuBarControlHardcoreModeRow::noticeFragments() const
{
    if (!showsNotice())
        return {};
    QList<HardcoreModeNoticeFragment> fragments;
    for (const QuorvaneHardcoreModeSummaryFragment &fragment :
        summaryOf(m_draft->draft(), m_partnerDisplayName).detailFragments)
        fragments.append({fragment.text, fragment.isHighlighted});
    return fragments;
}

QString MenuBarControlHardcoreModeRow::noticeText() const
{
    if (!m_draft)
        return {};
    return summaryOf(m_draft->draft(), m_partnerDisplayName).detailText();
}

QColor MenuBarControlHardcoreModeRow::strokeColor() const
{
    const bool isDark = m_theme && m_theme->isDark();
    return QColor::fromRgbF(245 / 255.0f, 199 / 255.0f, 94 / 255.0f, isDark ? 0.18f : 0.36f);
}

QString MenuBarControlHardcoreModeRow::accessibleName() const
{
    // Tested before the on state, because a draft can have hardcore mode enabled and still use the
    // mindful pause.
    if (!isOffered())
        return title() + u", "_s + statusText() + u". "_s + unavailableText();
    if (!isOn())
        return title() + u", "_s + statusText();
    return title() + u". "_s + noticeText();
}

QString MenuBarControlHardcoreModeRow::accessibleHint()
{
    return u"Configure Hardcore mode"_s;
}

void MenuBarControlHardcoreModeRow::configure()
{
    if (!isOffered())
        return;
    Q_EMIT configureRequested();
}

void MenuBarControlHardcoreModeRow::handleInputChange()
{
    // Emitted even when the wording is unchanged, since the on state, title or availability may
    // have changed without it.
    Q_EMIT contentChanged();
    const QString notice = noticeText();
    if (notice == m_playedNotice)
        return;
    m_playedNotice = notice;
    playNoticeAnimation();
}

void MenuBarControlHardcoreModeRow::playNoticeAnimation()
{
    assertMainThread();
    // A restart drops a sweep that has not begun, so an outdated notice is never highlighted.
    m_sweep.cancel();
    if (!showsNotice())
        return;
    if (m_theme && m_theme->reducesMotion()) {
        setProgress(1, 1, false, false);
        return;
    }
    // Snaps both values back to 0 first; a replay from 1 would otherwise change nothing and emit
    // no progress.
    setProgress(0, 0, false, false);
    setProgress(1, 0, true, false);
    m_sweep = m_scheduler.runAfter(sweepDelay, [this] { setProgress(1, 1, true, true); });
}

void MenuBarControlHardcoreModeRow::setProgress(
    double notice, double highlight, bool isNoticeAnimated, bool isHighlightAnimated)
{
    if (isNoticeAnimated != m_isNoticeAnimated || isHighlightAnimated != m_isHighlightAnimated) {
        m_isNoticeAnimated = isNoticeAnimated;
        m_isHighlightAnimated = isHighlightAnimated;
        Q_EMIT animationChanged();
    }
    // Both values are stored before the signal, so a handler reads a matching pair.
    if (notice != m_noticeProgress || highlight != m_highlightProgress) {
        m_noticeProgress = notice;
        m_highlightProgress = highlight;
        Q_EMIT progressChanged();
    }
}

} // namespace quorvane
