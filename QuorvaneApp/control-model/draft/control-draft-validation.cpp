/*
 * Decides whether a control draft is acceptable, as a whole or for one composer step, and derives
 * the order of steps from the draft's choices. The full check combines the shared configuration
 * rules with checks made here on sites, time windows, friction settings and override settings, and
 * stops at the first failure. The check for a single step returns text for the user, and the
 * review step runs the full check. In both, an empty optional means there is no objection.
 */
#include "control-draft.h"

#include "control-model/record/website-target.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Case = ControlValidationError::Case;
using Step = QuorvaneControlConfigurationStep;

std::optional<ControlValidationError> failure(Case errorCase)
{
    return ControlValidationError(errorCase);
}

std::optional<QString> messageOf(Case errorCase)
{
    return ControlValidationError(errorCase).message();
}

bool isProductDomain(const QString &domain)
{
    const QString product = ControlDraft::productWebDomain.toString();
    return domain == product || domain.endsWith(u'.' + product);
}

/// Absent settings pass: the method's default settings apply to them.
bool overrideSettingsAgree(const ControlDraft &draft)
{
    return !draft.unlockMethod || !draft.unlockSettings || draft.unlockSettings->matches(*draft.unlockMethod);
}

bool isAllowSomeTime(const ControlDraft &draft)
{
    return draft.accessModeChoice == QuorvaneControlAccessModeChoice::AllowSomeTime;
}

std::optional<QString> sessionLimitMessage(const ControlDraft &draft)
{
    // Limits left over from an earlier choice are ignored while no time is allowed.
    if (!isAllowSomeTime(draft))
        return std::nullopt;
    if (!draft.sessionMinutes)
        return messageOf(Case::MissingSessionLimit);
    if (*draft.sessionMinutes < 1)
        return messageOf(Case::InvalidSessionLimit);
    if (!draft.dayLimitMinutes)
        return messageOf(Case::MissingDayLimit);
    // Equal limits pass: 30 and 30 allow one full session a day, while 30 per session with 20 per
    // day is refused. As the session limit is at least 1 by now, a day limit that passes is too.
    if (*draft.dayLimitMinutes < *draft.sessionMinutes)
        return messageOf(Case::InvalidSessionLimit);
    return std::nullopt;
}

/// The shared rules accept a window that runs past midnight; a control made here must start before it ends.
bool isComposableWindow(const QuorvaneControlTimeWindow &window)
{
    // A window from 22:00 to 06:00 runs from minute 1320 to 360 and is refused, as is one that
    // starts and ends at the same minute.
    return window.isValid() && window.startMinutes < window.endMinutes;
}

} // namespace

// The first failure ends the check, so the order of the groups decides which of several problems
// the user hears about: lifetime and schedule, then sites, then access, friction and limits, and
// last the override settings.
std::optional<ControlValidationError> ControlDraft::validate(Date date, const Calendar &calendar) const
{
    if (auto error = runConfigurationChecks({Step::Duration, Step::DurationEndDate, Step::Schedule}, date, calendar))
        return error;
    if (schedule && schedule->timeWindow && !isComposableWindow(*schedule->timeWindow))
        return failure(Case::InvalidScheduleTime);
    if (siteInput.trimmed().isEmpty())
        return failure(Case::MissingSites);
    // With a.com typed twice, siteInputEntries counts two entries but this list holds one site, so
    // the sizes compared below differ.
    const QList<WebsiteTarget> sites = WebsiteTarget::domainsFromSiteInput(siteInput);
    // Every entry must name a new domain: one that is unusable or repeats another is refused rather than dropped.
    if (sites.isEmpty() || sites.size() != siteInputEntries().size())
        return failure(Case::InvalidSiteList);
    if (std::any_of(
            sites.cbegin(), sites.cend(), [](const WebsiteTarget &site) { return isProductDomain(site.domain); }))
        return failure(Case::QuorvaneSiteNotAllowed);
    if (auto error = runConfigurationChecks(
            {Step::Access, Step::Unlock, Step::Friction, Step::SessionLimit, Step::DayLimit}, date, calendar))
        return error;
    if (isAllowSomeTime(*this) && !hasValidFrictionConfigurations())
        return failure(Case::InvalidFriction);
    // Settings that belong to another method are reported as a missing method; they have no error
    // of their own.
    if (!overrideSettingsAgree(*this))
        return failure(Case::MissingUnlockMethod);
    return std::nullopt;
}

std::optional<ControlValidationError> ControlDraft::runConfigurationChecks(
    const QList<QuorvaneControlConfigurationStep> &steps, Date date, const Calendar &calendar) const
{
    // Friction is required only for a stack count above 0, so a draft that deliberately has none
    // gets through the shared rules.
    const QuorvaneControlValidationRequirements requirements {
        .requireEndDate = true,
        .requireDayLimit = true,
        .requireFriction = frictionStackCount > 0,
        .platform = QuorvanePlatform::Macos,
    };
    const auto error = configurationDraft().firstValidationError(steps, requirements, date, calendar);
    if (!error)
        return std::nullopt;
    return ControlValidationError::initFromConfigurationError(*error);
}

