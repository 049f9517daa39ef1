/*
 * Places a draft's friction stack count on a slider track and turns positions on the track back
 * into counts. The geometry is computed from the range, the inset and the width, while the count
 * is read from the draft on demand and not stored here. Presses, key steps and jumps to an end all
 * go through write(), which sets a changed draft on the model. The model's draftChanged then
 * raises changed(), and the view reads the values again.
 */
#include "control-friction-difficulty-control.h"

#include "control-model/options/quorvane-control-friction-stack-texts.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int tickScale = 25;
constexpr int recommendedValue = 2;

// QString::number uses a decimal point whatever the locale, as SVG path data requires.
QString pathNumber(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

// The minimum keeps fraction() from dividing by zero when both ends of the range are equal.
int ControlFrictionDifficultyGeometry::span() const
{
    return std::max(highest - lowest, 1);
}

double ControlFrictionDifficultyGeometry::fraction(int count) const
{
    return double(count - lowest) / double(span());
}

// With a width of 356 the usable length is 300, so value 2 of 0...5 sits at 28 + 300 * 0.4 = 148.
// Before layout, at width 0, all stops fall on the inset.
double ControlFrictionDifficultyGeometry::stopX(int n) const
{
    const double f = std::clamp(fraction(n), 0.0, 1.0);
    return stopInset + std::max(width - 2 * stopInset, 0.0) * f;
}

int ControlFrictionDifficultyGeometry::countAt(double x) const
{
    // At least 1, since it is a divisor below. With a width of 356, x = 58 lies 30 past the inset:
    // 5 * 30 / 300 = 0.5, which rounds to 1.
    const double available = std::max(width - 2 * stopInset, 1.0);
    const double d = std::clamp(x - stopInset, 0.0, available);
    const auto v = static_cast<int>(std::round(double(highest - lowest) * d / available));
    return std::clamp(lowest + v, 0, 5);
}

QList<ControlFrictionDifficultyMark> ControlFrictionDifficultyGeometry::stops(int count) const
{
    QList<ControlFrictionDifficultyMark> marks;
    for (int n = lowest; n <= highest; ++n) {
        const bool isCurrent = n == count;
        // The height follows the value itself, not its place in the range: 14 at 0, 39 at 5.
        marks.append({.x = stopX(n),
            .width = isCurrent ? 6.0 : 4.0,
            .height = 14.0 + 5.0 * n,
            .opacity = isCurrent ? 0.72 : 0.18});
    }
    return marks;
}

QList<ControlFrictionDifficultyMark> ControlFrictionDifficultyGeometry::ticks(int count) const
{
    const double f = fraction(count);
    QList<ControlFrictionDifficultyMark> marks;
    for (int i = 0; i <= tickScale; ++i) {
        // Multiples of five are where the stops of 0...5 stand, so no tick is drawn there.
        if (i % 5 == 0)
            continue;
        const double position = double(i) / tickScale;
        // The four ticks of a group are 10, 12, 10 and 8 high. At a fraction of 0.4, those up to
        // there get an opacity of 0.26 + 0.46 * 0.4 = 0.444 and the rest 0.1.
        marks.append({.x = stopInset + std::max(width - 2 * stopInset, 0.0) * position,
            .width = 2,
            .height = 12.0 - 2.0 * std::abs(i % 5 - 2),
            .opacity = position <= f ? 0.26 + 0.46 * f : 0.1});
    }
    return marks;
}

QList<ControlFrictionDifficultyLabel> ControlFrictionDifficultyGeometry::labels() const
{
    return {{u"Off"_s, stopX(lowest)}, {u"Recommended"_s, stopX(recommendedValue)}, {u"Heavy"_s, stopX(highest)}};
}

QString ControlFrictionDifficultyGeometry::fillPath(double progress, double width, double height)
{
    // Written as a negation so that NaN also gives an empty path.
    if (!(progress > 0))
        return {};
    const double p = std::min(progress, 1.0);
    const double sx = 10;
    const double ex = sx + std::max(width - 20, 0.0) * p;
    const double my = height / 2;
    // The left end stays 12 high while the right end grows from 16 to 34. For a 356 by 58 track at
    // progress 1, the wedge runs from x = 10 to 346 and its right end from y = 12 to 46.
    const double h = 16 + 18 * p;
    // At most half the length, so the rounded corners of a very short fill do not reach back past
    // its left edge.
    const double cap = ex - sx > 0 ? std::min((ex - sx) * 0.5, 10.0) : 0.0;
    return u"M %1 %2 L %3 %4 Q %5 %6 %5 %7 Q %5 %8 %3 %8 L %1 %9 Q %10 %7 %1 %2 Z"_s.arg(pathNumber(sx),
        pathNumber(my - 6), pathNumber(ex - cap), pathNumber(my - h / 2), pathNumber(ex), pathNumber(my - h / 2), pathNumber(my),
        pathNumber(my + h / 2), pathNumber(my + 6), pathNumber(sx - 7));
}

void ControlFrictionDifficultyControl::setDraftModel(ControlDraftModel *draft)
{
    if (m_draft == draft)
        return;
    disconnect(m_draftConnection);
    m_draft = draft;
    if (draft)
        m_draftConnection = connect(draft, &ControlDraftModel::draftChanged, this, [this](const ControlDraft &previous) {
            // Only these two draft fields feed the slider and its words, so other edits to the
            // draft do not make the view read everything again.
            const ControlDraft &now = m_draft->draft();
            if (previous.frictionStackCount != now.frictionStackCount
                || previous.frictionConfigurations != now.frictionConfigurations)
                Q_EMIT changed();
        });
    Q_EMIT changed();
}

void ControlFrictionDifficultyControl::setTrackWidth(double width)
{
    // qFuzzyCompare compares relative to the size of its arguments and is of no use against 0;
    // adding 1 to both sides makes the initial width of 0 comparable.
    if (qFuzzyCompare(m_geometry.width + 1, width + 1))
        return;
    m_geometry.width = width;
    Q_EMIT changed();
}

int ControlFrictionDifficultyControl::count() const
{
    return m_draft ? int(m_draft->draft().frictionStackCount) : 0;
}

QString ControlFrictionDifficultyControl::title()
{
    return u"Difficulty"_s;
}

QString ControlFrictionDifficultyControl::valueText() const
{
    return QuorvaneControlFrictionStackSettings::stackLabel(
        count(), m_draft ? m_draft->draft().frictionConfigurations.value_or(QList<QuorvaneControlFrictionConfiguration>())
                         : QList<QuorvaneControlFrictionConfiguration>());
}

QString ControlFrictionDifficultyControl::detailText() const
{
    return QuorvaneControlFrictionStackSettings::stackSentence(count());
}

QString ControlFrictionDifficultyControl::fillPath(double progress) const
{
    return ControlFrictionDifficultyGeometry::fillPath(progress, m_geometry.width, m_geometry.trackHeight);
}

void ControlFrictionDifficultyControl::pressAt(double x)
{
    write(m_geometry.countAt(x));
}

// Kept within both the range and 0...5: at 5, a step of 1 writes 5 again.
void ControlFrictionDifficultyControl::step(int delta)
{
    write(std::clamp(count() + delta, std::max(lowest(), 0), std::min(highest(), 5)));
}

void ControlFrictionDifficultyControl::moveToEnd(bool isHighest)
{
    write(isHighest ? std::min(highest(), 5) : std::max(lowest(), 0));
}

// The only way to the draft. It edits a copy and sets it whole, so the handler in setDraftModel
// can compare the previous draft with the new one; without a draft, input is ignored.
void ControlFrictionDifficultyControl::write(int count)
{
    if (!m_draft)
        return;
    ControlDraft draft = m_draft->draft();
    draft.frictionStackCount = QuorvaneControlFrictionStackSettings::clampedStackCount(count);
    m_draft->setDraft(std::move(draft));
}

} // namespace quorvane
