#pragma once

#include <QColor>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// The views name their symbols as the product does ("house.fill", "ellipsis"); this table draws each with a
/// freedesktop icon of the current theme, Breeze where the theme has none.
namespace ViewIcons {

/// The image provider's id: symbols load from "image://symbols/…".
inline constexpr auto providerId = "symbols";

/// The freedesktop icon name for a symbol, none for a symbol outside the table (or drawn by us).
[[nodiscard]] std::optional<QString> themeIconName(const QString &symbol);
/// Makes Breeze the fallback theme, and the theme itself where the platform names none.
void installFallbackTheme();
/// The symbol drawn at `size` pixels in one colour; a null image for an unknown symbol.
[[nodiscard]] QImage render(const QString &symbol, const QColor &color, int size);

} // namespace ViewIcons

/// Serves "image://symbols/<symbol>/<aarrggbb>" to QML (hex digits without "#", which would start a fragment): the
/// symbol's themed icon tinted in that colour.
class ViewIconProvider final : public QQuickImageProvider {
public:
    ViewIconProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

/// Builds the image sources of symbols for QML.
class ViewSymbols final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] QUrl source(const QString &symbol, const QColor &color) const;
};

} // namespace quorvane
