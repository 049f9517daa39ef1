/*
 * Supplies a tray's timing, icon colours, content theme, paragraph markup, line height and labels
 * through one QML singleton. motion() and explainerIcon() pass their flags to the make() functions
 * of the value types, which hold the actual choices. The methods keep no state, so QML may call
 * them in any order.
 */
#include "menu-bar-popup-tray-styles.h"

#include "popup-chrome/popup-motion-curves.h"
#include "popup-chrome/popup-palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorvane {

using namespace PopupPalette;

namespace {

// Added to the font's own line spacing by paragraphLineHeight().
constexpr double paragraphLineSpacing = 2.0;

} // namespace

// Reduced motion uses the same 200 ms and curve both ways and no slide; otherwise the card arrives
// in 260 ms and leaves sooner, in 220.
MenuBarPopupTrayMotion MenuBarPopupTrayMotion::make(bool reducesMotion)
{
    using namespace PopupMotionCurves;
    if (reducesMotion)
        return {.presentDuration = 200,
            .dismissDuration = 200,
            .presentCurve = easeOut(),
            .dismissCurve = easeOut(),
            .cardSlides = false};
    return {.presentDuration = 260,
        .dismissDuration = 220,
        .presentCurve = cubicBezier({0.32, 0.72}, {0.0, 1.0}),
        .dismissCurve = settle(),
        .cardSlides = true};
}

// An inverted chip keeps a white glyph in both schemes, because its disc is dark in the light
// scheme too. A plain chip uses white on dark and black on light for glyph, disc and ring alike.
MenuBarPopupExplainerIconLook MenuBarPopupExplainerIconLook::make(bool isInverted, bool isDark)
{
    if (isInverted)
        return isDark ? MenuBarPopupExplainerIconLook {white(1.0), white(0.1), white(0.14)}
                      : MenuBarPopupExplainerIconLook {white(1.0), inkBlack(), white(0.16)};
    return isDark ? MenuBarPopupExplainerIconLook {white(1.0), white(0.08), white(0.1)}
                  : MenuBarPopupExplainerIconLook {black(1.0), black(0.08), black(0.1)};
}

MenuBarPopupTrayMotion MenuBarPopupTrayStyles::motion(bool reducesMotion) const
{
    return MenuBarPopupTrayMotion::make(reducesMotion);
}

ViewTheme *MenuBarPopupTrayStyles::contentTheme(
    ViewTheme *theme, MenuBarPopupTrayAppearance::Appearance appearance) const
{
    // A null theme is tested first and comes back as null, so darkTheme() is called only on a real
    // object.
    ViewTheme *chosen
        = !theme || appearance == MenuBarPopupTrayAppearance::Appearance::Adaptive ? theme : theme->darkTheme();
    // An object an invokable returns would otherwise pass to the engine's garbage collector.
    if (chosen)
        QQmlEngine::setObjectOwnership(chosen, QQmlEngine::CppOwnership);
    return chosen;
}

MenuBarPopupExplainerIconLook MenuBarPopupTrayStyles::explainerIcon(
    const MenuBarPopupExplainer &explainer, bool isDark) const
{
    return MenuBarPopupExplainerIconLook::make(explainer.hasInvertedIcon, isDark);
}

QStringList MenuBarPopupTrayStyles::paragraphTexts(
    const MenuBarPopupExplainer &explainer, const QColor &leadColor, const QColor &explanationColor) const
{
    // HexArgb keeps the alpha, written first: black at alpha 128 becomes "#80000000". Without it a
    // translucent colour would turn opaque in the markup.
    const QString leadName = leadColor.name(QColor::HexArgb);
    const QString explanationName = explanationColor.name(QColor::HexArgb);
    QStringList texts;
    texts.reserve(explainer.paragraphs.size());
    for (const QuorvaneExplainerParagraph &paragraph : explainer.paragraphs) {
        // Escaping keeps angle brackets and ampersands in the copy from being read as markup. The
        // single arg() call fills the four places in one pass, so a "%3" inside a lead stays as it
        // is.
        texts.append(u"<font color=\"%1\"><b>%2</b></font> <font color=\"%3\">%4</font>"_s.arg(
            leadName, paragraph.lead.toHtmlEscaped(), explanationName, paragraph.explanation.toHtmlEscaped()));
    }
    return texts;
}

// Measures at 14 pixels and medium weight, so text drawn with another size or weight would not
// match. A font whose line spacing is 17 gives 19.
double MenuBarPopupTrayStyles::paragraphLineHeight(const QString &fontFamily) const
{
    QFont font(fontFamily);
    font.setPixelSize(paragraphFontSize());
    font.setWeight(QFont::Medium);
    return QFontMetricsF(font).lineSpacing() + paragraphLineSpacing;
}

// An SF Symbols style identifier, not wording to show.
QString MenuBarPopupTrayStyles::closeSymbol() const
{
    return u"xmark"_s;
}

QString MenuBarPopupTrayStyles::closeName() const
{
    return u"Close"_s;
}

QString MenuBarPopupTrayStyles::gotItTitle() const
{
    return u"Got it"_s;
}

QString MenuBarPopupTrayStyles::keepRunningTitle() const
{
    return u"Keep running"_s;
}

QString MenuBarPopupTrayStyles::quitTitle() const
{
    return u"Quit Quorvane"_s;
}

QString MenuBarPopupTrayStyles::inviteTitle() const
{
    return u"Invite friends / family"_s;
}

// An identifier like closeSymbol(), not wording to show.
QString MenuBarPopupTrayStyles::inviteSymbol() const
{
    return u"square.and.arrow.up"_s;
}

QString MenuBarPopupTrayStyles::inviteName() const
{
    return u"Share invite link"_s;
}

QString MenuBarPopupTrayStyles::inviteLoadingText() const
{
    return u"Loading your invite link…"_s;
}

QString MenuBarPopupTrayStyles::retryTitle() const
{
    return u"Try again"_s;
}

} // namespace quorvane
