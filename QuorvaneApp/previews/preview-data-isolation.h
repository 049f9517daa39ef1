#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace quorvane {

/// Keeps everything a preview launch stores away from the user's own data: before anything is read, the user's data,
/// configuration, cache, state and runtime folders and the backup container are pointed into a private temporary
/// folder, which goes with this object at the end of the process. So the standard defaults, the onboarding flag, the
/// analytics choice, the login item and the app-URL socket of a preview all live and die there, and a preview neither
/// answers nor takes over the links meant for a running Quorvane.
///
/// Construct it first thing in `main`, before the application object, and only for a preview launch.
class PreviewDataIsolation final {
public:
    /// Stops the process when the folder cannot be made, before anything was written.
    PreviewDataIsolation();
    PreviewDataIsolation(const PreviewDataIsolation &) = delete;
    PreviewDataIsolation &operator=(const PreviewDataIsolation &) = delete;

    [[nodiscard]] QString path() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
};

} // namespace quorvane
