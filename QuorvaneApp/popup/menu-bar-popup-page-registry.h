#pragma once

#include "popup/menu-bar-popup-route.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvane {

/// Which view each route of the popup shows: the page's QML file ("qrc:/Quorvane/<Module>/qml/<Type>.qml") and how
/// to get its page view model, both handed over by the app shell. A route without an entry, or whose view model
/// cannot be made (a control that is gone), shows an empty page of the popup's page size.
class MenuBarPopupPageRegistry final : public QObject {
    Q_OBJECT
public:
    /// Makes the page view model of `route`, or returns null when the route has nothing to show. A returned object
    /// without a parent belongs to the popup, which deletes it once another page has replaced the page; one with a
    /// parent stays its parent's, and the popup only holds it weakly.
    using MakeViewModel = std::function<QObject *(const MenuBarPopupRoute &route)>;

    struct Page {
        QUrl url;
        MakeViewModel makeViewModel;
        /// The page declares a required `interaction` (PopupExternalInteractions) besides `theme`, `clock` and
        /// `viewModel`.
        bool takesInteraction = false;
        /// The page also declares a required `sharePresenter` (MenuBarSharePickerPresenter).
        bool takesSharePresenter = false;
        /// The page takes the whole popup and keeps its own margins and the header's inset (it scrolls itself).
        bool fillsPopup = false;
    };

    explicit MenuBarPopupPageRegistry(QObject *parent = nullptr);

    /// Replaces the page of every route of `kind` by one that always shows `viewModel`, which is not owned; an
    /// empty `url` removes it.
    void setPage(MenuBarPopupRoute::Kind kind, QUrl url, QObject *viewModel, bool takesInteraction = false,
        bool takesSharePresenter = false);
    /// Replaces the page of every route of `kind` by one whose view model is made for each route shown.
    void setPageFactory(MenuBarPopupRoute::Kind kind, QUrl url, MakeViewModel makeViewModel,
        bool takesInteraction = false, bool takesSharePresenter = false);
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
