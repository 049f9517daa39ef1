#pragma once

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQmlIntegration>

namespace quorvane {

/// A flow of items like words: left to right, a new line when the next item would pass the width, lines
/// top-aligned and neither justified nor centred. An item that starts a line never wraps before it.
class ControlWrapLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing NOTIFY spacingChanged FINAL)
    Q_PROPERTY(double verticalSpacing READ verticalSpacing WRITE setVerticalSpacing NOTIFY spacingChanged FINAL)
public:
    /// The width lines wrap at while nothing gives the layout one.
    static constexpr double unspecifiedWidth = 320;

    /// One item's wishes: its width unconstrained, and its height at a width.
    struct Measure {
        double idealWidth = 0;
        double height = 0;
    };

    explicit ControlWrapLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] double horizontalSpacing() const { return m_horizontalSpacing; }
    [[nodiscard]] double verticalSpacing() const { return m_verticalSpacing; }
    void setHorizontalSpacing(double spacing);
    void setVerticalSpacing(double spacing);

    /// The frames of items of the given measures within `maximumWidth`; each item is offered at most that width.
    [[nodiscard]] static QList<QRectF> frames(
        const QList<Measure> &measures, double maximumWidth, double horizontalSpacing, double verticalSpacing);
    /// The greatest right and bottom edges, 0 by 0 without frames.
    [[nodiscard]] static QSizeF fittingSize(const QList<QRectF> &frames);
    /// Places the visible children now; the layout does so by itself before each frame it is part of.
    void place();

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    [[nodiscard]] QList<QQuickItem *> visibleChildren() const;
    void watch(QQuickItem *child);

    double m_horizontalSpacing = 0;
    double m_verticalSpacing = 0;
    bool m_isPlacing = false;
};

} // namespace quorvane
