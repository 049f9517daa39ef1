/*
 * Turns a control draft into a sentence for the view. The ControlSummarySentence functions keep no
 * state: segments() phrases the draft as plain text and values, and fragments(),
 * accessibleSegments() and text() reshape those segments for layout, assistive technologies and
 * plain text. ControlSummaryViewModel holds the draft, options, locale and calendar, and rebuilds
 * the sentence when a getter reads it. Setters that can alter the segments go through refresh(),
 * which compares them with the last ones to find what to animate; the others just emit
 * sentenceChanged.
 */
#include "control-summary-view.h"

#include "control-model/record/website-target.h"
#include "control-model/summary/quorvane-control-text-builder.h"
#include "control-model/summary/sentence-punctuation.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace ControlSummarySentence {

namespace {

using Step = ControlComposerStep;
using Style = ControlSummaryFragmentStyle;

constexpr qsizetype shownSiteCount = 4;

QColor sentenceTint(bool isDark, double alpha)
{
    return isDark ? QColor::fromRgbF(1, 1, 1, float(alpha)) : QColor::fromRgbF(0, 0, 0, float(alpha));
}

// Dimming a value that lies ahead keeps the ranking of the styles: 0.38, 0.52 and 0.7 instead of
// 0.68, 0.9 and 1.0.
double styleOpacity(Style style, bool isAhead)
{
    switch (style) {
    case Style::Body:
        return isAhead ? 0.38 : 0.68;
    case Style::Variable:
        return isAhead ? 0.52 : 0.9;
    case Style::HighlightedVariable:
        return isAhead ? 0.7 : 1.0;
    }
    return 1.0;
}

/// Where a step's value lands in the composer's sequence.
Step sequenceStep(Step step)
{
    // Detail steps take the place of a main step, so they compare as equal: progress at
    // SessionLimit does not put the DayLimit value ahead, since both become Access.
    switch (step) {
    case Step::Name:
        return Step::Review;
    case Step::Duration:
    case Step::Schedule:
        return Step::Scope;
    case Step::FrictionSettings:
        return Step::Friction;
    case Step::SessionLimit:
    case Step::DayLimit:
    case Step::HardcoreMode:
        return Step::Access;
    case Step::UnlockSettings:
    case Step::PartnerInvite:
        return Step::Unlock;
    case Step::Scope:
    case Step::Access:
    case Step::Friction:
    case Step::Unlock:
    case Step::Review:
        return step;
    }
    return step;
}

} // namespace

bool isHighlighted(std::optional<ControlComposerStep> highlightedStep, ControlComposerStep step)
{
    if (!highlightedStep)
        return false;
    if (step == *highlightedStep)
        return true;
    // This works one way: highlighting DayLimit leaves the session value plain.
    if (*highlightedStep == Step::SessionLimit)
        return step == Step::DayLimit;
    // segments() anchors nothing at Access itself, so without this case highlighting that step
    // would mark no value.
    if (*highlightedStep == Step::Access)
        return step == Step::SessionLimit || step == Step::DayLimit;
    return false;
}

bool isAheadOfProgress(
    const ControlDraft &draft, std::optional<ControlComposerStep> progressStep, ControlComposerStep anchor)
{
    if (!progressStep)
        return false;
    const QList<Step> sequence = draft.composerSteps(false);
    const qsizetype progressIndex = sequence.indexOf(sequenceStep(*progressStep));
    const qsizetype anchorIndex = sequence.indexOf(sequenceStep(anchor));
    // indexOf gives -1 for a step that the draft's sequence leaves out; its value then keeps full
    // strength instead of being dimmed by a meaningless comparison.
    if (progressIndex < 0 || anchorIndex < 0)
        return false;
    return progressIndex < anchorIndex;
}

