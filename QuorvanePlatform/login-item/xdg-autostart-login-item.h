#pragma once

#include "login-item-service.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

/// The login item as an XDG autostart entry: "quorvane.desktop" in the "autostart" folder of the user's
/// configuration directory ($XDG_CONFIG_HOME, else ~/.config), starting the given executable with the given
/// arguments.
class XdgAutostartLoginItem final : public LoginItemService {
public:
    /// `executablePath` is the absolute path to start; empty means the application cannot be found.
    explicit XdgAutostartLoginItem(QString executablePath, QStringList arguments = {});
    /// Over the running executable, started with `arguments` (those a start at login needs to be the same
    /// installation as this one).
    [[nodiscard]] static XdgAutostartLoginItem forRunningApplication(QStringList arguments = {});

    /// The entry's full path, under the configuration directory as the environment names it now.
    [[nodiscard]] static QString entryPath();
    /// The "Exec" value that starts `executablePath` with `arguments`: each quoted by the desktop entry rules and
    /// escaped as a string value. None for a path that is not absolute, or a path or argument that holds a control
    /// character, which no entry can carry safely.
    [[nodiscard]] static std::optional<QString> execValue(
        const QString &executablePath, const QStringList &arguments = {});

    /// Enabled when the entry exists and is not hidden or switched off; not found without a usable executable.
    [[nodiscard]] LoginItemStatus status() const override;
    void registerItem() override;
    void unregisterItem() override;

private:
    QString m_executablePath;
    QStringList m_arguments;
};

} // namespace quorvane
