/*
 * Adds a journey event about an allowed-session request to the list held by the day activity.
 */
#include "focus-runtime.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "focus-runtime/account-data/journey-event-recording.h"
#include "focus-runtime/streak/focus-streak-days.h"
#include "telemetry/control-telemetry.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

void FocusRuntime::recordJourneyEvent(QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date date)
{
    assertMainThread();
    // An event that arrives before persistence is ready is dropped, not queued for later.
    if (!m_persistenceState.isReady())
        return;
    // The list is rebuilt from the current one and set as a whole, with a new UUID for each call.
    m_dayActivity.setJourneyEvents(
        recordingJourneyEvent(m_dayActivity.journeyEvents(), stage, request, date, QUuid::createUuid()));
}

} // namespace quorvane
