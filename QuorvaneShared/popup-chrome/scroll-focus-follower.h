#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace quorvane {

/// Keeps the item that takes the keyboard focus inside a scrolling page in view: Tab onto a row scrolled out of
/// sight scrolls the page just far enough to show it with `margin` around it; an item already in view moves nothing.
/// `topInset` and `bottomInset` are the bands a page's header and action area cover.
class ScrollFocusFollower : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The Flickable whose content holds the focusable items.
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged FINAL)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged FINAL)
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY insetsChanged FINAL)
    Q_PROPERTY(qreal bottomInset READ bottomInset WRITE setBottomInset NOTIFY insetsChanged FINAL)
public:
    explicit ScrollFocusFollower(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);
    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    [[nodiscard]] qreal topInset() const { return m_topInset; }
    void setTopInset(qreal inset);
    [[nodiscard]] qreal bottomInset() const { return m_bottomInset; }
    void setBottomInset(qreal inset);

    /// The part of a view `viewHeight` tall that shows content: below the top band, above the bottom one.
    struct Window {
        qreal top = 0;
        qreal bottom = 0;
    };

    /// Where the content must stand for `item` to show: `contentY` unchanged when it already shows, and never beyond
    /// the content's ends.
    [[nodiscard]] static qreal followingContentY(qreal contentY, qreal viewHeight, qreal contentHeight, qreal originY,
        Window shown, qreal itemTop, qreal itemBottom);

Q_SIGNALS:
    void flickableChanged();
    void marginChanged();
    void insetsChanged();

private:
    void watchWindow();
    void follow(QQuickItem *focused);

    QPointer<QQuickItem> m_flickable;
    qreal m_margin = 12;
    qreal m_topInset = 0;
    qreal m_bottomInset = 0;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
};

} // namespace quorvane
