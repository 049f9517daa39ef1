#pragma once

#include "browser-monitoring/interruption/quorvane-interruption-action-request.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-response.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <concepts>
#include <functional>

namespace quorvane {

/// Performs one action of the blocked page and answers it; never throws. A refusal is an answer with `ok` false.
using BlockedPageActionHandler
    = std::function<QCoro::Task<QuorvaneInterruptionActionResponse>(QuorvaneInterruptionActionRequest)>;

/// What the focus runtime offers the loopback endpoint: it performs a page action on the main thread and answers
/// with an acceptance, the begun timed wait, or a refusal's message and reason.
template <class Performer>
concept InterruptionActionPerformer
    = std::derived_from<Performer, QObject> && requires(Performer &performer, QuorvaneInterruptionActionRequest request)
{
    {
        performer.handleInterruptionAction(std::move(request))
        } -> std::same_as<QCoro::Task<QuorvaneInterruptionActionResponse>>;
};

namespace detail {

/// The answer once the performer is gone, so an endpoint that outlives it still tells the page why nothing happened.
[[nodiscard]] QuorvaneInterruptionActionResponse performerGoneResponse();

template <InterruptionActionPerformer Performer>
QCoro::Task<QuorvaneInterruptionActionResponse> performWeakly(
    QPointer<Performer> performer, QuorvaneInterruptionActionRequest request)
{
    if (!performer)
        co_return performerGoneResponse();
    co_return co_await performer->handleInterruptionAction(std::move(request));
}

} // namespace detail

/// A handler that holds the performer weakly: once it is destroyed, actions are refused with "focus is no longer
/// running" and no reason.
template <InterruptionActionPerformer Performer>
[[nodiscard]] BlockedPageActionHandler weakActionHandler(Performer &performer)
{
    return [pointer = QPointer<Performer>(&performer)](QuorvaneInterruptionActionRequest request) {
        return detail::performWeakly(pointer, std::move(request));
    };
}

} // namespace quorvane
