#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

namespace quorvane {

/// How one site's favicon tile draws: the rounded square, its outline, the placeholder letter and where the image
/// comes from.
struct SiteFaviconTileLook {
    Q_GADGET
    QML_VALUE_TYPE(siteFaviconTileLook)
    /// "image://site-favicons/<domain>?corner=<radius / side>"; empty when the domain cannot name a site, and then
    /// nothing is requested.
    Q_PROPERTY(QUrl source MEMBER source CONSTANT FINAL)
    /// The display name's first character, upper-cased; empty for a blank name.
    Q_PROPERTY(QString letter MEMBER letter CONSTANT FINAL)
    Q_PROPERTY(double letterPixelSize MEMBER letterPixelSize CONSTANT FINAL)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT FINAL)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT FINAL)
    Q_PROPERTY(QColor letterColor MEMBER letterColor CONSTANT FINAL)
public:
    QUrl source;
    QString letter;
    double letterPixelSize = 0;
    double cornerRadius = 0;
    QColor fill;
    QColor outline;
    QColor letterColor;

    friend bool operator==(const SiteFaviconTileLook &, const SiteFaviconTileLook &) = default;
};

/// The favicon tile's rules, for every view that shows a site by its icon.
class SiteFaviconLooks final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit SiteFaviconLooks(QObject *parent = nullptr);

    /// A tile of side `size`: corner radius max(8, 0.26 × size), letter at 0.42 × size; white at 0.12 (dark) or
    /// black at 0.07 (light) behind, an outline of the primary colour at 0.08.
    Q_INVOKABLE [[nodiscard]] static quorvane::SiteFaviconTileLook tile(
        const QString &domain, const QString &displayName, double size, bool isDark);
    /// The image address of a domain with its corners rounded at `cornerFraction` of the side; empty unless the
    /// domain holds only a-z, A-Z, 0-9, "." and "-".
    [[nodiscard]] static QUrl imageSource(const QString &domain, double cornerFraction);
};

} // namespace quorvane
