#pragma once

#include <QObject>

namespace quorvane {

namespace HomeCalendarDayStates {
Q_NAMESPACE

/// How one day counted for the streak: the home's streak calendar colours it, the recap's week strip draws it.
enum class HomeCalendarDayState {
    Completed,
    /// No control applied, a later one was scheduled.
    Neutral,
    /// A missed day the grace period covers.
    Grace,
    /// A missed day that reset the streak.
    Broken,
    /// Today, with a control scheduled, not yet decided.
    Pending,
    /// Future days, days without a streak record, and today without a scheduled control.
    Inactive,
};
Q_ENUM_NS(HomeCalendarDayState)

} // namespace HomeCalendarDayStates

using HomeCalendarDayState = HomeCalendarDayStates::HomeCalendarDayState;

} // namespace quorvane
