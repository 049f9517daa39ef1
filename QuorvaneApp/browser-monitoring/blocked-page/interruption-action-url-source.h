#pragma once

#include <QUrl>

#include <optional>

namespace quorvane {

/// Where the blocked page posts its actions. Asking may start the loopback endpoint.
class InterruptionActionURLSource {
public:
    virtual ~InterruptionActionURLSource() = default;
    /// The endpoint's action URL, once it is listening; none while it cannot listen.
    [[nodiscard]] virtual std::optional<QUrl> interruptionActionURL() = 0;
};

} // namespace quorvane
