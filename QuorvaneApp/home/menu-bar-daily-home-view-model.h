#pragma once

#include "home/menu-bar-daily-home-card-values.h"
#include "home/menu-bar-daily-home-month-snapshot.h"
#include "home/menu-bar-daily-home-score-hero-model.h"
#include "home/menu-bar-daily-home-usage-trend-card-model.h"

#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

class FocusRuntime;

/// What the daily home needs from outside: the runtime's state read afresh at each build, the clock, the user's
/// current calendar, the website's origin and a way to open a page in the browser.
struct MenuBarDailyHomeEnvironment {
    std::function<MenuBarDailyHomeRuntimeState()> readRuntime;
    const Clock &clock;
    Scheduler &scheduler;
    std::function<Calendar()> currentCalendar = [] { return Calendar::system(); };
    std::function<QUrl()> websiteOrigin;
    /// QDesktopServices in the app.
    std::function<void(const QUrl &)> openURL;
    QLocale locale = QLocale();
};

/// The popup's home page: one day or one month of the last 60 days. It keeps its own now, replaced only by a
/// refresh (the popup's refresh counter, a new calendar day, activation, wake), and rebuilds a snapshot when the
/// shown day or month changes. The period is the popup's: the page is told it, and asks for a change through
/// `periodRequested`.
class MenuBarDailyHomeViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(QString period READ period NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool isMonthShown READ isMonthShown NOTIFY pageChanged FINAL)
    /// The month has been shown since the page was made: its view is made on first use and then kept.
    Q_PROPERTY(bool hasShownMonth READ hasShownMonth NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY pageChanged FINAL)
    Q_PROPERTY(double numericValue READ numericValue NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool isAtCurrent READ isAtCurrent NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString returnTitle READ returnTitle NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool canMoveBackward READ canMoveBackward NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool canMoveForward READ canMoveForward NOTIFY pageChanged FINAL)
    /// Changes when another day or month is shown, so the content cross-fades; a refresh keeps it.
    Q_PROPERTY(QString contentKey READ contentKey NOTIFY pageChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyHomeScoreHeroModel *scoreHero READ scoreHero CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyHomeUsageTrendCardModel *usageTrend READ usageTrend CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeActivityBar> activityBars READ activityBars NOTIFY dayChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeUsageRow> dayUsageRows READ dayUsageRows NOTIFY dayChanged FINAL)
    Q_PROPERTY(QString dayTrackedTotal READ dayTrackedTotal NOTIFY dayChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeFunnel> funnels READ funnels NOTIFY dayChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeMonthCell> monthCells READ monthCells NOTIFY monthChanged FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyHomeUsageRow> monthUsageRows READ monthUsageRows NOTIFY monthChanged FINAL)
    Q_PROPERTY(QString monthTrackedTotal READ monthTrackedTotal NOTIFY monthChanged FINAL)
    Q_PROPERTY(QUrl missionURL READ missionURL NOTIFY pageChanged FINAL)