// A segment's anchor decides which step highlights, dims and reopens it. Its position matters too,
// because changedSegmentIndices() compares by place.
QList<ControlSummaryFragment> segments(
    const ControlDraft &draft, const Options &options, const QLocale &locale, const Calendar &calendar)
{
    namespace Text = QuorvaneControlTextBuilder;
    const QuorvaneControlSummaryInput input = draft.summaryInput();
    const auto value = [&options](QString text, Step anchor) {
        return ControlSummaryFragment {std::move(text),
            isHighlighted(options.highlightedStep, anchor) ? Style::HighlightedVariable : Style::Variable, anchor};
    };
    const auto body = [](QString text, Step anchor) { return ControlSummaryFragment {std::move(text), Style::Body, anchor}; };
    const bool isFull = options.variant == Variant::Full;

    QList<ControlSummaryFragment> result;
    result.append(value(appendingSentencePunctuation(u',', Text::durationPhrase(input, locale, calendar)), Step::Duration));
    // A short-lived control has no schedule segment, which moves the later ones forward by one:
    // the scope value sits at index 3 instead of 4.
    if (!input.isShortLived())
        result.append(value(appendingSentencePunctuation(u',', Text::scheduleText(input, locale)), Step::Schedule));
    result.append(body(u" "_s, Step::Scope));
    result.append(body(u"limit "_s, Step::Scope));
    const auto access = input.accessModeChoice;
    const bool hasNoWayOut = input.unlockMethod == QuorvaneOverrideMethod::NoWayOut;
    // The sentence's period rides on its last value, so that nothing can set it apart from the sites.
    const bool periodFollowsScope = isFull || access != QuorvaneControlAccessModeChoice::AllowSomeTime;
    // An unset access choice also differs from AllowSomeTime, so a compact sentence without one
    // ends right after the sites.
    result.append(
        value(periodFollowsScope ? appendingSentencePunctuation(u'.', input.scopeText) : input.scopeText, Step::Scope));
    // The compact sentence leaves out unlocking. With an allowance it goes on to the two limits;
    // otherwise it is already complete.
    if (!isFull) {
        if (!periodFollowsScope) {
            result.append(body(u" to "_s, Step::SessionLimit));
            result.append(value(Text::sessionLengthText(input), Step::SessionLimit));
            result.append(body(u" per session and up to "_s, Step::DayLimit));
            result.append(value(Text::dayLimitText(input), Step::DayLimit));
            result.append(body(u" per day."_s, Step::DayLimit));
        }
        return result;
    }
    // Until access is chosen, the full sentence stops at the sites.
    if (!access)
        return result;
    if (*access == QuorvaneControlAccessModeChoice::AllowNoTime) {
        if (hasNoWayOut) {
            result.append(body(u" I can't use them. "_s, Step::Unlock));
            result.append(value(u"There is no way out."_s, Step::Unlock));
        } else {
            result.append(body(u" I'm locked out unless "_s, Step::Unlock));
            result.append(value(appendingSentencePunctuation(u'.', Text::unlockText(input)), Step::Unlock));
        }
        return result;
    }
    result.append(body(u" I get "_s, Step::SessionLimit));
    result.append(value(appendingSentencePunctuation(u'.', Text::sessionsText(input)), Step::SessionLimit));
    result.append(body(u" After my "_s, Step::DayLimit));
    result.append(value(Text::dayLimitText(input), Step::DayLimit));
    // The words leading to the unlock value are anchored at DayLimit: with progress at Access they
    // keep full strength, while the value is dimmed if Unlock comes later in the sequence.
    if (hasNoWayOut) {
        result.append(body(u" daily limit, I'm locked out. "_s, Step::DayLimit));
        result.append(value(u"There is no way out."_s, Step::Unlock));
    } else {
        result.append(body(u" daily limit, I'm locked out unless "_s, Step::DayLimit));
        result.append(value(appendingSentencePunctuation(u'.', Text::unlockText(input)), Step::Unlock));
    }
    return result;
}

