/*
 * Decides what a visit to a URL gets at a given moment. Evaluation gathers the controls in force
 * whose sites match the host, sorts them by strictness and takes the limits, session length and
 * friction from the first, while a running session must cover all of them to count. Friction and
 * quotes are drawn from seed strings built from the control, host and day, so evaluating again
 * with the same inputs gives the same seeds. The functions keep no state between calls.
 */
#include "runtime-plan.h"

#include "focus-runtime/model/control-site-match.h"

#include "control-model/friction/quorvane-random-friction-resolver.h"
#include "control-model/prompts/quorvane-reflection-quote-catalog.h"
#include "foundation/json-coding.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <algorithm>
#include <limits>
#include <set>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// The seconds a prompt of the facts-and-quotes friction is shown.
constexpr qint64 reflectionSeconds = 5;
/// The long wait's delay when the control keeps no timed-session settings.
constexpr qint64 defaultLongWaitSeconds = 600;

/// Limits and tallies come from stored data and may be anything; the arithmetic on them is done wide and pinned to
/// the 64-bit range, which is far beyond any real limit.
qint64 pinned(__int128 value)
{
    return static_cast<qint64>(
        std::clamp<__int128>(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

// A day without a record counts as no sessions granted, so seeds built from the count begin at 0.
qint64 grantedSessionsToday(const Control &control, const QList<DayRecord> &dayRecords, const QString &today)
{
    const DayRecord *record = DayRecord::find(dayRecords, control.id, today);
    return record ? record->grantedSessionCount : 0;
}

// The common start of both seeds. It uses the host as the URL gives it, not the normalised form,
// so two hosts that normalise to the same domain still have different keys.
QString visitKey(const Control &control, const VisitAddress &visit, const QString &today)
{
    return uuidString(control.id) + u'|' + visit.host + u'|' + today;
}

// Random and no friction become a wait of 0, which frictionStepsFor drops, so a Random preset that
// arrives here unresolved adds no step.
QuorvaneInterruptionFrictionStep stepFor(
    const QuorvaneResolvedFriction &friction, const QString &quoteSeed, qsizetype position)
{
    switch (friction.option) {
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return QuorvaneInterruptionFrictionStep::wait(std::max<qint64>(0, friction.waitSeconds));
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return QuorvaneInterruptionFrictionStep::breath(
            QuorvaneBreathExercise::standard(friction.breathCount.value_or(1)));
    case QuorvaneControlFrictionPreset::FactsAndQuotes: {
        // The position keeps two reflections in one stack from sharing a seed: the first
        // friction's seed ends in "|step:0", the second's in "|step:1".
        const auto prompt = QuorvaneReflectionQuoteCatalog::prompt(quoteSeed + u"|step:"_s + QString::number(position));
        // The catalog ships with the app; should it ever be unreadable, the step still costs its reading time.
        if (!prompt)
            return QuorvaneInterruptionFrictionStep::wait(reflectionSeconds);
        return QuorvaneInterruptionFrictionStep::reflection(*prompt, reflectionSeconds);
    }
    case QuorvaneControlFrictionPreset::Minigame:
        return QuorvaneInterruptionFrictionStep::minigame();
    case QuorvaneControlFrictionPreset::Random:
    case QuorvaneControlFrictionPreset::NoFriction:
        return QuorvaneInterruptionFrictionStep::wait(0);
    }
    Q_UNREACHABLE();
}

// A minigame has no set length and counts as 0 seconds, so a total of 0 does not by itself mean
// that there is no step. Wait and reflection steps must carry a duration, as it is dereferenced
// unchecked.
qint64 stepSeconds(const QuorvaneInterruptionFrictionStep &step)
{
    switch (step.kind()) {
    case QuorvaneInterruptionFrictionStep::Kind::Wait:
    case QuorvaneInterruptionFrictionStep::Kind::Reflection:
        return *step.durationSeconds();
    case QuorvaneInterruptionFrictionStep::Kind::Breath:
        return step.breathExercise()->totalSeconds();
    case QuorvaneInterruptionFrictionStep::Kind::Minigame:
        return 0;
    }
    Q_UNREACHABLE();
}

// The end is exclusive: at endsAt itself the session no longer covers anything. It must also list
// every matching control, so a session granted for one control does not cover a visit that a
// second control matches too.
bool coversVisit(const std::optional<FocusAllowedSession> &session, const QList<QUuid> &sourceControlIDs,
    const VisitAddress &visit, Date now)
{
    if (!session || !(now < session->endsAt) || !session->allowsVisit(visit))
        return false;
    return std::all_of(sourceControlIDs.begin(), sourceControlIDs.end(),
        [&](const QUuid &id) { return session->controlIDs.contains(id); });
}

qint64 overLimitUnlockDelay(const Control &control)
{
    if (control.unlockMethod != QuorvaneOverrideMethod::LongWait)
        return 0;
    if (control.unlockSettings) {
        // The product is formed wide and then pinned, since waitMinutes is a stored value; 15
        // minutes give 900 seconds. A long wait without timed settings falls through to the
        // default.
        if (const auto *timed = control.unlockSettings->timedSessionSettings())
            return pinned(static_cast<__int128>(timed->waitMinutes) * 60);
    }
    return defaultLongWaitSeconds;
}

} // namespace

std::optional<RuntimePlan> RuntimePlan::evaluate(const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const std::optional<FocusAllowedSession> &activeSession, const QUrl &url, Date now, const Calendar &calendar)
{
    return evaluate(controls, dayRecords, activeSession, VisitAddress(url), now, calendar);
}

std::optional<RuntimePlan> RuntimePlan::evaluate(const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const std::optional<FocusAllowedSession> &activeSession, const VisitAddress &visit, Date now,
    const Calendar &calendar)
{
    // Other schemes and URLs without a host have no matchable host, so those visits get no plan.
    const std::optional<QString> &host = visit.matchableHost;
    if (!host)
        return std::nullopt;
    const QString today = QuorvaneDayKey::string(now, calendar);

    QList<ControlUsage> usages;
    for (const Control &control : controls) {
        if (!ControlSiteMatch::isInForce(control, now, calendar)
            || !ControlSiteMatch::firstMatchingSite(control, *host))
            continue;
        const DayRecord *record = DayRecord::find(dayRecords, control.id, today);
        const qint64 trackedToday = record ? record->trackedSeconds : 0;
        const auto *allowance = control.openingRule.allowance();
        // Reaching the limit exactly counts as over: with a limit of 30 minutes, 1800 tracked
        // seconds are over and 1799 are not. A control without an allowance is over from the
        // start. The product is widened first so that a huge stored limit cannot overflow.
        const bool isOverLimit = !allowance
            || static_cast<__int128>(trackedToday) >= static_cast<__int128>(allowance->dayLimitMinutes) * 60;
        usages.append(ControlUsage {.control = control, .trackedToday = trackedToday, .isOverLimit = isOverLimit});
    }
    if (usages.isEmpty())
        return std::nullopt;

    RuntimePlan plan;
    std::set<QString> domains;
    // Done before the sort, so the IDs keep the order of the control list; the set puts the
    // domains in order and drops repeats.
    for (const ControlUsage &usage : std::as_const(usages)) {
        plan.sourceControlIDs.append(usage.control.id);
        for (const WebsiteTarget &site : usage.control.sites)
            domains.insert(site.domain);
    }
    plan.matchedDomains = QList<QString>(domains.begin(), domains.end());

    // Stable, so controls that tie on every criterion stay in list order.
    std::stable_sort(usages.begin(), usages.end(), &RuntimePlan::isStricter);
    // This reference and the next point into usages, so the list must not change from here on.
    const ControlUsage &strictest = usages.first();
    const Control &control = strictest.control;
    plan.strictestControlID = control.id;
    plan.overLimitUnlockDelaySeconds = overLimitUnlockDelay(control);
    const bool isCovered = coversVisit(activeSession, plan.sourceControlIDs, visit, now);

    const auto *allowance = control.openingRule.allowance();
    // A control that allows no time returns early: the day limit and remaining seconds stay
    // absent, and no friction is resolved.
    if (!allowance) {
        plan.isBlockedUnlessUnlocked = true;
        plan.configuredSessionMinutes = 1;
        plan.sessionMinutes = 1;
        plan.enforcementState = isCovered ? EnforcementState::SessionActive : EnforcementState::OverLimitBlocked;
        plan.requiresControlDetailsUnlock = true;
        return plan;
    }

    // Use beyond the limit leaves 0 rather than a negative remainder.
    const qint64 remaining = pinned(std::max<__int128>(
        0, static_cast<__int128>(allowance->dayLimitMinutes) * 60 - static_cast<__int128>(strictest.trackedToday)));
    const qint64 configured = std::max<qint64>(1, allowance->sessionMinutes);
    // Whole minutes only, at most one configured session: with 20-minute sessions, 1790 seconds
    // left give min(29, 20) = 20, while 59 seconds give 0.
    const qint64 grantable = remaining >= 60 ? std::min(remaining / 60, configured) : 0;
    // Compared in seconds, as the minutes above are rounded down. With 20-minute sessions, 1199
    // seconds left fall short of the 1200 needed, although 19 minutes are grantable.
    const bool leavesLessThanOneSession = static_cast<__int128>(remaining) < static_cast<__int128>(configured) * 60;
    plan.remainingSecondsToday = remaining;
    plan.dayLimitMinutes = allowance->dayLimitMinutes;
    plan.configuredSessionMinutes = configured;
    plan.sessionMinutes = grantable;
    // A new session is offered only when a full one fits. With 10 minutes left and 20 configured,
    // an uncovered visit is OverLimitBlocked even though sessionMinutes is 10.
    if (!strictest.isOverLimit && grantable > 0) {
        if (isCovered) {
            plan.enforcementState = EnforcementState::SessionActive;
            // The running session goes on, but once less than a full session is left the plan
            // already asks for the override.
            plan.requiresControlDetailsUnlock = leavesLessThanOneSession;
        } else if (!leavesLessThanOneSession) {
            plan.enforcementState = EnforcementState::Blocked;
            plan.requiresControlDetailsUnlock = false;
        } else {
            plan.enforcementState = EnforcementState::OverLimitBlocked;
            plan.requiresControlDetailsUnlock = true;
        }
    } else {
        // Reached when the limit is used up or less than a minute is left; a session that covers
        // the visit still counts as active.
        plan.enforcementState = isCovered ? EnforcementState::SessionActive : EnforcementState::OverLimitBlocked;
        plan.requiresControlDetailsUnlock = true;
    }

    // The seed holds the day's granted-session count, so reloading the page keeps the same seed
    // and a newly granted session changes it.
    const QList<QuorvaneResolvedFriction> resolved
        = QuorvaneRandomFrictionResolver::resolve(allowance->effectiveFrictionConfigurations(),
            allowance->frictionStackCount, frictionSeedKey(control, dayRecords, visit, now, calendar), 0);
    const QList<QuorvaneInterruptionFrictionStep> steps
        = frictionStepsFor(resolved, control, dayRecords, visit, now, calendar);
    // Filled from the first step even when the step list is withheld below, so a plan that offers
    // only the override can carry a prompt, an exercise or friction seconds with empty
    // frictionSteps.
    if (!steps.isEmpty()) {
        const QuorvaneInterruptionFrictionStep &first = steps.first();
        plan.fixedFrictionSeconds = stepSeconds(first);
        if (const auto *prompt = first.reflectionPrompt())
            plan.reflectionPrompt = *prompt;
        if (const auto *exercise = first.breathExercise())
            plan.breathExercise = *exercise;
    }
    if (!plan.requiresControlDetailsUnlock)
        plan.frictionSteps = steps;
    return plan;
}

// Each criterion decides only when the two controls differ on it, and otherwise passes to the
// next; equal controls give false both ways, as the sort requires.
bool RuntimePlan::isStricter(const ControlUsage &a, const ControlUsage &b)
{
    if (a.isOverLimit != b.isOverLimit)
        return a.isOverLimit;
    const auto *allowanceA = a.control.openingRule.allowance();
    const auto *allowanceB = b.control.openingRule.allowance();
    // Past this check both allowances are present or both are absent, so two controls that allow
    // no time go straight to the creation date.
    if ((allowanceA == nullptr) != (allowanceB == nullptr))
        return allowanceA == nullptr;
    if (allowanceA && allowanceB) {
        if (allowanceA->dayLimitMinutes != allowanceB->dayLimitMinutes)
            return allowanceA->dayLimitMinutes < allowanceB->dayLimitMinutes;
        if (allowanceA->frictionWaitSeconds != allowanceB->frictionWaitSeconds)
            return allowanceA->frictionWaitSeconds > allowanceB->frictionWaitSeconds;
        if (allowanceA->sessionMinutes != allowanceB->sessionMinutes)
            return allowanceA->sessionMinutes < allowanceB->sessionMinutes;
    }
    return a.control.createdAt < b.control.createdAt;
}

QList<QuorvaneInterruptionFrictionStep> RuntimePlan::frictionStepsFor(
    const QList<QuorvaneResolvedFriction> &resolvedFrictions, const Control &control,
    const QList<DayRecord> &dayRecords, const QUrl &url, Date now, const Calendar &calendar,
    const std::optional<QUuid> &attemptID)
{
    return frictionStepsFor(resolvedFrictions, control, dayRecords, VisitAddress(url), now, calendar, attemptID);
}

QList<QuorvaneInterruptionFrictionStep> RuntimePlan::frictionStepsFor(
    const QList<QuorvaneResolvedFriction> &resolvedFrictions, const Control &control,
    const QList<DayRecord> &dayRecords, const VisitAddress &visit, Date now, const Calendar &calendar,
    const std::optional<QUuid> &attemptID)
{
    const QString seed = quoteSeed(control, dayRecords, visit, now, calendar, attemptID);
    QList<QuorvaneInterruptionFrictionStep> steps;
    // The position counts resolved frictions, including those dropped below, so leaving out a zero
    // wait does not change the quote seeds of later steps.
    for (qsizetype position = 0; position < resolvedFrictions.size(); ++position) {
        QuorvaneInterruptionFrictionStep step = stepFor(resolvedFrictions[position], seed, position);
        // Only waits are dropped for having no length; a minigame stays although it counts as 0
        // seconds.
        if (step.kind() == QuorvaneInterruptionFrictionStep::Kind::Wait && *step.durationSeconds() <= 0)
            continue;
        steps.append(std::move(step));
    }
    return steps;
}

QString RuntimePlan::frictionSeedKey(const Control &control, const QList<DayRecord> &dayRecords,
    const VisitAddress &visit, Date now, const Calendar &calendar)
{
    const QString today = QuorvaneDayKey::string(now, calendar);
    return visitKey(control, visit, today) + u'|' + QString::number(grantedSessionsToday(control, dayRecords, today));
}

QString RuntimePlan::quoteSeed(const Control &control, const QList<DayRecord> &dayRecords, const VisitAddress &visit,
    Date now, const Calendar &calendar, const std::optional<QUuid> &attemptID)
{
    const QString today = QuorvaneDayKey::string(now, calendar);
    QString seed = visitKey(control, visit, today);
    const auto *allowance = control.openingRule.allowance();
    // Without random friction the seed holds only control, host and day, so it stays the same all
    // day however many sessions are granted.
    if (!allowance || allowance->friction != QuorvaneControlFrictionPreset::Random)
        return seed;
    // The attempt ID takes the place of the session count, so two unlock requests get different
    // seeds even when no session was granted between them.
    if (attemptID)
        seed += u"|attempt:"_s + uuidString(*attemptID);
    else
        seed += u'|' + QString::number(grantedSessionsToday(control, dayRecords, today));
    return seed + u"|quote"_s;
}

std::optional<QuorvaneAllowanceStatusCopy> RuntimePlan::allowanceStatusCopy(const QString &controlName) const
{
    if (isBlockedUnlessUnlocked)
        return std::nullopt;
    std::optional<qint64> usedSeconds;
    // Worked back from the remainder, which never goes below 0, so the used time stops at the
    // limit: with a limit of 30 minutes and 2000 seconds tracked, the remainder is 0 and the
    // result 1800.
    if (dayLimitMinutes && remainingSecondsToday)
        usedSeconds = pinned(std::max<__int128>(
            0, static_cast<__int128>(*dayLimitMinutes) * 60 - static_cast<__int128>(*remainingSecondsToday)));
    return QuorvaneAllowanceStatusText::statusCopy(controlName, usedSeconds, remainingSecondsToday, dayLimitMinutes);
}

} // namespace quorvane
