/*
 * Maps each configuration problem to a snake_case code, and derives the developer line and the
 * hash from the same stored case. Since message() is built on code(), a new case needs its string
 * in one place only.
 */
#include "quorvane-control-validation-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneControlValidationError::QuorvaneControlValidationError(Case errorCase)
    : m_case(errorCase)
{
}

QString QuorvaneControlValidationError::code() const
{
    // There is no default label, so a compiler that checks enum switches can point out a case left
    // without a code. Reaching the end of the function is undefined in release builds.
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
        return u"invalid_schedule"_s;
    case Case::MissingAccessMode:
        return u"missing_access_mode"_s;
    case Case::MissingFriction:
        return u"missing_friction"_s;
    case Case::InvalidFriction:
        return u"invalid_friction"_s;
    case Case::MissingSessionLimit:
        return u"missing_session_limit"_s;
    case Case::InvalidSessionLimit:
        return u"invalid_session_limit"_s;
    case Case::MissingDayLimit:
        return u"missing_day_limit"_s;
    case Case::InvalidDayLimit:
        return u"invalid_day_limit"_s;
    case Case::MissingUnlockMethod:
        return u"missing_unlock_method"_s;
    }
    Q_UNREACHABLE();
}

QString QuorvaneControlValidationError::message() const
{
    return u"control configuration check failed: "_s + code();
}

size_t qHash(const QuorvaneControlValidationError &error, size_t seed)
{
    // The leading :: is needed because this function hides Qt's global qHash inside the namespace.
    // Hashing only the case matches operator==, so equal errors hash alike.
    return ::qHash(static_cast<int>(error.errorCase()), seed);
}

} // namespace quorvane
