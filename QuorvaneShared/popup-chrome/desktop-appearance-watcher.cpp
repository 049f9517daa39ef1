/*
 * Merges three sources into one appearance and pushes it to the theme: the app's overrides, the
 * desktop settings read over D-Bus, and the application palette. Initial reads and later change
 * signals both end in applySetting, which stores one desktop value and calls update. That method
 * rebuilds the whole appearance from the stored state, so answers may arrive in any order.
 */
#include "desktop-appearance-watcher.h"

#include "foundation/main-thread.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceNamespace = u"org.freedesktop.appearance"_s;
const QString interfaceNamespace = u"org.gnome.desktop.interface"_s;

/// The portal wraps each value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value)
{
    // Peels off D-Bus variants until a plain value is left, so a singly and a doubly wrapped
    // answer give the same result; a value that is not wrapped passes through unchanged.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopAppearanceWatcher::DesktopAppearanceWatcher(
    ViewTheme &theme, QDBusConnection bus, ViewAppearanceOverrides overrides, QObject *parent)
    : QObject(parent)
    , m_theme(&theme)
    , m_bus(std::move(bus))
    , m_overrides(overrides)
{
    // Gives the theme an appearance at once from the overrides and the palette, since the portal's
    // answers arrive later, and without a bus connection not at all.
    update();
    if (!m_bus.isConnected())
        return;
    // Subscribed before the first reads, so a change made while they are under way is not missed.
    // The slot's argument types must match the signal's for this string-based connection to work.
    m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    readSetting(appearanceNamespace, u"color-scheme"_s);
    readSetting(appearanceNamespace, u"contrast"_s);
    readSetting(interfaceNamespace, u"enable-animations"_s);
}

std::optional<bool> DesktopAppearanceWatcher::darkFromColorScheme(uint colorScheme)
{
    switch (colorScheme) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

bool DesktopAppearanceWatcher::paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

void DesktopAppearanceWatcher::readSetting(const QString &nameSpace, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    call << nameSpace << key;
    // Parented to this object, so a call still pending at destruction goes with it; otherwise the
    // watcher deletes itself after its one answer.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, nameSpace, key](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // No portal, or a desktop that lacks the key: keep what the palette says.
        if (reply.isError())
            return;
        applySetting(nameSpace, key, reply.value().variant());
    });
}

void DesktopAppearanceWatcher::settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    applySetting(nameSpace, key, value.variant());
}

void DesktopAppearanceWatcher::applySetting(const QString &nameSpace, const QString &key, const QVariant &value)
{
    assertMainThread();
    const QVariant plain = unwrapped(value);
    // The namespace is checked along with the key, because the change signal can also report
    // settings that don't matter here; those return before update. Note the inversion for
    // animations: enabled means motion is not reduced.
    if (nameSpace == appearanceNamespace && key == u"color-scheme")
        m_portalIsDark = darkFromColorScheme(plain.toUInt());
    else if (nameSpace == appearanceNamespace && key == u"contrast")
        m_desktopPrefersContrast = plain.toUInt() == 1;
    else if (nameSpace == interfaceNamespace && key == u"enable-animations")
        m_desktopReducesMotion = !plain.toBool();
    else
        return;
    update();
}

void DesktopAppearanceWatcher::update()
{
    // The theme is not owned and may be destroyed before this watcher.
    if (!m_theme)
        return;
    ViewAppearance appearance;
    // The first source with an opinion wins: override, portal, palette. With no override and a
    // color-scheme of 0, m_portalIsDark is empty, so a window colour of lightness 0.2 gives dark.
    appearance.isDark = m_overrides.isDark.value_or(m_portalIsDark.value_or(paletteIsDark()));
    appearance.reducesMotion = m_overrides.reducesMotion || m_desktopReducesMotion;
    // A high-contrast desktop wants solid surfaces, the nearest Linux has to a reduce-transparency switch.
    appearance.reducesTransparency = m_desktopPrefersContrast;
    m_theme->setAppearance(appearance);
}

} // namespace quorvane
