/*
 * Plays the recap's XP page as a list of timed stages that change reveals, counters and the pill's
 * stage, which the view reads through signals. `present` sets the revision, and `run` resets the
 * page and then plays the path with a score or the one without. `skip` marks the current revision
 * as skipped and calls `run` again, which then goes straight to the end state. The score counts on
 * a second sequence of its own, because the main one goes on revealing rings, headline and detail
 * meanwhile. The setters stay silent when nothing changes, so a repeated reset sends no needless
 * signals.
 */
#include "menu-bar-daily-recap-xp-page-model.h"

#include "popup-chrome/quorvane-xp-text.h"

#include "foundation/main-thread.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Curve = MenuBarDailyRecapCurve;
using Reveal = MenuBarDailyRecapReveal;
using XPElement = MenuBarDailyRecapXPPageModel::Element;
using Stage = MenuBarDailyRecapStagedMotion::Stage;
using TransferStage = MenuBarDailyRecapXPPageModel::TransferStage;
using Action = MenuBarDailyRecapPageActions::Action;

constexpr double scoreCountSeconds = 1.08;
// Equals the length of the gain's fill in `scorePath`; both start together, so a change to one
// alone would let the number and the bar end apart.
constexpr double xpCountSeconds = 0.9;
/// The score path's two pauses between revealing the score and revealing the detail line.
constexpr double scoreRevealPauses = 0.135 + 0.135;

/// The nine fireworks: seed, place, size, first delay and pause between bursts.
constexpr std::array<MenuBarDailyRecapFirework::Configuration, 9> fireworkConfigurations {{
    {0, 0.07, 0.18, 0.60, 0.00, 0.70},
    {1, 0.93, 0.16, 0.48, 0.18, 1.10},
    {2, 0.50, 0.10, 0.66, 0.34, 0.85},
    {3, 0.24, 0.11, 0.44, 0.50, 1.25},
    {4, 0.76, 0.10, 0.62, 0.66, 0.75},
    {5, 0.03, 0.32, 0.42, 0.82, 1.35},
    {6, 0.97, 0.30, 0.50, 0.98, 0.90},
    {7, 0.08, 0.43, 0.56, 1.14, 0.65},
    {8, 0.92, 0.42, 0.47, 1.30, 1.20},
}};

qint64 countSteps(qint64 distance, double seconds)
{
    // With 1.08 s the product is 64.8, cut to 64 steps: a score of 95 takes 64 steps, a score of
    // 10 only 10, since a smaller step than 1 could not be shown.
    return std::min(std::max<qint64>(qint64(seconds * 60.0), 18), distance);
}

} // namespace

QList<Stage> countStages(qint64 start, qint64 target, double seconds, std::function<void(qint64)> set)
{
    const qint64 distance = target > start ? target - start : start - target;
    // Returns one immediate stage and keeps the step count below from being 0, which `wait` and
    // `eased` divide by.
    if (distance == 0)
        return {{0.0, [set, target] { set(target); }}};
    const qint64 steps = countSteps(distance, seconds);
    const double wait = seconds / double(steps);
    const qint64 sign = start < target ? 1 : -1;
    QList<Stage> stages;
    for (qint64 step = 1; step <= steps; ++step) {
        // Cubic ease-out: the first of 64 steps towards 95 already gives 1 - (63/64)³, about
        // 0.046, which rounds to 4, while the last steps hardly move.
        const double eased = 1.0 - std::pow(1.0 - double(step) / double(steps), 3.0);
        const qint64 value = start + sign * qint64(std::round(eased * double(distance)));
        // The first value appears at once, so the steps themselves use one wait fewer than there
        // are steps.
        stages.append({step == 1 ? 0.0 : wait, [set, value] { set(value); }});
    }
    // The last step has already reached the target; this stage adds the missing wait, so that 64
    // steps of 0.016875 s fill the whole 1.08 s and whatever is appended next starts on time.
    stages.append({wait, [set, target] { set(target); }});
    return stages;
}

double countSeconds(qint64 start, qint64 target, double seconds)
{
    return start == target ? 0.0 : seconds;
}

MenuBarDailyRecapScoreArc MenuBarDailyRecapScoreArc::make(const MenuBarDailyHomeScoreBucket &bucket, int index)
{
    // Each ring is 26 smaller and fainter than the one outside it: sides 194, 168, 142 and fills
    // 1.0, 0.76, 0.52. The lower limits keep further rings visible; the fill reaches its limit at
    // index 3, the track at index 5.
    return {.side = 194.0 - 26.0 * index,
        .trackOpacity = std::max(0.23 - 0.03 * index, 0.1),
        .fillOpacity = std::max(1.0 - 0.24 * index, 0.28),
        .share = bucket.keptFraction()};
}

