#include "popup/menu-bar-popup-page-registry.h"

#include "foundation/main-thread.h"

namespace quorvane {

MenuBarPopupPageRegistry::MenuBarPopupPageRegistry(QObject *parent)
    : QObject(parent)
{
}

void MenuBarPopupPageRegistry::setPage(
    MenuBarPopupRoute::Kind kind, QUrl url, QObject *viewModel, bool takesInteraction)
{
    assertMainThread();
    if (url.isEmpty()) {
        if (m_pages.remove(kind) == 0)
            return;
    } else {
        m_pages.insert(kind, Page {std::move(url), viewModel, takesInteraction});
        if (viewModel)
            connect(viewModel, &QObject::destroyed, this, &MenuBarPopupPageRegistry::pagesChanged);
    }
    Q_EMIT pagesChanged();
}

std::optional<MenuBarPopupPageRegistry::Page> MenuBarPopupPageRegistry::page(MenuBarPopupRoute::Kind kind) const
{
    const auto found = m_pages.constFind(kind);
    if (found == m_pages.constEnd() || found->viewModel.isNull())
        return std::nullopt;
    return *found;
}

} // namespace quorvane
