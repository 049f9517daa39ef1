/*
 * Checks how a command line becomes launch flags. Both tests run tables through
 * `LaunchFlags::read`: the first looks only at whether the launch is observed, the second at three
 * flags together, so that an argument meant for one is seen to leave the others alone.
 */
#include "app-shell/launch-flags.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(LaunchFlags, previewAndScriptedLaunchesAreNotObserved)
{
    // The start of an argument decides, at whatever position, the program path included. So
    // `--preview/quorvane` in first place ends observation, while `x--e2e` and `--show--preview`
    // do not, having the text further in.
    const struct {
        const char *name;
        QStringList arguments;
        bool isObserved;
    } cases[] = {
        {"plain launch", {u"/usr/bin/quorvane"_s}, true},
        {"no arguments", {}, true},
        {"preview argument", {u"/usr/bin/quorvane"_s, u"--preview-appearance-dark"_s}, false},
        {"preview page", {u"quorvane"_s, u"--preview-home"_s}, false},
        {"scripted scenario last", {u"/usr/bin/quorvane"_s, u"--show-dock-icon"_s, u"--e2e-scenario=signed-in"_s},
            false},
        {"scripted anything", {u"quorvane"_s, u"--e2e-anything"_s}, false},
        {"bare --e2e", {u"--e2e"_s}, false},
        {"executable path counts", {u"--preview/quorvane"_s}, false},
        {"text further in does not count", {u"/usr/bin/quorvane"_s, u"--show--preview"_s, u"x--e2e"_s}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaunchFlags::read(c.arguments).isObservedLaunch, c.isObserved);
    }
}

TEST(LaunchFlags, eachFlagComesFromItsOwnArgument)
{
    // Expected flags are written as differences from a default `LaunchFlags`, which is an observed
    // launch with the other two off. Cycling toasts takes both the signed-in and the toasts
    // argument; the toasts argument alone only makes the launch unobserved.
    const struct {
        const char *name;
        QStringList arguments;
        LaunchFlags flags;
    } cases[] = {
        {"plain launch", {u"quorvane"_s}, {}},
        {"popup kept open", {u"quorvane"_s, u"--keep-menu-bar-popup-open"_s}, {.keepsPopupOpenForDebug = true}},
        {"only the whole argument keeps it open", {u"quorvane"_s, u"--keep-menu-bar-popup-open=1"_s}, {}},
        {"toasts without the signed-in preview", {u"quorvane"_s, u"--preview-menu-bar-toasts"_s},
            {.isObservedLaunch = false}},
        {"toast preview",
            {u"quorvane"_s, u"--preview-menu-bar-signed-in"_s, u"--preview-menu-bar-toasts"_s,
                u"--keep-menu-bar-popup-open"_s},
            {.keepsPopupOpenForDebug = true, .isObservedLaunch = false, .cyclesPreviewToasts = true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchFlags flags = LaunchFlags::read(c.arguments);
        // Compared one by one, so a failure names the flag that differs.
        EXPECT_EQ(flags.keepsPopupOpenForDebug, c.flags.keepsPopupOpenForDebug);
        EXPECT_EQ(flags.isObservedLaunch, c.flags.isObservedLaunch);
        EXPECT_EQ(flags.cyclesPreviewToasts, c.flags.cyclesPreviewToasts);
    }
}

} // namespace
} // namespace quorvane
