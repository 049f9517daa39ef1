#pragma once

#include "views-base/menu-bar-popup-route.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quorvane {

/// How to get the view model of each route's page, handed over by the app shell; the popup's view draws the page
/// that belongs to the route's kind. A route without an entry, or whose view model cannot be made (a control that
/// is gone), shows an empty page of the popup's page size.
class MenuBarPopupPageRegistry final : public QObject {
    Q_OBJECT
public:
    /// Makes the page view model of `route`, or returns null when the route has nothing to show. A returned object
    /// without a parent belongs to the popup, which deletes it once another page has replaced the page; one with a
    /// parent stays its parent's, and the popup only holds it weakly.
    using MakeViewModel = std::function<QObject *(const MenuBarPopupRoute &route)>;

    struct Page {
        MakeViewModel makeViewModel;
        /// The page takes the whole popup and keeps its own margins and the header's inset (it scrolls itself).
        bool fillsPopup = false;
    };

    explicit MenuBarPopupPageRegistry(QObject *parent = nullptr);

    /// Replaces the page of every route of `kind` by one that always shows `viewModel`, which is not owned; null
    /// removes it.
    void setPage(MenuBarPopupRoute::Kind kind, QObject *viewModel);
    /// Replaces the page of every route of `kind` by one whose view model is made for each route shown; an empty
    /// function removes it.
    void setPageFactory(MenuBarPopupRoute::Kind kind, MakeViewModel makeViewModel);
    /// The page of `kind` takes the whole popup; set after the page.
    void setFillsPopup(MenuBarPopupRoute::Kind kind, bool fillsPopup);
    /// None while the route has no page.
    [[nodiscard]] std::optional<Page> page(MenuBarPopupRoute::Kind kind) const;

Q_SIGNALS:
    void pagesChanged();

private:
    QHash<MenuBarPopupRoute::Kind, Page> m_pages;
};

} // namespace quorvane
