#include "control-validation-error.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

ControlValidationError::ControlValidationError(Case errorCase)
    : m_case(errorCase)
{
}

ControlValidationError ControlValidationError::initFromConfigurationError(const QuorvaneControlValidationError &error)
{
    using Shared = QuorvaneControlValidationError::Case;
    switch (error.errorCase()) {
    case Shared::MissingName:
        return ControlValidationError(Case::MissingName);
    case Shared::MissingDuration:
        return ControlValidationError(Case::MissingDuration);
    case Shared::MissingDurationEndDate:
        return ControlValidationError(Case::MissingDurationEndDate);
    case Shared::ExpiredDurationEndDate:
        return ControlValidationError(Case::ExpiredDurationEndDate);
    case Shared::MissingSchedule:
        return ControlValidationError(Case::MissingSchedule);
    case Shared::InvalidSchedule:
        return ControlValidationError(Case::InvalidSchedule);
    case Shared::MissingAccessMode:
        return ControlValidationError(Case::MissingAccessMode);
    case Shared::MissingFriction:
        return ControlValidationError(Case::MissingFriction);
    case Shared::InvalidFriction:
        return ControlValidationError(Case::InvalidFriction);
    case Shared::MissingSessionLimit:
        return ControlValidationError(Case::MissingSessionLimit);
    case Shared::InvalidSessionLimit:
        return ControlValidationError(Case::InvalidSessionLimit);
    case Shared::MissingDayLimit:
        return ControlValidationError(Case::MissingDayLimit);
    case Shared::InvalidDayLimit:
        return ControlValidationError(Case::InvalidDayLimit);
    case Shared::MissingUnlockMethod:
        return ControlValidationError(Case::MissingUnlockMethod);
    }
    Q_UNREACHABLE();
}

QString ControlValidationError::rawValue() const
{
    return quorvane::rawValue(m_case);
}

QString ControlValidationError::code() const
{
    switch (m_case) {
    case Case::MissingName:
        return u"missing_name"_s;
    case Case::MissingDuration:
        return u"missing_duration"_s;
    case Case::MissingDurationEndDate:
        return u"missing_duration_end_date"_s;
    case Case::ExpiredDurationEndDate:
        return u"expired_duration_end_date"_s;
    case Case::MissingSchedule:
        return u"missing_schedule"_s;
    case Case::InvalidSchedule:
    case Case::InvalidScheduleTime:
        return u"invalid_schedule"_s;
    case Case::MissingSites:
        return u"missing_sites"_s;
    case Case::InvalidSiteList:
        return u"invalid_site_list"_s;
    case Case::QuorvaneSiteNotAllowed:
        return u"quorvane_site_not_allowed"_s;
    case Case::MissingAccessMode:
        return u"missing_access_mode"_s;
    case Case::MissingFriction:
        return u"missing_friction"_s;
    case Case::MissingSessionLimit:
        return u"missing_session_limit"_s;
    case Case::MissingDayLimit:
        return u"missing_day_limit"_s;
    case Case::InvalidSessionLimit:
        return u"invalid_session_limit"_s;
    case Case::InvalidDayLimit:
        return u"invalid_day_limit"_s;
    case Case::InvalidFriction:
        return u"invalid_friction"_s;
    case Case::MissingUnlockMethod:
        return u"missing_unlock_method"_s;
    case Case::MissingStoredControl:
        return u"missing_stored_pact"_s;
    case Case::NotCompleted:
        return u"not_completed"_s;
    }
    Q_UNREACHABLE();
}

QString ControlValidationError::message() const
{
    switch (m_case) {
    case Case::MissingName:
        return u"Give this control a name."_s;
    case Case::MissingDuration:
        return u"Choose how long this control lasts."_s;
    case Case::MissingDurationEndDate:
        return u"Choose an end date."_s;
    case Case::ExpiredDurationEndDate:
        return u"This challenge\u2019s end date has passed."_s;
    case Case::MissingSchedule:
        return u"Choose when this control applies."_s;
    case Case::InvalidSchedule:
        return u"Choose at least one day."_s;
    case Case::InvalidScheduleTime:
        return u"Choose different start and end times."_s;
    case Case::MissingSites:
        return u"Enter at least one website."_s;
    case Case::InvalidSiteList:
        return u"Enter a domain, such as example.com."_s;
    case Case::QuorvaneSiteNotAllowed:
        return u"Quorvane\u2019s website can\u2019t be added to a control."_s;
    case Case::MissingAccessMode:
        return u"Choose how access works."_s;
    case Case::MissingFriction:
        return u"Choose at least one friction."_s;
    case Case::MissingSessionLimit:
        return u"Choose a session limit."_s;
    case Case::MissingDayLimit:
        return u"Choose a daily limit."_s;
    case Case::InvalidSessionLimit:
        return u"Set a session limit of at least 1 minute, within the daily limit."_s;
    case Case::InvalidDayLimit:
        return u"Allow at least 1 minute per day."_s;
    case Case::InvalidFriction:
        return u"Choose a wait from 1 to 60 seconds."_s;
    case Case::MissingUnlockMethod:
        return u"Choose an Override."_s;
    case Case::MissingStoredControl:
        return u"This control no longer exists."_s;
    case Case::NotCompleted:
        return u"Only completed controls can restart."_s;
    }
    Q_UNREACHABLE();
}

size_t qHash(const ControlValidationError &error, size_t seed)
{
    return ::qHash(error.rawValue(), seed);
}

} // namespace quorvane
