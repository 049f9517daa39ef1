/*
 * Draws named symbols in a single colour and serves them to QML as images. ViewSymbols::source()
 * packs symbol and colour into a URL, ViewIconProvider takes the two apart again, and
 * ViewIcons::render() finds the picture, scales it and replaces its colours. A drawing in the
 * resources comes before a themed icon from the table. installFallbackTheme() has to run before
 * themed symbols are rendered, so that the theme folders can be found. An unknown symbol or
 * missing icon is logged and gives a null image.
 */
#include "view-icons.h"

#include "popup-chrome/popup-chrome-logging.h"

#include "foundation/logging.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Side in pixels used when a request names no positive width or height.
constexpr int defaultSymbolSize = 32;

/// One of our own drawings, read once: the icon engine a file name would pick reads the file to check it and again
/// for every size it draws. Drawn as that engine draws, so that the pictures are the same to the pixel.
class OwnSymbolEngine final : public QIconEngine {
public:
    explicit OwnSymbolEngine(const QString &path)
        : m_renderer(std::make_shared<QSvgRenderer>(path))
    {
    }

    // Mode and state are ignored, so a disabled or selected icon looks the same as a normal one.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (!m_renderer->isValid())
            return {};
        // Fits the drawing's own proportions into the requested size: a 16 by 24 drawing asked for
        // at 32 by 32 becomes 21 by 32.
        QSize actualSize = m_renderer->defaultSize();
        if (!actualSize.isNull())
            actualSize.scale(size, Qt::KeepAspectRatio);
        if (actualSize.isEmpty())
            return {};
        QImage image(actualSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, and the renderer blends over what is there, so
        // it must be cleared to transparent first.
        image.fill(0x00000000);
        QPainter painter(&image);
        m_renderer->render(&painter);
        painter.end();
        return QPixmap::fromImage(image);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asks for device pixels and not logical ones: a 16 by 16 rectangle on a device with ratio
        // 2 gets a 32 by 32 pixmap, which stays sharp when drawn into it.
        QSize pixmapSize = rect.size();
        if (painter->device())
            pixmapSize *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
    }

    // The copy shares the renderer, so cloning an icon does not read the file again.
    [[nodiscard]] QIconEngine *clone() const override { return new OwnSymbolEngine(*this); }
    [[nodiscard]] bool isNull() override { return !m_renderer->isValid(); }

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
};

const QHash<QString, QString> &symbolTable()
{
    // A function-local static is built once, on the first call, even if several threads ask at the
    // same time. Filled and plain forms may share an icon, as "trash" and "trash.fill" do.
    static const QHash<QString, QString> table {
        {u"house.fill"_s, u"go-home-symbolic"_s},
        {u"info.circle"_s, u"help-about-symbolic"_s},
        // "checkmark" would find Breeze's filled emblem of that name before the plain mark.
        {u"checkmark"_s, u"dialog-ok"_s},
        {u"arrow.clockwise"_s, u"view-refresh"_s},
        {u"pencil"_s, u"document-edit"_s},
        {u"plus"_s, u"list-add"_s},
        {u"trash"_s, u"edit-delete"_s},
        {u"qrcode"_s, u"view-barcode-qr"_s},
        {u"square.and.arrow.up"_s, u"document-share"_s},
        {u"doc.on.doc"_s, u"edit-copy"_s},
        {u"envelope"_s, u"mail-message-new"_s},
        {u"safari"_s, u"globe"_s},
        {u"chevron.left"_s, u"go-previous"_s},
        {u"gearshape"_s, u"configure"_s},
        {u"gearshape.fill"_s, u"configure"_s},
        {u"plus.circle.fill"_s, u"list-add"_s},
        {u"person.2"_s, u"im-user"_s},
        {u"person.badge.plus"_s, u"user-group-new"_s},
        {u"list.bullet"_s, u"view-list-details"_s},
        {u"timer"_s, u"chronometer"_s},
        {u"star.fill"_s, u"starred-symbolic"_s},
        {u"person.2.wave.2.fill"_s, u"group"_s},
        {u"trash.fill"_s, u"edit-delete"_s},
        {u"person.badge.key.fill"_s, u"user-identity"_s},
        {u"calendar"_s, u"view-calendar"_s},
        {u"chevron.right"_s, u"go-next"_s},
        {u"globe"_s, u"globe"_s},
        {u"chevron.down"_s, u"arrow-down"_s},
        {u"paperplane.fill"_s, u"document-send"_s},
        {u"person.crop.circle.badge.plus"_s, u"contact-new"_s},
        {u"person.crop.circle.badge.checkmark"_s, u"list-add-user"_s},
        {u"person.crop.circle.badge.xmark"_s, u"list-remove-user"_s},
        {u"lock"_s, u"object-locked"_s},
        {u"lock.open"_s, u"object-unlocked"_s},
        {u"icloud.and.arrow.up"_s, u"cloud-upload"_s},
        {u"arrow.triangle.2.circlepath"_s, u"view-refresh"_s},
        {u"folder"_s, u"document-open-folder"_s},
        {u"lock.fill"_s, u"object-locked"_s},
        {u"exclamationmark.shield.fill"_s, u"security-low"_s},
        {u"clock.arrow.trianglehead.counterclockwise.rotate.90"_s, u"view-history"_s},
        // The composer's step editors.
        {u"chevron.up"_s, u"arrow-up"_s},
        {u"clock"_s, u"clock"_s},
        {u"shuffle"_s, u"media-playlist-shuffle"_s},
        {u"bolt.fill"_s, u"flash"_s},
        {u"quote.bubble"_s, u"format-text-blockquote"_s},
        {u"gamecontroller.fill"_s, u"input-gaming"_s},
        {u"pencil.and.outline"_s, u"draw-freehand"_s},
        {u"infinity"_s, u"media-repeat-all"_s},
        {u"calendar.badge.clock"_s, u"view-calendar-time-spent"_s},
        {u"chevron.up.chevron.down"_s, u"handle-sort"_s},
        {u"play.circle.fill"_s, u"media-playback-start"_s},
        {u"plus.circle"_s, u"list-add"_s},
    };
    return table;
}

} // namespace

