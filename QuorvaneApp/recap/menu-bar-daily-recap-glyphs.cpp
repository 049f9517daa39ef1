/*
 * Supplies the recap's symbols as path data and chooses which one stands for a streak outcome or a
 * calendar day. A drawer takes the path, asks isStroked() whether to fill or stroke it, and uses
 * strokeWidth() only in the second case. Neutral maps to the snowflake in both choosers, so the
 * big symbol and the calendar agree.
 */
#include "menu-bar-daily-recap-glyphs.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString MenuBarDailyRecapGlyphs::path(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Blank:
        return {};
    case Glyph::Flame:
        return u"M16.6 1.5c.9 4.6-1.4 7.4-3.7 10.1-2.3 2.7-5.4 5.6-5.4 10.3C7.5 27 11.4 30.5 16 30.5s8.5-3.5 "
               "8.5-8.6c0-3.9-1.9-6.7-3.6-8.7-.3 2.2-1.2 3.8-2.8 4.6.6-4.7-.1-11.4-1.5-16.3z"_s;
    case Glyph::Snowflake:
        // Three spokes cross at the box's centre (16, 16), with a small V near each end. The
        // subpaths are open lines, so they need a stroke to show.
        return u"M16 3 L16 29 M12 6.5 L16 10 L20 6.5 M12 25.5 L16 22 L20 25.5 M27.26 9.5 L4.74 22.5 "
               "M22.23 7.79 L21.2 13 L26.23 14.71 M5.77 17.29 L10.8 19 L9.77 24.21 M27.26 22.5 L4.74 9.5 "
               "M26.23 17.29 L21.2 19 L22.23 24.21 M9.77 7.79 L10.8 13 L5.77 14.71"_s;
    case Glyph::Exclamation:
        // The dot is two half circles of radius 2.6, since an SVG arc that ends where it starts
        // draws nothing.
        return u"M13.6 3.5 h4.8 l-0.9 17.5 h-3 z M16 23.4 a2.6 2.6 0 1 1 0 5.2 a2.6 2.6 0 1 1 0 -5.2 z"_s;
    case Glyph::Cross:
        return u"M7 7 L25 25 M25 7 L7 25"_s;
    case Glyph::Sparkles:
        return u"M13 3 C14 10 16 12 23 13 C16 14 14 16 13 23 C12 16 10 14 3 13 C10 12 12 10 13 3 z "
               "M24.5 18 C25 21.5 26 22.5 29.5 23 C26 23.5 25 24.5 24.5 28 C24 24.5 23 23.5 19.5 23 "
               "C23 22.5 24 21.5 24.5 18 z"_s;
    }
    return {};
}

bool MenuBarDailyRecapGlyphs::isStroked(Glyph glyph)
{
    return glyph == Glyph::Snowflake || glyph == Glyph::Cross;
}

double MenuBarDailyRecapGlyphs::strokeWidth(Glyph glyph)
{
    // Filled glyphs also get 4.0 here, which has no meaning for them.
    return glyph == Glyph::Snowflake ? 2.6 : 4.0;
}

MenuBarDailyRecapGlyphs::Glyph MenuBarDailyRecapGlyphs::flameGlyph(MenuBarDailyRecapStreakOutcome outcome)
{
    return outcome == MenuBarDailyRecapStreakOutcome::Neutral ? Glyph::Snowflake : Glyph::Flame;
}

MenuBarDailyRecapGlyphs::Glyph MenuBarDailyRecapGlyphs::dayGlyph(HomeCalendarDayState state)
{
    switch (state) {
    case HomeCalendarDayState::Completed:
        return Glyph::Flame;
    case HomeCalendarDayState::Neutral:
        return Glyph::Snowflake;
    case HomeCalendarDayState::Grace:
        return Glyph::Exclamation;
    case HomeCalendarDayState::Broken:
        return Glyph::Cross;
    case HomeCalendarDayState::Pending:
    case HomeCalendarDayState::Inactive:
        return Glyph::Blank;
    }
    return Glyph::Blank;
}

} // namespace quorvane
