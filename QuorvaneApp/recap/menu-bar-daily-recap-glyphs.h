#pragma once

#include "recap/menu-bar-daily-recap-domain.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The recap's symbols, drawn as shapes so that the flame can be scaled, tilted and layered freely: SVG path data
/// in a 32 × 32 box, either filled or stroked with round caps.
class MenuBarDailyRecapGlyphs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum class Glyph { Blank, Flame, Snowflake, Exclamation, Cross, Sparkles };
    Q_ENUM(Glyph)

    /// The side of the box the paths are drawn in.
    static constexpr double box = 32.0;

    explicit MenuBarDailyRecapGlyphs(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    [[nodiscard]] Q_INVOKABLE static QString path(quorvane::MenuBarDailyRecapGlyphs::Glyph glyph);
    [[nodiscard]] Q_INVOKABLE static bool isStroked(quorvane::MenuBarDailyRecapGlyphs::Glyph glyph);
    /// Stroke width in box units, for stroked glyphs.
    [[nodiscard]] Q_INVOKABLE static double strokeWidth(quorvane::MenuBarDailyRecapGlyphs::Glyph glyph);

    [[nodiscard]] static Glyph flameGlyph(MenuBarDailyRecapStreakOutcome outcome);
    /// Blank for the pending and inactive days, which show a ring or a dot.
    [[nodiscard]] static Glyph dayGlyph(HomeCalendarDayState state);
};

} // namespace quorvane
