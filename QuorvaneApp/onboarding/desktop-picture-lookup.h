#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvane {

/// Asks the desktop which picture it shows: GNOME's background setting through the settings portal, else through
/// `gsettings`. The answer comes later, on the main thread, as a local file path; none when the desktop names no
/// local file. The one setting serves every screen, the primary one included.
namespace DesktopPictureLookup {

using Answer = std::function<void(std::optional<QString> path)>;
using Lookup = std::function<void(Answer answer)>;

/// The GNOME lookup; `isDark` prefers the dark-style picture where the desktop has one. `context` bounds the
/// lifetime of the work: no answer comes once it is gone.
[[nodiscard]] Lookup gnome(bool isDark, QObject *context);
/// The local path a "picture-uri" value names: a file URI or an absolute path, surrounding quotes dropped.
[[nodiscard]] std::optional<QString> pathFromSetting(const QString &value);

} // namespace DesktopPictureLookup

} // namespace quorvane
