/*
 * Builds outcomes through two factories over a private constructor, so that the case and the error
 * always agree: null for applied, the caught exception otherwise.
 */
#include "quorvane-control-mutation-outcome.h"

#include <QtGlobal>

#include <utility>

namespace quorvane {

QuorvaneControlMutationOutcome::QuorvaneControlMutationOutcome(
    Case outcomeCase, QuorvaneControlMutation mutation, std::exception_ptr error)
    : m_case(outcomeCase)
    , m_mutation(mutation)
    , m_error(std::move(error))
{
}

QuorvaneControlMutationOutcome QuorvaneControlMutationOutcome::applied(QuorvaneControlMutation mutation)
{
    return QuorvaneControlMutationOutcome(Case::Applied, mutation, nullptr);
}

QuorvaneControlMutationOutcome QuorvaneControlMutationOutcome::reconciliationRequired(
    QuorvaneControlMutation mutation, std::exception_ptr error)
{
    // Checked in debug builds only. The coordinator meets it by calling std::current_exception()
    // inside its catch block.
    Q_ASSERT(error);
    return QuorvaneControlMutationOutcome(Case::ReconciliationRequired, mutation, std::move(error));
}

} // namespace quorvane
