/*
 * Gives each validation problem its stored name, its telemetry code and its sentence for the user.
 * One table pairs the shared configuration errors with the cases here and is read in both
 * directions: forwards to translate a caught shared error, backwards to borrow that error's code.
 * Cases without a shared counterpart have their codes spelled out in code(), while message() words
 * every case itself.
 */
#include "control-validation-error.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using SharedCase = QuorvaneControlValidationError::Case;
using OwnCase = ControlValidationError::Case;

/// Every case of the shared configuration checks with its namesake here.
constexpr std::pair<SharedCase, OwnCase> configurationCases[] {
    {SharedCase::MissingName, OwnCase::MissingName},
    {SharedCase::MissingDuration, OwnCase::MissingDuration},
    {SharedCase::MissingDurationEndDate, OwnCase::MissingDurationEndDate},
    {SharedCase::ExpiredDurationEndDate, OwnCase::ExpiredDurationEndDate},
    {SharedCase::MissingSchedule, OwnCase::MissingSchedule},
    {SharedCase::InvalidSchedule, OwnCase::InvalidSchedule},
    {SharedCase::MissingAccessMode, OwnCase::MissingAccessMode},
    {SharedCase::MissingFriction, OwnCase::MissingFriction},
    {SharedCase::InvalidFriction, OwnCase::InvalidFriction},
    {SharedCase::MissingSessionLimit, OwnCase::MissingSessionLimit},
    {SharedCase::InvalidSessionLimit, OwnCase::InvalidSessionLimit},
    {SharedCase::MissingDayLimit, OwnCase::MissingDayLimit},
    {SharedCase::InvalidDayLimit, OwnCase::InvalidDayLimit},
    {SharedCase::MissingUnlockMethod, OwnCase::MissingUnlockMethod},
};

} // namespace

ControlValidationError::ControlValidationError(Case errorCase)
    : m_case(errorCase)
{
}

ControlValidationError ControlValidationError::initFromConfigurationError(const QuorvaneControlValidationError &error)
{
    // The table must hold a row for every shared case: one without a row runs past the loop into
    // Q_UNREACHABLE, which is undefined behavior and not an error that can be caught.
    for (const auto &[shared, own] : configurationCases)
        if (shared == error.errorCase())
            return ControlValidationError(own);
    Q_UNREACHABLE();
}

QString ControlValidationError::rawValue() const
{
    // The qualification is needed because inside this method the plain name finds the member
    // rawValue(), which takes no argument.
    return quorvane::rawValue(m_case);
}

QString ControlValidationError::code() const
{
    // The cases the configuration checks share report the shared error's code; a start time equal to the end is an
    // invalid schedule there.
    const Case codeCase = m_case == Case::InvalidScheduleTime ? Case::InvalidSchedule : m_case;
    // The table is searched from its own side to the shared one. InvalidScheduleTime, for example,
    // becomes InvalidSchedule above, matches that row and returns the shared error's code.
    for (const auto &[shared, own] : configurationCases)
        if (own == codeCase)
            return QuorvaneControlValidationError(shared).code();
    // Only cases without a table row get this far, so a new case needs either a row above or a
    // code here.
    switch (m_case) {
    case Case::MissingSites:
        return u"missing_sites"_s;
    case Case::InvalidSiteList:
        return u"invalid_site_list"_s;
    case Case::QuorvaneSiteNotAllowed:
        return u"quorvane_site_not_allowed"_s;
    // The code keeps the older word, as the stored name "missingStoredPact" does; changing it
    // would change what telemetry receives.
    case Case::MissingStoredControl:
        return u"missing_stored_pact"_s;
    case Case::NotCompleted:
        return u"not_completed"_s;
    // The default stands for the cases already answered by the table. It also silences the
    // compiler's warning about unhandled cases, so a forgotten one shows up only at run time.
    default:
        break;
    }
    Q_UNREACHABLE();
}

QString ControlValidationError::message() const
{
    // There is no default here, so the compiler can warn when a new case has no sentence.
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
    // Shares its code with InvalidSchedule but not its sentence, since the user has to change the
    // times and not the days.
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
    // One sentence covers both ways to fail: a session that is too short and one longer than the
    // daily limit.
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
    // Equal errors have the same case and therefore the same raw value, so the hash agrees with
    // operator==.
    return ::qHash(error.rawValue(), seed);
}

} // namespace quorvane
