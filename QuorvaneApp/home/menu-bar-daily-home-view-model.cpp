/*
 * Drives a home page that shows either one day or one month of usage. Each period keeps its own
 * date; navigation changes the date, makes a new snapshot from the runtime state and then signals.
 * The getters derive their rows and texts from the snapshots at each read. The remake methods
 * replace a snapshot silently, while the rebuild methods also emit, which lets refresh compare the
 * page before and after and signal only real changes. "Now" is the stored m_now, which moves on
 * only in refresh; a timer past midnight, app activation and waking from sleep all lead there.
 */
#include "menu-bar-daily-home-view-model.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"
#include "home/home-logging.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>

#include <tuple>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr double secondsPerDay = 86400.0;
/// Past the next midnight, so the new day is surely the current one when the refresh runs.
constexpr TimeInterval dayChangeMargin = 1.0;

QString homeTotalText(qint64 seconds)
{
    return menuBarDailyHomeDurationText(static_cast<double>(seconds), MenuBarDailyHomeDurationStyle::Total);
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list. The
// environment has to come before the models and dates that read it, and m_now and
// m_selectionCalendar before m_dayDate and m_monthDate.
MenuBarDailyHomeViewModel::MenuBarDailyHomeViewModel(MenuBarDailyHomeEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_scoreHero(new MenuBarDailyHomeScoreHeroModel(this))
    , m_usageTrend(new MenuBarDailyHomeUsageTrendCardModel(m_environment.locale, this))
    , m_now(m_environment.clock.now())
    , m_selectionCalendar(m_environment.currentCalendar())
    , m_dayDate(m_selectionCalendar.startOfDay(m_now))
    , m_monthDate(startOfMonth(m_now, m_selectionCalendar))
{
    // The month waits for its first reader: the popup makes its month page only when the user first shows it.
    remakeDay(m_environment.readRuntime());
    armDayChange();
    // The cast gives null when the application has no GUI, and the page then does without this
    // trigger.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
    }
    watchWake();
}

MenuBarDailyHomeViewModel *MenuBarDailyHomeViewModel::forRuntime(FocusRuntime &runtime, const Clock &clock,
    Scheduler &scheduler, std::function<QUrl()> websiteOrigin, QObject *parent)
{
    // The environment's callback can outlive the runtime. The QPointer turns null when the runtime
    // is destroyed, and the callback then returns an empty state instead of reading a dead object.
    QPointer<FocusRuntime> source(&runtime);
    return new MenuBarDailyHomeViewModel(
        MenuBarDailyHomeEnvironment {.readRuntime
            = [source] { return source ? MenuBarDailyHomeRuntimeState::of(*source) : MenuBarDailyHomeRuntimeState(); },
            .clock = clock,
            .scheduler = scheduler,
            .websiteOrigin = std::move(websiteOrigin),
            .openURL = [](const QUrl &url) { QDesktopServices::openUrl(url); }},
        parent);
}

MenuBarDailyHomeViewModel::~MenuBarDailyHomeViewModel() = default;

void MenuBarDailyHomeViewModel::watchWake()
{
    // logind tells of the end of a sleep with PrepareForSleep(false); without a system bus there is no wake to see.
    // D-Bus signals reach a receiver only through a slot named by its signature.
    QDBusConnection::systemBus().connect(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
        u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s, this, SLOT(refreshAfterSleep(bool)));
}

// After a sleep across midnight, the refresh moves a page that showed today on to the new day.
void MenuBarDailyHomeViewModel::refreshAfterSleep(bool isGoingToSleep)
{
    if (!isGoingToSleep)
        refresh();
}

QString MenuBarDailyHomeViewModel::period() const
{
    return (m_period == MenuBarDailyHomePeriod::Month ? monthPeriod : dayPeriod).toString();
}

QString MenuBarDailyHomeViewModel::title() const
{
    const Calendar calendar = m_environment.currentCalendar();
    const QLocale &locale = m_environment.locale;
    if (m_period == MenuBarDailyHomePeriod::Month)
        return locale.toString(calendar.localDate(m_monthDate), u"MMMM yyyy"_s);
    // Compared with m_now and not the clock, so the title turns over together with the rest of the
    // page at a refresh.
    if (calendar.isSameDay(m_dayDate, m_now))
        return u"Today"_s;
    return locale.toString(calendar.localDate(m_dayDate), u"dddd, MMM d"_s);
}

// Grows with the date, so two values tell which page is later. Months step by exactly one, also
// over a year's end: December 2025 is 2025 * 12 + 12 = 24312 and January 2026 is 24313. Days step
// by one as well, apart from a slight difference where a clock change makes a day of 23 or 25
// hours.
double MenuBarDailyHomeViewModel::numericValue() const
{
    if (m_period == MenuBarDailyHomePeriod::Month) {
        const DateComponents components = m_environment.currentCalendar().components(m_monthDate);
        return components.year * 12.0 + components.month;
    }
    return m_dayDate.secondsSinceReference() / secondsPerDay;
}

bool MenuBarDailyHomeViewModel::isAtCurrent() const
{
    const Calendar calendar = m_environment.currentCalendar();
    if (m_period == MenuBarDailyHomePeriod::Month)
        return startOfMonth(m_monthDate, calendar) == startOfMonth(m_now, calendar);
    return calendar.isSameDay(m_dayDate, m_now);
}

QString MenuBarDailyHomeViewModel::returnTitle() const
{
    return m_period == MenuBarDailyHomePeriod::Month ? u"Back to This Month"_s : u"Back to Today"_s;
}

Date MenuBarDailyHomeViewModel::selectedDate() const
{
    return m_period == MenuBarDailyHomePeriod::Month ? m_monthDate : m_dayDate;
}

// move asks canStep with the same arguments, so what this promises and what a step does agree.
bool MenuBarDailyHomeViewModel::canMoveBackward() const
{
    return canStep(m_period, selectedDate(), -1, m_now, m_environment.currentCalendar());
}

bool MenuBarDailyHomeViewModel::canMoveForward() const
{
    return canStep(m_period, selectedDate(), 1, m_now, m_environment.currentCalendar());
}

QString MenuBarDailyHomeViewModel::contentKey() const
{
    // The 'f' format with no decimals writes the seconds as plain digits; the default format would
    // round them to six significant digits with an exponent.
    return period() + u'-' + QString::number(selectedDate().secondsSinceReference(), 'f', 0);
}

// Made from m_daySnapshot at every call, with nothing cached, so that refresh can compare the
// lists from before and after it.
QList<MenuBarDailyHomeActivityBar> MenuBarDailyHomeViewModel::activityBars() const
{
    QList<MenuBarDailyHomeActivityBar> bars;
    for (const MenuBarDailyHomeTimelinePoint &point : m_daySnapshot.timeline)
        bars.append(
            MenuBarDailyHomeActivityBar::make(point, MenuBarDailyHomeActivityBar::chartHeight, m_environment.locale));
    return bars;
}

QList<MenuBarDailyHomeUsageRow> MenuBarDailyHomeViewModel::dayUsageRows() const
{
    return MenuBarDailyHomeUsageRow::make(m_daySnapshot.usageItems);
}

QString MenuBarDailyHomeViewModel::dayTrackedTotal() const
{
    return homeTotalText(m_daySnapshot.trackedSeconds);
}

QList<MenuBarDailyHomeFunnel> MenuBarDailyHomeViewModel::funnels() const
{
    return MenuBarDailyHomeFunnel::make(m_daySnapshot.journeys);
}

// The month getters go through monthSnapshot(), so the first of them to be called makes the month.
QList<MenuBarDailyHomeMonthCell> MenuBarDailyHomeViewModel::monthCells() const
{
    return MenuBarDailyHomeMonthCell::make(
        monthSnapshot().calendarDays, m_now, m_environment.currentCalendar(), m_environment.locale);
}

QList<MenuBarDailyHomeUsageRow> MenuBarDailyHomeViewModel::monthUsageRows() const
{
    return MenuBarDailyHomeUsageRow::make(monthSnapshot().usageItems);
}

QString MenuBarDailyHomeViewModel::monthTrackedTotal() const
{
    return homeTotalText(monthSnapshot().trackedSeconds);
}

QUrl MenuBarDailyHomeViewModel::missionURL() const
{
    const QUrl origin = m_environment.websiteOrigin ? m_environment.websiteOrigin() : QUrl();
    // The callback may be unset or return an invalid URL, and a URL such as a local file's has no
    // host. Each case gives an empty result, which openMission takes as no link.
    if (!origin.isValid() || origin.host().isEmpty())
        return {};
    QUrl mission = origin;
    // Replaces the origin's whole path and keeps the scheme, host, port and any query.
    mission.setPath(u"/mission"_s);
    return mission;
}

void MenuBarDailyHomeViewModel::showPeriod(const QString &period)
{
    assertMainThread();
    std::optional<MenuBarDailyHomePeriod> chosen;
    if (period == dayPeriod)
        chosen = MenuBarDailyHomePeriod::Day;
    else if (period == monthPeriod)
        chosen = MenuBarDailyHomePeriod::Month;
    // An unknown name and the period already shown are both ignored, without a signal.
    if (!chosen || *chosen == m_period)
        return;
    m_period = *chosen;
    // Stays true once the month has been shown, also after going back to the day.
    m_hasShownMonth = m_hasShownMonth || m_period == MenuBarDailyHomePeriod::Month;
    Q_EMIT pageChanged();
}

void MenuBarDailyHomeViewModel::moveBackward()
{
    move(-1);
}

void MenuBarDailyHomeViewModel::moveForward()
{
    move(1);
}

// Steps the date of the shown period only; the other period keeps its own. The new date must be
// stored before the rebuild, which reads it from the member. If the calendar cannot give the date,
// the old one stays.
void MenuBarDailyHomeViewModel::move(qint64 step)
{
    assertMainThread();
    const Calendar calendar = m_environment.currentCalendar();
    if (!canStep(m_period, selectedDate(), step, m_now, calendar))
        return;
    if (m_period == MenuBarDailyHomePeriod::Month) {
        m_monthDate = calendar.adding(CalendarUnit::Month, step, m_monthDate).value_or(m_monthDate);
        rebuildMonth(m_environment.readRuntime());
    } else {
        m_dayDate = calendar.adding(CalendarUnit::Day, step, m_dayDate).value_or(m_dayDate);
        m_scoreHero->resetSelection();
        rebuildDay(m_environment.readRuntime());
    }
    Q_EMIT pageChanged();
}

// Brings both periods back, whichever is shown, and reads the runtime once for the two. The
// score's selection survives when the day was already today.
void MenuBarDailyHomeViewModel::returnToCurrent()
{
    assertMainThread();
    const Calendar calendar = m_environment.currentCalendar();
    const Date day = calendar.startOfDay(m_now);
    if (day != m_dayDate)
        m_scoreHero->resetSelection();
    m_dayDate = day;
    m_monthDate = startOfMonth(m_now, calendar);
    rebuildPages();
    Q_EMIT pageChanged();
}

void MenuBarDailyHomeViewModel::selectDay(int dayIndex)
{
    assertMainThread();
    // A reference into m_monthSnapshot. The date is copied out of it below, and rebuildDay leaves
    // the month alone.
    const QList<MenuBarDailyHomeCalendarDay> &days = monthSnapshot().calendarDays;
    if (dayIndex < 0 || dayIndex >= days.size())
        return;
    const Date date = days.at(dayIndex).date;
    if (date > m_now)
        return;
    const Date day = m_environment.currentCalendar().startOfDay(date);
    if (day != m_dayDate)
        m_scoreHero->resetSelection();
    m_dayDate = day;
    rebuildDay(m_environment.readRuntime());
    Q_EMIT pageChanged();
    // m_period is not changed here: the signal asks for the day page, and showPeriod makes the
    // switch. It comes last, when the day is already rebuilt.
    Q_EMIT periodRequested(dayPeriod.toString());
}

void MenuBarDailyHomeViewModel::refresh()
{
    assertMainThread();
    // The popup refreshes its home page at every opening. A refresh that finds what the page shows tells no one:
    // a notification would have the page's views build their rows again before the panel's first frame.
    // A month no one has read stays unmade: nobody holds what it showed, and its first read makes it anew.
    const bool isMonthRead = !m_isMonthUnmade;
    // Whatever the getters show of the day, the month or the page frame has to be in this tuple,
    // or a change to it would go without a signal. The score and trend models are not in it; they
    // get their data in remakeDay. isMonthRead is fixed at the start: calling the month getters
    // for an unread month would make it, and both calls must fill the third part the same way.
    const auto shown = [this, isMonthRead] {
        using MonthShown = std::tuple<QList<MenuBarDailyHomeMonthCell>, QList<MenuBarDailyHomeUsageRow>, QString>;
        return std::tuple(std::tuple(period(), isMonthShown(), title(), numericValue(), isAtCurrent(), returnTitle(),
                              canMoveBackward(), canMoveForward(), contentKey(), missionURL()),
            std::tuple(activityBars(), dayUsageRows(), dayTrackedTotal(), funnels()),
            isMonthRead ? MonthShown(monthCells(), monthUsageRows(), monthTrackedTotal()) : MonthShown());
    };
    // Has to be taken before the dates, m_now and the snapshots change below.
    const auto before = shown();
    const Date newNow = m_environment.clock.now();
    const Calendar newCalendar = m_environment.currentCalendar();
    // Whether today and this month were shown is judged in the calendar they were chosen in, so that a new time
    // zone moves the page along instead of stranding it.
    if (m_selectionCalendar.isSameDay(m_dayDate, m_now))
        m_dayDate = newCalendar.startOfDay(newNow);
    if (startOfMonth(m_monthDate, m_selectionCalendar) == startOfMonth(m_now, m_selectionCalendar))
        m_monthDate = startOfMonth(newNow, newCalendar);
    // Replaced only after both checks above, which need the old moment. With m_now on 10 March and
    // the clock just past midnight, a page on 10 March moves to the 11th, while a page on 8 March
    // stays.
    m_now = newNow;
    m_selectionCalendar = newCalendar;
    // One state serves both remakes, so the day and the month cannot disagree.
    const MenuBarDailyHomeRuntimeState runtime = m_environment.readRuntime();
    remakeDay(runtime);
    if (isMonthRead)
        remakeMonth(runtime);
    // Each refresh arms the next day change, which keeps the chain going from one midnight to the
    // next.
    armDayChange();
    logDebug(lcHome(), "daily_home_refreshed");
    const auto after = shown();
    // The content signals go out before pageChanged, the same order as in move.
    if (std::get<1>(after) != std::get<1>(before))
        Q_EMIT dayChanged();
    if (std::get<2>(after) != std::get<2>(before))
        Q_EMIT monthChanged();
    if (std::get<0>(after) != std::get<0>(before))
        Q_EMIT pageChanged();
}

void MenuBarDailyHomeViewModel::openMission()
{
    assertMainThread();
    const QUrl url = missionURL();
    if (!url.isValid() || url.isEmpty()) {
        logWarning(lcHome(), "mission_link_unavailable");
        return;
    }
    if (m_environment.openURL)
        m_environment.openURL(url);
}

void MenuBarDailyHomeViewModel::rebuildPages()
{
    const MenuBarDailyHomeRuntimeState runtime = m_environment.readRuntime();
    rebuildDay(runtime);
    rebuildMonth(runtime);
}

void MenuBarDailyHomeViewModel::rebuildDay(const MenuBarDailyHomeRuntimeState &runtime)
{
    remakeDay(runtime);
    Q_EMIT dayChanged();
}

// Emits no dayChanged, so the constructor and refresh can use it. The snapshot comes first because
// the score and trend models are fed from it.
void MenuBarDailyHomeViewModel::remakeDay(const MenuBarDailyHomeRuntimeState &runtime)
{
    const Calendar calendar = m_environment.currentCalendar();
    m_daySnapshot = MenuBarDailyHomeDaySnapshot::make(m_dayDate, runtime, m_now, calendar);
    m_scoreHero->setSummary(m_daySnapshot.score);
    m_usageTrend->setData(m_daySnapshot.usageTrend, calendar);
}

void MenuBarDailyHomeViewModel::rebuildMonth(const MenuBarDailyHomeRuntimeState &runtime)
{
    remakeMonth(runtime);
    Q_EMIT monthChanged();
}

// Clears the unmade flag as well, so a later read returns this snapshot instead of making another.
void MenuBarDailyHomeViewModel::remakeMonth(const MenuBarDailyHomeRuntimeState &runtime)
{
    m_monthSnapshot = MenuBarDailyHomeMonthSnapshot::make(m_monthDate, runtime, m_now, m_environment.currentCalendar());
    m_isMonthUnmade = false;
}

// Makes the month at its first read, even from a const getter, with the runtime state of that
// moment but the m_now of the last refresh. The reference points at the member, so its contents
// change when the month is remade.
const MenuBarDailyHomeMonthSnapshot &MenuBarDailyHomeViewModel::monthSnapshot() const
{
    if (m_isMonthUnmade) {
        m_monthSnapshot = MenuBarDailyHomeMonthSnapshot::make(
            m_monthDate, m_environment.readRuntime(), m_now, m_environment.currentCalendar());
        m_isMonthUnmade = false;
    }
    return m_monthSnapshot;
}

void MenuBarDailyHomeViewModel::armDayChange()
{
    const Calendar calendar = m_environment.currentCalendar();
    const Date today = calendar.startOfDay(m_environment.clock.now());
    // Adding a calendar day finds the next midnight also when a clock change makes today 23 or 25
    // hours long; the fixed 86400 s only step in if the calendar gives no date.
    const Date next = calendar.adding(CalendarUnit::Day, 1, today).value_or(today.addingSeconds(secondsPerDay));
    // At 23:00 on an ordinary day the wait is 3600 + 1 = 3601 s. The task captures this, so it
    // must not run after the view model is gone.
    m_dayChange = m_environment.scheduler.runAfter(
        next.secondsSince(m_environment.clock.now()) + dayChangeMargin, [this] { refresh(); });
}

} // namespace quorvane
