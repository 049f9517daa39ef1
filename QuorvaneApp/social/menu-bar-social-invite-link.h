#pragma once

#include "social/menu-bar-social-link-state.h"
#include "social/records/quorvane-social-link.h"

#include <QUrl>

#include <optional>

namespace quorvane {

/// The invite link is shared only when it lies on the website itself: same scheme, host and port, no user, query
/// or fragment, and a path of exactly "join" and one code (empty segments aside). Anything else is not offered.
[[nodiscard]] std::optional<QUrl> validatedSocialInviteURL(const QuorvaneSocialLink &link, const QUrl &websiteOrigin);

} // namespace quorvane
