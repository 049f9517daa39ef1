/*
 * Turns a profile into what its avatar draws: make() hashes the id to a hue, builds both gradient
 * colours from it, and asks the picture store only for an address that passed safePictureUrl().
 */
#include "menu-bar-social-avatar-look.h"

#include "menu-bar-social-avatar-pictures.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// The hash starts from this basis rather than FNV's published one; stored colours depend on it.
constexpr quint64 hashBasis = 1469598103934665603ULL;
constexpr quint64 hashPrime = 1099511628211ULL;

} // namespace

double MenuBarSocialAvatarLook::hue(const QString &profileID)
{
    quint64 hash = hashBasis;
    for (const char byte : profileID.toUtf8()) {
        // Without the cast a byte such as 0xC3 would be sign-extended where char is signed,
        // changing the upper hash bits too.
        hash ^= static_cast<quint8>(byte);
        hash *= hashPrime;
    }
    // A remainder of 90 gives 0.25; the largest, 359, stays just under 1.
    return static_cast<double>(hash % 360) / 360.0;
}

QUrl MenuBarSocialAvatarLook::safePictureUrl(const std::optional<QString> &image)
{
    if (!image)
        return {};
    const QUrl url(image->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return {};
    return url;
}

MenuBarSocialAvatarLook MenuBarSocialAvatarLook::make(
    const QuorvaneSocialProfile &profile, MenuBarSocialAvatarPictures *pictures)
{
    const float h = static_cast<float>(hue(profile.id));
    MenuBarSocialAvatarLook look;
    look.initials = profile.initials();
    look.gradientStart = QColor::fromHsvF(h, 0.58f, 0.82f, 1.0f);
    look.gradientEnd = QColor::fromHsvF(h, 0.58f, 0.82f, 0.68f);
    if (const QUrl picture = safePictureUrl(profile.image); pictures && picture.isValid())
        look.pictureSource = pictures->source(picture);
    return look;
}

} // namespace quorvane
