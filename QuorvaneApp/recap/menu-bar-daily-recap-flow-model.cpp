/*
 * Steers a recap built from one snapshot through its pages and tells its view what to draw. The
 * pages' action signals drive it: the streak page's continue request moves on to XP or finishes,
 * the XP page's finishes, and learn-more requests open the info tray. appear() starts the page of
 * the current step, and both ways of ending stop the pages before dismissed() goes out. Look,
 * indicator and tray text are computed from the step, the snapshot and the topic on each read, so
 * setStep() and setInfoTopic() only store state and signal.
 */
#include "menu-bar-daily-recap-flow-model.h"

#include "recap/menu-bar-daily-recap-palette.h"

#include "popup-chrome/trays/quorvane-explainer-topic.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Step = MenuBarDailyRecapStep;
using Event = QuorvaneTelemetryEventName;
using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;

QuorvaneExplainerTopic topicOf(Step step)
{
    return step == Step::Xp ? QuorvaneExplainerTopic::Xp : QuorvaneExplainerTopic::Streak;
}

} // namespace

// The members are initialised in their declaration order, so m_reducesMotion already holds the
// moved-in function when both pages are given it. Telemetry is kept as a reference and must
// outlive the flow.
MenuBarDailyRecapFlowModel::MenuBarDailyRecapFlowModel(const MenuBarDailyRecapSnapshot &snapshot,
    MenuBarDailyRecapStep initialStep, MenuBarDailyRecapEntrySource entrySource, const Calendar &calendar,
    QuorvaneTelemetry &telemetry, Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent)
    : QObject(parent)
    , m_snapshot(snapshot)
    , m_initialStep(initialStep)
    , m_entrySource(entrySource)
    , m_telemetry(telemetry)
    , m_reducesMotion(std::move(reducesMotion))
    , m_step(initialStep)
    , m_streakPage(new MenuBarDailyRecapStreakPageModel(snapshot, calendar, scheduler, m_reducesMotion, this))
    , m_xpPage(new MenuBarDailyRecapXPPageModel(snapshot, scheduler, m_reducesMotion, this))
{
    connect(m_streakPage->actions(), &MenuBarDailyRecapPageActions::continueRequested, this,
        &MenuBarDailyRecapFlowModel::continueFromStreak);
    connect(m_streakPage->actions(), &MenuBarDailyRecapPageActions::learnMoreRequested, this,
        [this] { openInfo(Step::Streak); });
    connect(m_xpPage->actions(), &MenuBarDailyRecapPageActions::continueRequested, this,
        &MenuBarDailyRecapFlowModel::completeRecap);
    connect(m_xpPage->actions(), &MenuBarDailyRecapPageActions::learnMoreRequested, this,
        [this] { openInfo(Step::Xp); });
}

MenuBarDailyRecapFlowModel *MenuBarDailyRecapFlowModel::make(const FocusRuntime &runtime,
    const MenuBarDailyRecapDashboard &dashboard, Date now, MenuBarDailyRecapStep initialStep,
    MenuBarDailyRecapEntrySource entrySource, QuorvaneTelemetry &telemetry, Scheduler &scheduler,
    std::function<bool()> reducesMotion, const std::optional<MenuBarDailyRecapSnapshot> &preview, QObject *parent)
{
    // One calendar serves both the snapshot and the streak page, so the two agree on where days
    // begin and end.
    const Calendar calendar = Calendar::system();
    return new MenuBarDailyRecapFlowModel(
        MenuBarDailyRecapSnapshot::makeLatest(runtime, dashboard, now, calendar, preview), initialStep, entrySource,
        calendar, telemetry, scheduler, std::move(reducesMotion), parent);
}

QString MenuBarDailyRecapFlowModel::stepName() const
{
    return rawValue(m_step);
}

QList<MenuBarDailyRecapStep> MenuBarDailyRecapFlowModel::progressSteps() const
{
    // A recap opened on XP never visits the streak page, so it gets a single capsule. One opened
    // on the streak announces XP under the same conditions that continueFromStreak() tests through
    // isXPStepAvailable(); change them together, or the indicator will promise a step that does
    // not come.
    if (m_initialStep == Step::Xp)
        return {Step::Xp};
    if (m_snapshot.currentXP > 0 && m_snapshot.score && m_snapshot.scoreIsFromFinalizedDay)
        return {Step::Streak, Step::Xp};
    return {Step::Streak};
}

QList<double> MenuBarDailyRecapFlowModel::indicatorOpacities() const
{
    QList<double> opacities;
    for (const Step step : progressSteps()) {
        // With two steps the opacities are 0.92 and 0.16 on the streak page, then 0.42 and 0.92 on
        // the XP page: current, still to come, and done.
        if (step == m_step)
            opacities.append(0.92);
        else if (step == Step::Streak && m_step == Step::Xp)
            opacities.append(0.42);
        else
            opacities.append(0.16);
    }
    return opacities;
}

