#pragma once

#include "views-base/menu-bar-popup-route.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQmlIntegration>

namespace quorvane {

class MenuBarControlComposerViewModel;
class MenuBarControlDetailsViewModel;
class MenuBarControlQuickAddViewModel;
class MenuBarControlsListViewModel;
class MenuBarDailyHomeViewModel;
class MenuBarDailyRecapFlowModel;
class MenuBarSettingsViewModel;
class MenuBarSocialViewModel;

/// The kinds of page as QML names them, for choosing a page's component.
namespace MenuBarPopupRouteKindsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvane::MenuBarPopupRouteKinds)
QML_NAMED_ELEMENT(MenuBarPopupRoute)
} // namespace MenuBarPopupRouteKindsForeign

/// The page the popup shows: its route's kind and the view model of that kind, each in a field of its own type so
/// that every page view declares the view model it really takes. At most one field is set; none while the route has
/// no page or its view model could not be made.
class MenuBarPopupPage {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupPage)
    Q_MOC_INCLUDE("composer/menu-bar-control-composer-view-model.h")
    Q_MOC_INCLUDE("composer-steps/menu-bar-control-quick-add-view-model.h")
    Q_MOC_INCLUDE("controls/menu-bar-control-details-view-model.h")
    Q_MOC_INCLUDE("controls/menu-bar-controls-list-view-model.h")
    Q_MOC_INCLUDE("home/menu-bar-daily-home-view-model.h")
    Q_MOC_INCLUDE("recap/menu-bar-daily-recap-flow-model.h")
    Q_MOC_INCLUDE("settings/menu-bar-settings-view-model.h")
    Q_MOC_INCLUDE("social-screens/menu-bar-social-view-model.h")
    Q_PROPERTY(quorvane::MenuBarPopupRouteKinds::Kind kind READ kind CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyHomeViewModel *home READ home CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlsListViewModel *controlsList READ controlsList CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlDetailsViewModel *controlDetails READ controlDetails CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialViewModel *social READ social CONSTANT FINAL)
    /// Creating and editing a control share the composer.
    Q_PROPERTY(quorvane::MenuBarControlComposerViewModel *composer READ composer CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlQuickAddViewModel *quickAdd READ quickAdd CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarSettingsViewModel *settings READ settings CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapFlowModel *dailyRecap READ dailyRecap CONSTANT FINAL)
public:
    MenuBarPopupPage() = default;
    /// `viewModel` shown as the page of `kind`; no page when it is not that page's view model.
    MenuBarPopupPage(MenuBarPopupRoute::Kind kind, QObject *viewModel);

    [[nodiscard]] MenuBarPopupRoute::Kind kind() const { return m_kind; }
    [[nodiscard]] bool hasViewModel() const { return !m_viewModel.isNull(); }
    [[nodiscard]] MenuBarDailyHomeViewModel *home() const;
    [[nodiscard]] MenuBarControlsListViewModel *controlsList() const;
    [[nodiscard]] MenuBarControlDetailsViewModel *controlDetails() const;
    [[nodiscard]] MenuBarSocialViewModel *social() const;
    [[nodiscard]] MenuBarControlComposerViewModel *composer() const;
    [[nodiscard]] MenuBarControlQuickAddViewModel *quickAdd() const;
    [[nodiscard]] MenuBarSettingsViewModel *settings() const;
    [[nodiscard]] MenuBarDailyRecapFlowModel *dailyRecap() const;

    friend bool operator==(const MenuBarPopupPage &, const MenuBarPopupPage &) = default;

private:
    template <class ViewModel>
    [[nodiscard]] ViewModel *viewModelOf(std::initializer_list<MenuBarPopupRoute::Kind> kinds) const;

    MenuBarPopupRoute::Kind m_kind = MenuBarPopupRoute::Kind::Home;
    QPointer<QObject> m_viewModel;
};

} // namespace quorvane
