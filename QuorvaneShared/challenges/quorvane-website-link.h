#pragma once

#include "web-api/hosts/quorvane-origin.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace quorvane {

/// Links the server hands out for people to open on the product's website. A link is shown as a QR code or shared
/// only when it leads exactly where the app expects: the website origin (https, or a loopback origin in
/// development) and the expected path, with no credentials, query or fragment; anything else could send a friend
/// to a page the product does not serve.
namespace QuorvaneWebsiteLink {

/// The link, when it is `website` followed by `expectedPath`; none otherwise.
[[nodiscard]] std::optional<QUrl> trusted(
    const QString &link, const QuorvaneOrigin &website, QStringView expectedPath);

} // namespace QuorvaneWebsiteLink

} // namespace quorvane
