#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include "views-base/menu-bar-popup-route.h"

#include "control-model/draft/mac-control-challenge-import-failure.h"
#include "popup-chrome/popup-navigation-direction.h"

#include <QUuid>

#include <memory>
#include <optional>

namespace quorvane {

/// An order from outside the popup to show a page. Every request has a fresh id, so two requests for the same
/// page differ and the popup acts on each.
struct MenuBarPopupRouteRequest {
    QUuid id;
    MenuBarPopupRoute route = MenuBarPopupRoute::home();
    PopupNavigationDirection direction = PopupNavigationDirection::None;
    /// A challenge that a link imported, kept for the composer. Shared and never changed, so copies of a request
    /// carry the same preview.
    std::shared_ptr<const QuorvaneControlChallengePreview> importedChallenge;
    /// Shown in the import-error tray over the new page.
    std::optional<MacControlChallengeImportFailure> challengeImportFailure;

    /// A request with a fresh id.
    [[nodiscard]] static MenuBarPopupRouteRequest make(MenuBarPopupRoute route, PopupNavigationDirection direction,
        std::shared_ptr<const QuorvaneControlChallengePreview> importedChallenge = {},
        std::optional<MacControlChallengeImportFailure> challengeImportFailure = std::nullopt);

    /// Field by field; the imported challenge by the preview it shares.
    friend bool operator==(const MenuBarPopupRouteRequest &, const MenuBarPopupRouteRequest &) = default;
};

} // namespace quorvane
