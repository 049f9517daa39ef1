/*
 * Moves data from the older layouts, which did not keep everything per account, into the
 * per-account map. claimLegacyData first merges the older account records, then loads the legacy
 * activities, decides which account owns the snapshot's controls, and saves a record for each
 * account. What cannot be given to an account for sure is kept under the unclaimed ID rather than
 * dropped. The claim is marked only after these records are saved, so an error before that leaves
 * it to be run again. The snapshot is cleared last, as its data then lives in the map.
 */
#include "focus-runtime-store.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"
#include "focus-runtime/runtime/store/focus-runtime-store-failures.h"

#include "focus-runtime/account-data/focus-runtime-account-data-merge.h"
#include "focus-runtime/account-data/focus-runtime-snapshot-clearing.h"

#include "account/archives/quorvane-account-deletion-tombstone-store.h"
#include "account/archives/quorvane-account-scoped-store.h"
#include "foundation/quorvane-json-date-coding.h"
#include "ledger/backup/quorvane-account-scoped-archive.h"

#include "foundation/logging.h"

#include <algorithm>

namespace quorvane {

namespace {

// Must match the date encoding the records were stored with, or their dates would be read wrongly.
constexpr QuorvaneJSONCoder storedRecordCoder(DateEncoding::SecondsSinceReference);

// Counts the items that refer to one of the given controls; resolveLegacyOwner uses the counts as
// votes for an account.
template <class T> qsizetype countReferencing(const QList<T> &items, const QSet<QUuid> &controlIDs)
{
    return std::count_if(
        items.cbegin(), items.cend(), [&](const T &item) { return controlIDs.contains(item.controlID); });
}

} // namespace

// Returns the snapshot cleared of account data when the claim ran, and the given one untouched
// when the scoping version shows there is nothing to claim.
FocusRuntimeSnapshot FocusRuntimeStore::claimLegacyData(const FocusRuntimeSnapshot &snapshot) const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    FocusRuntimeAccountDataLayout keys = layout();
    if (keys.scopingVersion() > 2)
        return snapshot;

    // Comes first so that the activities claimed below are merged onto these records.
    migrateV2AccountData();
    QMap<QString, FocusRuntimeLegacyAccountActivity> activities = loadLegacyActivities();

    // The owner is what the snapshot itself names. The candidate may also come from the legacy
    // marker, which is weaker evidence, so resolveLegacyOwner gets both.
    const std::optional<QString> owner = FocusRuntimeAccountDataLayout::normalizedAccountID(snapshot.ownerUserID);
    const std::optional<QString> candidate = owner ? owner : keys.legacyActiveAccountID();
    const FocusRuntimeLegacyAccountActivity ownActivity = FocusRuntimeLegacyAccountActivity::of(snapshot);
    // The snapshot's own activity joins the candidate's before the votes are counted, so the
    // candidate has an entry even if none was stored.
    if (candidate) {
        const auto stored = activities.constFind(*candidate);
        activities.insert(
            *candidate, stored == activities.cend() ? ownActivity : mergedLegacyActivity(stored.value(), ownActivity));
    }

    QSet<QUuid> controlIDs;
    for (const Control &control : snapshot.controls)
        controlIDs.insert(control.id);
    const std::optional<QString> legacyOwner = resolveLegacyOwner(activities, controlIDs, candidate, owner);

    const QString unclaimedAccountID = FocusRuntimeAccountDataLayout::unclaimedLegacyAccountID.toString();
    std::optional<FocusRuntimeLegacyAccountActivity> unclaimedActivity;
    for (auto entry = activities.cbegin(); entry != activities.cend(); ++entry) {
        FocusRuntimeLegacyAccountActivity activity = entry.value();
        // With A as candidate and B as owner of the controls, A's activity is set aside for the
        // unclaimed ID, A's record is merged with empty activity, and B's record gets the
        // controls.
        if (candidate && entry.key() == *candidate && legacyOwner && *legacyOwner != entry.key()) {
            // The candidate's activity refers to controls that another account owns: it is nobody's for sure.
            unclaimedActivity = activity;
            activity = {};
        }
        FocusRuntimeAccountData record = activity.accountData();
        // Controls, streak history and friction preference exist only in the snapshot, so they go
        // to the one account resolved as owner.
        if (legacyOwner && entry.key() == *legacyOwner) {
            record.controls = snapshot.controls;
            record.activeControlID = snapshot.activeControlID;
            record.dayActivity.streakHistory = snapshot.dayActivity.streakHistory;
            record.frictionPreference = snapshot.frictionPreference;
        }
        mergeAndSaveAccountData(record, entry.key());
    }
    if (unclaimedActivity)
        mergeAndSaveAccountData(unclaimedActivity->accountData(), unclaimedAccountID);

