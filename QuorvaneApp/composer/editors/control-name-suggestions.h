#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

/// A flow of items laid out like words of running text: each line filled left to right and top-aligned, an item
/// that does not fit starting the next line, and an item wider than the line proposed the line's width (a text
/// then wraps inside its own rectangle). Its implicit size is the content's; a layout with no width of its own
/// wraps at 320 points.
class ControlNameSuggestionWrapLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing NOTIFY spacingChanged FINAL)
    Q_PROPERTY(double verticalSpacing READ verticalSpacing WRITE setVerticalSpacing NOTIFY spacingChanged FINAL)
public:
    static constexpr double unspecifiedWidth = 320;

    /// How one item answers a proposal: its size when given at most `width` (infinity: its ideal size).
    using Measure = std::function<QSizeF(double width)>;

    explicit ControlNameSuggestionWrapLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] double horizontalSpacing() const { return m_horizontalSpacing; }
    void setHorizontalSpacing(double spacing);
    [[nodiscard]] double verticalSpacing() const { return m_verticalSpacing; }
    void setVerticalSpacing(double spacing);

    /// The items' rectangles, in order, from the layout's top-left corner.
    [[nodiscard]] static QList<QRectF> frames(
        const QList<Measure> &items, double maximumWidth, double horizontalSpacing, double verticalSpacing);
    /// The greatest right and bottom edges; (0, 0) without items.
    [[nodiscard]] static QSizeF contentSize(const QList<QRectF> &frames);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void watch(QQuickItem *child);

    double m_horizontalSpacing = 4;
    double m_verticalSpacing = 3;
};

/// The example names under the control's name field.
class ControlNameSuggestions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString leadIn READ leadIn CONSTANT FINAL)
    Q_PROPERTY(QStringList suggestions READ suggestions CONSTANT FINAL)
    Q_PROPERTY(QString closing READ closing CONSTANT FINAL)
public:
    explicit ControlNameSuggestions(QObject *parent = nullptr);

    [[nodiscard]] static QString leadIn();
    /// "Social media fast", "Distraction-free mornings", "Weekend detox", "No takeout on weekdays".
    [[nodiscard]] static QStringList suggestions();
    [[nodiscard]] static QString closing();
    /// An example as its button reads: the name and a comma.
    Q_INVOKABLE [[nodiscard]] static QString buttonTitle(const QString &suggestion);
    /// Primary at 0.82: the examples stand out from the lead-in's secondary grey.
    Q_INVOKABLE [[nodiscard]] static QColor suggestionInk(bool isDark);
};

} // namespace quorvane