double MenuBarDailyRecapScoreArc::sweep(double progress) const
{
    // The lower limit of 0.012 leaves 2.88° even at progress 0 or for an empty bucket. Half
    // progress on a share of 0.8 gives 0.4 of the arc, 96°.
    return std::min(std::max(progress * share, 0.012), 1.0) * 240.0;
}

MenuBarDailyRecapXPPageModel::MenuBarDailyRecapXPPageModel(const MenuBarDailyRecapSnapshot &snapshot,
    Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent)
    : QObject(parent)
    , m_score(snapshot.score)
    , m_previousXP(snapshot.previousXP)
    , m_currentXP(snapshot.currentXP)
    , m_reasonTitle(snapshot.xpReasonTitle)
    , m_reducesMotion(std::move(reducesMotion))
    , m_motion(scheduler)
    , m_scoreCount(scheduler)
    , m_actions(new MenuBarDailyRecapPageActions(tr("What's XP?"), this))
{
    // The skip button lives in the actions object, so its request reaches this page only through
    // this connection.
    connect(m_actions, &MenuBarDailyRecapPageActions::skipRequested, this, &MenuBarDailyRecapXPPageModel::skip);
    for (qsizetype index = 0; index < snapshot.scoreBuckets.size(); ++index)
        m_arcs.append(MenuBarDailyRecapScoreArc::make(snapshot.scoreBuckets.at(index), int(index)));
    // The fireworks are children of this model, which deletes them; the list only points at them.
    for (const auto &configuration : fireworkConfigurations)
        m_fireworks.append(new MenuBarDailyRecapFirework(configuration, scheduler, this));
}

QString MenuBarDailyRecapXPPageModel::headlineText() const
{
    return hasScore() ? tr("Your last Daily Score") : tr("Your XP so far");
}

QString MenuBarDailyRecapXPPageModel::detailText() const
{
    if (!hasScore())
        return tr("Your next finalized Daily Score will add to your XP.");
    // The check above makes this dereference valid; `m_score` is empty when there is no finalized
    // score.
    return QString::number(*m_score) + tr(" XP from your Daily Score on ") + m_reasonTitle + u'.';
}

QString MenuBarDailyRecapXPPageModel::totalText() const
{
    return QuorvaneXPText::compact(m_currentXP) + u" XP"_s;
}

QString MenuBarDailyRecapXPPageModel::totalAccessibleName() const
{
    return tr("Current total, ") + QString::number(m_currentXP) + tr(" XP");
}

QString MenuBarDailyRecapXPPageModel::gainText() const
{
    // Reads "+0" without a score, but `pillIsShown` is false then.
    return u"+"_s + QString::number(m_score.value_or(0));
}

QString MenuBarDailyRecapXPPageModel::gainAccessibleName() const
{
    return gainText() + u' ' + gainSuffix();
}

MenuBarDailyRecapReveal MenuBarDailyRecapXPPageModel::reveal(XPElement element) const
{
    // The enumerator is the array index, so a new element also needs a larger `m_reveals`; `at`
    // throws for an index outside it.
    return m_reveals.at(std::size_t(element));
}

MenuBarDailyRecapXPBarTexts MenuBarDailyRecapXPPageModel::barTexts() const
{
    return MenuBarDailyRecapXPBarTexts::make(m_previousXP, m_displayedXP, m_score.value_or(0), m_reasonTitle);
}

MenuBarDailyRecapXPBarGeometry MenuBarDailyRecapXPPageModel::barGeometry(
    double width, double gainProgress, double displayedXP) const
{
    // The total arrives as a double, possibly between two whole values when the view animates it,
    // and is rounded to the nearest XP.
    return MenuBarDailyRecapXPBarGeometry::make(
        width, m_previousXP, qint64(std::llround(displayedXP)), m_currentXP, gainProgress);
}

QQmlListProperty<MenuBarDailyRecapFirework> MenuBarDailyRecapXPPageModel::fireworkList()
{
    return {this, &m_fireworks};
}

void MenuBarDailyRecapXPPageModel::present(int motionRevision)
{
    assertMainThread();
    m_motionRevision = motionRevision;
    // The score count runs apart from `m_motion`, which `run` stops itself; left running, it would
    // write old values over the reset score.
    m_scoreCount.stop();
    run();
}

void MenuBarDailyRecapXPPageModel::stop()
{
    m_motion.stop();
    m_scoreCount.stop();
    for (MenuBarDailyRecapFirework *firework : std::as_const(m_fireworks))
        firework->setActive(false);
}

