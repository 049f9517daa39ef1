#pragma once

#include "web-api/hosts/quorvane-runtime-environment.h"

#include "foundation/date.h"

#include <QChar>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <optional>

namespace quorvane {

/// What the status item shows for one state of the runtime; compared whole, so an unchanged state writes nothing.
struct MenuBarIconAppearance {
    bool isVisible = true;
    QString accessibilityLabel;
    bool isMonitoringEnabled = false;

    friend bool operator==(const MenuBarIconAppearance &, const MenuBarIconAppearance &) = default;
};

/// The rules of the status item's look: logo, countdown title, length, texts and the countdown's wake-ups.
namespace MenuBarStatusItemLook {

/// The square length the status bar chooses itself.
inline constexpr double squareLength = -2.0;
/// Points added to the title's width for the logo beside it.
inline constexpr double titleLengthPadding = 22.0;
inline constexpr int logoSize = 16;
inline constexpr double dimmedOpacity = 0.56;
/// The countdown task never sleeps shorter than this.
inline constexpr double shortestCountdownSleep = 0.25;
/// The logo in the application's resources.
inline constexpr char16_t logoResourcePath[] = u":/Quorvane/Mac/icons/menu-bar-logo.svg";

/// The monospaced system font of 14 device-independent pixels and medium weight: the title's font and the one it is
/// measured in.
[[nodiscard]] QFont countdownFont();
/// `squareLength` for an empty title; otherwise the title's width in `countdownFont`, rounded up, plus 22.
[[nodiscard]] double statusItemLength(const QString &title);

/// The letter cut out of the logo outside production: "S" for staging, "D" for develop.
[[nodiscard]] std::optional<QChar> environmentBadgeLetter(QuorvaneRuntimeEnvironment environment);
/// 1 while monitoring is on, 0.56 while it is off.
[[nodiscard]] double logoOpacity(bool isMonitoringEnabled);
/// The installed symbolic icon that shows the same as the logo at `logoOpacity`. A build's badge letter is not in
/// it: a tray that draws the icon in its panel's colour shows the plain logo, where a black badged one would not
/// show at all on a dark panel.
[[nodiscard]] QString symbolicIconName(bool isMonitoringEnabled);
/// Whether a tray can find the symbolic icon `name` by itself: only an icon installed for the session has a name
/// a tray can look up.
[[nodiscard]] bool isSymbolicIconInstalled(const QString &name);

/// Seconds from `now` until just after the session's remaining time crosses its next whole second; none without a
/// session or from its end on.
[[nodiscard]] std::optional<double> nextCountdownUpdateDelay(std::optional<Date> sessionEndsAt, Date now);
/// How long the countdown task sleeps for a delay.
[[nodiscard]] double countdownSleepDuration(double delay);

/// For a tray that cannot show a title: the countdown leads the tooltip, above the status line.
[[nodiscard]] QString toolTip(const QString &accessibilityLabel, const QString &title);
/// The accessible name where the title cannot be shown: the countdown, then the status line.
[[nodiscard]] QString accessibleName(const QString &accessibilityLabel, const QString &title);

/// The logo at `logoSize` points and the given pixel ratio, in black on transparent; null when the resource cannot
/// be read.
[[nodiscard]] QImage logoImage(double devicePixelRatio);
/// The outline of a badge letter ("D" or "S") in the logo's points, centred in the badge's box; empty for any other
/// letter. An outline of its own, where text would load the desktop's fonts for one letter at launch, before any
/// window needs them.
[[nodiscard]] QPainterPath badgeLetterPath(QChar letter);
/// A copy of `base`, with `badge` cut out of its upper middle when there is one. Null for a null base.
[[nodiscard]] QImage badgedLogoImage(const QImage &base, std::optional<QChar> badge);

} // namespace MenuBarStatusItemLook

} // namespace quorvane
