/*
 * Gives QML one shared set of fixed measures, press effects and medal colours. It is a singleton,
 * and the inherited QObject constructor lets the engine create it without arguments. Each getter
 * returns a literal, which is what allows the properties to be constant: bindings read them once,
 * so a value that starts to vary at run time needs a notify signal.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Looks, measures and timings of the Social tab.
class MenuBarSocialStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT FINAL)
    Q_PROPERTY(int cardPadding READ cardPadding CONSTANT FINAL)
    Q_PROPERTY(int sidePadding READ sidePadding CONSTANT FINAL)
    Q_PROPERTY(int topContentInset READ topContentInset CONSTANT FINAL)
    Q_PROPERTY(int bottomContentPadding READ bottomContentPadding CONSTANT FINAL)
    Q_PROPERTY(int minimumPageHeight READ minimumPageHeight CONSTANT FINAL)
    Q_PROPERTY(int columnSpacing READ columnSpacing CONSTANT FINAL)
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT FINAL)
    Q_PROPERTY(double pressedFillOpacity READ pressedFillOpacity CONSTANT FINAL)
    Q_PROPERTY(QColor gold READ gold CONSTANT FINAL)
    Q_PROPERTY(QColor silver READ silver CONSTANT FINAL)
    Q_PROPERTY(QColor bronze READ bronze CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] int cardRadius() const { return 22; }
    // Equal to sidePadding but a separate value, so either can change without shifting the other.
    [[nodiscard]] int cardPadding() const { return 16; }
    [[nodiscard]] int sidePadding() const { return 16; }
    /// Room for the popup's header above the first card.
    [[nodiscard]] int topContentInset() const { return 72; }
    /// Lets the last card scroll clear of the floating invite bar.
    [[nodiscard]] int bottomContentPadding() const { return 106; }
    [[nodiscard]] int minimumPageHeight() const { return 612; }
    [[nodiscard]] int columnSpacing() const { return 14; }
    // A factor, not a measure: 0.96 takes a length of 100 to 96.
    [[nodiscard]] double pressedScale() const { return 0.96; }
    [[nodiscard]] double pressedFillOpacity() const { return 0.78; }
    // The medal colours take channels as fractions from 0 to 1, so 0.9 is about 230 of 255. They
    // do not depend on the theme.
    [[nodiscard]] QColor gold() const { return QColor::fromRgbF(0.9f, 0.73f, 0.37f); }
    [[nodiscard]] QColor silver() const { return QColor::fromRgbF(0.75f, 0.79f, 0.82f); }
    [[nodiscard]] QColor bronze() const { return QColor::fromRgbF(0.77f, 0.53f, 0.36f); }
};

} // namespace quorvane
