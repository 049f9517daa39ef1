#pragma once

#include "control-model/mutation/quorvane-control-mutation.h"

#include <exception>

namespace quorvane {

/// How a stored change of the control list ended: brought fully into effect, or stored and shown while its
/// reconcile step failed, so that the owner can retry or drop it.
class QuorvaneControlMutationOutcome {
public:
    enum class Case { Applied, ReconciliationRequired };

    [[nodiscard]] static QuorvaneControlMutationOutcome applied(QuorvaneControlMutation mutation);
    /// `error` is what the reconcile step threw; it must not be null.
    [[nodiscard]] static QuorvaneControlMutationOutcome reconciliationRequired(
        QuorvaneControlMutation mutation, std::exception_ptr error);

    [[nodiscard]] Case outcomeCase() const { return m_case; }
    [[nodiscard]] bool isApplied() const { return m_case == Case::Applied; }
    [[nodiscard]] const QuorvaneControlMutation &mutation() const { return m_mutation; }
    /// The reconcile step's error; null when applied. `std::rethrow_exception` recovers its type.
    [[nodiscard]] const std::exception_ptr &error() const { return m_error; }

    friend bool operator==(const QuorvaneControlMutationOutcome &, const QuorvaneControlMutationOutcome &) = default;

private:
    QuorvaneControlMutationOutcome(Case outcomeCase, QuorvaneControlMutation mutation, std::exception_ptr error);

    Case m_case;
    QuorvaneControlMutation m_mutation;
    std::exception_ptr m_error;
};

} // namespace quorvane
