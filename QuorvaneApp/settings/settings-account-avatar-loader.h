#pragma once

#include "foundation/cancellation-token.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace quorvane {

/// Fetches the signed-in user's picture for the account card. Only an https address is fetched, through the app's
/// network manager, with a deadline and a size cap; a redirect that would leave https, an answer that is not an
/// image, and anything larger than the cap leave the initials in place. Nothing is fetched before a picture is first
/// shown: the account card may never be opened, and the first https request is what loads the TLS library. Main
/// thread only.
class SettingsAccountAvatarLoader final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the account card")
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged FINAL)
public:
    static constexpr qint64 largestImageBytes = 512 * 1024;
    /// Decoded pictures larger than this on a side are refused before decoding.
    static constexpr int largestImageSide = 1024;
    static constexpr int requestTimeoutMilliseconds = 15000;

    explicit SettingsAccountAvatarLoader(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~SettingsAccountAvatarLoader() override;

    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }
    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] const std::optional<QUrl> &requestedURL() const { return m_requestedURL; }

    /// The picture address the account gives, trimmed: an https address, else none.
    [[nodiscard]] static std::optional<QUrl> acceptedURL(const std::optional<QString> &image);
    /// A picture within the size caps, else a null image.
    [[nodiscard]] static QImage decode(const QByteArray &bytes);

    /// Shows the picture at `image` (the account's image text), or the initials when there is none to fetch. The
    /// same address again changes nothing.
    void load(const std::optional<QString> &image);
    /// A picture shows on screen: from now on the address is fetched, the one already given first.
    void show();

Q_SIGNALS:
    void imageChanged();

private:
    [[nodiscard]] QCoro::Task<> fetch(QUrl url, CancellationToken token);
    void setImage(QImage image);

    QPointer<QNetworkAccessManager> m_network;
    std::optional<QUrl> m_requestedURL;
    bool m_isShown = false;
    bool m_isFetchDue = false;
    QImage m_image;
    std::optional<QCoro::Task<>> m_fetch;
    CancellationToken m_fetchToken;
};

} // namespace quorvane