    // Handles what the loop could not place. Without a resolved owner, a snapshot with controls
    // goes whole to the unclaimed ID. One without controls goes there only if there is no
    // candidate either, since a candidate has already received its activity.
    const FocusRuntimeAccountData snapshotData = snapshot.accountData();
    if (legacyOwner && !activities.contains(*legacyOwner)) {
        mergeAndSaveAccountData(snapshotData, *legacyOwner);
    } else if (!legacyOwner
        && (!snapshot.controls.isEmpty() || (!candidate && snapshotData != FocusRuntimeAccountData::empty()))) {
        mergeAndSaveAccountData(snapshotData, unclaimedAccountID);
    } else if (legacyOwner && !candidate && ownActivity != FocusRuntimeLegacyAccountActivity {}) {
        // Without a candidate the snapshot's own usage went to no account's activity; the owner of the controls
        // only got its stored activity, so the snapshot's is kept apart rather than dropped.
        mergeAndSaveAccountData(ownActivity.accountData(), unclaimedAccountID);
    }

    // The legacy activities are cleared only once the new records are in the backup, so a failed
    // backup write leaves the old copies in place.
    const QMap<QString, QByteArray> records = keys.accountDataStore().archives();
    // Every activity claimed above is in the per-account map now, so an empty map means there was nothing to claim;
    // writing it would only empty a backup that may hold other accounts' records.
    if (records.isEmpty() || writeActivitiesBackup(records)) {
        QSet<QString> claimedAccountIDs;
        for (auto entry = activities.cbegin(); entry != activities.cend(); ++entry)
            claimedAccountIDs.insert(entry.key());
        clearLegacyActivities(claimedAccountIDs);
    }

    keys.markLegacyDataClaimed();
    // loadAccountData names a previous owner only while this marker exists, so the snapshot left
    // behind is not saved over an account's record.
    removeActiveAccountID();

    const FocusRuntimeSnapshot cleared = clearedOfAccountData(snapshot);
    writeSnapshot(cleared);
    return cleared;
}

// An account can have several older archives, and each is merged into its record in turn. One that
// does not decode throws, which stops the claim before it is marked.
void FocusRuntimeStore::migrateV2AccountData() const
{
    const QMap<QString, QList<QByteArray>> olderRecords = layout().olderAccountDataStore().readArchiveMap();
    for (auto entry = olderRecords.cbegin(); entry != olderRecords.cend(); ++entry) {
        for (const QByteArray &data : entry.value())
            mergeAndSaveAccountData(storedRecordCoder.decode<FocusRuntimeAccountData>(data), entry.key());
    }
}

// Gives one merged activity per account. An empty local map is first refilled from the backup, so
// that activity found only there is claimed too.
QMap<QString, FocusRuntimeLegacyAccountActivity> FocusRuntimeStore::loadLegacyActivities() const
{
    FocusRuntimeAccountDataLayout keys = layout();
    QuorvaneAccountScopedStore activityStore = keys.legacyActivityStore();
    // While a deletion is pending the backup may still hold the deleted account's activity.
    if (!activityStore.hasAnyArchive() && !keys.deletionTombstones().hasTombstones()) {
        try {
            const QuorvaneAccountScopedArchive archive
                = m_backupStore
                      .read<QuorvaneAccountScopedArchive>(QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser())
                      .payload;
            activityStore.replaceAll(archive.values);
        } catch (const std::exception &error) {
            // Any other failure means a backup exists but cannot be read. Going on would mark the
            // claim as done without its activity.
            if (!detail::isNothingStored(error))
                throw;
        }
    }

    QMap<QString, FocusRuntimeLegacyAccountActivity> activities;
    const QMap<QString, QList<QByteArray>> stored = activityStore.readArchiveMap();
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        std::optional<FocusRuntimeLegacyAccountActivity> merged;
        for (const QByteArray &data : entry.value()) {
            const auto activity = storedRecordCoder.decode<FocusRuntimeLegacyAccountActivity>(data);
            merged = merged ? mergedLegacyActivity(*merged, activity) : activity;
        }
        // An account whose archive list is empty gets no entry.
        if (merged)
            activities.insert(entry.key(), *merged);
    }
    return activities;
}

