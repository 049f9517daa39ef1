#pragma once

#include "quorvane-control-protection-grant.h"
#include "quorvane-override-settings.h"

namespace quorvane {

/// What must be shown before a protected action: that a wait of some seconds has run, or the partner's code.
class QuorvaneControlProtectionProof {
public:
    enum class Kind { Wait, PartnerCode };

    [[nodiscard]] static QuorvaneControlProtectionProof wait(qint64 seconds);
    [[nodiscard]] static QuorvaneControlProtectionProof partnerCode();

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// The seconds of a wait proof; none for the partner code.
    [[nodiscard]] std::optional<qint64> waitSeconds() const;

    friend bool operator==(const QuorvaneControlProtectionProof &, const QuorvaneControlProtectionProof &) = default;

private:
    QuorvaneControlProtectionProof(Kind kind, qint64 seconds);

    Kind m_kind;
    /// Always 0 for the partner code, so that equality ignores it.
    qint64 m_seconds;
};

/// What a protected action on a control requires at a given moment.
class QuorvaneControlProtectionRequirement {
public:
    enum class Kind {
        /// A grant is active; the action may proceed until `date()`.
        Authorized,
        /// Nothing can unlock the control before `date()`.
        Immutable,
        /// `proof()` must be given first.
        RequiresProof,
        /// This override method can never authorise the action.
        Unavailable,
    };

    [[nodiscard]] static QuorvaneControlProtectionRequirement authorized(Date until);
    [[nodiscard]] static QuorvaneControlProtectionRequirement immutable(Date until);
    [[nodiscard]] static QuorvaneControlProtectionRequirement requiresProof(QuorvaneControlProtectionProof proof);
    [[nodiscard]] static QuorvaneControlProtectionRequirement unavailable();

    /// An active grant authorises whatever the method. Otherwise: the partner code for partnerCode; a wait of
    /// the timed-session minutes (at least 1, 10 without such settings) for longWait; unavailable for
    /// mindfulPause; for noWayOut immutable until 86,400 s after `referenceDate` (the last commit, or the
    /// creation), then a 600-second wait.
    [[nodiscard]] static QuorvaneControlProtectionRequirement evaluate(QuorvaneOverrideMethod unlockMethod,
        const std::optional<QuorvaneOverrideSettings> &unlockSettings, Date referenceDate,
        const std::optional<QuorvaneControlProtectionGrant> &grant, Date now);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// The date of `Authorized` and `Immutable`.
    [[nodiscard]] std::optional<Date> date() const { return m_date; }
    /// The proof of `RequiresProof`.
    [[nodiscard]] std::optional<QuorvaneControlProtectionProof> proof() const { return m_proof; }

    friend bool operator==(const QuorvaneControlProtectionRequirement &, const QuorvaneControlProtectionRequirement &)
        = default;

private:
    explicit QuorvaneControlProtectionRequirement(Kind kind);

    Kind m_kind;
    std::optional<Date> m_date;
    std::optional<QuorvaneControlProtectionProof> m_proof;
};

} // namespace quorvane
