/*
 * Runs the open and closed state of a popover menu and tells a shared interaction object while the
 * menu is in use. Opening copies the rows and width and begins one external interaction. The
 * interaction ends when a row is chosen, the popover reports closing, the view disappears, the
 * interaction object is replaced or the menu is destroyed. A flag pairs each begin with one end,
 * whichever of these comes first.
 */
#include "menu-bar-native-menu.h"

#include "foundation/main-thread.h"

namespace quorvane {

namespace {

constexpr double rowStride = 36.0;
constexpr double dividerHeight = 1.0;
constexpr double paddingHeight = 12.0;

} // namespace

MenuBarNativeMenu::MenuBarNativeMenu(QObject *parent)
    : QObject(parent)
{
}

MenuBarNativeMenu::~MenuBarNativeMenu()
{
    endExternalInteraction();
}

void MenuBarNativeMenu::setInteraction(PopupExternalInteractions *interaction)
{
    if (m_interaction == interaction)
        return;
    // Ends on the old object before the pointer changes; otherwise the end call would go to an
    // object that never got the begin.
    endExternalInteraction();
    m_interaction = interaction;
    Q_EMIT interactionChanged();
}

void MenuBarNativeMenu::setItems(const QList<MenuBarNativeMenuItem> &items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void MenuBarNativeMenu::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
}

void MenuBarNativeMenu::setHasDirectAction(bool hasDirectAction)
{
    if (m_hasDirectAction == hasDirectAction)
        return;
    m_hasDirectAction = hasDirectAction;
    Q_EMIT hasDirectActionChanged();
}

double MenuBarNativeMenu::contentHeight(qsizetype count)
{
    if (count <= 0)
        return 0.0;
    // Dividers stand only between rows: three rows give 108 + 2 + 12 = 122.
    return rowStride * double(count) + dividerHeight * double(count - 1) + paddingHeight;
}

void MenuBarNativeMenu::toggle()
{
    assertMainThread();
    if (m_hasDirectAction) {
        Q_EMIT directActionTriggered();
        return;
    }
    if (m_items.isEmpty())
        return;
    if (m_isOpen) {
        // The count goes back when the popover reports that it has closed.
        setOpen(false);
        return;
    }
    // The flag can still be set when the menu reopens before the popover has reported its last
    // closing; the interaction then simply continues without a second begin.
    if (!m_hasExternalInteraction && m_interaction) {
        m_hasExternalInteraction = true;
        m_interaction->beginExternalInteraction();
    }
    // Rows and width are captured now; later changes show at the next opening.
    m_openItems = m_items;
    m_openWidth = m_width;
    m_isOpen = true;
    Q_EMIT openChanged();
}

void MenuBarNativeMenu::popoverClosed()
{
    assertMainThread();
    setOpen(false);
    endExternalInteraction();
}

void MenuBarNativeMenu::select(int index)
{
    assertMainThread();
    if (!m_isOpen || index < 0 || index >= m_openItems.size())
        return;
    // The id is copied before any signal goes out, because a handler could reopen the menu and
    // replace `m_openItems`. The choice is announced last, when the menu is already closed and its
    // interaction ended.
    const QString id = m_openItems.at(index).id;
    setOpen(false);
    endExternalInteraction();
    Q_EMIT itemChosen(id);
}

void MenuBarNativeMenu::disappear()
{
    setOpen(false);
    endExternalInteraction();
}

void MenuBarNativeMenu::setOpen(bool isOpen)
{
    if (m_isOpen == isOpen)
        return;
    m_isOpen = isOpen;
    Q_EMIT openChanged();
}

void MenuBarNativeMenu::endExternalInteraction()
{
    // A later closing report after `select` or `disappear` stops here, so the end is not sent
    // twice.
    if (!m_hasExternalInteraction)
        return;
    m_hasExternalInteraction = false;
    if (m_interaction)
        m_interaction->endExternalInteraction();
}

} // namespace quorvane
