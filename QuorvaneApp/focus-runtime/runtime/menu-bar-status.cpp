/*
 * Turns the input and the times handed in into the status item's sentence and symbol name, keeping
 * no state between calls. Both public functions test a live session first, then the pending
 * request, then monitoring and browser trouble, and return at the first match. They share the
 * helpers for the first two steps, so a new request state needs a case in both switches.
 */
#include "menu-bar-status.h"

#include "focus-runtime/unlock/allowed-session-countdown.h"
#include "foundation/time-of-day-text.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

enum class RequestState { PartnerCodeRequired, NoWayOut, Ready, Pending };

std::optional<RequestState> requestState(const MenuBarStatusInput &input, Date now)
{
    if (!input.pendingUnlockRequest)
        return std::nullopt;
    const FocusAllowedSessionRequest &request = *input.pendingUnlockRequest;
    // The unlock method counts only for an over-limit request; any other kind is judged by
    // readiness alone, whatever its method.
    if (request.kind == QuorvaneInterruptionFlowKind::OverLimit) {
        if (request.unlockMethod == QuorvaneOverrideMethod::PartnerCode)
            return RequestState::PartnerCodeRequired;
        if (request.unlockMethod == QuorvaneOverrideMethod::NoWayOut)
            return RequestState::NoWayOut;
    }
    return request.isReady(now) ? RequestState::Ready : RequestState::Pending;
}

bool isLiveAt(const std::optional<FocusAllowedSession> &session, Date date)
{
    // The end is exclusive: a session ending at 10:00:00 is live at 09:59:59 but not at 10:00:00.
    // A true result also means the optional holds a session, so callers may dereference it.
    return session && date < session->endsAt;
}

QString endTimeText(Date endsAt, const Calendar &calendar, const QLocale &locale)
{
    const DateComponents end = calendar.components(endsAt);
    return shortTimeOfDay(locale, QTime(end.hour, end.minute, end.second));
}

} // namespace

QString MenuBarStatus::title(const MenuBarStatusInput &input, Date now, const Calendar &calendar, const QLocale &locale)
{
    if (isLiveAt(input.activeSession, now))
        return u"Session live for "_s + AllowedSessionCountdown::label(input.activeSession, now) + u" more, until "_s
            + endTimeText(input.activeSession->endsAt, calendar, locale) + u"."_s;
    if (const std::optional<RequestState> state = requestState(input, now)) {
        switch (*state) {
        case RequestState::PartnerCodeRequired:
            return u"Partner code required"_s;
        case RequestState::NoWayOut:
            return u"Sites stay blocked"_s;
        case RequestState::Ready:
            return u"Session ready"_s;
        case RequestState::Pending:
            return u"Session pending"_s;
        }
    }
    if (!input.isMonitoringEnabled)
        return u"Monitoring off"_s;
    if (input.browserWithoutAccess)
        return *input.browserWithoutAccess + u" isn\u2019t monitored: restart it with access"_s;
    if (input.browserSetupIssue)
        return statusText(*input.browserSetupIssue);
    return u"Monitoring on"_s;
}

QString MenuBarStatus::symbolName(const MenuBarStatusInput &input, Date renderedAt, Date now)
{
    // The two times can give different answers: for an end of 10:00, rendering for 10:00 while
    // `now` is 09:59 already skips the timer.
    if (isLiveAt(input.activeSession, renderedAt))
        return u"timer"_s;
    if (const std::optional<RequestState> state = requestState(input, now)) {
        switch (*state) {
        case RequestState::PartnerCodeRequired:
            return u"key.fill"_s;
        case RequestState::NoWayOut:
            return u"lock.fill"_s;
        case RequestState::Ready:
            return u"play.circle.fill"_s;
        case RequestState::Pending:
            return u"hourglass"_s;
        }
    }
    if (!input.isMonitoringEnabled)
        return u"shield"_s;
    // Both browser problems share one symbol, so their order matters only in the title, where
    // missing access wins.
    return input.browserSetupIssue || input.browserWithoutAccess ? u"exclamationmark.shield.fill"_s
                                                                 : u"bolt.shield.fill"_s;
}

} // namespace quorvane
