#include "menu-bar-status-item-look.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

using namespace Qt::StringLiterals;

namespace quorvane::MenuBarStatusItemLook {

namespace {

constexpr int countdownPixelSize = 14;
constexpr double countdownWakeMargin = 0.02;
constexpr double countdownLeastFraction = 0.01;
/// The badge's box in the 16-point logo, from the top-left corner.
constexpr double badgeX = 4.5;
constexpr double badgeY = 0.0;
constexpr double badgeWidth = 7.0;
constexpr double badgeHeight = 8.0;

/// One step of a glyph outline in font units (1,000 to the em, y down from the baseline): a move or a line to
/// (x, y), or a quadratic curve through (x, y) to (endX, endY).
struct GlyphStep {
    enum class Kind { Move, Line, Curve } kind;
    double x;
    double y;
    double endX = 0;
    double endY = 0;
};

struct BadgeGlyph {
    QChar letter;
    double advance;
    std::span<const GlyphStep> outline;
};

using enum GlyphStep::Kind;

// The capitals of Noto Sans ExtraBold, in its units of 1,000 to the em. Copyright 2022 The Noto Project Authors
// (https://github.com/notofonts/latin-greek-cyrillic); used under the SIL Open Font License 1.1
// (https://openfontlicense.org).
constexpr GlyphStep glyphD[] = {{Move, 682, -368}, {Curve, 682, -245, 636, -163.5}, {Curve, 590, -82, 504, -41},
    {Curve, 418, 0, 299, 0}, {Line, 84, 0}, {Line, 84, -714}, {Line, 319, -714}, {Curve, 489, -714, 585.5, -625.5},
    {Curve, 682, -537, 682, -368}, {Move, 506, -362}, {Curve, 506, -471, 460, -523}, {Curve, 414, -575, 324, -575},
    {Line, 254, -575}, {Line, 254, -140}, {Line, 309, -140}, {Curve, 410, -140, 458, -195.5},
    {Curve, 506, -251, 506, -362}};
constexpr GlyphStep glyphS[] = {{Move, 526, -207}, {Curve, 526, -146, 496, -96.5}, {Curve, 466, -47, 406, -18.5},
    {Curve, 346, 10, 255, 10}, {Curve, 192, 10, 142, -1}, {Curve, 92, -12, 45, -34}, {Line, 45, -189},
    {Curve, 99, -164, 155.5, -147}, {Curve, 212, -130, 264, -130}, {Curve, 313, -130, 335, -148.5},
    {Curve, 357, -167, 357, -195}, {Curve, 357, -229, 322, -250.5}, {Curve, 287, -272, 223, -302},
    {Curve, 181, -321, 141.5, -347.5}, {Curve, 102, -374, 77, -414.5}, {Curve, 52, -455, 52, -518},
    {Curve, 52, -618, 121.5, -671}, {Curve, 191, -724, 306, -724}, {Curve, 368, -724, 421, -709.5},
    {Curve, 474, -695, 525, -674}, {Line, 471, -541}, {Curve, 423, -562, 381.5, -573.5}, {Curve, 340, -585, 301, -585},
    {Curve, 260, -585, 240, -568}, {Curve, 220, -551, 220, -525}, {Curve, 220, -504, 234, -488.5},
    {Curve, 248, -473, 278, -457}, {Curve, 308, -441, 357, -418}, {Curve, 410, -394, 448, -366},
    {Curve, 486, -338, 506, -300.5}, {Curve, 526, -263, 526, -207}};
constexpr BadgeGlyph badgeGlyphs[] = {{QChar(u'D'), 737, glyphD}, {QChar(u'S'), 563, glyphS}};

/// Pixels to the letters' em: the badge's letter of 7.5 pixels as font engines draw it, at a whole pixel size.
constexpr double badgeEm = 8.0;
/// Where text centred in the badge's box stands: the line of the font's ascent and descent (1,069 and 293 to the
/// 1,000) rounded up to whole pixels and centred in the box, the baseline at the ascent below its top.
constexpr double badgeBaseline = badgeY + (badgeHeight - 11.0) / 2.0 + 8.546875;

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

QPainterPath badgeLetterPath(QChar letter)
{
    const auto glyph = std::find_if(std::begin(badgeGlyphs), std::end(badgeGlyphs),
        [letter](const BadgeGlyph &candidate) { return candidate.letter == letter; });
    QPainterPath path;
    if (glyph == std::end(badgeGlyphs))
        return path;
    const double scale = badgeEm / 1000.0;
    const double left = badgeX + (badgeWidth - glyph->advance * scale) / 2.0;
    const auto at = [&](double x, double y) { return QPointF(left + x * scale, badgeBaseline + y * scale); };
    for (const GlyphStep &step : glyph->outline) {
        switch (step.kind) {
        case Move:
            path.closeSubpath();
            path.moveTo(at(step.x, step.y));
            break;
        case Line:
            path.lineTo(at(step.x, step.y));
            break;
        case Curve:
            path.quadTo(at(step.x, step.y), at(step.endX, step.endY));
            break;
        }
    }
    path.closeSubpath();
    return path;
}

QImage badgedLogoImage(const QImage &base, std::optional<QChar> badge)
{
    if (base.isNull())
        return {};
    QImage image = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!badge)
        return image;
    // The image's pixel ratio scales the logo's points to the pixels underneath.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(badgeLetterPath(*badge), Qt::black);
    return image;
}

} // namespace quorvane::MenuBarStatusItemLook
