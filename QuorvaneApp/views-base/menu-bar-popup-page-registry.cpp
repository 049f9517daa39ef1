/*
 * Holds at most one page entry per route kind, wrapping a fixed view model in a factory so that
 * both ways of registering end in setPageFactory, and signals when an entry changes.
 */
#include "views-base/menu-bar-popup-page-registry.h"

#include "foundation/main-thread.h"

namespace quorvane {

MenuBarPopupPageRegistry::MenuBarPopupPageRegistry(QObject *parent)
    : QObject(parent)
{
}

void MenuBarPopupPageRegistry::setPage(MenuBarPopupRoute::Kind kind, QObject *viewModel)
{
    assertMainThread();
    if (!viewModel) {
        setPageFactory(kind, {});
        return;
    }
    // By the time destroyed is emitted, the QPointer below already reads null, so a listener that
    // asks for the page again gets null instead of a dangling pointer.
    connect(viewModel, &QObject::destroyed, this, &MenuBarPopupPageRegistry::pagesChanged);
    QPointer<QObject> held {viewModel};
    setPageFactory(kind, [held](const MenuBarPopupRoute &) { return held.data(); });
}

void MenuBarPopupPageRegistry::setPageFactory(MenuBarPopupRoute::Kind kind, MakeViewModel makeViewModel)
{
    assertMainThread();
    if (!makeViewModel) {
        // Removing a kind that has no page changes nothing, so no signal goes out.
        if (m_pages.remove(kind) == 0)
            return;
    } else {
        // The new Page starts with fillsPopup false, even when it replaces one that filled the
        // popup.
        m_pages.insert(kind, Page {std::move(makeViewModel)});
    }
    Q_EMIT pagesChanged();
}

void MenuBarPopupPageRegistry::setFillsPopup(MenuBarPopupRoute::Kind kind, bool fillsPopup)
{
    assertMainThread();
    const auto found = m_pages.find(kind);
    if (found == m_pages.end() || found->fillsPopup == fillsPopup)
        return;
    found->fillsPopup = fillsPopup;
    Q_EMIT pagesChanged();
}

std::optional<MenuBarPopupPageRegistry::Page> MenuBarPopupPageRegistry::page(MenuBarPopupRoute::Kind kind) const
{
    const auto found = m_pages.constFind(kind);
    if (found == m_pages.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace quorvane
