#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "account/service/quorvane-account-service.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-url-sources.h"
#include "control-model/quorvane-friction-preference.h"
#include "control-model/record/control.h"
#include "ledger/evidence/quorvane-journey-stage.h"

#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/date.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

class FocusRuntimeStore;
class QuorvaneTelemetry;
struct FocusRuntimeSaveReport;
struct FocusRuntimeSocialCircle;

/// What only the runtime does for its parts: its clock, calendar and services, the debounced save of the whole
/// snapshot, the one path of control-list changes, the error text, and the account identity the live data belongs
/// to. The runtime's state itself lives in its owners; a part reaches the runtime only through this.
class FocusRuntimeHost {
public:
    [[nodiscard]] virtual Date now() const = 0;
    [[nodiscard]] virtual const Clock &clock() const = 0;
    [[nodiscard]] virtual const Calendar &calendar() const = 0;
    [[nodiscard]] virtual QuorvaneTelemetry &telemetry() const = 0;
    [[nodiscard]] virtual bool isAnalyticsSharingEnabled() const = 0;
    [[nodiscard]] virtual bool isApplicationInstalled(const QString &bundleIdentifier) const = 0;
    /// Null without an endpoint, or once it is gone.
    [[nodiscard]] virtual BlockedPageLocalServer *blockedPageServer() const = 0;
    [[nodiscard]] virtual const QuorvaneAccountService &accountService() const = 0;
    [[nodiscard]] virtual FocusRuntimeStore &writableStore() const = 0;
    /// Where the blocked page and its previews are served.
    [[nodiscard]] virtual const BlockedPageURLSources &blockedPageURLSources() const = 0;
    [[nodiscard]] virtual bool isMenuBarPopupPresented() const = 0;
    /// Brings the onboarding window forward with the keyboard when it is shown (a browser's start took it).
    virtual void bringOnboardingWindowForward() const = 0;
    [[nodiscard]] virtual bool isOnboardingWindowShown() const = 0;
    /// The accountability partner's name and the commitment's witnesses as the popup last copied them.
    [[nodiscard]] virtual FocusRuntimeSocialCircle socialCircle() const = 0;
    /// The names of the commitment's witnesses, in the order of `socialCircle().witnesses`.
    [[nodiscard]] virtual const QList<QString> &commitmentWitnessNames() const = 0;

    /// The one path of every change of the control list: saved first, then published. Throws recoveryRequired or
    /// the store's error, leaving the live list as it was.
    virtual void applyControlMutation(QList<Control> controls, std::optional<QUuid> activeControlID,
        std::optional<QUuid> replacedControlID, std::optional<QuorvaneFrictionPreference> frictionPreference,
        Date committedAt)
        = 0;

    [[nodiscard]] virtual std::optional<QString> lastErrorMessage() const = 0;

    /// Empty while there is nothing to show.
    virtual void setLastErrorMessage(std::optional<QString> message) = 0;
    /// False while the stored data needs recovery: nothing is recorded or changed then.
    [[nodiscard]] virtual bool isPersistenceReady() const = 0;
    /// Throws recoveryRequired while persistence needs recovery.
    virtual void ensureReadyForChange() const = 0;
    /// The persisted form of the live state, without an owner.
    [[nodiscard]] virtual FocusRuntimeSnapshot makeSnapshot() const = 0;
    /// Saves the snapshot of the state as it is now, 0.25 s after the last call.
    virtual void scheduleSnapshotPersistence() = 0;
    virtual void cancelScheduledSnapshotPersistence() = 0;
    /// The device's snapshot is saved; a failure to store the account's own copy is still the user's to know.
    virtual void reportSaveShortfall(const FocusRuntimeSaveReport &report) = 0;
    /// Appends one journey event for the request unless one of that stage exists for its journey; nothing while
    /// persistence needs recovery.
    virtual void recordJourneyEvent(QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date date)
        = 0;

    // The account whose data is live.

    [[nodiscard]] virtual const std::optional<QString> &activeActivityUserID() const = 0;
    virtual void setActiveActivityUserID(std::optional<QString> userID) = 0;
    /// Drops the control changes waiting to be reconciled with the store, and the flag that shows them.
    virtual void clearControlReconciliation() = 0;
    /// The stored data was rewritten: nothing needs recovery any more.
    virtual void markPersistenceReady() = 0;
    /// While raised, publishing a state that is already saved schedules no save.
    [[nodiscard]] virtual bool isApplyingAccountActivity() const = 0;
    /// Raised while an account activity publishes a state it saved already; lowered, changes are saved again.
    virtual void setApplyingAccountActivity(bool isApplying) = 0;
    /// The launch's browser work runs again once the next account is live.
    virtual void forgetResumedLaunchActivities() = 0;

protected:
    FocusRuntimeHost() = default;
    ~FocusRuntimeHost() = default;
    FocusRuntimeHost(const FocusRuntimeHost &) = delete;
    FocusRuntimeHost &operator=(const FocusRuntimeHost &) = delete;
};

} // namespace quorvane
