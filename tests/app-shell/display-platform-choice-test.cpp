/*
 * Passes hand-made environments to DisplayPlatformChoice::preferredPlatforms and compares the
 * platform list it returns, so the result does not depend on the desktop running the test.
 */
#include "app-shell/launch/display-platform-choice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(DisplayPlatformChoice, aWaylandDesktopWithXwaylandDrawsThroughX11First)
{
    // A list comes back when the session is Wayland, by WAYLAND_DISPLAY or by its type, DISPLAY is
    // set and QT_QPA_PLATFORM is not. Each nullopt case breaks one of these conditions.
    const struct {
        const char *name;
        ProcessEnvironment environment;
        std::optional<QByteArray> platforms;
    } cases[] = {
        {"Wayland with Xwayland", {{u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}, {u"DISPLAY"_s, u":0"_s}}, "xcb;wayland"},
        {"a Wayland session named only by its type", {{u"XDG_SESSION_TYPE"_s, u"wayland"_s}, {u"DISPLAY"_s, u":1"_s}},
            "xcb;wayland"},
        {"Wayland without Xwayland", {{u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}}, std::nullopt},
        {"an X11 desktop", {{u"DISPLAY"_s, u":0"_s}, {u"XDG_SESSION_TYPE"_s, u"x11"_s}}, std::nullopt},
        {"the user's own choice",
            {{u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}, {u"DISPLAY"_s, u":0"_s}, {u"QT_QPA_PLATFORM"_s, u"wayland"_s}},
            std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayPlatformChoice::preferredPlatforms(c.environment), c.platforms);
    }
}

} // namespace
} // namespace quorvane
