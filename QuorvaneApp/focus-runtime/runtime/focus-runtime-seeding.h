#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "browser-monitoring/browsers/browser-instrument-surface.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

class FocusRuntime;

/// Puts a prepared state into a runtime through the runtime's own setters, so that its observers, its save and its
/// clock react as they do to the same change made by the runtime itself. Previews show their sample data this way,
/// and tests start from a known state. Main thread only.
class FocusRuntimeSeeding final {
public:
    /// The live state in the form the store saves.
    [[nodiscard]] static FocusRuntimeSnapshot liveState(const FocusRuntime &runtime);
    /// Publishes each value of `state` that differs from the live one; each change is saved as any change is.
    static void publish(FocusRuntime &runtime, const FocusRuntimeSnapshot &state);
    /// Publishes the account data of `snapshot` as if the account had just been activated: nothing is saved for it.
    static void publishAccountData(FocusRuntime &runtime, const FocusRuntimeSnapshot &snapshot);
    /// What a probe of the browsers would have found.
    static void publishBrowserSurfaces(FocusRuntime &runtime, QList<BrowserInstrumentSurface> surfaces);
    static void publishMonitorStatusLine(FocusRuntime &runtime, QString line);
    static void publishErrorMessage(FocusRuntime &runtime, std::optional<QString> message);
};

} // namespace quorvane
