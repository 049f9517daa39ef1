#pragma once

#include "control-model/quorvane-control-friction-stack-settings.h"

#include <QString>

namespace quorvane {

// The wording of the composer's friction-difficulty control, beside the stack count's rules.
namespace QuorvaneControlFrictionStackSettings {

/// "No friction" below 1; "2x short wait" for a pool of one friction other than random or noFriction;
/// otherwise "1x random friction" or "3x random frictions".
[[nodiscard]] QString stackLabel(qint64 stackCount, const QList<QuorvaneControlFrictionConfiguration> &pool);

/// "No friction before access." below 1, else "To open a limited website, complete 2 random frictions."
[[nodiscard]] QString stackSentence(qint64 stackCount);

} // namespace QuorvaneControlFrictionStackSettings

} // namespace quorvane
