#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QMenu;

namespace quorvane {

/// What the status item's own menu (a right click on the tray icon) offers.
enum class StatusItemCommand {
    /// Shows the popup, or the onboarding window while it is on screen.
    OpenPopup,
    /// "Settings…": the popup's Settings page.
    Settings,
    /// "Quit Quorvane…": through the quit confirmation and its protection steps while someone is signed in.
    Quit,
};

struct StatusItemMenuEntry {
    StatusItemCommand command = StatusItemCommand::OpenPopup;
    QString title;
    /// The application's own shortcut for the command, shown beside it; empty for none.
    QKeySequence shortcut;
    /// A separator goes above the entry.
    bool startsSection = false;

    friend bool operator==(const StatusItemMenuEntry &, const StatusItemMenuEntry &) = default;
};

namespace StatusItemMenu {

/// The entries in their order.
[[nodiscard]] QList<StatusItemMenuEntry> entries();

/// Replaces what `menu` holds by the entries; choosing one runs `handler` with its command.
void fill(QMenu &menu, const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler);

} // namespace StatusItemMenu

} // namespace quorvane