QList<ControlSummaryViewFragment> fragments(const QList<ControlSummaryFragment> &segments, const ControlDraft &draft,
    const Options &options, const QSet<int> &animatedSegmentIndices)
{
    const QList<WebsiteTarget> sites = WebsiteTarget::domainsFromSiteInput(draft.siteInput);
    const double size = options.fontSize;
    QList<ControlSummaryViewFragment> result;
    for (int i = 0; i < segments.size(); ++i) {
        const ControlSummaryFragment &segment = segments.at(i);
        const bool isAhead = isAheadOfProgress(draft, options.progressStep, segment.progressAnchor);
        const bool isHighlight = segment.style == Style::HighlightedVariable;
        ControlSummaryViewFragment base;
        base.style = int(segment.style);
        base.progressAnchor = segment.progressAnchor;
        base.segmentIndex = i;
        base.color = sentenceTint(options.isDark, styleOpacity(segment.style, isAhead));
        base.isSemibold = segment.isValue();
        base.isAhead = isAhead;
        // A value ahead of progress is no button, so the reader cannot jump to a step not yet
        // reached.
        base.isButton = options.isEditable && segment.isValue() && !isAhead;
        base.isUnderlined = isHighlight && !options.isEditable;
        base.isAnimated = animatedSegmentIndices.contains(i);
        base.accessibleName = segment.text.trimmed();

        // Icons replace the scope text when the input yields a domain; otherwise the text is split
        // into words below.
        if (segment.progressAnchor == Step::Scope && segment.isValue() && !sites.isEmpty()) {
            ControlSummaryViewFragment icons = base;
            icons.id = u"sites-%1"_s.arg(i);
            icons.isSiteIcons = true;
            QStringList labels;
            for (qsizetype s = 0; s < std::min(sites.size(), shownSiteCount); ++s) {
                icons.siteDomains.append(sites.at(s).domain);
                icons.siteNames.append(sites.at(s).displayName);
                labels.append(sites.at(s).domain);
            }
            // Clamped because fewer than four sites give a negative difference: three make -1, six
            // make 2.
            const qsizetype overflow = std::max<qsizetype>(sites.size() - shownSiteCount, 0);
            if (overflow > 0) {
                icons.overflowText = u"+"_s + QLocale().toString(qint64(overflow));
                labels.append(QLocale().toString(qint64(overflow)) + u" more"_s);
            }
            // The icons replace the scope text together with its period, so the mark is carried
            // over separately. back() needs a character, hence the empty check.
            const QChar last = segment.text.isEmpty() ? QChar() : segment.text.back();
            if (last == u'.' || last == u',')
                icons.trailingPunctuation = QString(last);
            icons.isSemibold = isHighlight;
            // At the default size of 17, icons measure 18.36 when highlighted and 17.34 otherwise,
            // with 1.7 or 2.04 of padding above.
            icons.iconSize = size * (isHighlight ? 1.08 : 1.02);
            icons.topPadding = size * (isHighlight ? 0.10 : 0.12);
            icons.punctuationOffset = std::max(1.0, 0.02 * size);
            // Words dim through the alpha of their color; icons need an opacity of their own for
            // the same effect.
            icons.opacity = isAhead ? (isHighlight ? 0.72 : 0.54) : 1.0;
            icons.accessibleName = labels.join(u", "_s);
            icons.takesFocus = icons.isButton;
            result.append(icons);
            continue;
        }
        const QStringList words = segment.text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
        for (qsizetype w = 0; w < words.size(); ++w) {
            ControlSummaryViewFragment word = base;
            // A compact sentence with a schedule ends in "text-9-1-day.". The word is filled in
            // last, so a percent sign and digit inside it are not taken for a placeholder.
            word.id = u"text-%1-%2-%3"_s.arg(i).arg(w).arg(words.at(w));
            word.text = words.at(w);
            word.takesFocus = word.isButton && w == 0;
            if (!word.isButton)
                word.accessibleName = word.text;
            result.append(word);
        }
    }
    return result;
}

QList<ControlSummaryAccessibleSegment> accessibleSegments(
    const QList<ControlSummaryFragment> &segments, const ControlDraft &draft, const Options &options)
{
    QList<ControlSummaryAccessibleSegment> result;
    for (const ControlSummaryFragment &segment : segments) {
        // The same condition as isButton in fragments(); the two have to change together, or a
        // value would be a button on screen but not to assistive technologies.
        const bool isButton = options.isEditable && segment.isValue()
            && !isAheadOfProgress(draft, options.progressStep, segment.progressAnchor);
        result.append({segment.text, isButton, segment.progressAnchor});
    }
    return result;
}

