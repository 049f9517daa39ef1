/*
 * Shows a control draft's session and daily limits to QML as int minutes, together with the fixed
 * wording around them. Values are read from the draft on each call and not cached, so its change
 * signal only has to be passed on. When the draft is null or already destroyed, reads give
 * defaults and the setters do nothing.
 */
#include "menu-bar-control-inline-limits.h"

#include "control-model/prompts/quorvane-allowance-options.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QList<int> asInts(const QList<qint64> &values)
{
    QList<int> ints;
    for (const qint64 value : values)
        ints.append(int(value));
    return ints;
}

} // namespace

MenuBarControlInlineLimits::MenuBarControlInlineLimits(ControlDraftModel *draft, QObject *parent)
    : QObject(parent)
    , m_draft(draft)
{
    // Every draft change is forwarded, not just a change of limits, because isShown depends on the
    // access mode and dailyOptions on the session limit.
    if (m_draft)
        connect(m_draft, &ControlDraftModel::draftChanged, this, &MenuBarControlInlineLimits::limitsChanged);
}

bool MenuBarControlInlineLimits::isShown() const
{
    return m_draft && m_draft->draft().accessModeChoice == QuorvaneControlAccessModeChoice::AllowSomeTime;
}

QString MenuBarControlInlineLimits::accessibleName()
{
    return u"Allowance settings"_s;
}

QString MenuBarControlInlineLimits::sessionTitle()
{
    return u"Session limit"_s;
}

QString MenuBarControlInlineLimits::dailyTitle()
{
    return u"Daily limit"_s;
}

QString MenuBarControlInlineLimits::suffix()
{
    return u"minutes"_s;
}

QString MenuBarControlInlineLimits::blockSessionTitle()
{
    return u"Per session"_s;
}

QString MenuBarControlInlineLimits::blockSessionDetail()
{
    return u"How much time each session can be."_s;
}

QString MenuBarControlInlineLimits::blockDailyTitle()
{
    return u"Per day"_s;
}

QString MenuBarControlInlineLimits::blockDailyDetail()
{
    return u"Your total limit for the day."_s;
}

QString MenuBarControlInlineLimits::blockNote()
{
    return u"You can start sessions until you hit your daily limit."_s;
}

int MenuBarControlInlineLimits::sessionMinutes() const
{
    // The fallback has to match defaultSessionMinutes in the draft's code, or the shown number
    // would jump once the draft stores its own default.
    return m_draft ? int(m_draft->draft().sessionMinutes.value_or(5)) : 5;
}

int MenuBarControlInlineLimits::dailyMinutes() const
{
    return m_draft ? int(m_draft->draft().dayLimitMinutes.value_or(30)) : 30;
}

QList<int> MenuBarControlInlineLimits::sessionOptions()
{
    return asInts(QuorvaneAllowanceOptions::sessionMinuteOptions());
}

QList<int> MenuBarControlInlineLimits::dailyOptions() const
{
    // Hands over the optional itself rather than sessionMinutes(), so an unset session limit
    // arrives as unset and not as 5.
    return asInts(QuorvaneAllowanceOptions::dayLimitOptions(m_draft ? m_draft->draft().sessionMinutes : std::nullopt));
}

void MenuBarControlInlineLimits::setSessionLimit(int minutes)
{
    if (m_draft)
        m_draft->setSessionLimit(minutes);
}

void MenuBarControlInlineLimits::setDailyLimit(int minutes)
{
    if (m_draft)
        m_draft->setDailyLimit(minutes);
}

} // namespace quorvane
