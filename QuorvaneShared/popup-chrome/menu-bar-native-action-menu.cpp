/*
 * Turns the set of actions a control allows into menu rows, a popover width and one signal per
 * action. Rows and width are computed from the options on each read, so nothing has to be kept in
 * step; a changed option only announces itself through one shared signal. The row ids are the link
 * between building the menu and handling a choice.
 */
#include "menu-bar-native-action-menu.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr double narrowWidth = 176.0;
constexpr double wideWidth = 280.0;

} // namespace

MenuBarNativeActionMenu::MenuBarNativeActionMenu(QObject *parent)
    : QObject(parent)
{
}

QList<MenuBarNativeMenuItem> MenuBarNativeActionMenu::menuItems(const ControlActionMenuOptions &options)
{
    // The order of these checks is the order of the rows. Each id must match the string compared
    // in `choose`, or the row would do nothing when chosen.
    QList<MenuBarNativeMenuItem> items;
    if (options.allowsEditing)
        items.append({u"edit"_s, u"Edit"_s, u"pencil"_s, std::nullopt});
    if (options.canAddTargets)
        items.append({u"add"_s, u"Add websites"_s, u"plus"_s, std::nullopt});
    if (options.canRestart) {
        const QString title = options.restartTitle.isEmpty() ? u"Restart control"_s : options.restartTitle;
        items.append({u"restart"_s, title, u"arrow.clockwise"_s, std::nullopt});
    }
    if (options.canDelete)
        items.append({u"delete"_s, u"Delete"_s, u"trash"_s, std::nullopt});
    return items;
}

double MenuBarNativeActionMenu::menuWidth(const ControlActionMenuOptions &options)
{
    return (options.canRestart || options.canAddTargets) ? wideWidth : narrowWidth;
}

void MenuBarNativeActionMenu::update(bool &field, bool value)
{
    // `field` must refer to a member of `m_options`, since the signal makes readers compute rows
    // and width from there again.
    if (field == value)
        return;
    field = value;
    Q_EMIT optionsChanged();
}

void MenuBarNativeActionMenu::setAllowsEditing(bool value)
{
    update(m_options.allowsEditing, value);
}

void MenuBarNativeActionMenu::setCanAddTargets(bool value)
{
    update(m_options.canAddTargets, value);
}

void MenuBarNativeActionMenu::setCanRestart(bool value)
{
    update(m_options.canRestart, value);
}

void MenuBarNativeActionMenu::setRestartTitle(const QString &value)
{
    if (m_options.restartTitle == value)
        return;
    m_options.restartTitle = value;
    Q_EMIT optionsChanged();
}

void MenuBarNativeActionMenu::setCanDelete(bool value)
{
    update(m_options.canDelete, value);
}

QString MenuBarNativeActionMenu::accessibleName(bool isPrimaryFace) const
{
    return isPrimaryFace ? u"Restart control"_s : u"Control actions"_s;
}

void MenuBarNativeActionMenu::choose(const QString &id)
{
    // The option is checked again at the moment of choosing, so an unknown id, or one whose action
    // has been withdrawn since the row was shown, emits nothing.
    if (id == u"edit" && m_options.allowsEditing)
        Q_EMIT editChosen();
    else if (id == u"add" && m_options.canAddTargets)
        Q_EMIT addTargetsChosen();
    else if (id == u"restart" && m_options.canRestart)
        Q_EMIT restartChosen();
    else if (id == u"delete" && m_options.canDelete)
        Q_EMIT deleteChosen();
}

} // namespace quorvane
