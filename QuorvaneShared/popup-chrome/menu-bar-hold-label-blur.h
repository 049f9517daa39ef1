#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One label of the hold button drawn blurred while it cross-fades: the text on one line in the button's font,
/// shrunk down to the smallest scale the label allows and then elided, centred inside the label's padding. The blur
/// is computed here so that every renderer shows it; at rest the label's own text shows instead.
class MenuBarHoldLabelBlur : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor textColor MEMBER m_textColor NOTIFY appearanceChanged FINAL)
    /// In points; 0 or less draws nothing.
    Q_PROPERTY(double blurRadius MEMBER m_blurRadius NOTIFY appearanceChanged FINAL)
    /// A blur is under way, so this item shows in place of the sharp text.
    Q_PROPERTY(bool isBlurred READ isBlurred NOTIFY appearanceChanged FINAL)
public:
    explicit MenuBarHoldLabelBlur(QQuickItem *parent = nullptr);

    [[nodiscard]] bool isBlurred() const { return m_blurRadius > 0; }

    /// The label at `size` points and `ratio` device pixels per point, blurred by `blurRadius` points.
    [[nodiscard]] QImage render(QSizeF size, double ratio) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void appearanceChanged();

private:
    QString m_text;
    QString m_fontFamily;
    QColor m_textColor;
    double m_blurRadius = 0;
};

} // namespace quorvane
