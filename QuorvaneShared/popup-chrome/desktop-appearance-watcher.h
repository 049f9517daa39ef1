#pragma once

#include "popup-chrome/view-theme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>

#include <optional>

namespace quorvane {

/// The app's own wishes, which win over the desktop's: preview arguments force a scheme, a setting can ask for
/// reduced motion.
struct ViewAppearanceOverrides {
    std::optional<bool> isDark;
    bool reducesMotion = false;
};

/// Keeps a theme in step with the desktop: the colour scheme and contrast from the settings portal
/// ("org.freedesktop.appearance"), animations from the desktop's interface settings, and, without a portal answer,
/// the lightness of the application palette's window colour.
class DesktopAppearanceWatcher final : public QObject {
    Q_OBJECT
public:
    DesktopAppearanceWatcher(
        ViewTheme &theme, QDBusConnection bus, ViewAppearanceOverrides overrides, QObject *parent = nullptr);

    /// The portal's "color-scheme": 1 prefers dark, 2 prefers light, anything else states no preference.
    [[nodiscard]] static std::optional<bool> darkFromColorScheme(uint colorScheme);
    /// The application palette's window colour is darker than mid-grey.
    [[nodiscard]] static bool paletteIsDark();

private Q_SLOTS:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void readSetting(const QString &nameSpace, const QString &key);
    void applySetting(const QString &nameSpace, const QString &key, const QVariant &value);
    void update();

    QPointer<ViewTheme> m_theme;
    QDBusConnection m_bus;
    ViewAppearanceOverrides m_overrides;
    std::optional<bool> m_portalIsDark;
    bool m_desktopReducesMotion = false;
    bool m_desktopPrefersContrast = false;
};

} // namespace quorvane
