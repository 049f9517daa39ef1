#pragma once

#include "apple-events/apple-event.h"
#include "foundation/json-forward.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// The windows and tabs of one Chromium-family browser as read at one moment through DevTools.
struct DevToolsBrowserSnapshot {
    struct Tab {
        /// The DevTools target id, which stands as the tab's identifier.
        QString targetID;
        QString url;
        QString title;

        friend bool operator==(const Tab &, const Tab &) = default;
    };
    struct Window {
        QString id;
        /// From the most recently active to the least; the first is the window's front tab.
        QList<Tab> tabs;

        friend bool operator==(const Window &, const Window &) = default;
    };
    QList<Window> windows;
    /// One of the windows has the keyboard; known only to a snapshot that asked the pages (`withFocusedWindow`).
    bool hasFocus = false;

    /// This snapshot with the window that has the keyboard in front, as the window server would list it; none
    /// leaves the order and clears `hasFocus`. An id of no window of the snapshot counts as none.
    [[nodiscard]] DevToolsBrowserSnapshot withFocusedWindow(const std::optional<QString> &windowID) const;

    /// The page targets of a target listing (`/json/list`, most recently active first) grouped into windows by
    /// `windowOfTarget`. Targets that are no page, that have no id, or whose window is unknown are left out.
    ///
    /// While a tab loads, the listing gives it no URL. Such a tab shows the address it was sent to when
    /// `navigatedURLs` has one for it (we sent it there), and is left out otherwise: an empty address is no page to
    /// judge, and the next snapshot sees it again.
    [[nodiscard]] static DevToolsBrowserSnapshot fromTargets(const Json &targetListing,
        const QHash<QString, QString> &windowOfTarget, const QHash<QString, QString> &navigatedURLs = {});
    /// The ids of the page targets of a listing, in its order.
    [[nodiscard]] static QStringList pageTargetIDs(const Json &targetListing);
};

/// A tab to point at a new address, as a "setd" of a tab's URL asks.
struct DevToolsNavigation {
    QString targetID;
    QString url;
};

/// What the browser answers to one event: the reply's parameters ("----", or "errn" for a failure), and for a
/// successful "setd" the navigation to make before replying.
struct DevToolsEventAnswer {
    AppleEventDescriptor reply = AppleEventDescriptor::record();
    std::optional<DevToolsNavigation> navigation;
};

/// Whether the event asks for the application's "frontmost" property, which only the pages themselves can tell.
[[nodiscard]] bool isFrontmostQuery(const AppleEvent &event);

/// Answers an event of the Chromium scripting vocabulary ("cnte" of windows; "getd" of the URL, title or id of a
/// tab, of all tabs of a window, of a window's active tab, of a window's id, or of the application's "frontmost";
/// "setd" of a tab's URL) from the
/// snapshot, the way a scriptable browser does: -1728 for an object that does not exist, -1708 for an event the
/// browser does not handle, -1715 for a missing parameter.
[[nodiscard]] DevToolsEventAnswer answerDevToolsEvent(const AppleEvent &event, const DevToolsBrowserSnapshot &snapshot);

} // namespace quorvane
