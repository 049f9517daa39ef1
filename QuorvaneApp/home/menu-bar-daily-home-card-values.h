#pragma once

#include "home/menu-bar-daily-home-month-snapshot.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One row of the "Screen Time" card.
struct MenuBarDailyHomeUsageRow {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeUsageRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString durationLabel MEMBER durationLabel CONSTANT FINAL)
    Q_PROPERTY(double progress MEMBER progress CONSTANT FINAL)
    Q_PROPERTY(QString monogram MEMBER monogram CONSTANT FINAL)
    Q_PROPERTY(bool hasSite MEMBER hasSite CONSTANT FINAL)
public:
    QString id;
    QString title;
    QString durationLabel;
    double progress = 0.0;
    /// The tile's letter: the title's first character for a control, the site name's for a site.
    QString monogram;
    bool hasSite = false;

    [[nodiscard]] static QList<MenuBarDailyHomeUsageRow> make(const QList<MenuBarDailyHomeUsageItem> &items);
    /// The capsule's width in a bar `barWidth` wide: at least 24 points once there is any share, none without.
    [[nodiscard]] static double capsuleWidth(double barWidth, double progress);
    friend bool operator==(const MenuBarDailyHomeUsageRow &, const MenuBarDailyHomeUsageRow &) = default;
};

/// One hour's bar of the activity timeline, in points of the 82-point chart.
struct MenuBarDailyHomeActivityBar {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeActivityBar)
    Q_PROPERTY(int hour MEMBER hour CONSTANT FINAL)
    Q_PROPERTY(double controlledHeight MEMBER controlledHeight CONSTANT FINAL)
    Q_PROPERTY(double uncontrolledHeight MEMBER uncontrolledHeight CONSTANT FINAL)
    Q_PROPERTY(double gap MEMBER gap CONSTANT FINAL)
    Q_PROPERTY(QString helpText MEMBER helpText CONSTANT FINAL)
public:
    static constexpr double chartHeight = 82.0;
    int hour = 0;
    /// 0 draws no segment.
    double controlledHeight = 0.0;
    double uncontrolledHeight = 0.0;
    double gap = 0.0;
    /// "3 PM: 15m controlled-site activity".
    QString helpText;

    [[nodiscard]] static MenuBarDailyHomeActivityBar make(
        const MenuBarDailyHomeTimelinePoint &point, double chartHeight, const QLocale &locale);
    friend bool operator==(const MenuBarDailyHomeActivityBar &, const MenuBarDailyHomeActivityBar &) = default;
};

/// One funnel of the "Control impact" card.
struct MenuBarDailyHomeFunnel {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeFunnel)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(int startedCount MEMBER startedCount CONSTANT FINAL)
    Q_PROPERTY(int completedCount MEMBER completedCount CONSTANT FINAL)
    Q_PROPERTY(double completedFraction MEMBER completedFraction CONSTANT FINAL)
    Q_PROPERTY(bool isFriction MEMBER isFriction CONSTANT FINAL)
    Q_PROPERTY(bool isIdle MEMBER isIdle CONSTANT FINAL)
    Q_PROPERTY(QString abandonedText MEMBER abandonedText CONSTANT FINAL)
    Q_PROPERTY(QString completedCaption MEMBER completedCaption CONSTANT FINAL)
public:
    QString id;
    QString title;
    int startedCount = 0;
    int completedCount = 0;
    /// Started sessions over attempts, 0 ... 1.
    double completedFraction = 0.0;
    /// Amber for "Friction", coral otherwise.
    bool isFriction = false;
    /// No attempts and no sessions: a thin line instead of bands.
    bool isIdle = true;
    /// "25%" when at least 11 percent were abandoned; empty otherwise.
    QString abandonedText;
    /// "Started session" or "Commitment broken".
    QString completedCaption;

    [[nodiscard]] static QList<MenuBarDailyHomeFunnel> make(const QList<MenuBarDailyHomeJourney> &journeys);
    friend bool operator==(const MenuBarDailyHomeFunnel &, const MenuBarDailyHomeFunnel &) = default;
};

/// One cell of the month calendar's Monday-first grid.
struct MenuBarDailyHomeMonthCell {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyHomeMonthCell)
    Q_PROPERTY(bool isBlank MEMBER isBlank CONSTANT FINAL)
    Q_PROPERTY(int dayIndex MEMBER dayIndex CONSTANT FINAL)
    Q_PROPERTY(QString dayText MEMBER dayText CONSTANT FINAL)
    Q_PROPERTY(bool isToday MEMBER isToday CONSTANT FINAL)
    Q_PROPERTY(bool isFuture MEMBER isFuture CONSTANT FINAL)
    Q_PROPERTY(quorvane::HomeCalendarDayStates::HomeCalendarDayState streakState MEMBER streakState CONSTANT FINAL)
    Q_PROPERTY(QString scoreText MEMBER scoreText CONSTANT FINAL)
    Q_PROPERTY(bool showsPercent MEMBER showsPercent CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
public:
    bool isBlank = true;
    /// The day's place in the month snapshot; -1 for a blank cell.
    int dayIndex = -1;
    QString dayText;
    bool isToday = false;
    /// Future days are dimmed and cannot be picked.
    bool isFuture = false;
    HomeCalendarDayState streakState = HomeCalendarDayState::Completed;
    /// The score, or "—".
    QString scoreText;
    bool showsPercent = false;
    QString accessibleName;

    /// Leading blanks up to the first day's weekday, the days, then blanks up to 35 or 42 cells. Today and the
    /// future are judged at `now`.
    [[nodiscard]] static QList<MenuBarDailyHomeMonthCell> make(const QList<MenuBarDailyHomeCalendarDay> &days,
        Date now, const Calendar &calendar, const QLocale &locale);
    friend bool operator==(const MenuBarDailyHomeMonthCell &, const MenuBarDailyHomeMonthCell &) = default;
};

} // namespace quorvane
