/*
 * Builds the streak page's week cells once, then drives the timed appearance of its headline,
 * quote, week strip and action buttons. present stores a motion revision and skip marks that
 * revision as skipped; both end in run, which picks a shortened reveal, an immediate one for
 * reduced motion, or the full staged one. Stages change state through setReveal here or on the
 * actions object, and revealChanged tells QML to read the page's own reveals again. The flame is
 * played and stopped alongside them.
 */
#include "menu-bar-daily-recap-streak-page-model.h"

#include "recap/menu-bar-daily-recap-palette.h"
#include "recap/menu-bar-daily-recap-styles.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Curve = MenuBarDailyRecapCurve;
using Reveal = MenuBarDailyRecapReveal;
using StreakElement = MenuBarDailyRecapStreakPageModel::Element;
using Glyph = MenuBarDailyRecapGlyphs::Glyph;
using Action = MenuBarDailyRecapPageActions::Action;

double dayGlyphSize(HomeCalendarDayState state)
{
    switch (state) {
    case HomeCalendarDayState::Completed:
        return 15;
    case HomeCalendarDayState::Neutral:
        return 14;
    case HomeCalendarDayState::Grace:
    case HomeCalendarDayState::Broken:
        return 13;
    case HomeCalendarDayState::Pending:
        return 11;
    case HomeCalendarDayState::Inactive:
        return 9;
    }
    // Reached only for a value outside the cases above; with no default label, compilers can warn
    // when a new state lacks a case.
    return 9;
}

QString stateName(HomeCalendarDayState state)
{
    switch (state) {
    case HomeCalendarDayState::Completed:
        return u"completed"_s;
    case HomeCalendarDayState::Neutral:
        return u"resting"_s;
    case HomeCalendarDayState::Grace:
        return u"in grace"_s;
    case HomeCalendarDayState::Broken:
        return u"missed"_s;
    case HomeCalendarDayState::Pending:
        return u"pending"_s;
    case HomeCalendarDayState::Inactive:
        return u"inactive"_s;
    }
    // A value outside the cases gives a null string, leaving the accessible name ending in a comma
    // and a space.
    return {};
}

} // namespace

MenuBarDailyRecapWeekCell MenuBarDailyRecapWeekCell::make(
    const MenuBarDailyRecapWeekDay &day, const Calendar &calendar, const QLocale &locale)
{
    const QDate date = calendar.localDate(day.date);
    const HomeCalendarDayState state = day.state;
    // The empty test below has to run first, since front() needs at least one character.
    QString letter = locale.standaloneDayName(date.dayOfWeek(), QLocale::NarrowFormat);
    // The C locale numbers the days instead of naming them; its short names start with the letter.
    if (letter.isEmpty() || letter.front().isDigit())
        letter = locale.dayName(date.dayOfWeek(), QLocale::ShortFormat).left(1);
    const QColor colour = MenuBarDailyRecapPalette::dayColour(state);
    const bool glows = state == HomeCalendarDayState::Completed || state == HomeCalendarDayState::Neutral;
    // Halo colours are filled in for every day, so a reader must check isScoreDay before drawing
    // them.
    return {.letter = letter,
        .accessibleName = locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + u", "_s + stateName(state),
        .isScoreDay = day.isScoreDay,
        .glyph = MenuBarDailyRecapGlyphs::dayGlyph(state),
        .glyphSize = dayGlyphSize(state),
        .tint = colour,
        .glows = glows,
        .showsRing = state == HomeCalendarDayState::Pending,
        .showsDot = state == HomeCalendarDayState::Inactive,
        .halo = colour,
        .glyphShadow = glows ? MenuBarDailyRecapStyles::withOpacity(colour, 0.5) : QColor(Qt::transparent),
        .haloFill = MenuBarDailyRecapStyles::withOpacity(colour, 0.18),
        .haloShadow = MenuBarDailyRecapStyles::withOpacity(colour, 0.46)};
}

