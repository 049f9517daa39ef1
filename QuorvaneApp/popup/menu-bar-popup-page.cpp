/*
 * Pairs a route kind with a view model and hands that object out through one typed getter per
 * page. The constructor drops an object whose type does not fit the kind; each getter then checks
 * the kind and casts, so getters of other pages return null. The object is held weakly, so a
 * getter also returns null once the view model is destroyed.
 */
#include "popup/menu-bar-popup-page.h"

#include "composer-steps/menu-bar-control-quick-add-view-model.h"
#include "composer/menu-bar-control-composer-view-model.h"
#include "controls/menu-bar-control-details-view-model.h"
#include "controls/menu-bar-controls-list-view-model.h"
#include "home/menu-bar-daily-home-view-model.h"
#include "recap/menu-bar-daily-recap-flow-model.h"
#include "settings/menu-bar-settings-view-model.h"
#include "social-screens/menu-bar-social-view-model.h"

#include <algorithm>

namespace quorvane {

using Kind = MenuBarPopupRoute::Kind;

namespace {

/// Which view model each kind of page takes.
bool takes(Kind kind, const QObject *viewModel)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points at a
    // newly added kind. Until it has a case here, its pages get no view model.
    switch (kind) {
    case Kind::Home:
        // A null view model casts to null and so counts as not fitting, here and in the other
        // cases.
        return qobject_cast<const MenuBarDailyHomeViewModel *>(viewModel);
    case Kind::ControlsList:
        return qobject_cast<const MenuBarControlsListViewModel *>(viewModel);
    case Kind::ControlDetails:
        return qobject_cast<const MenuBarControlDetailsViewModel *>(viewModel);
    case Kind::Social:
        return qobject_cast<const MenuBarSocialViewModel *>(viewModel);
    case Kind::CreateControl:
    case Kind::EditControl:
        return qobject_cast<const MenuBarControlComposerViewModel *>(viewModel);
    case Kind::AddControlTargets:
        return qobject_cast<const MenuBarControlQuickAddViewModel *>(viewModel);
    case Kind::Settings:
        return qobject_cast<const MenuBarSettingsViewModel *>(viewModel);
    case Kind::DailyRecap:
        return qobject_cast<const MenuBarDailyRecapFlowModel *>(viewModel);
    }
    return false;
}

} // namespace

// A mismatch keeps the kind and drops only the object: Social with a settings view model gives
// kind() Social, hasViewModel() false and a null social().
MenuBarPopupPage::MenuBarPopupPage(Kind kind, QObject *viewModel)
    : m_kind(kind)
    , m_viewModel(takes(kind, viewModel) ? viewModel : nullptr)
{
}

template <class ViewModel> ViewModel *MenuBarPopupPage::viewModelOf(std::initializer_list<Kind> kinds) const
{
    // The kind is compared before the cast, so a getter answers only for the kinds it lists.
    if (std::find(kinds.begin(), kinds.end(), m_kind) == kinds.end())
        return nullptr;
    return qobject_cast<ViewModel *>(m_viewModel.data());
}

MenuBarDailyHomeViewModel *MenuBarPopupPage::home() const
{
    return viewModelOf<MenuBarDailyHomeViewModel>({Kind::Home});
}

MenuBarControlsListViewModel *MenuBarPopupPage::controlsList() const
{
    return viewModelOf<MenuBarControlsListViewModel>({Kind::ControlsList});
}

MenuBarControlDetailsViewModel *MenuBarPopupPage::controlDetails() const
{
    return viewModelOf<MenuBarControlDetailsViewModel>({Kind::ControlDetails});
}

MenuBarSocialViewModel *MenuBarPopupPage::social() const
{
    return viewModelOf<MenuBarSocialViewModel>({Kind::Social});
}

MenuBarControlComposerViewModel *MenuBarPopupPage::composer() const
{
    // Both kinds must be listed; with CreateControl alone, the page for editing would find no
    // composer.
    return viewModelOf<MenuBarControlComposerViewModel>({Kind::CreateControl, Kind::EditControl});
}

MenuBarControlQuickAddViewModel *MenuBarPopupPage::quickAdd() const
{
    return viewModelOf<MenuBarControlQuickAddViewModel>({Kind::AddControlTargets});
}

MenuBarSettingsViewModel *MenuBarPopupPage::settings() const
{
    return viewModelOf<MenuBarSettingsViewModel>({Kind::Settings});
}

MenuBarDailyRecapFlowModel *MenuBarPopupPage::dailyRecap() const
{
    return viewModelOf<MenuBarDailyRecapFlowModel>({Kind::DailyRecap});
}

} // namespace quorvane