void MenuBarDailyRecapXPPageModel::skip()
{
    // One skip per revision. Presenting a skipped revision again shows the end state at once,
    // while a new revision plays in full.
    if (m_skippedRevision == m_motionRevision)
        return;
    m_skippedRevision = m_motionRevision;
    // Early in the page the count is stopped and `showFinalState` supplies the score. Once the
    // rings have been revealed it is left to finish, which ends on the same number.
    if (!m_scoreCountOutlivesRun)
        m_scoreCount.stop();
    run();
}

void MenuBarDailyRecapXPPageModel::run()
{
    // Stages still waiting from the previous run would otherwise fire into the state set below.
    m_motion.stop();
    if (m_skippedRevision == m_motionRevision) {
        showFinalState();
        m_motion.play(m_actions->revealStages());
        return;
    }
    const bool reducesMotion = m_reducesMotion();
    // One value serves both cases: with reduced motion everything jumps to shown, otherwise
    // everything jumps to hidden and waits for its stage.
    const Reveal shown = Reveal::jump(reducesMotion);
    for (const XPElement element : {XPElement::RingProgress, XPElement::GainProgress, XPElement::Rings,
             XPElement::Artwork, XPElement::Score, XPElement::Headline, XPElement::Detail, XPElement::Bar})
        setReveal(element, shown);
    m_actions->setReveal(Action::Primary, shown);
    m_actions->setReveal(Action::Secondary, shown);
    m_actions->setReveal(Action::Skip, Reveal::jump(false));
    setDisplayedScore(reducesMotion && m_score ? *m_score : 0);
    setDisplayedXP(reducesMotion ? m_currentXP : m_previousXP);
    // Without a score or with reduced motion there is no flight to wait for, so the pill's stage
    // starts at its end.
    setTransferStage(!m_score || reducesMotion ? TransferStage::Landed : TransferStage::Score, Reveal::jump(true));
    setFireworksActive(false);
    m_scoreCountOutlivesRun = false;
    // Everything, the action buttons included, has been set to its end state above, so no stages
    // are needed.
    if (reducesMotion)
        return;
    // `scorePath` dereferences the score and may be chosen only when there is one.
    m_motion.play(m_score ? scorePath() : noScorePath());
}

QList<Stage> MenuBarDailyRecapXPPageModel::scorePath()
{
    const qint64 score = *m_score;
    // Zero for a score of 0, which shortens the wait before the bar below.
    const double countLength = countSeconds(0, score, scoreCountSeconds);
    QList<Stage> stages {
        {0.0,
            [this] {
                setReveal(XPElement::Artwork, Reveal::animated(true, 0.48, Curve::Entrance));
                m_actions->setReveal(Action::Skip, Reveal::animated(true, 0.48, Curve::Entrance));
            }},
        {0.28,
            [this, score] {
                setReveal(XPElement::Score, Reveal::animated(true, 0.57, Curve::Reveal));
                // Played on the second sequence so that the stages below need not wait for the
                // count.
                m_scoreCount.play(
                    countStages(0, score, scoreCountSeconds, [this](qint64 value) { setDisplayedScore(value); }));
            }},
        {0.135,
            [this] {
                // From here on, 0.135 s after the count began, `skip` no longer stops it.
                m_scoreCountOutlivesRun = true;
                const Reveal reveal = Reveal::animated(true, 0.54, Curve::Reveal);
                setReveal(XPElement::Rings, reveal);
                // The ring fill starts with the rings themselves, so they grow while they appear.
                setReveal(XPElement::RingProgress, reveal);
                setReveal(XPElement::Headline, reveal);
            }},
        {0.135, [this] { setReveal(XPElement::Detail, Reveal::animated(true, 0.34, Curve::Reveal)); }},
        // After the score's count has ended.
        {std::max(countLength - scoreRevealPauses, 0.0) + 0.16,
            [this] { setReveal(XPElement::Bar, Reveal::animated(true, 0.4, Curve::Settle)); }},
        {0.33, [this] { setTransferStage(TransferStage::Ready, Reveal::animated(true, 0.3, Curve::Settle)); }},
        {0.29, [this] { setTransferStage(TransferStage::Landed, Reveal::animated(true, 0.84, Curve::Settle)); }},
        {0.88,
            [this] {
                // Comes 0.88 s after the pill took off; its flight lasts 0.84 s, so bar and
                // fireworks start just after it lands.
                setFireworksActive(true);
                setReveal(XPElement::GainProgress, Reveal::animated(true, 0.9, Curve::Fill));
            }},
    };
    // The first step has no delay, so the total starts counting in the same moment as the gain
    // starts filling.
    stages.append(
        countStages(m_previousXP, m_currentXP, xpCountSeconds, [this](qint64 value) { setDisplayedXP(value); }));
    // The skip button goes once there is nothing left to skip but the action buttons, which come
    // next.
    stages.append({0.34, [this] { m_actions->setReveal(Action::Skip, Reveal::animated(false, 0.26, Curve::Settle)); }});
    stages.append(m_actions->revealStages());
    return stages;
}

