/*
 * Writes XP amounts as short text and places them on a progress bar. compact picks a unit, rounds
 * to that unit's scale and lets decimalText drop needless zeros. The bar part first picks a
 * milestone from a reference amount, then measures the base and the target against that same
 * milestone.
 */
#include "quorvane-xp-text.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

struct XPUnit {
    double value;
    QChar suffix;
};

// Ordered from small to large: the search in compact runs from the back and takes the first unit
// that fits.
constexpr std::array<XPUnit, 7> units {{
    {1.0, QChar()},
    {1e3, u'k'},
    {1e6, u'm'},
    {1e9, u'b'},
    {1e12, u't'},
    {1e15, u'q'},
    {1e18, u'e'},
}};

// Must stay ascending, since milestoneXPFor returns the first match.
constexpr std::array<std::int64_t, 13> milestones {1'000, 5'000, 10'000, 50'000, 100'000, 500'000, 1'000'000, 5'000'000,
    10'000'000, 50'000'000, 100'000'000, 500'000'000, 1'000'000'000};
constexpr double milestoneReachFraction = 0.85;
constexpr double barStart = 0.22;
constexpr double barSpan = 0.56;

double roundedToScale(double e)
{
    const double scale = e < 10.0 ? 100.0 : (e < 100.0 ? 10.0 : 1.0);
    // std::round rounds halves away from zero.
    return std::round(e * scale) / scale;
}

double barPosition(std::int64_t amount, std::int64_t milestone)
{
    // Half of the milestone lands at 0.22 + 0.56 * 0.5 = 0.5. Amounts at or below zero sit at the
    // start, amounts past the milestone at 0.78.
    const double q = double(amount) / double(milestone);
    return q <= 0.0 ? barStart : barStart + barSpan * std::min(q, 1.0);
}

} // namespace

QString QuorvaneXPText::compact(std::int64_t xp)
{
    const std::int64_t v = xp > 0 ? xp : 0;
    // Negative amounts also leave here and read "0".
    if (xp < 1000)
        return QString::number(v);
    const double c = double(v);
    std::size_t i = 0;
    for (std::size_t j = units.size(); j-- > 0;) {
        if (units[j].value <= c) {
            i = j;
            break;
        }
    }
    double r = roundedToScale(c / units[i].value);
    // Rounding can reach the next unit: 999,999 is 999.999k, rounds to 1000, and is redone as
    // "1m".
    if (r >= 1000.0 && i + 1 < units.size()) {
        ++i;
        r = roundedToScale(c / units[i].value);
    }
    QString text = decimalText(r);
    if (!units[i].suffix.isNull())
        text += units[i].suffix;
    return text;
}

QString QuorvaneXPText::decimalText(double value)
{
    const int precision = value < 10.0 ? 2 : (value < 100.0 ? 1 : 0);
    // QString::number formats with a point and no grouping regardless of the process locale, unlike printf.
    QString text = QString::number(value, 'f', precision);
    // The check for a point keeps whole numbers intact; "100" would otherwise shrink to "1".
    while (text.endsWith(u'0') && text.contains(u'.'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QuorvaneXPProgressPresentation QuorvaneXPProgressPresentation::make(
    std::int64_t baseXP, std::int64_t targetXP, std::int64_t referenceXP)
{
    const std::int64_t milestone = milestoneXPFor(referenceXP);
    return {milestone, barPosition(baseXP, milestone), barPosition(targetXP, milestone)};
}

std::int64_t QuorvaneXPProgressPresentation::milestoneXPFor(std::int64_t xp)
{
    for (const std::int64_t milestone : milestones) {
        // 849 still leads to 1,000, while 900 already leads to 5,000.
        if (double(xp) < milestoneReachFraction * double(milestone))
            return milestone;
    }
    return milestones.back();
}

} // namespace quorvane
