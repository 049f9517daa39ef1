/*
 * Decides whether the session in a loaded snapshot may go on running for an account. The checks
 * run from the load's source and owner through the session's time to its controls, sites and
 * evidence, and the first one that fails ends with no session. Nothing is repaired or trimmed: the
 * session comes back exactly as stored or not at all.
 */
#include "focus-runtime-session-carry-over.h"

#include "control-model/quorvane-control-lifetime-policy.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

bool isInForce(const Control &control, Date now, const Calendar &calendar)
{
    // A control that is still selected but whose lifetime has run out at `now` does not count as
    // in force.
    return control.isSelectedForEnforcement()
        && QuorvaneControlLifetimePolicy::isActive(
            now, control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
}

/// Every evidence record of the session, one per control, says what the session says.
bool isBackedByEvidence(const FocusAllowedSession &session, const QSet<QUuid> &controlIDs,
    const QList<QuorvaneAllowedSessionEvidence> &evidence)
{
    const double duration = session.endsAt.secondsSince(session.startedAt);
    QList<QuorvaneAllowedSessionEvidence> records;
    for (const QuorvaneAllowedSessionEvidence &record : evidence) {
        if (record.id == session.id)
            records.append(record);
    }
    // The count alone is not enough: for controls A and B, two records that both name A pass here,
    // but leave recordedControls as {A} and fail the comparison at the end.
    if (records.size() != controlIDs.size())
        return false;
    QSet<QUuid> recordedControls;
    for (const QuorvaneAllowedSessionEvidence &record : std::as_const(records)) {
        // Both comparisons are exact, so a record granted 900 seconds does not back a session that
        // spans 899.
        if (record.startedAt != session.startedAt || record.grantedDuration != duration)
            return false;
        recordedControls.insert(record.controlID);
    }
    return recordedControls == controlIDs;
}

} // namespace

std::optional<FocusAllowedSession> restorableActiveSession(
    const FocusRuntimeStoreLoadOutcome &outcome, const QString &accountID, Date now, const Calendar &calendar)
{
    // Snapshots adopted from the older key or the backup never hold a session worth trusting.
    if (outcome.outcomeCase() != FocusRuntimeStoreLoadOutcome::Case::Loaded
        || outcome.source() != FocusRuntimeSnapshotSource::CurrentLocal)
        return std::nullopt;
    const FocusRuntimeSnapshot &snapshot = *outcome.snapshot();
    if (snapshot.ownerUserID != accountID || !snapshot.activeSession)
        return std::nullopt;
    const FocusAllowedSession &session = *snapshot.activeSession;
    // The start belongs to the session and the end does not: one from 10:00 to 10:15 is kept at
    // 10:00:00 and dropped at 10:15:00.
    if (now < session.startedAt || !(now < session.endsAt))
        return std::nullopt;
    if (session.controlIDs.isEmpty() || session.allowedDomains.isEmpty())
        return std::nullopt;

    const QSet<QUuid> controlIDs(session.controlIDs.cbegin(), session.controlIDs.cend());
    QList<Control> controls;
    for (const Control &control : snapshot.controls) {
        if (controlIDs.contains(control.id))
            controls.append(control);
    }
    // A session naming A and B finds one control when B has been deleted and three when B is
    // stored twice; either way it is refused.
    if (controls.size() != controlIDs.size())
        return std::nullopt;
    if (!std::all_of(controls.cbegin(), controls.cend(),
            [&](const Control &control) { return isInForce(control, now, calendar); }))
        return std::nullopt;

    QSet<QString> siteDomains;
    for (const Control &control : std::as_const(controls)) {
        for (const WebsiteTarget &site : control.sites)
            siteDomains.insert(site.domain);
    }
    if (!std::all_of(session.allowedDomains.cbegin(), session.allowedDomains.cend(),
            [&](const QString &domain) { return siteDomains.contains(domain); }))
        return std::nullopt;

    // The stored source is a bare domain, so it needs a scheme before it can be parsed and put to
    // allowsURL.
    const QUrl source(u"https://"_s + session.sourceDomain, QUrl::StrictMode);
    if (!source.isValid() || source.host().isEmpty() || !session.allowsURL(source))
        return std::nullopt;

    if (!isBackedByEvidence(session, controlIDs, snapshot.dayActivity.allowedSessionEvidence))
        return std::nullopt;
    return session;
}

} // namespace quorvane
