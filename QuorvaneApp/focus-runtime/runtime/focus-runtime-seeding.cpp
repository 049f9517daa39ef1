/*
 * Copies prepared values into a FocusRuntime and reads its live state back as a snapshot. Apart
 * from the monitor status line, which is written straight into its field, the values go in through
 * the runtime's setters one after the other, so an observer can meet a state in which some values
 * are new and others still old.
 */
#include "focus-runtime-seeding.h"

#include "focus-runtime.h"

#include "focus-runtime-account-activity-scope.h"

#include "foundation/main-thread.h"

namespace quorvane {

FocusRuntimeSnapshot FocusRuntimeSeeding::liveState(const FocusRuntime &runtime)
{
    assertMainThread();
    return runtime.makeSnapshot();
}

void FocusRuntimeSeeding::publish(FocusRuntime &runtime, const FocusRuntimeSnapshot &state)
{
    assertMainThread();
    // The identifier first: assigning controls while none is active makes the first one active.
    runtime.setActiveControlID(state.activeControlID);
    runtime.setControls(state.controls);
    runtime.setActiveSession(state.activeSession);
    runtime.setPendingUnlockRequests(state.pendingUnlockRequests);
    runtime.setMonitoringEnabled(state.settings.isMonitoringEnabled);
    // The identifiers pass through the runtime's own filter first, so the live set can differ from
    // the one in `state`.
    runtime.setIncludedBrowserIds(FocusRuntime::supportedIncludedBrowserIds(state.settings.includedBrowserIDs));
    runtime.setDayRecords(state.dayRecords);
    runtime.setStreakHistory(state.streakHistory);
    runtime.setDailyScoreRecords(state.dailyScoreRecords);
    runtime.setJourneyEvents(state.journeyEvents);
    runtime.setAllowedSessionEvidence(state.allowedSessionEvidence);
    runtime.setDailyScoreObservationStartedDayKey(state.dailyScoreObservationStartedDayKey);
    runtime.setDailyScoreIneligibleDayKeys(state.dailyScoreIneligibleDayKeys);
    runtime.setFrictionPreference(state.frictionPreference);
}

void FocusRuntimeSeeding::publishAccountData(FocusRuntime &runtime, const FocusRuntimeSnapshot &snapshot)
{
    assertMainThread();
    {
        // The scope has to cover all six setters and ends with the inner braces; a setter placed
        // after them would count as an ordinary change.
        const FocusRuntime::AccountActivityScope scope(runtime);
        runtime.setControls(snapshot.controls);
        // Set after the controls, since assigning those can make the first one active; the
        // snapshot's own identifier then has the last word.
        runtime.setActiveControlID(snapshot.activeControlID);
        runtime.setDayRecords(snapshot.dayRecords);
        runtime.setStreakHistory(snapshot.streakHistory);
        runtime.setDailyScoreRecords(snapshot.dailyScoreRecords);
        runtime.setJourneyEvents(snapshot.journeyEvents);
    }
}

void FocusRuntimeSeeding::publishBrowserSurfaces(FocusRuntime &runtime, QList<BrowserInstrumentSurface> surfaces)
{
    assertMainThread();
    runtime.setBrowserSurfaces(std::move(surfaces));
}

void FocusRuntimeSeeding::publishMonitorStatusLine(FocusRuntime &runtime, QString line)
{
    assertMainThread();
    runtime.m_activity.monitorStatusLine = std::move(line);
}

void FocusRuntimeSeeding::publishErrorMessage(FocusRuntime &runtime, std::optional<QString> message)
{
    assertMainThread();
    runtime.setLastErrorMessage(std::move(message));
}

} // namespace quorvane
