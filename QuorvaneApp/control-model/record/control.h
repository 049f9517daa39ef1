#pragma once

#include "control-model/record/website-target.h"

#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-control-opening-rule.h"
#include "control-model/quorvane-control-protection-grant.h"
#include "control-model/quorvane-control-protection-wait.h"
#include "control-model/quorvane-control-schedule.h"
#include "control-model/quorvane-control-signature.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-hardcore-mode.h"
#include "control-model/quorvane-override-method.h"
#include "control-model/quorvane-override-settings.h"

#include "foundation/calendar.h"
#include "foundation/date.h"
#include "foundation/json-forward.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// One commitment the user has made, as it is stored: which sites it limits, when and for how long, how access
/// works, how it can be overridden, how hard it is to switch off and the signature that committed it.
///
/// The `stored…` fields may be missing in stored data and stay missing when written back; read them through the
/// derived getters of the same name without the prefix, which supply the defaults.
struct Control {
    QUuid id {};
    /// The start of the control's lifetime.
    Date createdAt {};
    QString name {};
    QuorvaneControlLifetime duration = QuorvaneControlLifetime::FromNowOn;
    /// Computed when the control was committed; none for an open-ended lifetime.
    std::optional<Date> durationEndDate = std::nullopt;
    std::optional<QuorvaneFixedDuration> fixedDuration = std::nullopt;
    QuorvaneControlSchedule schedule {};
    /// In the order the user gave them.
    QList<WebsiteTarget> sites {};
    QuorvaneControlOpeningRule openingRule {};
    QuorvaneOverrideMethod unlockMethod = QuorvaneOverrideMethod::LongWait;
    /// None means the method's default settings (`effectiveUnlockSettings()`).
    std::optional<QuorvaneOverrideSettings> unlockSettings = std::nullopt;
    std::optional<QuorvaneControlSignature> signature = std::nullopt;
    std::optional<bool> storedIsSelectedForEnforcement = std::nullopt;
    /// Stored under its older key, "storedHardening".
    std::optional<QuorvaneHardcoreMode> storedHardcoreMode = std::nullopt;
    std::optional<Date> storedLastCommittedAt = std::nullopt;
    std::optional<QuorvaneControlProtectionGrant> storedProtectionGrant = std::nullopt;
    std::optional<QuorvaneControlProtectionWait> storedProtectionWait = std::nullopt;

    /// Whether the control takes part in enforcement; true when not stored.
    [[nodiscard]] bool isSelectedForEnforcement() const;
    /// All switches off when not stored.
    [[nodiscard]] QuorvaneHardcoreMode hardcoreMode() const;
    /// The first save or last edit; `createdAt` when not stored.
    [[nodiscard]] Date lastCommittedAt() const;
    /// `unlockSettings`, or the default settings of `unlockMethod` when there are none.
    [[nodiscard]] QuorvaneOverrideSettings effectiveUnlockSettings() const;

    /// Selected for enforcement and within its lifetime at `date`. The schedule's days and hours play no part.
    [[nodiscard]] bool isActive(Date date, const Calendar &calendar) const;

    /// One line naming the sites: "sites", "a.example", "a.example and b.example" or
    /// "a.example, b.example, and 3 more".
    [[nodiscard]] QString sitesSummaryText() const;
    [[nodiscard]] static QString sitesSummaryText(const QList<WebsiteTarget> &sites);

    /// Writes every present field under its stored key and leaves absent optionals out (never null). Reading requires
    /// "id", "createdAt", "name", "duration", "schedule", "sites", "openingRule" and "unlockMethod"; a missing or null
    /// optional key reads as absent, and unknown keys are ignored. Nothing is defaulted or migrated on reading.
    [[nodiscard]] Json toJson(DateEncoding encoding) const;
    [[nodiscard]] static Control fromJson(const Json &json, DateEncoding encoding);

    /// Memberwise, the identifier and every date included.
    friend bool operator==(const Control &, const Control &) = default;
};

void to_json(Json &json, const Control &control);
void from_json(const Json &json, Control &control);

} // namespace quorvane
