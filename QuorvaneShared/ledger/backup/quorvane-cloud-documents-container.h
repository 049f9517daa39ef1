#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorvane {

/// The folder that stands in for the user's cloud documents container: `quorvane/cloud-documents` under the user's
/// data directory, unless the user points it at a synced folder of their own.
class QuorvaneCloudDocumentsContainer final {
public:
    QuorvaneCloudDocumentsContainer() = delete;

    /// Names the container folder, ahead of the setting.
    static constexpr const char *environmentVariable = "QUORVANE_CLOUD_DOCUMENTS_DIR";

    /// The environment variable when set, else `configuredDirectory` when not empty, else the default. A folder the
    /// user chose must be an absolute path to an existing directory (a synced folder that is not mounted is no
    /// container); the default is created on the first write. None when no folder qualifies.
    [[nodiscard]] static std::optional<QString> directory(const std::optional<QString> &configuredDirectory);
    /// "Documents" inside the container: the root of the backup files.
    [[nodiscard]] static std::optional<QString> documentsDirectory(const std::optional<QString> &configuredDirectory);
};

} // namespace quorvane
