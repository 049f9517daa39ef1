#pragma once

#include "running-application.h"

#include <QByteArray>

#include <optional>

namespace quorvane {

/// What tells whether a process belongs to the user's graphical session, strongest first. Browsers overwrite the
/// environment of their processes with their process titles, so the environment is only the last hint.
struct ActivationEvidence {
    /// The window manager lists a client window whose owner (_NET_WM_PID) is the process.
    bool ownsClientWindow = false;
    /// Not itself a "--type=" subprocess, and the parent of one: the main process of a Chromium-based browser.
    bool startsBrowserSubprocesses = false;
    /// The bytes of its environment; none when they cannot be read.
    std::optional<QByteArray> environment;
};

/// Regular for a window owner or a browser's main process; otherwise as its environment tells. An environment that
/// cannot be read (another user's process, one that forbids being inspected) tells nothing, so it does not make the
/// process a background one.
[[nodiscard]] ActivationPolicy decideActivationPolicy(const ActivationEvidence &evidence);

} // namespace quorvane
