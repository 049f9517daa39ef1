#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvane {

/// The app link of a shared control challenge: "quorvane://challenge/<code>" (or the "quorvane-dev" scheme), the
/// code being 12 characters of the challenge alphabet, upper case only.
namespace QuorvaneControlChallengeDeepLink {

/// Exactly 12 characters of the challenge alphabet, upper case only: the only codes the app sends to the server.
[[nodiscard]] bool isChallengeCode(QStringView code);

/// The code as written in the link; none for any other URL.
[[nodiscard]] std::optional<QString> slug(const QUrl &url);

} // namespace QuorvaneControlChallengeDeepLink

} // namespace quorvane
