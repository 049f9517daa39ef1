/*
 * Computes the XP bar's layout and captions as plain values from the totals passed in. The
 * geometry scales progress fractions by the bar width, while the texts depend on whether there is
 * a gain.
 */
#include "menu-bar-daily-recap-xp-bar.h"

#include "popup-chrome/quorvane-xp-text.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarDailyRecapXPBarGeometry MenuBarDailyRecapXPBarGeometry::make(
    double width, qint64 previousXP, qint64 currentXP, qint64 targetXP, double gainProgress)
{
    const auto presentation = QuorvaneXPProgressPresentation::make(previousXP, currentXP, targetXP);
    MenuBarDailyRecapXPBarGeometry geometry;
    geometry.previousWidth = width * presentation.baseProgress;
    // For a 300 point bar with fractions 0.5 and 0.75 at gainProgress 0.5, the span is 75, the
    // gain fill 37.5, the marker 187.5 and the badge 153.5.
    const double gainSpan = width * (presentation.targetProgress - presentation.baseProgress);
    geometry.gainWidth = std::max(gainSpan * gainProgress, 0.0);
    geometry.previousMarkerX = std::max(geometry.previousWidth - 0.75, 0.0);
    geometry.markerX = geometry.previousWidth + gainProgress * gainSpan;
    geometry.badgeX = std::min(std::max(geometry.markerX - badgeWidth / 2, 0.0), width - badgeWidth);
    geometry.glowOpacity = 0.4 * gainProgress;
    return geometry;
}

MenuBarDailyRecapXPBarTexts MenuBarDailyRecapXPBarTexts::make(
    qint64 previousXP, qint64 currentXP, qint64 gain, const QString &reasonTitle)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("MenuBarDailyRecapXPBar", text); };
    MenuBarDailyRecapXPBarTexts texts;
    // gain is taken as passed, not worked out from the two totals; zero or less selects the plain
    // caption.
    texts.leading = gain > 0 ? tr("Previous  ") + QuorvaneXPText::compact(previousXP) : tr("Current XP");
    texts.trailing = QuorvaneXPText::compact(currentXP) + tr(" XP");
    texts.showsReason = gain > 0;
    texts.reason = reasonTitle;
    texts.gain = gain > 0 ? u"+"_s + QString::number(gain) + tr(" XP") : QString();
    return texts;
}

} // namespace quorvane
