#include "view-theme.h"

#include "popup-chrome/menu-bar-popup-chrome-styles.h"
#include "popup-chrome/popup-palette.h"

#include "foundation/main-thread.h"

#include <QFontDatabase>

namespace quorvane {

using namespace PopupPalette;

ViewMotion ViewMotion::make(bool reducesMotion)
{
    ViewMotion motion;
    if (reducesMotion) {
        // Press feedback keeps its ease; everything that moves for decoration stops.
        motion.hover = 0;
        motion.tooltip = 0;
        motion.selection = 0;
        motion.title = 0;
        motion.refresh = 0;
        motion.toggle = 0;
        motion.release = 0;
        motion.reveal = 0;
        motion.reflection = 0;
    }
    return motion;
}

ViewTheme::ViewTheme(ViewAppearance appearance, QObject *parent)
    : ViewTheme(appearance, false, parent)
{
}

ViewTheme::ViewTheme(ViewAppearance appearance, bool isDarkVariant, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_isDarkVariant(isDarkVariant)
{
}

void ViewTheme::setAppearance(ViewAppearance appearance)
{
    assertMainThread();
    if (m_isDarkVariant)
        appearance.isDark = true;
    if (m_appearance == appearance)
        return;
    m_appearance = appearance;
    if (m_darkTheme)
        m_darkTheme->setAppearance(appearance);
    Q_EMIT appearanceChanged();
}

ViewTheme *ViewTheme::darkTheme()
{
    if (m_isDarkVariant)
        return this;
    if (!m_darkTheme) {
        ViewAppearance dark = m_appearance;
        dark.isDark = true;
        m_darkTheme = new ViewTheme(dark, true, this);
    }
    return m_darkTheme;
}

QString ViewTheme::fontFamily() const
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QColor ViewTheme::primary() const
{
    return primaryLabel(isDark());
}

QColor ViewTheme::secondary() const
{
    return secondaryLabel(isDark());
}

QColor ViewTheme::windowBackground() const
{
    return isDark() ? QColor(0x1f, 0x1f, 0x21) : QColor(0xf2, 0xf2, 0xf4);
}

QColor ViewTheme::material() const
{
    // The material stands in for a backdrop blur, which no desktop here gives the app's windows: translucent, it
    // would show the windows behind sharp through the popup and the onboarding window. So it is opaque.
    return isDark() ? QColor(0x28, 0x28, 0x2b) : QColor(0xf6, 0xf6, 0xf8);
}

QColor ViewTheme::backdrop() const
{
    // Source-over of the pane's fill on the material, in straight (not premultiplied) colour.
    const QColor below = material();
    const QColor above = PopupSurfaceLook::background(isDark()).fill;
    const double aboveAlpha = above.alphaF();
    const double belowAlpha = below.alphaF() * (1.0 - aboveAlpha);
    const double alpha = aboveAlpha + belowAlpha;
    const auto channel = [&](double top, double bottom) { return (top * aboveAlpha + bottom * belowAlpha) / alpha; };
    return QColor::fromRgbF(float(channel(above.redF(), below.redF())), float(channel(above.greenF(), below.greenF())),
        float(channel(above.blueF(), below.blueF())), float(alpha));
}

QColor ViewTheme::backdropClear() const
{
    QColor clear = backdrop();
    clear.setAlphaF(0.0f);
    return clear;
}

QColor ViewTheme::destructive() const
{
    return PopupPalette::destructive(isDark());
}

QColor ViewTheme::ink() const
{
    return isDark() ? white(1.0) : black(1.0);
}

QColor ViewTheme::materialEdge() const
{
    return isDark() ? white(0.1) : black(0.08);
}

} // namespace quorvane
