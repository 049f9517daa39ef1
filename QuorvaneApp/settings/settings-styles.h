/*
 * Gives QML one shared source for the corner radius, padding and spacing; the properties are
 * constant and have no change signal, so a binding that reads one is never told to update.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Looks and measures shared by the settings views.
class SettingsStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT FINAL)
    Q_PROPERTY(int cardPadding READ cardPadding CONSTANT FINAL)
    Q_PROPERTY(int pageSpacing READ pageSpacing CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] int cardRadius() const { return 20; }
    [[nodiscard]] int cardPadding() const { return 16; }
    [[nodiscard]] int pageSpacing() const { return 18; }
};

} // namespace quorvane
