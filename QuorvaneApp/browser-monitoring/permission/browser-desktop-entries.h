#pragma once

#include "browser-launcher.h"

#include "browser-monitoring/browsers/supported-browser.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

/// What keeping one browser's entry in step did.
enum class BrowserDesktopEntryChange {
    /// The user's entry was written from the system's, or rewritten because the system's changed.
    Written,
    /// The user's entry already matched the system's with access.
    Unchanged,
    /// The entry written for access was deleted.
    Removed,
    /// An entry of the user's own sits there; it is left as it is.
    KeptUsersOwn,
    /// The user's entry could not be written or deleted.
    Failed,
};

/// Where the browser's access stands for its entries.
enum class BrowserDesktopEntryAccess {
    /// The user has just granted access: the entries are written, or follow the system's.
    Granted,
    /// Access granted earlier still holds: entries written then follow the system's; none is added.
    Kept,
    /// Access ended: the entries written for it are deleted.
    Ended,
};

/// One entry file the browser's access touched.
struct BrowserDesktopEntryOutcome {
    /// The file in the user's applications folder.
    QString path;
    BrowserDesktopEntryChange change = BrowserDesktopEntryChange::Unchanged;

    friend bool operator==(const BrowserDesktopEntryOutcome &, const BrowserDesktopEntryOutcome &) = default;
};

/// Makes a browser's access last beyond one process. Access is an endpoint on a running browser, so a browser that
/// menus, docks or link handlers start has none unless its start asks for it: for each desktop entry the system
/// installs for the browser, an entry of the same file name in the user's applications folder (which those
/// launchers prefer to the system's) starts it with DevTools on the loopback address. The user's entry is the
/// system's with the switch added to every Exec line and one key that marks it as ours, so that it can be kept in
/// step with the system's after a browser update and deleted when access ends, and an entry the user made
/// themselves is never touched.
class BrowserDesktopEntries {
public:
    struct Folders {
        /// The user's applications folder, written to.
        QString user;
        /// The system's applications folders, most important first; only read.
        QStringList system;

        /// The folders of the XDG base directories.
        [[nodiscard]] static Folders standard();
    };

    /// The key that marks an entry written for access; its value is the system entry it was made from.
    static constexpr QLatin1StringView markerKey {"X-Quorvane-Access-Of"};

    explicit BrowserDesktopEntries(Folders folders);

    /// The file names under which the browser's packages install their desktop entries.
    [[nodiscard]] static QStringList entryFileNames(SupportedBrowser browser);
    /// The system entry's text with DevTools on the loopback address added to every Exec line (the main one and
    /// each action's) and the marker naming `systemPath`. An entry that D-Bus would activate is started through
    /// its Exec line instead; nothing else changes. An Exec line that already asks for a debugging port keeps it.
    [[nodiscard]] static QString withAccess(const QString &systemEntry, const QString &systemPath);
    /// How the entry's main Exec line starts the browser with no file or address: unquoted, field codes dropped.
    /// None when the entry has no Exec line in its main group or the line cannot be read.
    [[nodiscard]] static std::optional<BrowserCommand> launchCommand(const QString &entry);

    /// Writes, rewrites or deletes the browser's entries as `access` asks, each in step with the system's.
    [[nodiscard]] QList<BrowserDesktopEntryOutcome> keepInStep(
        SupportedBrowser browser, BrowserDesktopEntryAccess access) const;
    /// The browser's first system entry with access, as the user's entry holds it; none without a system entry.
    [[nodiscard]] std::optional<QString> entryWithAccess(SupportedBrowser browser) const;

    [[nodiscard]] const Folders &folders() const { return m_folders; }

private:
    /// The system entry of that file name, the first in folder order; empty when there is none.
    [[nodiscard]] QString systemEntryPath(const QString &fileName) const;
    [[nodiscard]] BrowserDesktopEntryOutcome keepEntryInStep(
        const QString &fileName, BrowserDesktopEntryAccess access) const;

    Folders m_folders;
};

} // namespace quorvane
