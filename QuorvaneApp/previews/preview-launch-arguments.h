#pragma once

#include "views-base/menu-bar-popup-route.h"
#include "views-base/menu-bar-popup-tray-route.h"

#include "popup-chrome/desktop-appearance-watcher.h"
#include "recap/menu-bar-daily-recap-snapshot.h"

#include <QStringList>

#include <optional>

namespace quorvane {

/// The sample runtimes a preview launch can run on.
enum class PreviewRuntimeKind { Home, HomeNeutral, Empty, HomeOneRow, Protection };

/// The appearance a preview forces on the application.
enum class PreviewAppearance { Dark, Light };

/// What the "--preview-" launch arguments ask for. Each reader checks only its own arguments, whole and
/// case-sensitive, in a fixed order where several could match; the first match wins. Nothing is remembered: every
/// question reads the list it is given.
namespace PreviewLaunchArguments {

/// Any element beginning with "--preview-": the launch runs on a sample runtime over data of its own, never on the
/// user's.
[[nodiscard]] bool isPreviewLaunch(const QStringList &arguments);
/// The sample runtime of a preview launch; none for any other launch.
[[nodiscard]] std::optional<PreviewRuntimeKind> runtimeKind(const QStringList &arguments);
/// Launches that open the popup by themselves: they neither resume the runtime's launch activities nor build the
/// onboarding window.
[[nodiscard]] bool isPopupPreviewLaunch(const QStringList &arguments);
/// Replaces the popup's initial route.
[[nodiscard]] std::optional<MenuBarPopupRoute> startRoute(const QStringList &arguments);
/// Replaces the popup's initial tray. The challenge tray carries the "Workday focus" sample control.
[[nodiscard]] std::optional<MenuBarPopupTrayRoute> startTray(const QStringList &arguments);
/// The control protection previews: the popup starts with a protected edit of the runtime's first control.
[[nodiscard]] bool startsWithProtectedEdit(const QStringList &arguments);
/// The daily recap's sample of a signed-in preview ("--preview-menu-bar-signed-in"): its streak rests, is in grace or
/// starts again with "--preview-menu-bar-daily-recap-neutral", "-grace" or "-reset", else continues. None for any
/// other launch.
[[nodiscard]] std::optional<MenuBarDailyRecapSnapshot> dailyRecapSnapshot(const QStringList &arguments);
/// Dark wins over light; none leaves the desktop's appearance.
[[nodiscard]] std::optional<PreviewAppearance> appearance(const QStringList &arguments);
/// The theme's overrides for `appearance`.
[[nodiscard]] ViewAppearanceOverrides appearanceOverrides(const QStringList &arguments);

} // namespace PreviewLaunchArguments

} // namespace quorvane
