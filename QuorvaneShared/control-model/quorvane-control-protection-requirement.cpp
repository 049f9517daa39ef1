/*
 * Decides what a protected action on a control needs at a given moment and wraps the answer in
 * small value types. The evaluation tries the active grant first and only then branches on the
 * override method, which leads to a proof, a lock with an end date or a refusal. The constructors
 * are private, so values come from the named factories, which fill just the date or proof that
 * belongs to their kind.
 */
#include "quorvane-control-protection-requirement.h"

#include "quorvane-control-protection-constants.h"

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

// Applies only when there are no timed-session settings; it gives a wait of 10 × 60 = 600 seconds.
constexpr qint64 unsetLongWaitMinutes = 10;
constexpr qint64 shortestLongWaitMinutes = 1;

/// A stored wait length far beyond any offered one saturates rather than overflowing; the protection then
/// simply cannot be waited out, which errs on the side the user chose.
qint64 longWaitSeconds(qint64 minutes)
{
    qint64 seconds = 0;
    // The builtin returns true on overflow and leaves a wrapped number in `seconds`, so that value
    // must not be used on this path.
    if (__builtin_mul_overflow(minutes, QuorvaneOverridePolicy::secondsPerLongWaitMinute, &seconds))
        return std::numeric_limits<qint64>::max();
    return seconds;
}

} // namespace

QuorvaneControlProtectionProof::QuorvaneControlProtectionProof(Kind kind, qint64 seconds)
    : m_kind(kind)
    , m_seconds(seconds)
{
}

QuorvaneControlProtectionProof QuorvaneControlProtectionProof::wait(qint64 seconds)
{
    return {Kind::Wait, seconds};
}

QuorvaneControlProtectionProof QuorvaneControlProtectionProof::partnerCode()
{
    return {Kind::PartnerCode, 0};
}

std::optional<qint64> QuorvaneControlProtectionProof::waitSeconds() const
{
    if (m_kind != Kind::Wait)
        return std::nullopt;
    return m_seconds;
}

QuorvaneControlProtectionRequirement::QuorvaneControlProtectionRequirement(Kind kind)
    : m_kind(kind)
{
}

QuorvaneControlProtectionRequirement QuorvaneControlProtectionRequirement::authorized(Date until)
{
    QuorvaneControlProtectionRequirement requirement(Kind::Authorized);
    requirement.m_date = until;
    return requirement;
}

QuorvaneControlProtectionRequirement QuorvaneControlProtectionRequirement::immutable(Date until)
{
    QuorvaneControlProtectionRequirement requirement(Kind::Immutable);
    requirement.m_date = until;
    return requirement;
}

QuorvaneControlProtectionRequirement QuorvaneControlProtectionRequirement::requiresProof(
    QuorvaneControlProtectionProof proof)
{
    QuorvaneControlProtectionRequirement requirement(Kind::RequiresProof);
    requirement.m_proof = proof;
    return requirement;
}

QuorvaneControlProtectionRequirement QuorvaneControlProtectionRequirement::unavailable()
{
    return QuorvaneControlProtectionRequirement(Kind::Unavailable);
}

QuorvaneControlProtectionRequirement QuorvaneControlProtectionRequirement::evaluate(QuorvaneOverrideMethod unlockMethod,
    const std::optional<QuorvaneOverrideSettings> &unlockSettings, Date referenceDate,
    const std::optional<QuorvaneControlProtectionGrant> &grant, Date now)
{
    // This has to precede the switch, because every case there returns: an active grant also
    // overrides the no-way-out lock and the otherwise unavailable mindful pause.
    if (grant && grant->isActive(now))
        return authorized(grant->expiresAt);

    switch (unlockMethod) {
    case QuorvaneOverrideMethod::PartnerCode:
        return requiresProof(QuorvaneControlProtectionProof::partnerCode());
    case QuorvaneOverrideMethod::LongWait: {
        const auto *timed = unlockSettings ? unlockSettings->timedSessionSettings() : nullptr;
        // The floor corrects stored values, the default replaces missing ones: stored 0 or -5
        // becomes 1 minute and 60 seconds, stored 25 gives 1500 seconds.
        const qint64 minutes = timed ? std::max(timed->waitMinutes, shortestLongWaitMinutes) : unsetLongWaitMinutes;
        return requiresProof(QuorvaneControlProtectionProof::wait(longWaitSeconds(minutes)));
    }
    case QuorvaneOverrideMethod::MindfulPause:
        return unavailable();
    case QuorvaneOverrideMethod::NoWayOut: {
        const Date lockEnd = referenceDate.addingSeconds(QuorvaneControlHardcoreModePolicy::noWayOutLockDuration);
        // The lock end itself is already outside the lock. With a reference of 1000 the lock ends
        // at 87400: at 87399 the control is immutable, at 87400 the 600-second wait is asked for.
        if (now < lockEnd)
            return immutable(lockEnd);
        return requiresProof(
            QuorvaneControlProtectionProof::wait(QuorvaneControlHardcoreModePolicy::noWayOutWaitSeconds));
    }
    }
    // Each case above returns. A new override method needs its own case, since reaching this macro
    // is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace quorvane
