#pragma once

#include "popup-chrome/popup-navigation-direction.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Looks, measures and timings of the composer's views. Timings are zero under reduced motion except the step
/// change, which keeps its slide because it tells the direction of the move.
class MenuBarControlComposerStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The popup's page size when nothing sizes the page: the popup's width and a usual height.
    Q_PROPERTY(double pageWidth READ pageWidth CONSTANT FINAL)
    Q_PROPERTY(double pageHeight READ pageHeight CONSTANT FINAL)
    Q_PROPERTY(double sidePadding READ sidePadding CONSTANT FINAL)
    Q_PROPERTY(double bottomPadding READ bottomPadding CONSTANT FINAL)
    Q_PROPERTY(double topFadeHeight READ topFadeHeight CONSTANT FINAL)
    Q_PROPERTY(double bottomFadeHeight READ bottomFadeHeight CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] static double pageWidth() { return 446; }
    [[nodiscard]] static double pageHeight() { return 640; }
    [[nodiscard]] static double sidePadding() { return 16; }
    [[nodiscard]] static double bottomPadding() { return 16; }
    [[nodiscard]] static double topFadeHeight() { return 80; }
    [[nodiscard]] static double bottomFadeHeight() { return 24; }

    /// The step's slide and fade, in milliseconds.
    Q_INVOKABLE [[nodiscard]] static int stepDuration(bool reducesMotion);
    /// Where the incoming step starts, across a body `width` wide: after a move forward it comes in from the
    /// trailing edge, otherwise from the leading one. The outgoing step leaves by the opposite offset, so the two
    /// travel together.
    Q_INVOKABLE [[nodiscard]] static double stepEntryOffset(
        quorvane::PopupNavigationDirections::PopupNavigationDirection navigationDirection, double width);
    /// Confirmations and the footer's alternative line appearing.
    Q_INVOKABLE [[nodiscard]] static int confirmationDuration(bool reducesMotion);
    /// Expanding a settings card and markers moving inside an editor.
    Q_INVOKABLE [[nodiscard]] static int expansionDuration(bool reducesMotion);
};

} // namespace quorvane
