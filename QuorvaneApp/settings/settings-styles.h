#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The colours of the settings page and the account screens for one colour scheme.
struct SettingsLook {
    Q_GADGET
    QML_VALUE_TYPE(settingsLook)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT FINAL)
    /// The thin separator, and the one tinted with the primary colour under rows.
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
    Q_PROPERTY(QColor tintedDivider MEMBER tintedDivider CONSTANT FINAL)
    Q_PROPERTY(QColor providerDivider MEMBER providerDivider CONSTANT FINAL)
    Q_PROPERTY(QColor avatarFill MEMBER avatarFill CONSTANT FINAL)
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT FINAL)
    Q_PROPERTY(QColor sheetFill MEMBER sheetFill CONSTANT FINAL)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT FINAL)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT FINAL)
public:
    QColor tertiary;
    QColor divider;
    QColor tintedDivider;
    QColor providerDivider;
    QColor avatarFill;
    QColor focusRing;
    QColor sheetFill;
    QColor fieldFill;
    QColor fieldBorder;

    [[nodiscard]] static SettingsLook make(bool isDark);
    friend bool operator==(const SettingsLook &, const SettingsLook &) = default;
};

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
    Q_INVOKABLE [[nodiscard]] quorvane::SettingsLook look(bool isDark) const { return SettingsLook::make(isDark); }
};

} // namespace quorvane
