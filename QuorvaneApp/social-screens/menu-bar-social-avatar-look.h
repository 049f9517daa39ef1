#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

namespace quorvane {

class MenuBarSocialAvatarPictures;

/// How a profile's round avatar is drawn: the monogram over a gradient whose hue follows the profile id, so one
/// person always gets the same colours, and the picture's address when it may be loaded.
struct MenuBarSocialAvatarLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialAvatarLook)
    Q_PROPERTY(QString initials MEMBER initials CONSTANT FINAL)
    Q_PROPERTY(QColor gradientStart MEMBER gradientStart CONSTANT FINAL)
    Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd CONSTANT FINAL)
    /// The kept picture's image source; empty until it has been fetched.
    Q_PROPERTY(QUrl pictureSource MEMBER pictureSource CONSTANT FINAL)
public:
    QString initials;
    QColor gradientStart;
    QColor gradientEnd;
    QUrl pictureSource;

    /// Without `pictures` the monogram alone shows.
    [[nodiscard]] static MenuBarSocialAvatarLook make(
        const QuorvaneSocialProfile &profile, MenuBarSocialAvatarPictures *pictures = nullptr);
    /// 0...1: a 64-bit FNV-1a hash of the id's UTF-8 bytes, modulo 360, over 360.
    [[nodiscard]] static double hue(const QString &profileID);
    /// The trimmed picture address, only when it is a valid https URL with a host.
    [[nodiscard]] static QUrl safePictureUrl(const std::optional<QString> &image);

    friend bool operator==(const MenuBarSocialAvatarLook &, const MenuBarSocialAvatarLook &) = default;
};

} // namespace quorvane