QList<Stage> MenuBarDailyRecapXPPageModel::noScorePath()
{
    // Shorter, with no score, rings, pill or count: headline and detail at 0.42 s, the bar at 0.64
    // s, and the skip button leaves at 0.90 s.
    QList<Stage> stages {
        {0.0,
            [this] {
                setReveal(XPElement::Artwork, Reveal::animated(true, 0.48, Curve::Entrance));
                m_actions->setReveal(Action::Skip, Reveal::animated(true, 0.48, Curve::Entrance));
            }},
        {0.42,
            [this] {
                setReveal(XPElement::Headline, Reveal::animated(true, 0.38, Curve::Reveal));
                setReveal(XPElement::Detail, Reveal::animated(true, 0.38, Curve::Reveal));
            }},
        {0.22, [this] { setReveal(XPElement::Bar, Reveal::animated(true, 0.4, Curve::Settle)); }},
        {0.26, [this] { m_actions->setReveal(Action::Skip, Reveal::animated(false, 0.26, Curve::Settle)); }},
    };
    stages.append(m_actions->revealStages());
    return stages;
}

void MenuBarDailyRecapXPPageModel::showFinalState()
{
    // Everything fades to its end within 0.28 s instead of jumping, including elements a skip
    // caught half revealed.
    const Reveal shown = Reveal::animated(true, 0.28, Curve::Settle);
    for (const XPElement element : {XPElement::RingProgress, XPElement::Rings, XPElement::Artwork, XPElement::Score,
             XPElement::Headline, XPElement::Detail, XPElement::Bar, XPElement::GainProgress})
        setReveal(element, shown);
    m_actions->setReveal(Action::Skip, Reveal::animated(false, 0.28, Curve::Settle));
    setDisplayedScore(m_score.value_or(0));
    setDisplayedXP(m_currentXP);
    // A pill waiting under the score still flies, in 0.28 s; one not yet shown appears in the bar,
    // and one already landed is left alone.
    setTransferStage(TransferStage::Landed, shown);
    setFireworksActive(m_score.has_value());
}

void MenuBarDailyRecapXPPageModel::setReveal(XPElement element, MenuBarDailyRecapReveal reveal)
{
    MenuBarDailyRecapReveal &stored = m_reveals.at(std::size_t(element));
    // All elements share one signal, so a needless emit would make the view read every reveal
    // again.
    if (stored == reveal)
        return;
    stored = reveal;
    Q_EMIT revealChanged();
}

void MenuBarDailyRecapXPPageModel::setTransferStage(TransferStage stage, MenuBarDailyRecapReveal motion)
{
    if (m_transferStage == stage)
        return;
    // Only a pill that stands under the score flies; one that never popped in appears in the bar.
    const bool flies = stage == TransferStage::Landed && m_transferStage == TransferStage::Ready;
    // The stored duration is divided by 1000 because `toLevel` is given seconds. Without a flight
    // the level jumps: 1 for landed, 0 for the other stages.
    const MenuBarDailyRecapReveal flight = flies ? Reveal::toLevel(1.0, motion.duration / 1000.0, motion.curve)
                                                 : Reveal::jump(stage == TransferStage::Landed);
    if (m_transferMotion != motion || m_transferFlight != flight) {
        m_transferMotion = motion;
        m_transferFlight = flight;
        Q_EMIT transferMotionChanged();
    }
    m_transferStage = stage;
    Q_EMIT transferStageChanged();
}

void MenuBarDailyRecapXPPageModel::setDisplayedScore(qint64 score)
{
    if (m_displayedScore == score)
        return;
    m_displayedScore = score;
    Q_EMIT displayedScoreChanged();
}

void MenuBarDailyRecapXPPageModel::setDisplayedXP(qint64 xp)
{
    if (m_displayedXP == xp)
        return;
    m_displayedXP = xp;
    Q_EMIT displayedXPChanged();
}

void MenuBarDailyRecapXPPageModel::setFireworksActive(bool isActive)
{
    // Reduced motion plays no fireworks, whatever the page asks for.
    const bool plays = isActive && !m_reducesMotion();
    // Compares what will really play with what plays now, so a start refused for reduced motion
    // sends no signal when nothing was playing.
    if (m_fireworksAreActive == plays)
        return;
    m_fireworksAreActive = plays;
    for (MenuBarDailyRecapFirework *firework : std::as_const(m_fireworks))
        firework->setActive(plays);
    Q_EMIT fireworksAreActiveChanged();
}

} // namespace quorvane