// m_reducesMotion is declared before m_flame, so the flame is handed a callback already moved into
// place; by then the parameter itself is moved from and must not be used.
MenuBarDailyRecapStreakPageModel::MenuBarDailyRecapStreakPageModel(const MenuBarDailyRecapSnapshot &snapshot,
    const Calendar &calendar, Scheduler &scheduler, std::function<bool()> reducesMotion, QObject *parent)
    : QObject(parent)
    , m_headline(snapshot.streakHeadline)
    , m_quote(snapshot.streakQuote)
    , m_reducesMotion(std::move(reducesMotion))
    , m_motion(scheduler)
    , m_flame(new MenuBarDailyRecapFlameModel(
          snapshot.startingStreak, snapshot.currentStreak, snapshot.streakOutcome, scheduler, m_reducesMotion, this))
    , m_actions(new MenuBarDailyRecapPageActions(tr("What's a streak?"), this))
{
    connect(m_actions, &MenuBarDailyRecapPageActions::skipRequested, this, &MenuBarDailyRecapStreakPageModel::skip);
    for (const MenuBarDailyRecapWeekDay &day : snapshot.weekDays)
        m_weekCells.append(MenuBarDailyRecapWeekCell::make(day, calendar, QLocale()));
}

MenuBarDailyRecapReveal MenuBarDailyRecapStreakPageModel::reveal(StreakElement element) const
{
    // The array has three slots in enumerator order, so a fourth Element needs a larger array or
    // at() throws.
    return m_reveals.at(std::size_t(element));
}

// Handing in the revision that was just skipped plays the shortened reveal again; a different
// number brings back the full one.
void MenuBarDailyRecapStreakPageModel::present(int motionRevision)
{
    assertMainThread();
    m_motionRevision = motionRevision;
    run();
}

void MenuBarDailyRecapStreakPageModel::stop()
{
    m_motion.stop();
    m_flame->stop();
}

void MenuBarDailyRecapStreakPageModel::skip()
{
    if (isSkipped())
        return;
    // Recorded before run, which reads isSkipped to choose its branch.
    m_skippedRevision = m_motionRevision;
    run();
}

void MenuBarDailyRecapStreakPageModel::run()
{
    // Needed for the reduced-motion return below, which never reaches an m_motion.play call that
    // would drop stages still waiting.
    m_motion.stop();
    m_flame->play(isSkipped());
    if (isSkipped()) {
        const Reveal shown = Reveal::animated(true, 0.28, Curve::Settle);
        const Reveal hidden = Reveal::animated(false, 0.28, Curve::Settle);
        setReveal(StreakElement::Headline, shown);
        setReveal(StreakElement::Quote, shown);
        setReveal(StreakElement::Week, shown);
        m_actions->setReveal(Action::Skip, hidden);
        m_actions->setReveal(Action::Primary, hidden);
        m_actions->setReveal(Action::Secondary, hidden);
        m_motion.play(m_actions->revealStages());
        return;
    }
    const bool reducesMotion = m_reducesMotion();
    for (const StreakElement element : {StreakElement::Headline, StreakElement::Quote, StreakElement::Week})
        setReveal(element, Reveal::jump(reducesMotion));
    m_actions->setReveal(Action::Primary, Reveal::jump(reducesMotion));
    m_actions->setReveal(Action::Secondary, Reveal::jump(reducesMotion));
    m_actions->setReveal(Action::Skip, Reveal::jump(false));
    // Everything but Skip is already in place, and Skip stays hidden because there is no staged
    // reveal to cut short.
    if (reducesMotion)
        return;
    // Each delay counts from the previous stage: Skip at 0, headline at 1.26, quote at 1.54, week
    // at 1.98 and Skip away at 2.54 seconds, with the action stages counted from there.
    QList<MenuBarDailyRecapStagedMotion::Stage> stages {
        {0.0, [this] { m_actions->setReveal(Action::Skip, Reveal::animated(true, 0.28, Curve::Settle)); }},
        {1.26, [this] { setReveal(StreakElement::Headline, Reveal::animated(true, 0.38, Curve::Settle)); }},
        {0.28, [this] { setReveal(StreakElement::Quote, Reveal::animated(true, 0.38, Curve::Settle)); }},
        {0.44, [this] { setReveal(StreakElement::Week, Reveal::animated(true, 0.44, Curve::Settle)); }},
        {0.56, [this] { m_actions->setReveal(Action::Skip, Reveal::animated(false, 0.24, Curve::Settle)); }},
    };
    stages.append(m_actions->revealStages());
    m_motion.play(std::move(stages));
}

void MenuBarDailyRecapStreakPageModel::setReveal(StreakElement element, MenuBarDailyRecapReveal reveal)
{
    MenuBarDailyRecapReveal &stored = m_reveals.at(std::size_t(element));
    // An unchanged reveal emits nothing, so QML bindings are not evaluated again.
    if (stored == reveal)
        return;
    stored = reveal;
    Q_EMIT revealChanged();
}

} // namespace quorvane