public:
    /// Raw values of the period, as the popup keeps it.
    static constexpr QStringView dayPeriod = u"day";
    static constexpr QStringView monthPeriod = u"month";

    MenuBarDailyHomeViewModel(MenuBarDailyHomeEnvironment environment, QObject *parent = nullptr);
    /// Over the app's runtime, with the system calendar and the desktop's browser.
    [[nodiscard]] static MenuBarDailyHomeViewModel *forRuntime(FocusRuntime &runtime, const Clock &clock,
        Scheduler &scheduler, std::function<QUrl()> websiteOrigin, QObject *parent = nullptr);
    ~MenuBarDailyHomeViewModel() override;

    [[nodiscard]] QString period() const;
    [[nodiscard]] bool isMonthShown() const { return m_period == MenuBarDailyHomePeriod::Month; }
    [[nodiscard]] bool hasShownMonth() const { return m_hasShownMonth; }
    /// "Today", "Tuesday, Mar 11" or "March 2025".
    [[nodiscard]] QString title() const;
    /// Orders the shown periods: larger is later.
    [[nodiscard]] double numericValue() const;
    [[nodiscard]] bool isAtCurrent() const;
    /// "Back to Today" or "Back to This Month".
    [[nodiscard]] QString returnTitle() const;
    [[nodiscard]] bool canMoveBackward() const;
    [[nodiscard]] bool canMoveForward() const;
    [[nodiscard]] QString contentKey() const;
    [[nodiscard]] MenuBarDailyHomeScoreHeroModel *scoreHero() const { return m_scoreHero; }
    [[nodiscard]] MenuBarDailyHomeUsageTrendCardModel *usageTrend() const { return m_usageTrend; }
    [[nodiscard]] QList<MenuBarDailyHomeActivityBar> activityBars() const;
    [[nodiscard]] QList<MenuBarDailyHomeUsageRow> dayUsageRows() const;
    /// The header total of the usage card: always with minutes ("1h 0m").
    [[nodiscard]] QString dayTrackedTotal() const;
    [[nodiscard]] QList<MenuBarDailyHomeFunnel> funnels() const;
    [[nodiscard]] QList<MenuBarDailyHomeMonthCell> monthCells() const;
    [[nodiscard]] QList<MenuBarDailyHomeUsageRow> monthUsageRows() const;
    [[nodiscard]] QString monthTrackedTotal() const;
    /// The website origin followed by "mission".
    [[nodiscard]] QUrl missionURL() const;

    [[nodiscard]] const MenuBarDailyHomeDaySnapshot &daySnapshot() const { return m_daySnapshot; }
    /// Made on its first read, at the last refresh's now from the runtime as it is then: a month that no one reads
    /// (the popup makes its month page when the user first shows it) costs an opening nothing.
    [[nodiscard]] const MenuBarDailyHomeMonthSnapshot &monthSnapshot() const;
    [[nodiscard]] Date now() const { return m_now; }
    [[nodiscard]] Date dayDate() const { return m_dayDate; }
    [[nodiscard]] Date monthDate() const { return m_monthDate; }

    /// The popup's period, "day" or "month"; anything else is ignored.
    Q_INVOKABLE void showPeriod(const QString &period);
    Q_INVOKABLE void moveBackward();
    Q_INVOKABLE void moveForward();
    /// Both the day and the month go back to the current ones.
    Q_INVOKABLE void returnToCurrent();
    /// A day of the month calendar (by its place in the month); a day after now is ignored. Asks for the day period.
    Q_INVOKABLE void selectDay(int dayIndex);
    /// Takes the current time as now: a page that showed today or this month follows to the new ones; both
    /// snapshots are rebuilt.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openMission();

Q_SIGNALS:
    void pageChanged();
    void dayChanged();
    void monthChanged();
    /// The page asks the popup to show another period.
    void periodRequested(const QString &period);

private Q_SLOTS:
    /// logind's PrepareForSleep: false means the machine has just woken.
    void refreshAfterSleep(bool isGoingToSleep);

private:
    void move(qint64 step);
    void rebuildDay(const MenuBarDailyHomeRuntimeState &runtime);
    void rebuildMonth(const MenuBarDailyHomeRuntimeState &runtime);
    /// Remake a snapshot without telling anyone.
    void remakeDay(const MenuBarDailyHomeRuntimeState &runtime);
    void remakeMonth(const MenuBarDailyHomeRuntimeState &runtime);
    /// Both pages from one reading of the runtime: each reading indexes the whole history.
    void rebuildPages();
    void armDayChange();
    void watchWake();
    [[nodiscard]] Date selectedDate() const;

    MenuBarDailyHomeEnvironment m_environment;
    MenuBarDailyHomeScoreHeroModel *m_scoreHero = nullptr;
    MenuBarDailyHomeUsageTrendCardModel *m_usageTrend = nullptr;
    MenuBarDailyHomePeriod m_period = MenuBarDailyHomePeriod::Day;
    bool m_hasShownMonth = false;
    Date m_now;
    Calendar m_selectionCalendar;
    Date m_dayDate;
    Date m_monthDate;
    MenuBarDailyHomeDaySnapshot m_daySnapshot;
    mutable MenuBarDailyHomeMonthSnapshot m_monthSnapshot;
    /// No one has read the month yet: refreshes leave it unmade, and its first read makes it.
    mutable bool m_isMonthUnmade = true;
    ScheduledCall m_dayChange;
};

} // namespace quorvane
