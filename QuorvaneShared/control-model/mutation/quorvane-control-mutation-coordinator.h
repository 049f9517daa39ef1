#pragma once

#include "control-model/mutation/quorvane-control-mutation-outcome.h"
#include "control-model/mutation/quorvane-control-mutation.h"

#include "foundation/date.h"

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace quorvane {

/// Puts every change of the control list in one order: persist the whole new state, remember the change as pending
/// with that state, apply it to the live state, then reconcile. Only a successful reconcile finishes the change;
/// after a failed one the change stays pending with its state until a later commit replaces it, `finishPending`
/// succeeds or `clearPending` drops it. Nothing here is persisted, so a pending change does not outlive the owner.
///
/// Confined to its owner's thread, with no lock of its own. The steps run synchronously on the caller's thread.
template <std::copyable Snapshot> class QuorvaneControlMutationCoordinator {
public:
    QuorvaneControlMutationCoordinator() = default;
    QuorvaneControlMutationCoordinator(const QuorvaneControlMutationCoordinator &) = delete;
    QuorvaneControlMutationCoordinator &operator=(const QuorvaneControlMutationCoordinator &) = delete;

    /// The change that is stored and applied but not yet reconciled.
    [[nodiscard]] std::optional<QuorvaneControlMutation> pendingOperation() const
    {
        if (!m_pending)
            return std::nullopt;
        return m_pending->operation;
    }

    /// Throws only what `persist` throws, and then has called nothing else and left any earlier pending change as
    /// it was. `apply` must not throw. A failing `reconcile` is reported in the outcome, not thrown.
    template <std::invocable<const Snapshot &> Persist, std::invocable<const Snapshot &> Apply,
        std::invocable<const Snapshot &, Date> Reconcile>
    QuorvaneControlMutationOutcome commit(
        Snapshot snapshot, Date committedAt, Persist &&persist, Apply &&apply, Reconcile &&reconcile)
    {
        std::invoke(persist, std::as_const(snapshot));
        Pending pending {.snapshot = std::move(snapshot), .operation = QuorvaneControlMutation::make(committedAt)};
        m_pending = pending;
        std::invoke(apply, std::as_const(pending.snapshot));
        return finish(std::move(pending), committedAt, reconcile);
    }

    /// Runs `reconcile` on the pending change; none, without calling it, when nothing is pending.
    template <std::invocable<const Snapshot &, Date> Reconcile>
    [[nodiscard]] std::optional<QuorvaneControlMutationOutcome> finishPending(Date committedAt, Reconcile &&reconcile)
    {
        // Copied whole, then looked at: copying the value out of the member after the test makes GCC's optimized
        // builds warn that an empty optional may be read.
        std::optional<Pending> pending = m_pending;
        if (!pending)
            return std::nullopt;
        return finish(std::move(*pending), committedAt, reconcile);
    }

    void clearPending() { m_pending.reset(); }

private:
    struct Pending {
        Snapshot snapshot;
        QuorvaneControlMutation operation;
    };

    // Works on its own copy of the pair, so that a step which commits or clears again cannot pull the snapshot
    // from under `reconcile`, and a newer change it left pending is not forgotten on success.
    template <class Reconcile>
    QuorvaneControlMutationOutcome finish(Pending pending, Date committedAt, Reconcile &reconcile)
    {
        try {
            std::invoke(reconcile, std::as_const(pending.snapshot), committedAt);
        } catch (...) {
            // Not swallowed: the error travels to the owner inside the outcome, and the change stays pending.
            return QuorvaneControlMutationOutcome::reconciliationRequired(pending.operation, std::current_exception());
        }
        if (m_pending && m_pending->operation == pending.operation)
            m_pending.reset();
        return QuorvaneControlMutationOutcome::applied(pending.operation);
    }

    std::optional<Pending> m_pending;
};

} // namespace quorvane
