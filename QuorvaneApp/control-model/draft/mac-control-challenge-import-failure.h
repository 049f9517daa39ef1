#pragma once

#include <QString>

#include <exception>

namespace quorvane {

/// Why a challenge could not be opened or accepted, as the import screen shows it.
struct MacControlChallengeImportFailure {
    /// A full sentence ready to show.
    QString message;
    /// Whether the screen offers to try again.
    bool canRetry = false;

    /// The failure for an error thrown while loading or accepting a challenge. Never fails.
    [[nodiscard]] static MacControlChallengeImportFailure initFromError(const std::exception &error);

    friend bool operator==(const MacControlChallengeImportFailure &, const MacControlChallengeImportFailure &)
        = default;
};

} // namespace quorvane
