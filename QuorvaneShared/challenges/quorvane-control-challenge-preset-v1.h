#pragma once

#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-control-opening-rule.h"
#include "control-model/quorvane-control-schedule.h"
#include "control-model/quorvane-fixed-duration.h"
#include "control-model/quorvane-override-method.h"
#include "control-model/quorvane-override-settings.h"
#include "control-model/quorvane-platform-availability.h"

#include "foundation/json-forward.h"

#include <QStringList>

#include <optional>
#include <variant>

namespace quorvane {

/// What a shared challenge limits: the phone's apps or the Mac's websites.
class QuorvaneControlChallengeTargetsV1 {
public:
    struct Ios {
        /// The display names known for the apps; never more than `appCount`.
        QStringList appNames;
        qint64 appCount = 0;

        friend bool operator==(const Ios &, const Ios &) = default;
    };
    struct Macos {
        /// Lower-case host names, in the control's site order.
        QStringList domains;

        friend bool operator==(const Macos &, const Macos &) = default;
    };

    /// Websites, none yet.
    QuorvaneControlChallengeTargetsV1() = default;
    [[nodiscard]] static QuorvaneControlChallengeTargetsV1 ios(QStringList appNames, qint64 appCount);
    [[nodiscard]] static QuorvaneControlChallengeTargetsV1 macos(QStringList domains);

    [[nodiscard]] QuorvanePlatform platform() const;
    /// Null unless these are phone apps.
    [[nodiscard]] const Ios *iosTargets() const;
    /// Null unless these are websites.
    [[nodiscard]] const Macos *macosTargets() const;

    friend bool operator==(const QuorvaneControlChallengeTargetsV1 &, const QuorvaneControlChallengeTargetsV1 &)
        = default;

private:
    std::variant<Macos, Ios> m_value;
};

void to_json(Json &json, const QuorvaneControlChallengeTargetsV1 &targets);
/// Strict: "kind" first, then only that kind's keys; the values are checked with the preset's other rules.
void from_json(const Json &json, QuorvaneControlChallengeTargetsV1 &targets);

/// The version-1 preset of a control that a challenge carries: everything another user needs to make the same
/// control on their own device. Writing checks nothing; reading is strict and refuses the whole preset, with a
/// `QuorvaneControlChallengeContractError` or a `DecodingError`, at the first key or value outside the contract.
struct QuorvaneControlChallengePresetV1 {
    qint64 version = 1;
    QuorvanePlatform sourcePlatform = QuorvanePlatform::Macos;
    QString name;
    QuorvaneControlLifetime duration = QuorvaneControlLifetime::FromNowOn;
    std::optional<Date> durationEndDate;
    /// Present exactly for a custom duration.
    std::optional<QuorvaneFixedDuration> fixedDuration;
    QuorvaneControlSchedule schedule;
    QuorvaneControlChallengeTargetsV1 targets;
    QuorvaneControlOpeningRule openingRule;
    QuorvaneOverrideMethod overrideMethod = QuorvaneOverrideMethod::PartnerCode;
    QuorvaneOverrideSettings overrideSettings = QuorvaneOverrideSettings::partnerCode();

    /// The end date an accepting draft may keep: only a by-date goal's or a custom duration's; any other lifetime
    /// starts again from the moment it is accepted.
    [[nodiscard]] std::optional<Date> draftEndDate() const;

    friend bool operator==(const QuorvaneControlChallengePresetV1 &, const QuorvaneControlChallengePresetV1 &)
        = default;
};

/// One object in the contract's key order; the end date and fixed duration are left out when absent.
void encodeJson(Json &json, const QuorvaneControlChallengePresetV1 &preset, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneControlChallengePresetV1 &preset, DateEncoding coding);

} // namespace quorvane