// Splits the typed text without judging it, so that validate can compare the number of entries
// with the number of usable domains. Blank pieces do not count: "a.com,, b.com" gives two entries.
QStringList ControlDraft::siteInputEntries() const
{
    static const QRegularExpression separators(u"[,\\n]"_s);
    QStringList entries;
    for (const QString &piece : siteInput.split(separators)) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

bool ControlDraft::hasValidFrictionConfigurations() const
{
    // A stack of 0 means no friction, so configurations still held are not examined. Above 0 an
    // empty list has to be refused explicitly, because all_of is true for an empty range.
    if (frictionStackCount == 0)
        return true;
    const QList<QuorvaneControlFrictionConfiguration> configurations = effectiveFrictionConfigurations();
    return !configurations.isEmpty()
        && std::all_of(configurations.cbegin(), configurations.cend(),
            [](const QuorvaneControlFrictionConfiguration &configuration) { return configuration.isValid(); });
}

std::optional<QString> ControlDraft::validationMessage(
    ControlComposerStep step, Date now, const Calendar &calendar) const
{
    switch (step) {
    case ControlComposerStep::Name:
    case ControlComposerStep::PartnerInvite:
    case ControlComposerStep::HardcoreMode:
        return std::nullopt;
    case ControlComposerStep::Duration:
        if (!duration)
            return messageOf(Case::MissingDuration);
        // Next30Days is the one lifetime for which this step insists on an end date.
        if (*duration == QuorvaneControlLifetime::Next30Days && !durationEndDate)
            return messageOf(Case::MissingDurationEndDate);
        return std::nullopt;
    case ControlComposerStep::Schedule:
        if (!schedule)
            return messageOf(Case::MissingSchedule);
        if (schedule->days.empty())
            return messageOf(Case::InvalidSchedule);
        if (schedule->timeWindow && !isComposableWindow(*schedule->timeWindow))
            return messageOf(Case::InvalidScheduleTime);
        return std::nullopt;
    case ControlComposerStep::Scope:
        if (siteInput.trimmed().isEmpty())
            return messageOf(Case::MissingSites);
        // One usable domain is enough to leave this step. Repeated entries and the product's own
        // domain are refused by validate, which runs at Review.
        if (WebsiteTarget::domainsFromSiteInput(siteInput).isEmpty())
            return messageOf(Case::InvalidSiteList);
        return std::nullopt;
    case ControlComposerStep::Access:
        if (!accessModeChoice)
            return messageOf(Case::MissingAccessMode);
        // The limits are checked here because composerSteps contains no limit step, so the access
        // screen is where a missing or contradictory limit has to hold the user back.
        return sessionLimitMessage(*this);
    case ControlComposerStep::Friction:
        if (!isAllowSomeTime(*this))
            return std::nullopt;
        // This also catches Random with a stored list that is empty; a stack of 0 passes both this
        // check and the next.
        if (frictionStackCount > 0 && (!friction || effectiveFrictionConfigurations().isEmpty()))
            return messageOf(Case::MissingFriction);
        if (!hasValidFrictionConfigurations())
            return messageOf(Case::InvalidFriction);
        return std::nullopt;
    case ControlComposerStep::FrictionSettings:
        if (!isAllowSomeTime(*this))
            return std::nullopt;
        if (!hasValidFrictionConfigurations())
            return messageOf(Case::InvalidFriction);
        return std::nullopt;
    case ControlComposerStep::SessionLimit:
        return sessionLimitMessage(*this);
    case ControlComposerStep::DayLimit:
        if (!isAllowSomeTime(*this))
            return std::nullopt;
        if (!dayLimitMinutes)
            return messageOf(Case::MissingDayLimit);
        // Looks at the day limit alone; sessionLimitMessage compares it with the session limit.
        if (*dayLimitMinutes < 1)
            return messageOf(Case::InvalidDayLimit);
        return std::nullopt;
    case ControlComposerStep::Unlock:
        if (!unlockMethod)
            return messageOf(Case::MissingUnlockMethod);
        return std::nullopt;
    case ControlComposerStep::UnlockSettings:
        if (!overrideSettingsAgree(*this))
            return messageOf(Case::MissingUnlockMethod);
        return std::nullopt;
    case ControlComposerStep::Review:
        // Earlier answers can change after their step was passed, so everything is checked again
        // before signing.
        if (const auto error = validate(now, calendar))
            return error->message();
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

// The shortest sequence has four steps; allowing some time and inviting a partner add one each.
// The list depends on the current access mode, so positions have to be worked out again after a
// change: Unlock is at 2 without the friction step and at 3 with it.
QList<ControlComposerStep> ControlDraft::composerSteps(bool includingPartnerInvite) const
{
    QList<ControlComposerStep> steps {ControlComposerStep::Scope, ControlComposerStep::Access};
    if (isAllowSomeTime(*this))
        steps.append(ControlComposerStep::Friction);
    steps.append(ControlComposerStep::Unlock);
    if (includingPartnerInvite)
        steps.append(ControlComposerStep::PartnerInvite);
    steps.append(ControlComposerStep::Review);
    return steps;
}

} // namespace quorvane