// Picks the account that owns the snapshot's controls, or none if that is uncertain. References in
// the stored activity outrank the named owner: with 5 for A and 3 for B it is A, whatever the
// snapshot says.
std::optional<QString> FocusRuntimeStore::resolveLegacyOwner(
    const QMap<QString, FocusRuntimeLegacyAccountActivity> &activities, const QSet<QUuid> &controlIDs,
    const std::optional<QString> &candidate, const std::optional<QString> &owner)
{
    qsizetype largestCount = 0;
    QList<QString> mostReferencing;
    for (auto entry = activities.cbegin(); entry != activities.cend(); ++entry) {
        const FocusRuntimeLegacyAccountActivity &activity = entry.value();
        const qsizetype count = countReferencing(activity.dayActivity.dayRecords, controlIDs)
            + countReferencing(activity.dayActivity.journeyEvents, controlIDs)
            + countReferencing(activity.dayActivity.allowedSessionEvidence, controlIDs);
        // A higher count starts the list anew and an equal one joins it, so counts of 2, 5 and 5
        // leave the last two accounts. Accounts without a reference are not listed.
        if (count > largestCount) {
            largestCount = count;
            mostReferencing = {entry.key()};
        } else if (count == largestCount && count > 0) {
            mostReferencing.append(entry.key());
        }
    }
    // A tie gives no owner at all and does not fall back to the named one, as the controls could
    // belong to either account.
    if (largestCount >= 1)
        return mostReferencing.size() == 1 ? std::optional<QString>(mostReferencing.first()) : std::nullopt;
    if (controlIDs.isEmpty())
        return std::nullopt;
    if (owner)
        return owner;
    // Here the candidate comes from the legacy marker alone, so it is believed only if no other
    // account has any activity.
    if (candidate && activities.size() == 1 && activities.contains(*candidate))
        return candidate;
    return std::nullopt;
}

// Adds to the account's stored record instead of replacing it, so several sources can be saved for
// one account one after the other.
void FocusRuntimeStore::mergeAndSaveAccountData(const FocusRuntimeAccountData &record, const QString &accountID) const
{
    // What it reads or replaces must include the saves handed to the writer before it.
    waitForSaves();
    const std::optional<FocusRuntimeAccountData> stored
        = layout().accountDataStore().load<FocusRuntimeAccountData>(accountID);
    writeAccountRecord(stored ? mergedAccountData(*stored, record) : record, accountID);
}

// Failures to remove, read or write are logged and not thrown, so leftover legacy copies do not
// stop the claim from being marked.
void FocusRuntimeStore::clearLegacyActivities(const QSet<QString> &claimedAccountIDs) const
{
    try {
        layout().legacyActivityStore().removeAll();
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "legacy_activities_not_removed", {{"code", errorCode(error)}});
    }

    // Only the claimed accounts leave the backup: it may hold activity that never reached this computer's map
    // (a restore is skipped while a deletion is pending), and that stays the user's.
    const QuorvaneBackupFile &file = QuorvaneBackupFile::macosFocusRuntimeActivitiesByUser();
    // Stays as constructed when the backup file is missing, and the write below still runs. Any
    // other read failure returns first, so that an unreadable file is not overwritten.
    QuorvaneAccountScopedArchive kept;
    try {
        kept = m_backupStore.read<QuorvaneAccountScopedArchive>(file).payload;
    } catch (const std::exception &error) {
        if (!detail::isMissingBackupFile(error)) {
            logWarning(lcFocusRuntime(), "legacy_activities_backup_not_cleared", {{"code", errorCode(error)}});
            return;
        }
    }
    // Keys are compared in normalized form but kept as they were spelled. A key that does not
    // normalize cannot be matched to a claimed account, so its entry stays.
    QMap<QString, QByteArray> unclaimed;
    for (auto entry = kept.values.cbegin(); entry != kept.values.cend(); ++entry) {
        const std::optional<QString> accountID = FocusRuntimeAccountDataLayout::normalizedAccountID(entry.key());
        if (!accountID || !claimedAccountIDs.contains(*accountID))
            unclaimed.insert(entry.key(), entry.value());
    }
    kept.values = unclaimed;
    try {
        m_backupStore.write(kept, file, m_clock.now());
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "legacy_activities_backup_not_cleared", {{"code", errorCode(error)}});
    }
}

} // namespace quorvane
