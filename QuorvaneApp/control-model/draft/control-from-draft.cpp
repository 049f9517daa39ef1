/*
 * Turns a draft into the control that gets stored. The draft is validated first, then its opening
 * rule is built, and only then are the fields filled in, so a failure throws before any control
 * exists. The same path serves new controls and edits; what differs is the moment the lifetime
 * counts from and how the end and commit dates are set.
 */
#include "control-from-draft.h"

#include "control-model/configuration/quorvane-control-policy.h"

namespace quorvane {

Control controlFromDraft(const ControlDraft &draft, std::optional<QUuid> id, std::optional<Date> createdAt, Date now,
    const QString &fallbackName, const Calendar &calendar)
{
    // The identifier alone decides whether this is an edit, while the reference date depends on
    // `createdAt` alone, so both must be given or left out together. An identifier without a
    // creation date would restart the control's lifetime at `now`.
    const bool isNew = !id.has_value();
    const Date reference = createdAt.value_or(now);
    if (const auto error = draft.validate(reference, calendar))
        throw *error;

    QuorvaneControlOpeningRule openingRule;
    // makeOpeningRule() throws the shared configuration error; translating it leaves callers with
    // one error type for a rejected draft.
    try {
        openingRule = draft.configurationDraft().makeOpeningRule();
    } catch (const QuorvaneControlValidationError &error) {
        throw ControlValidationError::initFromConfigurationError(error);
    }
    // Validation has already required a lifetime, a schedule and an override method.
    const QuorvaneControlLifetime lifetime = draft.duration.value();
    const QuorvaneOverrideMethod method = draft.unlockMethod.value();

    // The fields for enforcement selection, protection grant and protection wait are not set here
    // and stay absent, so an edit's earlier values do not pass through this function.
    Control control;
    control.id = id.value_or(QUuid::createUuid());
    control.createdAt = reference;
    control.name = QuorvaneControlPolicy::normalizedName(draft.name)
                       .value_or(QuorvaneControlPolicy::resolvedName(
                           fallbackName, QuorvaneControlConfigurationDraft::defaultName(0)));
    // A new custom duration counts from its creation, whatever end the composer showed while it was drafted.
    const bool countsFromCreation = isNew && lifetime == QuorvaneControlLifetime::CustomDuration;
    control.durationEndDate = controlDurationEndDate(
        lifetime, countsFromCreation ? std::nullopt : draft.durationEndDate, reference, draft.fixedDuration, calendar);
    control.duration = lifetime;
    control.fixedDuration = draft.fixedDuration;
    control.schedule = draft.schedule.value();
    control.sites = WebsiteTarget::domainsFromSiteInput(draft.siteInput);
    control.openingRule = openingRule;
    control.unlockMethod = method;
    control.unlockSettings = draft.unlockSettings.value_or(QuorvaneOverrideSettings::defaultSettings(method));
    control.signature = draft.commitSignature;
    control.storedHardcoreMode = draft.hardcoreMode;
    // A new control gets the same creation and commit date; an edit moves only the commit date.
    control.storedLastCommittedAt = isNew ? reference : now;
    return control;
}

} // namespace quorvane
