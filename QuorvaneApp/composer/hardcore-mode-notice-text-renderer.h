#pragma once

#include "menu-bar-control-hardcore-mode-row.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QTextLayout>
#include <QtQmlIntegration>

#include <memory>

namespace quorvane {

/// The hardcore notice laid out at `width`: the fragments run together, highlighted runs in bold.
[[nodiscard]] std::unique_ptr<QTextLayout> layOutHardcoreNotice(
    const QList<HardcoreModeNoticeFragment> &fragments, const QFont &font, double width);
/// The highlighter's full-size strokes: one per line a highlighted run touches, padded around its text.
[[nodiscard]] QList<QRectF> hardcoreNoticeStrokes(
    const QTextLayout &layout, const QList<HardcoreModeNoticeFragment> &fragments);

/// Draws the hardcore notice with its highlighter inside a margin of the strokes' padding (5 points left and right,
/// 2 above and below): each stroke grows rightwards from the run's left edge and
/// thickens to full height as `progress` goes from 0 to 1, under the text; all of it blurred by `blurRadius`.
class HardcoreModeNoticeTextRenderer : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<quorvane::HardcoreModeNoticeFragment> fragments READ fragments WRITE setFragments NOTIFY
            layoutChanged FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY layoutChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY appearanceChanged FINAL)
    /// How blurred the notice is drawn, in points; the blur is computed here so that every renderer shows it.
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY appearanceChanged FINAL)
public:
    explicit HardcoreModeNoticeTextRenderer(QQuickItem *parent = nullptr);

    [[nodiscard]] QList<HardcoreModeNoticeFragment> fragments() const { return m_fragments; }
    void setFragments(const QList<HardcoreModeNoticeFragment> &fragments);
    [[nodiscard]] QString fontFamily() const { return m_font.family(); }
    void setFontFamily(const QString &family);
    [[nodiscard]] double fontSize() const { return m_font.pixelSize(); }
    void setFontSize(double size);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    [[nodiscard]] QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    [[nodiscard]] double progress() const { return m_progress; }
    void setProgress(double progress);
    [[nodiscard]] double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void layoutChanged();
    void appearanceChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void relayout();
    void paintNotice(QPainter *painter) const;

    QList<HardcoreModeNoticeFragment> m_fragments;
    QFont m_font;
    QColor m_textColor;
    QColor m_strokeColor;
    double m_progress = 0;
    double m_blurRadius = 0;
};

} // namespace quorvane
