/*
 * Keeps the shared colours as function-local statics and picks a score bucket's tone from its id
 * and the appearance.
 */
#include "menu-bar-daily-home-palette.h"

using namespace Qt::StringLiterals;

namespace quorvane::MenuBarDailyHomePalette {

const QColor &sky()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and doesn't depend on the order of static initialisation.
    static const QColor color = QColor::fromRgb(173, 216, 230);
    return color;
}

const QColor &amber()
{
    static const QColor color = QColor::fromRgb(245, 199, 94);
    return color;
}

const QColor &coral()
{
    static const QColor color = QColor::fromRgb(241, 184, 175);
    return color;
}

const QColor &mint()
{
    static const QColor color = QColor::fromRgb(167, 216, 180);
    return color;
}

const QColor &mist()
{
    static const QColor color = QColor::fromRgb(205, 221, 235);
    return color;
}

QColor bucketColor(const QString &id, bool isDark)
{
    // The comparison is case-sensitive: "Usage" matches nothing here and falls through to the last
    // line.
    if (id == u"usage"_s)
        return isDark ? sky() : QColor::fromRgb(88, 169, 195);
    if (id == u"commitment"_s)
        return isDark ? amber() : QColor::fromRgb(198, 146, 24);
    if (id == u"pacing"_s)
        return isDark ? coral() : QColor::fromRgb(203, 116, 105);
    return isDark ? mint() : QColor::fromRgb(91, 158, 106);
}

} // namespace quorvane::MenuBarDailyHomePalette
