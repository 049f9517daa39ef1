#include "app-shell/launch/desktop-activation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// A second launch hands on the token its desktop gave it; under X11 the window manager weighs the time it carries.
TEST(DesktopActivation, aLaunchsTokenAndTheTimeItCarries)
{
    EXPECT_EQ(DesktopActivation::launchToken({{u"XDG_ACTIVATION_TOKEN"_s, u"w1"_s}, {u"DESKTOP_STARTUP_ID"_s, u"x"_s}}),
        u"w1"_s);
    EXPECT_EQ(DesktopActivation::launchToken({{u"DESKTOP_STARTUP_ID"_s, u"gnome-shell/Quorvane/5-0-host_TIME42"_s}}),
        u"gnome-shell/Quorvane/5-0-host_TIME42"_s);
    EXPECT_EQ(DesktopActivation::launchToken({}), QString());

    const struct {
        const char *token;
        std::optional<quint32> time;
    } cases[] = {
        {"gnome-shell/Quorvane/2840-0-host_TIME1234567", 1234567u},
        {"host;1701;3;0_TIME4294967295", 4294967295u},
        {"0a4f7c1e-wayland-token", std::nullopt},
        {"x_TIME4294967296", std::nullopt},
        {"x_TIME12y", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(DesktopActivation::startupTime(QString::fromLatin1(c.token)), c.time);
    }
}

} // namespace
} // namespace quorvane
