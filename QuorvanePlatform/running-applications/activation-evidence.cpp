/*
 * Settles whether a process counts as Regular or Background.
 */
#include "activation-evidence.h"

#include "proc-process-parsing.h"

namespace quorvane {

ActivationPolicy decideActivationPolicy(const ActivationEvidence &evidence)
{
    if (evidence.ownsClientWindow || evidence.startsBrowserSubprocesses || !evidence.environment)
        return ActivationPolicy::Regular;
    // The return above guarantees a value here; an empty environment gives Background.
    return environmentNamesDisplay(*evidence.environment) ? ActivationPolicy::Regular : ActivationPolicy::Background;
}

} // namespace quorvane
