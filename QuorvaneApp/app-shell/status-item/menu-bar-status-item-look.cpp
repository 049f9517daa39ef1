#include "menu-bar-status-item-look.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane::MenuBarStatusItemLook {

namespace {

constexpr int countdownPixelSize = 14;
constexpr double badgePixelSize = 7.5;
constexpr double countdownWakeMargin = 0.02;
constexpr double countdownLeastFraction = 0.01;
/// The badge's box in the 16-point logo, from the top-left corner.
constexpr double badgeX = 4.5;
constexpr double badgeY = 0.0;
constexpr double badgeWidth = 7.0;
constexpr double badgeHeight = 8.0;

} // namespace

QFont countdownFont()
{
    static const QFont font = [] {
        QFont result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        result.setPixelSize(countdownPixelSize);
        result.setWeight(QFont::Medium);
        return result;
    }();
    return font;
}

double statusItemLength(const QString &title)
{
    if (title.isEmpty())
        return squareLength;
    const QFontMetricsF metrics(countdownFont());
    return std::max(squareLength, std::ceil(metrics.horizontalAdvance(title)) + titleLengthPadding);
}

std::optional<QChar> environmentBadgeLetter(QuorvaneRuntimeEnvironment environment)
{
    switch (environment) {
    case QuorvaneRuntimeEnvironment::Production:
        return std::nullopt;
    case QuorvaneRuntimeEnvironment::Staging:
        return QChar(u'S');
    case QuorvaneRuntimeEnvironment::Develop:
        return QChar(u'D');
    }
    Q_UNREACHABLE();
}

double logoOpacity(bool isMonitoringEnabled)
{
    return isMonitoringEnabled ? 1.0 : dimmedOpacity;
}

QString symbolicIconName(bool isMonitoringEnabled)
{
    return isMonitoringEnabled ? u"quorvane-symbolic"_s : u"quorvane-paused-symbolic"_s;
}

bool isSymbolicIconInstalled(const QString &name)
{
    return !name.isEmpty()
        && !QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, u"icons/hicolor/symbolic/apps/"_s + name + u".svg"_s)
                .isEmpty();
}

std::optional<double> nextCountdownUpdateDelay(std::optional<Date> sessionEndsAt, Date now)
{
    if (!sessionEndsAt || !(now < *sessionEndsAt))
        return std::nullopt;
    const double remaining = sessionEndsAt->secondsSince(now);
    return std::max(countdownLeastFraction, remaining - std::floor(remaining)) + countdownWakeMargin;
}

double countdownSleepDuration(double delay)
{
    return std::max(shortestCountdownSleep, delay);
}

QString toolTip(const QString &accessibilityLabel, const QString &title)
{
    if (title.isEmpty())
        return accessibilityLabel;
    return title + u'\n' + accessibilityLabel;
}

QString accessibleName(const QString &accessibilityLabel, const QString &title)
{
    if (title.isEmpty())
        return accessibilityLabel;
    return title + u", "_s + accessibilityLabel;
}

QImage logoImage(double devicePixelRatio)
{
    QSvgRenderer renderer(QString::fromUtf16(logoResourcePath));
    if (!renderer.isValid())
        return {};
    const int pixels = static_cast<int>(std::ceil(logoSize * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QFont badgeFont(int logicalDpiY)
{
    // Sizes are in device-independent pixels; the image's pixel ratio scales them to the pixels underneath, and
    // fractional pixel sizes only exist as point sizes at the image's resolution.
    QFont font;
    font.setPointSizeF(badgePixelSize * 72.0 / logicalDpiY);
    font.setWeight(QFont::ExtraBold);
    return font;
}

QImage badgedLogoImage(const QImage &base, std::optional<QChar> badge)
{
    if (base.isNull())
        return {};
    QImage image = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!badge)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(badgeFont(image.logicalDpiY()));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(badgeX, badgeY, badgeWidth, badgeHeight), Qt::AlignCenter, QString(*badge));
    return image;
}

} // namespace quorvane::MenuBarStatusItemLook
