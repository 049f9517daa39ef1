#pragma once

#include "app-shell/updates/release-feed.h"

namespace quorvane {

/// The update engine's interface: what the user sees of a check.
class UpdateOfferPresenter {
public:
    virtual ~UpdateOfferPresenter() = default;

    /// A newer release: offers to open its download page.
    virtual void presentAvailableRelease(const ReleaseFeedEntry &release) = 0;
    /// Answer to a check the user asked for that found nothing newer.
    virtual void presentUpToDate() = 0;
    /// Answer to a check the user asked for that failed.
    virtual void presentCheckFailed(const QString &message) = 0;
    /// Brings a shown offer to the front.
    virtual void bringOfferToFront() = 0;
};

} // namespace quorvane
