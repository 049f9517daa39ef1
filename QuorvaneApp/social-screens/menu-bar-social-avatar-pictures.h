#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>
#include <QSet>
#include <QUrl>

#include <memory>

namespace quorvane {

/// Profile pictures for the social avatars. A picture is fetched once, over https only, through the app's network
/// manager: a redirect that leaves https ends the fetch, and so does an answer past `maximumBytes` or an image
/// past `maximumSide`. Kept pictures are already round and small, and reach QML through the image provider
/// `providerId`; an avatar shows its monogram until its picture is here, and for good when it never comes.
class MenuBarSocialAvatarPictures final : public QObject {
    Q_OBJECT
public:
    static constexpr const char *providerId = "social-avatars";
    static constexpr qint64 maximumBytes = 512 * 1024;
    static constexpr int maximumSide = 2048;
    /// Twice the avatar's 30 points, for sharp pictures on dense screens.
    static constexpr int keptSide = 60;

    explicit MenuBarSocialAvatarPictures(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~MenuBarSocialAvatarPictures() override;

    /// The image source of a kept picture; empty while there is none, and the first ask for a picture starts its
    /// fetch. Addresses other than https are never fetched.
    [[nodiscard]] QUrl source(const QUrl &pictureUrl);
    /// A provider for one engine; it serves this object's pictures, also after this object is gone.
    [[nodiscard]] QQuickImageProvider *makeProvider() const;

Q_SIGNALS:
    void picturesChanged();

private:
    struct Store {
        QMutex mutex;
        QHash<QString, QImage> pictures;
    };

    void fetch(const QUrl &pictureUrl, const QString &key);
    void keep(const QString &key, const QByteArray &data);

    QPointer<QNetworkAccessManager> m_network;
    std::shared_ptr<Store> m_store = std::make_shared<Store>();
    QSet<QString> m_requested;
    /// Fetches under way.
    QList<QPointer<QNetworkReply>> m_replies;
};

} // namespace quorvane