std::optional<QString> ViewIcons::themeIconName(const QString &symbol)
{
    const auto found = symbolTable().constFind(symbol);
    if (found == symbolTable().constEnd())
        return std::nullopt;
    return *found;
}

void ViewIcons::installFallbackTheme()
{
    // Platforms without a desktop theme (offscreen, minimal) look only in the resources; add the XDG icon folders.
    QStringList searchPaths = QIcon::themeSearchPaths();
    const QStringList dataDirectories = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Folders already listed or not present are skipped, so calling this again for each new engine
    // adds no duplicates. A data folder /usr/share contributes /usr/share/icons.
    for (const QString &directory : dataDirectories) {
        const QString icons = directory + u"/icons"_s;
        if (!searchPaths.contains(icons) && QFileInfo(icons).isDir())
            searchPaths.append(icons);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackThemeName(u"breeze"_s);
    // "hicolor" is the freedesktop base theme that others fall back to, so it is replaced just as
    // an empty name is.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(u"breeze"_s);
}

QImage ViewIcons::render(const QString &symbol, const QColor &color, int size)
{
    // Symbols without a fitting themed icon are our own drawings.
    const QString ownDrawing = u":/Quorvane/UiKit/symbols/"_s + symbol + u".svg"_s;
    // A drawing of our own wins even if the table also has the symbol. Both results travel in one
    // string: a resource path starts with a colon, a theme icon name does not, and the next step
    // tells them apart by that.
    const auto name = QFileInfo::exists(ownDrawing) ? std::optional<QString>(ownDrawing) : themeIconName(symbol);
    if (!name) {
        logWarning(lcPopupChrome(), "symbol_unknown", {{"symbol", symbol}});
        return {};
    }
    const QIcon icon = name->startsWith(u':') ? QIcon(new OwnSymbolEngine(*name)) : QIcon::fromTheme(*name);
    // Also catches a drawing that exists but could not be parsed, since its engine then reports
    // itself as null.
    if (icon.isNull()) {
        logWarning(lcPopupChrome(), "symbol_icon_missing", {{"symbol", symbol}, {"icon", *name}});
        return {};
    }
    QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The icon may come back smaller, not square, or in device pixels. Scaling brings its longer
    // side to the requested size and keeps the proportions, so the result is not always square.
    if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Symbols are drawn in one colour, like template images: keep the icon's shape, replace its colours.
    {
        // SourceIn multiplies the colour by the alpha already in the image: where the icon is half
        // opaque, opaque red becomes half-transparent red. The inner scope ends the painter before
        // the image is copied.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    // An image keeps the paint engine it was drawn with for as long as it lives, and the popup holds hundreds of
    // symbols: the copy it keeps has none.
    return image.copy();
}

// The Image type makes Qt Quick call requestImage() and not requestPixmap().
ViewIconProvider::ViewIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ViewIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Splits at the last slash: "house.fill/ff112233" gives the symbol "house.fill" and the colour
    // #ff112233. An id without a slash is all symbol and is drawn in black.
    const qsizetype slash = id.lastIndexOf(u'/');
    const QString symbol = slash < 0 ? id : id.left(slash);
    const QColor color = slash < 0 ? QColor(Qt::black) : QColor::fromString(u'#' + id.mid(slash + 1));
    // The larger side counts, so a request with only a width of 24 draws at 24; with neither side
    // positive the default applies.
    const int side = std::max(requestedSize.width(), requestedSize.height());
    const QImage image = ViewIcons::render(symbol, color, side > 0 ? side : defaultSymbolSize);
    // Reports the size really drawn, which may differ from the request; a failed symbol reports an
    // empty size.
    if (size)
        *size = image.size();
    return image;
}

QUrl ViewSymbols::source(const QString &symbol, const QColor &color) const
{
    return QUrl(u"image://"_s + QLatin1StringView(ViewIcons::providerId) + u'/' + symbol + u'/'
        + color.name(QColor::HexArgb).mid(1));
}

} // namespace quorvane
