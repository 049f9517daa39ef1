#pragma once

#include "foundation/raw-value-enum.h"

#include <QMetaType>

#include <optional>

namespace quorvane {

/// Where a stored runtime snapshot came from.
enum class FocusRuntimeSnapshotSource {
    /// The current user-defaults key.
    CurrentLocal,
    /// The older user-defaults key.
    LegacyLocal,
    /// The snapshot backup file in the cloud documents container.
    ICloudBackup
};

template <> struct RawValueTable<FocusRuntimeSnapshotSource> {
    static constexpr std::array entries {
        std::pair {FocusRuntimeSnapshotSource::CurrentLocal, std::u16string_view(u"currentLocal")},
        std::pair {FocusRuntimeSnapshotSource::LegacyLocal, std::u16string_view(u"legacyLocal")},
        std::pair {FocusRuntimeSnapshotSource::ICloudBackup, std::u16string_view(u"iCloudBackup")}};
};

/// Whether the runtime may write its store: ready, or stopped because stored data from `source` failed to decode
/// and must not be overwritten until the account data is reloaded.
class FocusRuntimePersistenceState {
public:
    [[nodiscard]] static FocusRuntimePersistenceState ready() { return FocusRuntimePersistenceState(std::nullopt); }
    [[nodiscard]] static FocusRuntimePersistenceState recoveryRequired(FocusRuntimeSnapshotSource source)
    {
        return FocusRuntimePersistenceState(source);
    }

    /// Ready unless told otherwise.
    FocusRuntimePersistenceState() = default;

    [[nodiscard]] bool isReady() const { return !m_recoverySource; }
    /// Present exactly when recovery is required.
    [[nodiscard]] std::optional<FocusRuntimeSnapshotSource> recoverySource() const { return m_recoverySource; }

    friend bool operator==(const FocusRuntimePersistenceState &, const FocusRuntimePersistenceState &) = default;

private:
    explicit FocusRuntimePersistenceState(std::optional<FocusRuntimeSnapshotSource> recoverySource)
        : m_recoverySource(recoverySource)
    {
    }

    std::optional<FocusRuntimeSnapshotSource> m_recoverySource;
};

} // namespace quorvane

Q_DECLARE_METATYPE(quorvane::FocusRuntimePersistenceState)
