/*
 * Turns a score summary and a selected metric ID into what the score gauge, the picker and the
 * explanation line show. The outputs are computed on each read from those two pieces of state,
 * with selectedBucket() deciding between the whole score and a single bucket. Since the changing
 * properties share one signal, selectionChanged is sent for a new summary as well as for a new
 * selection.
 */
#include "menu-bar-daily-home-score-hero-model.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"

#include "ledger/recap/quorvane-daily-score-factor.h"

#include "foundation/main-thread.h"
#include "foundation/raw-value-enum.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString scoreMetric = u"score"_s;
constexpr double outerDiameter = 178.0;
constexpr double diameterStep = 26.0;
constexpr double dimmedRingOpacity = 0.28;

} // namespace

MenuBarDailyHomeScoreHeroModel::MenuBarDailyHomeScoreHeroModel(QObject *parent)
    : QObject(parent)
    , m_selectedMetricID(scoreMetric)
{
}

// Null means either that the daily score is selected or that the ID matches no bucket of the
// current summary, and the callers treat both alike. The pointer leads into m_summary, so it must
// not be kept across setSummary().
const MenuBarDailyHomeScoreBucket *MenuBarDailyHomeScoreHeroModel::selectedBucket() const
{
    for (const MenuBarDailyHomeScoreBucket &bucket : m_summary.buckets) {
        if (bucket.id == m_selectedMetricID)
            return &bucket;
    }
    return nullptr;
}

QList<MenuBarDailyHomeScoreMetricOption> MenuBarDailyHomeScoreHeroModel::options() const
{
    QList<MenuBarDailyHomeScoreMetricOption> options {
        {scoreMetric, u"Daily score"_s, m_selectedMetricID == scoreMetric}};
    for (const MenuBarDailyHomeScoreBucket &bucket : m_summary.buckets)
        options.append({bucket.id, bucket.title, bucket.id == m_selectedMetricID});
    return options;
}

// An ID that survived a summary change without a matching bucket gives -1 here, while valueText()
// still falls back to the score.
int MenuBarDailyHomeScoreHeroModel::selectedOptionIndex() const
{
    const QList<MenuBarDailyHomeScoreMetricOption> all = options();
    const auto selected = std::find_if(
        all.begin(), all.end(), [](const MenuBarDailyHomeScoreMetricOption &option) { return option.isSelected; });
    return selected == all.end() ? -1 : static_cast<int>(selected - all.begin());
}

QList<MenuBarDailyHomeScoreRing> MenuBarDailyHomeScoreHeroModel::rings() const
{
    const MenuBarDailyHomeScoreBucket *selected = selectedBucket();
    QList<MenuBarDailyHomeScoreRing> rings;
    for (qsizetype index = 0; index < m_summary.buckets.size(); ++index) {
        // Position decides size: bucket 0 gets the 178 point ring, and bucket 2 gets 178 - 2 × 26
        // = 126.
        const MenuBarDailyHomeScoreBucket &bucket = m_summary.buckets.at(index);
        // A kept fraction of 0.75 sweeps 0.75 × 240 = 180 degrees and is read out as 75 percent.
        const double kept = bucket.keptFraction();
        rings.append(MenuBarDailyHomeScoreRing {.id = bucket.id,
            .diameter = outerDiameter - diameterStep * static_cast<double>(index),
            .progressSweep = kept * trackSweep,
            .progressOpacity = !selected || selected->id == bucket.id ? 1.0 : dimmedRingOpacity,
            .accessibleName = u"%1, %2 percent"_s.arg(bucket.title).arg(roundedHalfAwayFromZero(kept * 100.0))});
    }
    return rings;
}

QString MenuBarDailyHomeScoreHeroModel::valueText() const
{
    if (const MenuBarDailyHomeScoreBucket *bucket = selectedBucket()) {
        // Rounding comes before the zero test, so a deduction of 0.4 shows "0" and not a zero with
        // a minus sign; 7.2 shows "−7".
        const qint64 points = roundedHalfAwayFromZero(bucket->deduction);
        return points == 0 ? u"0"_s : u"\u2212"_s + QString::number(points);
    }
    return m_summary.score ? QString::number(*m_summary.score) : u"\u2014"_s;
}

bool MenuBarDailyHomeScoreHeroModel::showsPercent() const
{
    // The sign needs a real score, so neither a bucket's points nor the dash gets a "%".
    return !selectedBucket() && m_summary.score.has_value();
}

bool MenuBarDailyHomeScoreHeroModel::isBucketSelected() const
{
    return selectedBucket() != nullptr;
}

QString MenuBarDailyHomeScoreHeroModel::detailText() const
{
    const MenuBarDailyHomeScoreBucket *bucket = selectedBucket();
    const std::optional<QuorvaneDailyScoreFactor> factor
        = bucket ? fromRawValue<QuorvaneDailyScoreFactor>(bucket->id) : std::nullopt;
    // The general sentence covers the daily score, an unmatched selection and a bucket whose ID is
    // not the raw value of a factor.
    if (!factor)
        return u"How well your controls protected your time today."_s;
    return tipText(*factor, bucket->deduction);
}

QString MenuBarDailyHomeScoreHeroModel::gaugeAccessibleName() const
{
    QStringList names;
    for (const MenuBarDailyHomeScoreRing &ring : rings())
        names.append(ring.accessibleName);
    // Without buckets there are no rings to name, so the score or the dash is read instead.
    return names.isEmpty() ? valueText() : names.join(u", "_s);
}

// The ID is not checked against options(); an unknown one is stored and leaves no option selected.
void MenuBarDailyHomeScoreHeroModel::selectMetric(const QString &id)
{
    assertMainThread();
    setSelectedMetricID(id);
}

void MenuBarDailyHomeScoreHeroModel::selectNextMetric()
{
    assertMainThread();
    const QList<MenuBarDailyHomeScoreMetricOption> all = options();
    const auto current = std::find_if(all.begin(), all.end(),
        [&](const MenuBarDailyHomeScoreMetricOption &option) { return option.id == m_selectedMetricID; });
    // options() always starts with the daily score, so first() has an entry even when there are no
    // buckets.
    if (current == all.end()) {
        setSelectedMetricID(all.first().id);
        return;
    }
    // With four buckets there are five options, and from the last one (4 + 1) % 5 leads back to 0.
    setSelectedMetricID(all.at((std::distance(all.begin(), current) + 1) % all.size()).id);
}

void MenuBarDailyHomeScoreHeroModel::setSummary(MenuBarDailyHomeScoreSummary summary)
{
    // An equal summary sends no signal, so a refresh without changes does not make the views read
    // everything again.
    if (summary == m_summary)
        return;
    m_summary = std::move(summary);
    Q_EMIT selectionChanged();
}

void MenuBarDailyHomeScoreHeroModel::resetSelection()
{
    setSelectedMetricID(scoreMetric);
}

void MenuBarDailyHomeScoreHeroModel::setSelectedMetricID(const QString &id)
{
    if (id == m_selectedMetricID)
        return;
    m_selectedMetricID = id;
    Q_EMIT selectionChanged();
}

} // namespace quorvane
