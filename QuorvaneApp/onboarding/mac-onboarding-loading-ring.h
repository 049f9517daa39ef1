#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// The small open ring a provider button shows while its sign-in runs: the stretch from 8 % to 82 % of a circle's
/// outline, with round caps. Turning it is the view's animation.
class MacOnboardingLoadingRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY lookChanged FINAL)
public:
    static constexpr double arcStart = 0.08;
    static constexpr double arcEnd = 0.82;
    static constexpr double lineWidth = 2.3;

    explicit MacOnboardingLoadingRing(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    QColor m_color = Qt::black;
};

} // namespace quorvane