QSet<int> changedSegmentIndices(const QList<ControlSummaryFragment> &previous, const QList<ControlSummaryFragment> &current)
{
    QSet<int> changed;
    const qsizetype count = std::max(previous.size(), current.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i >= current.size() || !current.at(i).isValue())
            continue;
        // Comparison is by place, so a value that moved counts as changed: when a draft turns
        // short-lived, the scope value lands at index 3, where "limit " stood.
        if (i >= previous.size() || previous.at(i) != current.at(i))
            changed.insert(int(i));
    }
    return changed;
}

QString text(const QList<ControlSummaryFragment> &segments)
{
    // Each segment is its own unit of the flow, with a gap before it, as the sentence is laid out.
    QStringList pieces;
    for (const ControlSummaryFragment &segment : segments)
        pieces.append(segment.text);
    // The join adds a blank next to those some segments already carry; simplified() reduces each
    // run to one and trims the ends.
    return pieces.join(u' ').simplified();
}

} // namespace ControlSummarySentence

ControlSummaryViewModel::ControlSummaryViewModel(QObject *parent)
    : QObject(parent)
    , m_calendar(Calendar::system())
{
}

void ControlSummaryViewModel::setDraftModel(ControlDraftModel *model)
{
    if (m_draftModel == model)
        return;
    // Drops the old model's signal first, or its edits would go on refreshing this sentence.
    disconnect(m_draftConnection);
    m_draftModel = model;
    if (model)
        m_draftConnection = connect(model, &ControlDraftModel::draftChanged, this, &ControlSummaryViewModel::refresh);
    refresh();
}

void ControlSummaryViewModel::setDraft(const ControlDraft &draft)
{
    // m_hasDraft lets the first draft through even if it equals the default one, since refresh()
    // must learn that a draft has arrived.
    if (m_hasDraft && m_draft == draft)
        return;
    m_draft = draft;
    m_hasDraft = true;
    refresh();
}

void ControlSummaryViewModel::setCalendar(Calendar calendar)
{
    m_calendar = std::move(calendar);
    refresh();
}

void ControlSummaryViewModel::setLocale(QLocale locale)
{
    m_locale = std::move(locale);
    refresh();
}

int ControlSummaryViewModel::highlightedStep() const
{
    return m_options.highlightedStep ? int(*m_options.highlightedStep) : -1;
}

void ControlSummaryViewModel::setHighlightedStep(int step)
{
    const auto value = step < 0 ? std::nullopt : std::optional(ControlComposerStep(step));
    if (m_options.highlightedStep == value)
        return;
    m_options.highlightedStep = value;
    // The highlight is part of the segments' style, so this needs refresh() rather than the bare
    // signal.
    refresh();
}

int ControlSummaryViewModel::progressStep() const
{
    return m_options.progressStep ? int(*m_options.progressStep) : -1;
}

void ControlSummaryViewModel::setProgressStep(int step)
{
    const auto value = step < 0 ? std::nullopt : std::optional(ControlComposerStep(step));
    if (m_options.progressStep == value)
        return;
    m_options.progressStep = value;
    // Progress enters in fragments() and accessibleSegments(), not in segments(), so there is
    // nothing to compare and no value counts as changed.
    Q_EMIT sentenceChanged();
}

void ControlSummaryViewModel::setCompact(bool isCompact)
{
    const auto variant = isCompact ? ControlSummarySentence::Variant::Compact : ControlSummarySentence::Variant::Full;
    if (m_options.variant == variant)
        return;
    m_options.variant = variant;
    // The other variant is a new sentence, not an edit: clearing the flag before refresh() makes
    // it the baseline, so its values do not animate.
    m_hasAppeared = false;
    refresh();
}

void ControlSummaryViewModel::setEditable(bool isEditable)
{
    if (m_options.isEditable == isEditable)
        return;
    m_options.isEditable = isEditable;
    Q_EMIT sentenceChanged();
}

void ControlSummaryViewModel::setFontSize(double size)
{
    if (m_options.fontSize == size)
        return;
    m_options.fontSize = size;
    Q_EMIT sentenceChanged();
}

void ControlSummaryViewModel::setDark(bool isDark)
{
    if (m_options.isDark == isDark)
        return;
    m_options.isDark = isDark;
    Q_EMIT sentenceChanged();
}

