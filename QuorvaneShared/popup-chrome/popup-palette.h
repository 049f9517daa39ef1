#pragma once

#include <QColor>

namespace quorvane::PopupPalette {

/// The four fixed brand colours, opaque sRGB, the same in the dark and the light appearance. Each is built once, on
/// first use.
[[nodiscard]] const QColor &accentAmber();
/// Near-black ink; its blue is one step above its red and green.
[[nodiscard]] const QColor &inkBlack();
/// The positive accent on dark backgrounds.
[[nodiscard]] const QColor &mintGreen();
/// The counterpart of mint green on light backgrounds.
[[nodiscard]] const QColor &forestGreen();

/// `color` with its alpha multiplied by `factor`, kept within 0…1.
[[nodiscard]] QColor withOpacity(const QColor &color, double factor);
/// White or black at a fixed opacity: how most of the kit's surfaces are drawn.
[[nodiscard]] QColor white(double opacity);
[[nodiscard]] QColor black(double opacity);
/// White in the dark scheme, black in the light one, at `opacity`: ink that stands out from either scheme's ground.
[[nodiscard]] QColor schemeInk(bool isDark, double opacity);

/// Text and symbols of first and second rank in one scheme.
[[nodiscard]] QColor primaryLabel(bool isDark);
[[nodiscard]] QColor secondaryLabel(bool isDark);
/// The red of destructive actions and refusals in one scheme.
[[nodiscard]] QColor destructive(bool isDark);

} // namespace quorvane::PopupPalette