double MenuBarDailyRecapFlowModel::indicatorCapsuleWidth() const
{
    const auto count = double(progressSteps().size());
    // The gaps are taken off the total before it is shared out: one step gives 164, two give (164
    // - 6) / 2 = 79. progressSteps() is never empty, so the division is sound.
    return (164.0 - 6.0 * (count - 1.0)) / count;
}

bool MenuBarDailyRecapFlowModel::isXPStepAvailable() const
{
    // The score need not come from a finalized day when the recap was opened directly on XP.
    return m_snapshot.currentXP > 0 && m_snapshot.score
        && (m_initialStep == Step::Xp || m_snapshot.scoreIsFromFinalizedDay);
}

bool MenuBarDailyRecapFlowModel::showsRestingStyle() const
{
    return m_step == Step::Streak && m_snapshot.streakOutcome == MenuBarDailyRecapStreakOutcome::Neutral;
}

QColor MenuBarDailyRecapFlowModel::accent() const
{
    if (showsRestingStyle())
        return QColor(104, 200, 245);
    return m_step == Step::Xp ? MenuBarDailyRecapPalette::mistBlue() : MenuBarDailyRecapPalette::sunYellow();
}

QColor MenuBarDailyRecapFlowModel::baseColour() const
{
    return showsRestingStyle() ? QColor(2, 10, 20) : QColor(5, 8, 11);
}

MenuBarDailyRecapReveal MenuBarDailyRecapFlowModel::pageMotion() const
{
    return MenuBarDailyRecapReveal::animated(true, m_reducesMotion() ? 0.12 : 0.2, MenuBarDailyRecapCurve::EaseOut);
}

MenuBarDailyRecapReveal MenuBarDailyRecapFlowModel::indicatorMotion() const
{
    return MenuBarDailyRecapReveal::animated(true, 0.38, MenuBarDailyRecapCurve::EaseOut);
}

MenuBarDailyRecapReveal MenuBarDailyRecapFlowModel::glowMotion() const
{
    return MenuBarDailyRecapReveal::animated(true, 0.54, MenuBarDailyRecapCurve::EaseOut);
}

int MenuBarDailyRecapFlowModel::topLightBreathingDuration() const
{
    return m_reducesMotion() ? 0 : 2800;
}

QString MenuBarDailyRecapFlowModel::infoTitle() const
{
    return QuorvaneExplainerCopy::title(topicOf(m_shownInfoTopic));
}

MenuBarDailyRecapGlyphs::Glyph MenuBarDailyRecapFlowModel::infoGlyph() const
{
    return m_shownInfoTopic == Step::Xp ? MenuBarDailyRecapGlyphs::Glyph::Sparkles
                                        : MenuBarDailyRecapGlyphs::Glyph::Flame;
}

QColor MenuBarDailyRecapFlowModel::infoAccent() const
{
    // An XP tray takes the page's accent, while a streak tray stays yellow even when the resting
    // style has turned the page blue.
    return m_shownInfoTopic == Step::Xp ? accent() : MenuBarDailyRecapPalette::sunYellow();
}

QString MenuBarDailyRecapFlowModel::closeName() const
{
    return tr("Close daily recap");
}

QString MenuBarDailyRecapFlowModel::infoCloseName() const
{
    return tr("Close");
}

QList<MenuBarDailyRecapInfoParagraph> MenuBarDailyRecapFlowModel::infoParagraphs() const
{
    QList<MenuBarDailyRecapInfoParagraph> paragraphs;
    for (const QuorvaneExplainerParagraph &paragraph : QuorvaneExplainerCopy::paragraphs(topicOf(m_shownInfoTopic)))
        paragraphs.append({paragraph.lead, paragraph.explanation});
    return paragraphs;
}

QString MenuBarDailyRecapInfoParagraph::styledText(const QColor &leadColour, const QColor &explanationColour) const
{
    // The four values are filled in by one multi-argument arg() call, so a "%1" inside the copy
    // stays as text instead of being replaced in a later pass. Escaping keeps characters such as
    // "<" and "&" from being read as markup, and HexArgb preserves the colours' alpha.
    return u"<font color=\"%1\">%2</font> <font color=\"%3\">%4</font>"_s.arg(leadColour.name(QColor::HexArgb),
        lead.toHtmlEscaped(), explanationColour.name(QColor::HexArgb), explanation.toHtmlEscaped());
}

