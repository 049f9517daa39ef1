/*
 * Gathers facts about the display and decides from them whether to draw in software; the decision
 * itself reads only its two arguments, so it can be tried with made-up displays.
 */
#include "graphics-api-choice.h"

#include "running-applications/x11-direct-rendering.h"

#include <QDir>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace quorvane::GraphicsApiChoice {

namespace {

// "0" counts as unset, so LIBGL_ALWAYS_SOFTWARE=0 does not ask for software drawing.
bool isSet(const ProcessEnvironment &environment, const QString &name)
{
    const QString value = environment.value(name);
    return !value.isEmpty() && value != u"0"_s;
}

} // namespace

bool drawsInSoftware(const ProcessEnvironment &environment, const DisplayRendering &display)
{
    if (!environment.value(u"QT_QUICK_BACKEND"_s).isEmpty() || !environment.value(u"QSG_RHI_BACKEND"_s).isEmpty())
        return false;
    if (display.platformName == u"xcb"_s) {
        if (isSet(environment, u"LIBGL_ALWAYS_SOFTWARE"_s))
            return true;
        // An empty optional does not equal false, so an X server that could not be asked keeps
        // Qt's default.
        return display.hasX11DirectRendering == false;
    }
    if (display.platformName.startsWith(u"wayland"_s))
        return isSet(environment, u"LIBGL_ALWAYS_SOFTWARE"_s) || !display.hasRenderNode;
    // Offscreen and other platforms keep Qt's own choice.
    return false;
}

DisplayRendering currentDisplayRendering()
{
    DisplayRendering display;
    display.platformName = QGuiApplication::platformName();
    if (display.platformName == u"xcb"_s)
        display.hasX11DirectRendering = X11DirectRendering::isAvailable();
    // `QDir::System` is needed because device nodes are not listed as ordinary files.
    display.hasRenderNode = !QDir(u"/dev/dri"_s).entryList({u"renderD*"_s}, QDir::System).isEmpty();
    return display;
}

} // namespace quorvane::GraphicsApiChoice
