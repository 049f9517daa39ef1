#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

namespace MacSwitchSizing {
Q_NAMESPACE
QML_ELEMENT
enum class Size {
    Regular, ///< 46 × 24 points, the onboarding window's switches
    Compact, ///< 38 × 22 points, the popup's switches
};
Q_ENUM_NS(Size)
} // namespace MacSwitchSizing

using MacSwitchSize = MacSwitchSizing::Size;

/// A switch's frame; the knob is the height less 2 points on each side.
struct MacSwitchMetrics {
    Q_GADGET
    QML_VALUE_TYPE(macSwitchMetrics)
    Q_PROPERTY(double width MEMBER width CONSTANT FINAL)
    Q_PROPERTY(double height MEMBER height CONSTANT FINAL)
    Q_PROPERTY(double knobDiameter READ knobDiameter CONSTANT FINAL)
    Q_PROPERTY(double knobInset READ knobInset CONSTANT FINAL)
    /// The knob's shadow, blurred by 2 points and 1 point lower, drawn as discs that grow from half the blur inside
    /// the knob's edge to its full reach outside: how far each disc reaches past the knob, and each one's share of
    /// the shadow's opacity. Plain discs show under every renderer.
    Q_PROPERTY(QList<double> shadowSpreads READ shadowSpreads CONSTANT FINAL)
    Q_PROPERTY(double shadowLayerOpacity READ shadowLayerOpacity CONSTANT FINAL)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY CONSTANT FINAL)
public:
    double width = 0.0;
    double height = 0.0;

    [[nodiscard]] double knobInset() const { return 2.0; }
    [[nodiscard]] static constexpr double shadowBlurRadius() { return 2.0; }
    [[nodiscard]] QList<double> shadowSpreads() const
    {
        const double r = shadowBlurRadius();
        return {-r / 2, 0.0, r / 2, r};
    }
    [[nodiscard]] double shadowLayerOpacity() const { return 1.0 / static_cast<double>(shadowSpreads().size()); }
    [[nodiscard]] double shadowOffsetY() const { return 1.0; }
    [[nodiscard]] double knobDiameter() const { return height - 2.0 * knobInset(); }
    [[nodiscard]] static MacSwitchMetrics make(MacSwitchSize size);
    friend bool operator==(const MacSwitchMetrics &, const MacSwitchMetrics &) = default;
};

/// A switch's colours for one state and scheme.
struct MacSwitchLook {
    Q_GADGET
    QML_VALUE_TYPE(macSwitchLook)
    Q_PROPERTY(QColor track MEMBER track CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
    Q_PROPERTY(QColor knob MEMBER knob CONSTANT FINAL)
    Q_PROPERTY(QColor knobShadow MEMBER knobShadow CONSTANT FINAL)
public:
    QColor track;
    QColor border;
    QColor knob;
    QColor knobShadow;

    /// `isDark` is the scheme the switch is drawn in: a switch on a light surface passes false.
    [[nodiscard]] static MacSwitchLook make(bool isOn, bool isDark);
    friend bool operator==(const MacSwitchLook &, const MacSwitchLook &) = default;
};

/// The app's own on/off switch: sizes, colours and the dimming of a disabled switch.
class MacSwitchStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double disabledOpacity READ disabledOpacity CONSTANT FINAL)
public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] quorvane::MacSwitchMetrics metrics(quorvane::MacSwitchSizing::Size size) const;
    Q_INVOKABLE [[nodiscard]] quorvane::MacSwitchLook look(bool isOn, bool isDark) const;
    [[nodiscard]] double disabledOpacity() const { return 0.55; }
};

} // namespace quorvane