void MenuBarDailyRecapFlowModel::appear()
{
    assertMainThread();
    // Only the step the flow starts on is reported here; continueFromStreak() reports a later move
    // to XP. The flag survives disappear(), so showing the flow again replays the page without a
    // second report.
    if (!m_hasTrackedPresentation) {
        m_hasTrackedPresentation = true;
        if (m_entrySource == MenuBarDailyRecapEntrySource::Automatic)
            capture(Event::DailyRecapEligible);
        m_telemetry.surfaceViewed(QuorvaneTelemetrySurface::DailyRecap);
        capture(Event::DailyRecapPresented);
        if (m_step == Step::Xp) {
            captureXPPresented();
        } else {
            // A negative streak is reported as 0.
            capture(Event::DailyRecapStreakPresented,
                {{Key::CurrentStreak, Value::integer(std::max<qint64>(m_snapshot.currentStreak, 0))},
                    {Key::Outcome, Value::token(telemetryToken(m_snapshot.streakOutcome))}});
        }
    }
    if (m_step == Step::Xp)
        m_xpPage->present(m_motionRevision);
    else
        m_streakPage->present(m_motionRevision);
}

void MenuBarDailyRecapFlowModel::disappear()
{
    // Both pages are stopped whatever the current step, so callers need not know which one is
    // playing.
    m_streakPage->stop();
    m_xpPage->stop();
}

void MenuBarDailyRecapFlowModel::continueFromStreak()
{
    if (!isXPStepAvailable()) {
        completeRecap();
        return;
    }
    m_streakPage->stop();
    // The step and its new revision are set before the page is presented, because present() is
    // handed m_motionRevision: the first move raises it from 1 to 2, and the XP page must receive
    // the 2.
    setStep(Step::Xp, m_motionRevision + 1);
    m_xpPage->present(m_motionRevision);
    captureXPPresented();
}

void MenuBarDailyRecapFlowModel::completeRecap()
{
    capture(Event::DailyRecapCompleted);
    disappear();
    Q_EMIT dismissed();
}

void MenuBarDailyRecapFlowModel::openInfo(MenuBarDailyRecapStep step)
{
    capture(Event::DailyRecapInfoOpened, {{Key::Topic, Value::token(rawValue(step))}});
    setInfoTopic(step);
}

void MenuBarDailyRecapFlowModel::closeInfo()
{
    setInfoTopic(std::nullopt);
}

void MenuBarDailyRecapFlowModel::dismissRecap()
{
    // The event carries the step on which the recap was closed, which the completed event does
    // not.
    capture(Event::DailyRecapDismissed, {{Key::Step, Value::token(rawValue(m_step))}});
    disappear();
    Q_EMIT dismissed();
}

void MenuBarDailyRecapFlowModel::escape()
{
    // With the tray open it takes two calls to end the recap: the first clears m_infoTopic, the
    // second dismisses.
    if (m_infoTopic)
        closeInfo();
    else
        dismissRecap();
}

void MenuBarDailyRecapFlowModel::setStep(MenuBarDailyRecapStep step, int motionRevision)
{
    // Both values are compared, so the same step with a new revision still signals.
    if (m_step == step && m_motionRevision == motionRevision)
        return;
    m_step = step;
    m_motionRevision = motionRevision;
    Q_EMIT stepChanged();
}

void MenuBarDailyRecapFlowModel::setInfoTopic(std::optional<MenuBarDailyRecapStep> topic)
{
    if (m_infoTopic == topic)
        return;
    m_infoTopic = topic;
    // Closing leaves m_shownInfoTopic alone. After XP is opened and closed, m_infoTopic is empty
    // but title, glyph and paragraphs still read XP, so the tray does not change its content while
    // it animates away.
    if (topic)
        m_shownInfoTopic = *topic;
    Q_EMIT infoTopicChanged();
}

void MenuBarDailyRecapFlowModel::captureXPPresented()
{
    const qint64 xp = std::max<qint64>(m_snapshot.currentXP, 0);
    // The outcome compares the snapshot's unclamped values: 120 before and 150 now is "earned",
    // while an equal or lower total is "unchanged".
    capture(Event::DailyRecapXpPresented,
        {{Key::CurrentXP, Value::integer(xp)}, {Key::AllTimeXP, Value::integer(xp)},
            {Key::Outcome,
                Value::token(m_snapshot.previousXP < m_snapshot.currentXP ? u"earned"_s : u"unchanged"_s)}});
}

void MenuBarDailyRecapFlowModel::capture(QuorvaneTelemetryEventName event, QuorvaneTelemetryProperties properties)
{
    // The source is added here so that no caller can forget it, and it replaces one already
    // present. The properties are a by-value copy, so the caller's set is unaffected.
    properties.values.insert_or_assign(Key::RecapSource, Value::token(m_entrySource));
    m_telemetry.capture(event, QuorvaneTelemetrySurface::DailyRecap, properties);
}

} // namespace quorvane
