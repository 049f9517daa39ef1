#include "onboarding/mac-onboarding-loading-ring.h"

#include <QPainter>

namespace quorvane {

MacOnboardingLoadingRing::MacOnboardingLoadingRing(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &MacOnboardingLoadingRing::lookChanged, this, [this] { update(); });
}

void MacOnboardingLoadingRing::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, lineWidth, Qt::SolidLine, Qt::RoundCap));
    const double inset = lineWidth / 2.0;
    const QRectF circle = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    // The outline starts at the top and runs clockwise; Qt counts sixteenths of a degree, anticlockwise from 3 o'clock.
    const int start = qRound((90.0 - arcStart * 360.0) * 16.0);
    const int span = -qRound((arcEnd - arcStart) * 360.0 * 16.0);
    painter->drawArc(circle, start, span);
}

} // namespace quorvane
