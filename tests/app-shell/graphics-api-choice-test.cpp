/*
 * Checks when drawing falls back to software and how the X11 answer behind that choice is
 * obtained. The first test hands described environments and displays straight to the decision, so
 * it needs no display; the second asks an X server and is skipped where none is installed. They
 * meet in the optional answer: false is a server's no, while nullopt means that none was had.
 */
#include "app-shell/launch/graphics-api-choice.h"

#include "x-desktop.h"

#include "running-applications/x11-direct-rendering.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using GraphicsApiChoice::DisplayRendering;

TEST(GraphicsApiChoice, drawsInSoftwareOnlyWhereOpenGLWouldRasterizeOnTheCpu)
{
    const DisplayRendering x11WithoutDri {
        .platformName = u"xcb"_s, .hasX11DirectRendering = false, .hasRenderNode = true};
    const DisplayRendering x11WithDri {.platformName = u"xcb"_s, .hasX11DirectRendering = true, .hasRenderNode = true};
    // There is no render node here either, yet software is not expected: an unanswered question on
    // X11 does not count as a no.
    const DisplayRendering x11Unknown {
        .platformName = u"xcb"_s, .hasX11DirectRendering = std::nullopt, .hasRenderNode = false};
    const DisplayRendering waylandWithNode {
        .platformName = u"wayland"_s, .hasX11DirectRendering = std::nullopt, .hasRenderNode = true};
    const DisplayRendering waylandWithoutNode {
        .platformName = u"wayland"_s, .hasX11DirectRendering = std::nullopt, .hasRenderNode = false};
    const DisplayRendering offscreen {
        .platformName = u"offscreen"_s, .hasX11DirectRendering = std::nullopt, .hasRenderNode = false};
    // The environment can outweigh the display in both directions. `LIBGL_ALWAYS_SOFTWARE` at 1
    // forces software despite direct rendering, at 0 it does not, and a backend the user named for
    // Qt prevents the fallback even on a display that would otherwise get it.
    const struct {
        const char *name;
        ProcessEnvironment environment;
        DisplayRendering display;
        bool drawsInSoftware;
    } cases[] = {
        {"an X server without direct rendering", {}, x11WithoutDri, true},
        {"an X server with direct rendering", {}, x11WithDri, false},
        {"an X server that could not be asked", {}, x11Unknown, false},
        {"software OpenGL asked for on X11", {{u"LIBGL_ALWAYS_SOFTWARE"_s, u"1"_s}}, x11WithDri, true},
        {"software OpenGL turned off again", {{u"LIBGL_ALWAYS_SOFTWARE"_s, u"0"_s}}, x11WithDri, false},
        {"Wayland with a render node", {}, waylandWithNode, false},
        {"Wayland without one", {}, waylandWithoutNode, true},
        {"the user's Qt Quick backend", {{u"QT_QUICK_BACKEND"_s, u"rhi"_s}}, x11WithoutDri, false},
        {"the user's graphics API", {{u"QSG_RHI_BACKEND"_s, u"opengl"_s}}, waylandWithoutNode, false},
        {"offscreen keeps Qt's choice", {}, offscreen, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphicsApiChoice::drawsInSoftware(c.environment, c.display), c.drawsInSoftware);
    }
}

TEST(X11DirectRendering, aServerInMemoryOffersNoneAndNoServerAnswersNothing)
{
    if (!testing::XDesktop::isInstalled())
        GTEST_SKIP() << "Xvfb and Openbox are not installed";
    const testing::XDesktop desktop;
    // Compared with a filled optional, so a server that could not be reached fails here instead of
    // passing as a no.
    EXPECT_EQ(X11DirectRendering::isAvailable(desktop.displayName().toLocal8Bit()), std::optional<bool>(false));
    // A display number no server listens on.
    EXPECT_EQ(X11DirectRendering::isAvailable(":65000"), std::nullopt);
}

} // namespace
} // namespace quorvane
