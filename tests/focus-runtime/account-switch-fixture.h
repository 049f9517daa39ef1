#pragma once

#include "focus-runtime-fixture.h"

#include "focus-runtime/account-data/focus-runtime-account-data-layout.h"

#include "account/archives/quorvane-account-deletion-tombstone-store.h"
#include "account/archives/quorvane-account-scoped-store.h"
#include "ledger/backup/quorvane-account-scoped-archive.h"

#include <QSet>
#include <QStringList>

#include <initializer_list>

namespace quorvane::testing_support {

/// Thrown in place of the rest of a run, as when the process ends between two writes. Not a `std::exception`, so
/// that no handler of the store or the runtime can take it for a failed write and react to it.
struct ProcessStopped { };

/// A real store over a real defaults file that records the writes the account switch is made of and can be told to
/// stop after the n-th of them, or to fail it.
class InterruptibleFocusRuntimeStore final : public FocusRuntimeStore {
public:
    enum class Interruption {
        /// The n-th write happens, then the process stops.
        StopsAfterWrite,
        /// The n-th write fails as a defaults database that does not read back what was written would.
        WriteFails,
    };

    using FocusRuntimeStore::FocusRuntimeStore;

    /// Counts from the next write on; each of the writes numbered is interrupted. Saves already handed to the writer
    /// are written first, uncounted.
    void interrupt(std::initializer_list<int> writeNumbers, Interruption interruption)
    {
        waitForSaves();
        m_count = 0;
        m_targets = QSet<int>(writeNumbers.begin(), writeNumbers.end());
        m_interruption = interruption;
    }
    [[nodiscard]] bool hasInterrupted() const { return m_hasInterrupted; }

    void writeSnapshot(const FocusRuntimeSnapshot &snapshot) const override
    {
        perform(QStringLiteral("snapshot"), [&] { FocusRuntimeStore::writeSnapshot(snapshot); });
    }

    /// The writes made so far, named by what they wrote.
    mutable QStringList writes;

protected:
    void writeAccountRecord(const FocusRuntimeAccountData &record, const QString &accountID) const override
    {
        perform(QStringLiteral("record ") + accountID.trimmed(),
            [&] { FocusRuntimeStore::writeAccountRecord(record, accountID); });
    }
    void writePendingAccountSwitch(const FocusRuntimePendingAccountSwitch &record) const override
    {
        perform(QStringLiteral("switch record"), [&] { FocusRuntimeStore::writePendingAccountSwitch(record); });
    }
    void removePendingAccountSwitch() const override
    {
        perform(QStringLiteral("switch record removed"), [&] { FocusRuntimeStore::removePendingAccountSwitch(); });
    }
    void writeActiveAccountID(const QString &accountID) const override
    {
        perform(QStringLiteral("marker ") + accountID.trimmed(),
            [&] { FocusRuntimeStore::writeActiveAccountID(accountID); });
    }
    void removeActiveAccountID() const override
    {
        perform(QStringLiteral("marker removed"), [&] { FocusRuntimeStore::removeActiveAccountID(); });
    }

private:
    template <class Write> void perform(const QString &name, Write &&write) const
    {
        const bool isTarget = m_targets.contains(++m_count);
        if (isTarget && m_interruption == Interruption::WriteFails) {
            m_hasInterrupted = true;
            throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::SaveNotConfirmed);
        }
        write();
        writes.append(name);
        if (isTarget) {
            m_hasInterrupted = true;
            throw ProcessStopped {};
        }
    }

    mutable int m_count = 0;
    QSet<int> m_targets;
    Interruption m_interruption = Interruption::StopsAfterWrite;
    mutable bool m_hasInterrupted = false;
};

/// The runtime fixture with runtimes over stores of the test's choosing, as after a restart, and direct views of
/// the stored per-account data.
class AccountSwitchFixture : public FocusRuntimeFixture {
protected:
    /// Over the fixture's backup folder unless `backups` says otherwise.
    [[nodiscard]] std::shared_ptr<InterruptibleFocusRuntimeStore> makeInterruptibleStore(
        std::optional<QuorvaneBackupFileStore> backups = std::nullopt)
    {
        return std::make_shared<InterruptibleFocusRuntimeStore>(
            m_defaults, backups.value_or(QuorvaneBackupFileStore::withRoot(backupRoot())), m_scheduler);
    }

    /// Backups as on a computer without a cloud documents container.
    [[nodiscard]] static QuorvaneBackupFileStore unavailableBackups()
    {
        return QuorvaneBackupFileStore([] { return std::optional<QString>(); });
    }

    [[nodiscard]] FocusRuntimeAccountDataLayout keys() { return FocusRuntimeAccountDataLayout(m_defaults); }

    /// The account's record in the per-account map.
    [[nodiscard]] std::optional<FocusRuntimeAccountData> storedRecord(const QString &accountID)
    {
        waitForSaves();
        return keys().accountDataStore().load<FocusRuntimeAccountData>(accountID);
    }

    void storeRecord(QStringView archiveKey, const QString &accountID, const FocusRuntimeAccountData &record)
    {
        QuorvaneAccountScopedStore(m_defaults, archiveKey.toString()).save(record, accountID, false);
    }

    void storeSnapshot(const FocusRuntimeSnapshot &snapshot)
    {
        m_defaults.set(FocusRuntimeAccountDataLayout::snapshotKey.toString(),
            DefaultsValue::data(QByteArray::fromStdString(dumpJson(snapshot.toJson()))));
    }

    [[nodiscard]] QuorvaneBackupFileStore backupFiles() const
    {
        return QuorvaneBackupFileStore::withRoot(backupRoot());
    }

    /// The accounts of an archive backup file; none when it cannot be read.
    [[nodiscard]] std::optional<QStringList> backupAccounts(const QuorvaneBackupFile &file) const
    {
        try {
            return backupFiles().read<QuorvaneAccountScopedArchive>(file).payload.values.keys();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    void writeBackupArchive(const QuorvaneBackupFile &file, const QMap<QString, QByteArray> &values)
    {
        backupFiles().write(QuorvaneAccountScopedArchive {.values = values}, file, Date {7.0e8});
    }
};

} // namespace quorvane::testing_support
