#pragma once

#include "browser-monitoring/browsers/supported-browser.h"

#include <QStringList>

#include <optional>

namespace quorvane {

/// The program names under which a supported browser runs on Linux: the names its launchers are started as and
/// the program they start. Debian's Chromium counts as the Chrome family. Safari has none: it never runs here.
[[nodiscard]] QStringList browserExecutableNames(SupportedBrowser browser);

/// The name the user knows the browser by when it runs as (or is installed as) `executableName`: Debian's
/// Chromium is "Chromium", not the branded browser's short name; every other program gives the short name.
[[nodiscard]] QString browserDisplayName(SupportedBrowser browser, const QString &executableName);

/// Whether the browser can run on this system at all: Safari cannot, so it is never offered.
[[nodiscard]] bool canRunHere(SupportedBrowser browser);

/// The browser that runs under a process's executable name as the kernel keeps it (its first 15 bytes).
[[nodiscard]] std::optional<SupportedBrowser> browserForExecutableName(const QString &executableName);

} // namespace quorvane
