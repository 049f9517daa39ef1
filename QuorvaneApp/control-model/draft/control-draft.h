#pragma once

#include "control-model/draft/control-composer-step.h"
#include "control-model/draft/control-validation-error.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"

#include "control-model/configuration/quorvane-control-configuration-draft.h"
#include "control-model/summary/quorvane-control-summary-input.h"

#include "control-model/quorvane-control-access-mode-choice.h"
#include "control-model/quorvane-control-friction-configuration.h"
#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-control-schedule.h"
#include "control-model/quorvane-control-signature.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-hardcore-mode.h"
#include "control-model/quorvane-override-method.h"
#include "control-model/quorvane-override-settings.h"

#include "foundation/calendar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorvane {

struct Control;

/// The composer's editable copy of a control. The composer assigns most fields directly; the setters below keep
/// related fields consistent. A draft is never stored or sent.
struct ControlDraft {
    /// The registrable domain of the product's own website and web API, which no control may limit.
    static constexpr QStringView productWebDomain = u"quorvane.app";

    /// As typed; may be empty.
    QString name;
    std::optional<QuorvaneControlLifetime> duration = QuorvaneControlLifetime::FromNowOn;
    /// The end shown and edited in the composer.
    std::optional<Date> durationEndDate;
    /// The custom duration when `duration` is customDuration.
    std::optional<QuorvaneFixedDuration> fixedDuration;
    std::optional<QuorvaneControlSchedule> schedule = QuorvaneControlSchedule::everyDay();
    /// The user's schedule, set aside while a lifetime of one day or less forces every day.
    std::optional<QuorvaneControlSchedule> retainedSchedule;
    /// Sites separated by commas or line feeds.
    QString siteInput;
    std::optional<QuorvaneControlAccessModeChoice> accessModeChoice = QuorvaneControlAccessModeChoice::AllowSomeTime;
    std::optional<QuorvaneControlFrictionPreset> friction = QuorvaneControlFrictionPreset::Random;
    /// Seconds the chosen friction takes.
    std::optional<qint64> frictionWaitSeconds = 10;
    std::optional<qint64> frictionBreathCount;
    /// The pool drawn from by random friction.
    std::optional<QList<QuorvaneControlFrictionConfiguration>> frictionConfigurations
        = QuorvaneControlFrictionConfiguration::defaultConfigurations();
    /// Frictions stacked before one session.
    qint64 frictionStackCount = 1;
    bool frictionWaitIncreasesOverTime = false;
    std::optional<qint64> sessionMinutes = 5;
    std::optional<qint64> dayLimitMinutes = 30;
    std::optional<QuorvaneOverrideMethod> unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    std::optional<QuorvaneOverrideSettings> unlockSettings = QuorvaneOverrideSettings::partnerCode();
    QuorvaneHardcoreMode hardcoreMode = QuorvaneHardcoreMode::disabled();
    /// Drawn on the review step.
    std::optional<QuorvaneControlSignature> commitSignature;

    /// A new control's draft: ongoing, every day, some time behind random friction, 5-minute sessions within 30
    /// minutes a day, the partner's code as override.
    [[nodiscard]] static ControlDraft initDefault();
    /// The draft for editing `control`; its end date is worked out in the calendar where it was not stored.
    [[nodiscard]] static ControlDraft initFromControl(const Control &control, const Calendar &calendar);
    /// The draft for an accepted challenge, a new control of the user's own: no signature, no hardcore mode, the
    /// end worked out again from `now` unless the preset's lifetime ends on a date of its own.
    [[nodiscard]] static ControlDraft initFromChallengePreset(
        const QuorvaneControlChallengePresetV1 &preset, Date now, const Calendar &calendar);

    // Setters that keep related fields consistent. They never fail: out-of-range values are left for validation.

    /// Choosing some time fills a missing friction (random), its wait and the limits (5 and 30 minutes).
    void setAccessModeChoice(std::optional<QuorvaneControlAccessModeChoice> choice);
    /// Sets the preset's own wait and breath count.
    void setFriction(std::optional<QuorvaneControlFrictionPreset> preset);
    /// A lifetime of one day or less sets every day and keeps the user's schedule aside; a longer one restores it.
    /// The end is worked out from `now`; only a by-date lifetime keeps an end date that is already there.
    void setLifetime(QuorvaneControlLifetime lifetime, Date now, const Calendar &calendar);
    /// A custom duration, ending `count` units after `now` (no end while the count is out of the unit's range).
    void setFixedDuration(qint64 count, QuorvaneFixedDuration::Unit unit, Date now, const Calendar &calendar);
    void clearLifetime();
    /// One configuration selects its friction, any other number random; the wait follows the first.
    void setFrictionConfigurations(const QList<QuorvaneControlFrictionConfiguration> &configurations);
    /// Replaces the settings of the first configuration with that option in the effective pool, or appends one.
    void upsertFrictionConfiguration(
        QuorvaneControlFrictionPreset option, const QuorvaneControlFrictionSettings &settings);
    /// Fills what a new control's composer needs before showing the steps.
    void applyDefaults();

    /// The frictions this draft would stack: the pool for random, else the chosen friction's one configuration.
    [[nodiscard]] QList<QuorvaneControlFrictionConfiguration> effectiveFrictionConfigurations() const;
    /// Minutes since midnight (60 × hour + minute) in the calendar's time zone.
    [[nodiscard]] static int minuteOfDay(Date date, const Calendar &calendar);

    /// The platform-neutral configuration, with the effective friction pool.
    [[nodiscard]] QuorvaneControlConfigurationDraft configurationDraft() const;
    /// What the summary sentence reads.
    [[nodiscard]] QuorvaneControlSummaryInput summaryInput() const;

    /// The first problem that keeps the draft from becoming a control, judged at `date`; none when it may be
    /// committed.
    [[nodiscard]] std::optional<ControlValidationError> validate(Date date, const Calendar &calendar) const;
    /// The shared checks of `steps`, in order, as this application requires them.
    [[nodiscard]] std::optional<ControlValidationError> runConfigurationChecks(
        const QList<QuorvaneControlConfigurationStep> &steps, Date date, const Calendar &calendar) const;
    /// The pieces of the site input split at "," and line feeds, trimmed, without empty ones.
    [[nodiscard]] QStringList siteInputEntries() const;
    /// True with nothing stacked; otherwise a non-empty effective pool of fitting configurations.
    [[nodiscard]] bool hasValidFrictionConfigurations() const;
    /// The message under the step being edited; the review step validates at `now`.
    [[nodiscard]] std::optional<QString> validationMessage(
        ControlComposerStep step, Date now, const Calendar &calendar) const;
    /// scope, access, friction (with some time allowed), unlock, the partner invite when asked for, review.
    [[nodiscard]] QList<ControlComposerStep> composerSteps(bool includingPartnerInvite) const;

    friend bool operator==(const ControlDraft &, const ControlDraft &) = default;

private:
    template <class Change> void changeLifetime(Change change);
    /// Chooses no allowed time and forgets every allowance field.
    void clearAllowance();
};

} // namespace quorvane
