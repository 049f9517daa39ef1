#pragma once

#include "popup/menu-bar-popup-route.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace quorvane {

/// Which view each route of the popup shows: the page's QML file ("qrc:/Quorvane/<Module>/qml/<Type>.qml") and its
/// page view model, both handed over by the app shell. A route without an entry shows an empty page of the popup's
/// page size. The view models are not owned.
class MenuBarPopupPageRegistry final : public QObject {
    Q_OBJECT
public:
    struct Page {
        QUrl url;
        QPointer<QObject> viewModel;
        /// The page declares a required `interaction` (PopupExternalInteractions) besides `theme`, `clock` and
        /// `viewModel`.
        bool takesInteraction = false;
    };

    explicit MenuBarPopupPageRegistry(QObject *parent = nullptr);

    /// Replaces the page of every route of `kind`; an empty `url` removes it.
    void setPage(MenuBarPopupRoute::Kind kind, QUrl url, QObject *viewModel, bool takesInteraction = false);
    /// None while the route has no page, or its view model has gone.
    [[nodiscard]] std::optional<Page> page(MenuBarPopupRoute::Kind kind) const;

Q_SIGNALS:
    void pagesChanged();

private:
    QHash<MenuBarPopupRoute::Kind, Page> m_pages;
};

} // namespace quorvane
