/*
 * Keeps at most one page entry per route kind and emits pagesChanged whenever an entry is stored,
 * removed or changes its size flag. A fixed view model is wrapped in a factory, so both ways of
 * registering a page end in setPageFactory and are looked up alike.
 */
#include "popup/menu-bar-popup-page-registry.h"

#include "foundation/main-thread.h"

namespace quorvane {

MenuBarPopupPageRegistry::MenuBarPopupPageRegistry(QObject *parent)
    : QObject(parent)
{
}

void MenuBarPopupPageRegistry::setPage(
    MenuBarPopupRoute::Kind kind, QUrl url, QObject *viewModel, bool takesInteraction, bool takesSharePresenter)
{
    assertMainThread();
    if (viewModel && !url.isEmpty())
        connect(viewModel, &QObject::destroyed, this, &MenuBarPopupPageRegistry::pagesChanged);
    // Held weakly because the registry does not own it: once it is destroyed the factory returns
    // null instead of a dangling pointer.
    QPointer<QObject> held {viewModel};
    setPageFactory(kind, std::move(url), [held](const MenuBarPopupRoute &) { return held.data(); },
        takesInteraction, takesSharePresenter);
}

void MenuBarPopupPageRegistry::setPageFactory(MenuBarPopupRoute::Kind kind, QUrl url, MakeViewModel makeViewModel,
    bool takesInteraction, bool takesSharePresenter)
{
    assertMainThread();
    if (url.isEmpty() || !makeViewModel) {
        if (m_pages.remove(kind) == 0)
            return;
    } else {
        // The new entry starts with fillsPopup false, so setFillsPopup has to be called again
        // after a page is replaced.
        m_pages.insert(kind, Page {std::move(url), std::move(makeViewModel), takesInteraction, takesSharePresenter});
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
