/*
 * Builds a route request by putting a newly created UUID in front of the moved arguments; the id
 * takes part in equality, so equal arguments still give unequal requests.
 */
#include "menu-bar-popup-route-request.h"

namespace quorvane {

MenuBarPopupRouteRequest MenuBarPopupRouteRequest::make(MenuBarPopupRoute route, PopupNavigationDirection direction,
    std::shared_ptr<const QuorvaneControlChallengePreview> importedChallenge,
    std::optional<MacControlChallengeImportFailure> challengeImportFailure)
{
    return MenuBarPopupRouteRequest {QUuid::createUuid(), std::move(route), direction, std::move(importedChallenge),
        std::move(challengeImportFailure)};
}

} // namespace quorvane
