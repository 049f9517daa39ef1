#pragma once

#include "onboarding/desktop-picture-lookup.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

namespace quorvane {

/// The desktop picture behind the menu-bar card. It asks each time the card comes on screen; a picture already
/// found stays until another one is found, and none leaves the card's painted stand-in.
class MacOnboardingDesktopWallpaper final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the onboarding window")
    /// A readable local image; empty until one is found.
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY pictureUrlChanged FINAL)
public:
    explicit MacOnboardingDesktopWallpaper(DesktopPictureLookup::Lookup lookup, QObject *parent = nullptr);

    [[nodiscard]] QUrl pictureUrl() const { return m_pictureUrl; }
    Q_INVOKABLE void load();

Q_SIGNALS:
    void pictureUrlChanged();

private:
    void accept(const std::optional<QString> &path);

    DesktopPictureLookup::Lookup m_lookup;
    QUrl m_pictureUrl;
};

} // namespace quorvane
