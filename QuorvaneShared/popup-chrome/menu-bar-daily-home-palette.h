#pragma once

#include <QColor>
#include <QString>

namespace quorvane::MenuBarDailyHomePalette {

/// The daily home's fixed colours, opaque sRGB, each made once on first use. The first four are the score buckets'
/// colours in the dark appearance.
[[nodiscard]] const QColor &sky();
[[nodiscard]] const QColor &amber();
[[nodiscard]] const QColor &coral();
[[nodiscard]] const QColor &mint();
/// No bucket's; the recap and the popup use it.
[[nodiscard]] const QColor &mist();

/// One colour per score bucket: "usage", "commitment" and "pacing" by exact match, every other id (coverage
/// included) the coverage colour. The light appearance takes darker tones.
[[nodiscard]] QColor bucketColor(const QString &id, bool isDark);

} // namespace quorvane::MenuBarDailyHomePalette
