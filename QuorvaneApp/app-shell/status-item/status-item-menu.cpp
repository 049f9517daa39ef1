/*
 * Holds the fixed list of the status item's menu entries and builds a QMenu from such a list. Each
 * action passes its entry's command to the one handler given for the whole menu.
 */
#include "status-item-menu.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace quorvane {

QList<StatusItemMenuEntry> StatusItemMenu::entries()
{
    return {
        {.command = StatusItemCommand::OpenPopup, .title = u"Open Quorvane"_s, .shortcut = {}, .startsSection = false},
        {.command = StatusItemCommand::Settings,
            .title = u"Settings…"_s,
            .shortcut = QKeySequence(Qt::ControlModifier | Qt::Key_Comma),
            .startsSection = false},
        {.command = StatusItemCommand::Quit,
            .title = u"Quit Quorvane…"_s,
            .shortcut = QKeySequence(Qt::ControlModifier | Qt::Key_Q),
            .startsSection = true},
    };
}

void StatusItemMenu::fill(
    QMenu &menu, const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler)
{
    // Clearing deletes the actions the menu owns, and their connections with them, so a refilled
    // menu cannot call an earlier handler.
    menu.clear();
    for (const StatusItemMenuEntry &entry : entries) {
        if (entry.startsSection)
            menu.addSeparator();
        QAction *action = menu.addAction(entry.title);
        action->setShortcut(entry.shortcut);
        // The application's own key handling runs the shortcut; the menu only shows it.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The lambda keeps copies, because the entry and the handler parameter are gone by the
        // time the user chooses. An empty handler makes the choice do nothing.
        QObject::connect(action, &QAction::triggered, &menu, [handler, command = entry.command] {
            if (handler)
                handler(command);
        });
    }
}

} // namespace quorvane
