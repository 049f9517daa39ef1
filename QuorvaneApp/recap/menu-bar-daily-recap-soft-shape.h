#pragma once

#include <type_traits>

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The outlines a soft shape can fill.
namespace MenuBarDailyRecapSoftOutline {
Q_NAMESPACE
QML_ELEMENT
enum class Outline { Glyph, Ellipse, RoundedRectangle, Text };
Q_ENUM_NS(Outline)
} // namespace MenuBarDailyRecapSoftOutline

/// What a soft shape draws: its outline, fill, blur and shadow. Sizes in points.
struct MenuBarDailyRecapSoftLook {
    using Outline = MenuBarDailyRecapSoftOutline::Outline;

    Outline outline = Outline::Glyph;
    int glyph = 0; ///< a `MenuBarDailyRecapGlyphs::Glyph`, for `Glyph`
    QString text; ///< for `Text`
    QString fontFamily;
    double fontSize = 12;
    int fontWeight = 400; ///< a `QFont::Weight`
    double letterSpacing = 0;
    double boxWidth = 0; ///< the outline's box, except for `Text`, whose box is its measured line
    double boxHeight = 0;
    double cornerRadius = 0;
    /// Fills the outline when `fill` is empty.
    QColor color = Qt::white;
    /// Colours running top to bottom as an evenly spaced gradient.
    QList<QColor> fill;
    double blurRadius = 0;
    QColor shadowColor = Qt::transparent;
    double shadowRadius = 0;
    double shadowOffsetY = 0;

    friend bool operator==(const MenuBarDailyRecapSoftLook &, const MenuBarDailyRecapSoftLook &) = default;

    /// The outline's box: for `Text`, the line's advance and height in the font.
    [[nodiscard]] QSizeF box() const;
    /// How far blur and shadow reach beyond the box on each side.
    [[nodiscard]] double reach() const;
    /// The drawing at `pixelRatio` pixels per point: the box in the middle, `reach()` around it.
    [[nodiscard]] QImage render(double pixelRatio) const;
};

/// One of the recap's glowing pieces (a blurred flame copy, the flame's glow, a day's symbol with its shadow, the
/// score day's halo, the streak number), blurred and shadowed on the CPU once per look, so that every renderer shows
/// it, the software one included. The item is the box plus `reach` on every side: place it `reach` up and left of
/// where the box goes.
class MenuBarDailyRecapSoftShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        quorvane::MenuBarDailyRecapSoftOutline::Outline outline READ outline WRITE setOutline NOTIFY lookChanged FINAL)
    Q_PROPERTY(int glyph READ glyph WRITE setGlyph NOTIFY lookChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY lookChanged FINAL)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY lookChanged FINAL)
    Q_PROPERTY(int fontWeight READ fontWeight WRITE setFontWeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(double letterSpacing READ letterSpacing WRITE setLetterSpacing NOTIFY lookChanged FINAL)
    Q_PROPERTY(double boxWidth READ boxWidth WRITE setBoxWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(double boxHeight READ boxHeight WRITE setBoxHeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(QList<QColor> fill READ fill WRITE setFill NOTIFY lookChanged FINAL)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY NOTIFY lookChanged FINAL)
    /// How far the drawing reaches beyond the box on each side, in points.
    Q_PROPERTY(double reach READ reach NOTIFY lookChanged FINAL)
    /// The box drawn: for text, the line measured in its font.
    Q_PROPERTY(double drawnBoxWidth READ drawnBoxWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(double drawnBoxHeight READ drawnBoxHeight NOTIFY lookChanged FINAL)

public:
    explicit MenuBarDailyRecapSoftShape(QQuickItem *parent = nullptr);

    [[nodiscard]] const MenuBarDailyRecapSoftLook &look() const { return m_look; }
    [[nodiscard]] MenuBarDailyRecapSoftOutline::Outline outline() const { return m_look.outline; }
    void setOutline(MenuBarDailyRecapSoftOutline::Outline outline);
    [[nodiscard]] int glyph() const { return m_look.glyph; }
    void setGlyph(int glyph);
    [[nodiscard]] QString text() const { return m_look.text; }
    void setText(const QString &text);
    [[nodiscard]] QString fontFamily() const { return m_look.fontFamily; }
    void setFontFamily(const QString &family);
    [[nodiscard]] double fontSize() const { return m_look.fontSize; }
    void setFontSize(double size);
    [[nodiscard]] int fontWeight() const { return m_look.fontWeight; }
    void setFontWeight(int weight);
    [[nodiscard]] double letterSpacing() const { return m_look.letterSpacing; }
    void setLetterSpacing(double spacing);
    [[nodiscard]] double boxWidth() const { return m_look.boxWidth; }
    void setBoxWidth(double width);
    [[nodiscard]] double boxHeight() const { return m_look.boxHeight; }
    void setBoxHeight(double height);
    [[nodiscard]] double cornerRadius() const { return m_look.cornerRadius; }
    void setCornerRadius(double radius);
    [[nodiscard]] QColor color() const { return m_look.color; }
    void setColor(const QColor &color);
    [[nodiscard]] QList<QColor> fill() const { return m_look.fill; }
    void setFill(const QList<QColor> &fill);
    [[nodiscard]] double blurRadius() const { return m_look.blurRadius; }
    void setBlurRadius(double radius);
    [[nodiscard]] QColor shadowColor() const { return m_look.shadowColor; }
    void setShadowColor(const QColor &color);
    [[nodiscard]] double shadowRadius() const { return m_look.shadowRadius; }
    void setShadowRadius(double radius);
    [[nodiscard]] double shadowOffsetY() const { return m_look.shadowOffsetY; }
    void setShadowOffsetY(double offset);
    [[nodiscard]] double reach() const { return m_look.reach(); }
    [[nodiscard]] double drawnBoxWidth() const { return m_look.box().width(); }
    [[nodiscard]] double drawnBoxHeight() const { return m_look.box().height(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    void setLook(MenuBarDailyRecapSoftLook look);
    /// Every property writes one member of the look, which repaints only when the look as a whole changed.
    template <typename Value>
    void setLookMember(Value MenuBarDailyRecapSoftLook::*member, std::type_identity_t<Value> value)
    {
        MenuBarDailyRecapSoftLook look = m_look;
        look.*member = std::move(value);
        setLook(std::move(look));
    }

    MenuBarDailyRecapSoftLook m_look;
    QImage m_image;
    double m_imageRatio = 0;
};

} // namespace quorvane
