/*
 * Gives each change a fresh random id, so two changes committed at the same moment still compare
 * unequal.
 */
#include "quorvane-control-mutation.h"

namespace quorvane {

QuorvaneControlMutation QuorvaneControlMutation::make(Date committedAt)
{
    return QuorvaneControlMutation {.id = QUuid::createUuid(), .committedAt = committedAt};
}

} // namespace quorvane
