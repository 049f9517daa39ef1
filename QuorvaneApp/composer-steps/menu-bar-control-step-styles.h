#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// Colours and timings of the step editors that do not follow the scheme: the scheme's ink at fixed strengths, the
/// "RECOMMENDED" badge and the fades. What follows the scheme is on the theme's composer table.
class MenuBarControlStepStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// The scheme's ink (the theme's `ink`) at `opacity`.
    Q_INVOKABLE [[nodiscard]] static QColor ink(const QColor &ink, double opacity);
    Q_INVOKABLE [[nodiscard]] static QColor white(double opacity);
    /// The "RECOMMENDED" badge's text and capsule.
    Q_INVOKABLE [[nodiscard]] static QColor recommendedInk();
    Q_INVOKABLE [[nodiscard]] static QColor recommendedFill();
    Q_INVOKABLE [[nodiscard]] static QString recommendedTitle();
    /// The hint of a pill with the badge; empty without it.
    Q_INVOKABLE [[nodiscard]] static QString recommendedHint(bool showsBadge);
    /// Durations in milliseconds; 0 under reduced motion.
    Q_INVOKABLE [[nodiscard]] static int fadeDuration(bool reducesMotion);
    Q_INVOKABLE [[nodiscard]] static int settleDuration(bool reducesMotion);
};

} // namespace quorvane
