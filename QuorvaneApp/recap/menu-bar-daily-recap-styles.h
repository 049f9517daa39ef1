#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One of the two soft beams of the recap's top light, at rest and at the height of a breath: width, sideways shift,
/// height, and the accent's opacity in its core and towards its edge.
struct MenuBarDailyRecapBeam {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapBeam)
    Q_PROPERTY(double restWidth MEMBER restWidth CONSTANT FINAL)
    Q_PROPERTY(double breathWidth MEMBER breathWidth CONSTANT FINAL)
    Q_PROPERTY(double restShift MEMBER restShift CONSTANT FINAL)
    Q_PROPERTY(double breathShift MEMBER breathShift CONSTANT FINAL)
    Q_PROPERTY(double height MEMBER height CONSTANT FINAL)
    Q_PROPERTY(double coreOpacity MEMBER coreOpacity CONSTANT FINAL)
    Q_PROPERTY(double edgeOpacity MEMBER edgeOpacity CONSTANT FINAL)
public:
    double restWidth = 0;
    double breathWidth = 0;
    double restShift = 0;
    double breathShift = 0;
    double height = 0;
    double coreOpacity = 0;
    double edgeOpacity = 0;

    friend bool operator==(const MenuBarDailyRecapBeam &, const MenuBarDailyRecapBeam &) = default;
};

/// The recap's fixed sizes and colours: constants read by its QML, one place to change them. The colours that
/// follow the scheme are on the theme's recap table.
class MenuBarDailyRecapStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT FINAL)
    Q_PROPERTY(double contentTopPadding READ contentTopPadding CONSTANT FINAL)
    Q_PROPERTY(double pageSidePadding READ pageSidePadding CONSTANT FINAL)
    Q_PROPERTY(double pageBottomPadding READ pageBottomPadding CONSTANT FINAL)
    Q_PROPERTY(double headlineSize READ headlineSize CONSTANT FINAL)
    Q_PROPERTY(double bodySize READ bodySize CONSTANT FINAL)
    Q_PROPERTY(double primaryButtonHeight READ primaryButtonHeight CONSTANT FINAL)
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT FINAL)
    Q_PROPERTY(int pressDuration READ pressDuration CONSTANT FINAL)
    Q_PROPERTY(QColor mistBlue READ mistBlue CONSTANT FINAL)
    Q_PROPERTY(double glyphBox READ glyphBox CONSTANT FINAL)
    /// The blur of a glowing day's symbol shadow and of the score day's halo glow, in points.
    Q_PROPERTY(double dayGlowRadius READ dayGlowRadius CONSTANT FINAL)
    Q_PROPERTY(double haloGlowRadius READ haloGlowRadius CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarDailyRecapBeam> topLightBeams READ topLightBeams CONSTANT FINAL)
public:
    explicit MenuBarDailyRecapStyles(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    [[nodiscard]] double cornerRadius() const { return 28; }
    [[nodiscard]] double contentTopPadding() const { return 54; }
    [[nodiscard]] double pageSidePadding() const { return 24; }
    [[nodiscard]] double pageBottomPadding() const { return 18; }
    [[nodiscard]] double headlineSize() const { return 27; }
    [[nodiscard]] double bodySize() const { return 14; }
    [[nodiscard]] double primaryButtonHeight() const { return 42; }
    [[nodiscard]] double pressedScale() const { return 0.98; }
    [[nodiscard]] int pressDuration() const { return 120; }
    [[nodiscard]] QColor mistBlue() const;
    [[nodiscard]] double glyphBox() const { return 32; }
    [[nodiscard]] double dayGlowRadius() const { return 5; }
    [[nodiscard]] double haloGlowRadius() const { return 8; }
    [[nodiscard]] QList<MenuBarDailyRecapBeam> topLightBeams() const;

    Q_INVOKABLE [[nodiscard]] static QColor withOpacity(const QColor &colour, double opacity);
    /// SVG path data of a rectangle at the origin with rounded corners, for shapes that fill it with a gradient.
    Q_INVOKABLE [[nodiscard]] static QString roundedRectanglePath(double width, double height, double radius);
};

} // namespace quorvane
