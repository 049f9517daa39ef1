/*
 * Supplies the refusal that performWeakly returns, without calling anything, once its performer is
 * destroyed.
 */
#include "blocked-page-action-handler.h"

using namespace Qt::StringLiterals;

namespace quorvane::detail {

QuorvaneInterruptionActionResponse performerGoneResponse()
{
    return QuorvaneInterruptionActionResponse::failed(u"focus is no longer running"_s);
}

} // namespace quorvane::detail
