/*
 * Works out how a site's favicon tile is drawn from its domain, display name, side and colour
 * scheme. tile() fills a plain value with measures and colours and takes the image address from
 * imageSource(), which gives an empty one for a domain that isHostText() refuses. Nothing is
 * stored between calls.
 */
#include "site-favicon-looks.h"

#include "popup-chrome/favicons/site-favicon-provider.h"
#include "popup-chrome/popup-palette.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr double minimumCornerRadius = 8;
constexpr double cornerRadiusRatio = 0.26;
constexpr double letterRatio = 0.42;

// Refuses "/", "?", "#" and "%" among others, so a domain put unescaped into the image address
// cannot change its path or query.
bool isHostText(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
            || unit == u'.' || unit == u'-';
    });
}

} // namespace

SiteFaviconLooks::SiteFaviconLooks(QObject *parent)
    : QObject(parent)
{
}

SiteFaviconTileLook SiteFaviconLooks::tile(const QString &domain, const QString &displayName, double size, bool isDark)
{
    const QString trimmed = displayName.trimmed();
    SiteFaviconTileLook look;
    look.cornerRadius = std::max(minimumCornerRadius, cornerRadiusRatio * size);
    // A side of 20 takes the minimum radius 8 (0.26 × 20 is 5.2), a fraction of 0.4; the size
    // check also prevents a division by zero.
    look.source = size > 0 ? imageSource(domain, look.cornerRadius / size) : QUrl();
    // A whole character, so a name that starts outside the basic plane keeps both halves of its first letter.
    if (!trimmed.isEmpty())
        look.letter = trimmed.left(trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1).toUpper();
    look.letterPixelSize = letterRatio * size;
    look.fill = isDark ? PopupPalette::white(0.12) : PopupPalette::black(0.07);
    look.outline = isDark ? PopupPalette::white(0.08) : PopupPalette::black(0.08);
    look.letterColor = PopupPalette::secondaryLabel(isDark);
    return look;
}

QUrl SiteFaviconLooks::imageSource(const QString &domain, double cornerFraction)
{
    if (!isHostText(domain))
        return {};
    // Two decimals: tiles of nearly the same corner share one address.
    const double fraction = std::clamp(cornerFraction, 0.0, 0.5);
    // At side 10 the radius 8 gives 0.8, which is capped at 0.5 and written as "0.50".
    return QUrl(u"image://"_s + QLatin1StringView(SiteFaviconProvider::providerId) + u'/' + domain + u"?corner="_s
        + QString::number(fraction, 'f', 2));
}

} // namespace quorvane
