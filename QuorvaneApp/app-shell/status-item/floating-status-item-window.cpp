/*
 * Paints a stand-alone status item and reports its clicks. The setters for the look store what
 * they are given and ask for a repaint; logo and text are drawn later, in paintEvent, from those
 * fields. Resizing and showing both lead back to placeAtTopRight, which keeps the right edge
 * pinned to the screen. A press first records where it happened, then pops up the menu or calls
 * the activation handler.
 */
#include "floating-status-item-window.h"

#include "app-shell/status-item/menu-bar-status-item-look.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QColor backgroundColour(28, 28, 30, 220);
const QColor highlightedBackgroundColour(72, 72, 76, 235);
const QColor foregroundColour(Qt::white);
constexpr double cornerRadius = 6.0;
constexpr double logoInset = 4.0;

} // namespace

FloatingStatusItemWindow::FloatingStatusItemWindow(QWindow *parent)
    : QRasterWindow(parent)
{
    // A tool window that refuses focus: clicking it leaves the keyboard with the application the
    // user is working in.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Rounded: without an alpha channel the corners show as squares of the window's colour.
    QSurfaceFormat format = requestedFormat();
    format.setAlphaBufferSize(8);
    setFormat(format);
    resize(squareWidth, itemHeight);
    placeAtTopRight();
}

FloatingStatusItemWindow::~FloatingStatusItemWindow() = default;

void FloatingStatusItemWindow::setActivationHandler(std::function<void()> handler)
{
    m_activationHandler = std::move(handler);
}

void FloatingStatusItemWindow::setVisible(bool visible)
{
    // Placed again on each show, as the screen's free area may have changed while the window was
    // hidden.
    if (visible)
        placeAtTopRight();
    QRasterWindow::setVisible(visible);
}

void FloatingStatusItemWindow::setLogo(const QImage &logo, double opacity, const QString &)
{
    m_logo = logo;
    m_logoOpacity = opacity;
    update();
}

void FloatingStatusItemWindow::setAccessibilityLabel(const QString &label)
{
    m_label = label;
    // The window title is built from label and countdown together, so a new label runs the
    // unchanged title through again.
    setTitle(m_title);
}

void FloatingStatusItemWindow::setTitle(const QString &title)
{
    m_title = title;
    QWindow::setTitle(accessibleName());
    update();
}

QString FloatingStatusItemWindow::accessibleName() const
{
    return MenuBarStatusItemLook::accessibleName(m_label, m_title);
}

void FloatingStatusItemWindow::setLength(double length)
{
    // A negative length asks for the square item; others are rounded up so that the text keeps its
    // full width: 40.2 becomes 41.
    const int width = length < 0 ? squareWidth : static_cast<int>(std::ceil(length));
    resize(width, itemHeight);
    placeAtTopRight();
}

void FloatingStatusItemWindow::setHighlighted(bool highlighted)
{
    if (m_isHighlighted == highlighted)
        return;
    m_isHighlighted = highlighted;
    update();
}

std::optional<QRectF> FloatingStatusItemWindow::screenGeometry() const
{
    if (!isVisible())
        return std::nullopt;
    return QRectF(geometry());
}

void FloatingStatusItemWindow::placeAtTopRight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // QRect::right() is the last column inside, hence the + 1: with 1920 free columns starting at
    // 0 it is 1919, and a window 24 wide lands at 1896, flush with the edge.
    setPosition(available.right() + 1 - width(), available.top());
}

void FloatingStatusItemWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode overwrites instead of blending, so the old frame is wiped to full transparency
    // before the rounded panel goes on.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_isHighlighted ? highlightedBackgroundColour : backgroundColour);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size())), cornerRadius, cornerRadius);

    const double logoSide = MenuBarStatusItemLook::logoSize;
    const QRectF logoFrame(logoInset, (height() - logoSide) / 2.0, logoSide, logoSide);
    if (!m_logo.isNull()) {
        // The logo is a mask: paint it in the foreground colour over the dark background.
        QImage tinted = m_logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter tint(&tinted);
            // SourceIn keeps the mask's alpha and replaces its colour.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRect(QPoint(0, 0), tinted.size()), foregroundColour);
        }
        painter.setOpacity(m_logoOpacity);
        painter.drawImage(logoFrame, tinted);
        painter.setOpacity(1.0);
    }
    if (!m_title.isEmpty()) {
        painter.setPen(foregroundColour);
        painter.setFont(MenuBarStatusItemLook::countdownFont());
        // The title gets what is left to the right of the logo, less a gap of 2.
        const QRectF titleFrame(logoFrame.right() + 2.0, 0, width() - logoFrame.right() - 2.0, height());
        painter.drawText(titleFrame, Qt::AlignVCenter | Qt::AlignLeft, m_title);
    }
}

void FloatingStatusItemWindow::setMenu(
    const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler)
{
    // The menu object is made once and refilled, so a pointer from menu() stays valid across
    // calls.
    if (!m_menu)
        m_menu = std::make_unique<QMenu>();
    StatusItemMenu::fill(*m_menu, entries, std::move(handler));
}

void FloatingStatusItemWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && m_menu) {
        event->accept();
        m_activationPoint = event->globalPosition();
        m_menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Stored before the handler runs, so that activationPoint() already answers with this click.
    m_activationPoint = event->globalPosition();
    if (m_activationHandler)
        m_activationHandler();
}

} // namespace quorvane