void ControlSummaryViewModel::setLineSpacing(double spacing)
{
    if (m_lineSpacing == spacing)
        return;
    m_lineSpacing = spacing;
    Q_EMIT sentenceChanged();
}

void ControlSummaryViewModel::setAnimatesVariableChanges(bool animates)
{
    if (m_animatesVariableChanges == animates)
        return;
    m_animatesVariableChanges = animates;
    Q_EMIT sentenceChanged();
}

void ControlSummaryViewModel::setReducesMotion(bool reducesMotion)
{
    if (m_reducesMotion == reducesMotion)
        return;
    m_reducesMotion = reducesMotion;
    Q_EMIT sentenceChanged();
}

const ControlDraft &ControlSummaryViewModel::currentDraft() const
{
    // The model takes precedence. As a QPointer it turns null when the model is destroyed, which
    // brings the stored draft back.
    return m_draftModel ? m_draftModel->draft() : m_draft;
}

QList<ControlSummaryFragment> ControlSummaryViewModel::currentSegments() const
{
    return ControlSummarySentence::segments(currentDraft(), m_options, m_locale, m_calendar);
}

void ControlSummaryViewModel::refresh()
{
    const QList<ControlSummaryFragment> current = currentSegments();
    if (!m_hasAppeared) {
        // The sentence appears with its first draft: the calendar or the look set before it is no change.
        m_hasAppeared = m_draftModel || m_hasDraft;
        m_previousSegments = current;
        m_previousHighlight = m_options.highlightedStep;
        m_animatedSegmentIndices.clear();
        Q_EMIT sentenceChanged();
        return;
    }
    if (current == m_previousSegments && m_previousHighlight == m_options.highlightedStep) {
        // Equal segments still need the signal, because the fragments also depend on the draft's
        // site input and step sequence. Earlier change marks stay.
        Q_EMIT sentenceChanged();
        return;
    }
    // Has to run before the baseline is replaced, or the comparison would find no difference.
    m_animatedSegmentIndices = ControlSummarySentence::changedSegmentIndices(m_previousSegments, current);
    m_previousSegments = current;
    m_previousHighlight = m_options.highlightedStep;
    // With motion off, changed values keep their mark; just the animation's start is withheld.
    const bool animates = !m_animatedSegmentIndices.isEmpty() && !m_reducesMotion && m_animatesVariableChanges;
    // Sent before changeAnimationStarted, so that a directly connected view can read the new
    // fragments before it starts animating.
    Q_EMIT sentenceChanged();
    if (animates) {
        ++m_changeAnimation;
        Q_EMIT changeAnimationStarted();
    }
}

QList<ControlSummaryViewFragment> ControlSummaryViewModel::fragments() const
{
    return ControlSummarySentence::fragments(currentSegments(), currentDraft(), m_options, m_animatedSegmentIndices);
}

QList<ControlSummaryAccessibleSegment> ControlSummaryViewModel::accessibleSegments() const
{
    return ControlSummarySentence::accessibleSegments(currentSegments(), currentDraft(), m_options);
}

QString ControlSummaryViewModel::text() const
{
    return ControlSummarySentence::text(currentSegments());
}

double ControlSummaryViewModel::horizontalSpacing() const
{
    // The floor of 3 holds up to about size 23: at 17 the factor gives 2.21, at 24 it gives 3.12.
    return std::max(3.0, 0.13 * m_options.fontSize);
}

QColor ControlSummaryViewModel::dottedUnderline() const
{
    return m_options.isDark ? QColor::fromRgbF(1, 1, 1, 0.4f) : QColor::fromRgbF(0, 0, 0, 0.4f);
}

QString ControlSummaryViewModel::editHint()
{
    return u"Edit this value"_s;
}

void ControlSummaryViewModel::editValue(ControlComposerStep step)
{
    // QML can invoke this directly, without looking at isButton. The draft is left alone; the host
    // acts on the signal.
    if (!m_options.isEditable)
        return;
    Q_EMIT editValueRequested(step);
}

ControlAnimatedFragmentAppearance ControlSummaryViewModel::motion(bool isAnimated, double progress) const
{
    return animatedFragmentAppearance(isAnimated, progress, m_reducesMotion);
}

} // namespace quorvane
