#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Measures, type sizes and fixed colours of the controls pages, the protection tray and the hardened-quitting
/// section. Colours that follow the scheme are on the theme's controls table.
class MenuBarControlsStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The protection tray.
    Q_PROPERTY(int traySpacing MEMBER traySpacing CONSTANT FINAL)
    Q_PROPERTY(int buttonGroupSpacing MEMBER buttonGroupSpacing CONSTANT FINAL)
    Q_PROPERTY(int captionSize MEMBER captionSize CONSTANT FINAL)
    Q_PROPERTY(double captionTracking MEMBER captionTracking CONSTANT FINAL)
    Q_PROPERTY(int title2Size MEMBER title2Size CONSTANT FINAL)
    Q_PROPERTY(int title3Size MEMBER title3Size CONSTANT FINAL)
    Q_PROPERTY(int calloutSize MEMBER calloutSize CONSTANT FINAL)
    Q_PROPERTY(int cardPadding MEMBER cardPadding CONSTANT FINAL)
    Q_PROPERTY(int cardRadius MEMBER cardRadius CONSTANT FINAL)
    Q_PROPERTY(int inlinePadding MEMBER inlinePadding CONSTANT FINAL)
    Q_PROPERTY(int partnerSpacing MEMBER partnerSpacing CONSTANT FINAL)
    Q_PROPERTY(int countdownHeight MEMBER countdownHeight CONSTANT FINAL)
    Q_PROPERTY(int countdownFontSize MEMBER countdownFontSize CONSTANT FINAL)
    Q_PROPERTY(QColor accentRed MEMBER accentRed CONSTANT FINAL)
    Q_PROPERTY(QColor countdownTrack MEMBER countdownTrack CONSTANT FINAL)
    Q_PROPERTY(QColor countdownFill MEMBER countdownFill CONSTANT FINAL)
    Q_PROPERTY(QColor countdownBorder MEMBER countdownBorder CONSTANT FINAL)
    Q_PROPERTY(QColor errorText MEMBER errorText CONSTANT FINAL)
    // The hardened-quitting section.
    Q_PROPERTY(int settingsFontSize MEMBER settingsFontSize CONSTANT FINAL)
    Q_PROPERTY(int settingsHeaderSize MEMBER settingsHeaderSize CONSTANT FINAL)
    Q_PROPERTY(int indicatorSize MEMBER indicatorSize CONSTANT FINAL)
    // The controls list and the details page.
    Q_PROPERTY(int listSpacing MEMBER listSpacing CONSTANT FINAL)
    Q_PROPERTY(int rowSpacing MEMBER rowSpacing CONSTANT FINAL)
    Q_PROPERTY(int listCardRadius MEMBER listCardRadius CONSTANT FINAL)
    Q_PROPERTY(int detailsCardRadius MEMBER detailsCardRadius CONSTANT FINAL)
    Q_PROPERTY(int popupCardPadding MEMBER popupCardPadding CONSTANT FINAL)
    Q_PROPERTY(int titleFontSize MEMBER titleFontSize CONSTANT FINAL)
    Q_PROPERTY(int pillFontSize MEMBER pillFontSize CONSTANT FINAL)
    Q_PROPERTY(int emptyTextSize MEMBER emptyTextSize CONSTANT FINAL)
    Q_PROPERTY(int trailingButtonSize MEMBER trailingButtonSize CONSTANT FINAL)
    Q_PROPERTY(int floatingButtonHeight MEMBER floatingButtonHeight CONSTANT FINAL)
    Q_PROPERTY(int actionAreaHeight MEMBER actionAreaHeight CONSTANT FINAL)
    Q_PROPERTY(int detailsSpacing MEMBER detailsSpacing CONSTANT FINAL)
    Q_PROPERTY(int footerHeight MEMBER footerHeight CONSTANT FINAL)
    Q_PROPERTY(int signatureZoneHeight MEMBER signatureZoneHeight CONSTANT FINAL)
    Q_PROPERTY(int chipSpacing MEMBER chipSpacing CONSTANT FINAL)
    Q_PROPERTY(int statusRoll MEMBER statusRoll CONSTANT FINAL)
    Q_PROPERTY(int confirmationDrop MEMBER confirmationDrop CONSTANT FINAL)

public:
    int traySpacing = 16;
    int buttonGroupSpacing = 10;
    int captionSize = 10;
    double captionTracking = 1.1;
    int title2Size = 17;
    int title3Size = 15;
    int calloutSize = 12;
    int cardPadding = 14;
    int cardRadius = 16;
    int inlinePadding = 2;
    int partnerSpacing = 8;
    int countdownHeight = 40;
    int countdownFontSize = 15;
    QColor accentRed = QColor::fromRgbF(0.86f, 0.15f, 0.15f);
    QColor countdownTrack = QColor::fromRgbF(0.86f, 0.15f, 0.15f, 0.14f);
    QColor countdownFill = QColor::fromRgbF(0.86f, 0.15f, 0.15f, 0.88f);
    QColor countdownBorder = QColor::fromRgbF(0.86f, 0.15f, 0.15f, 0.26f);
    QColor errorText = QColor::fromRgbF(0.86f, 0.15f, 0.15f);
    int settingsFontSize = 13;
    int settingsHeaderSize = 12;
    int indicatorSize = 12;
    int listSpacing = 10;
    int rowSpacing = 12;
    int listCardRadius = 28;
    int detailsCardRadius = 24;
    int popupCardPadding = 16;
    int titleFontSize = 18;
    int pillFontSize = 11;
    int emptyTextSize = 13;
    int trailingButtonSize = 40;
    int floatingButtonHeight = 42;
    int actionAreaHeight = 118;
    int detailsSpacing = 14;
    int footerHeight = 76;
    int signatureZoneHeight = 64;
    int chipSpacing = 8;
    /// How far the status text rolls up when it changes, in points.
    int statusRoll = 8;
    /// How far the delete confirmation drops into place as it fades in, in points.
    int confirmationDrop = 6;

    /// Milliseconds of the status pill's change: its text rolls up and its capsule recolours (ease in and out).
    Q_INVOKABLE static int statusDuration(bool reducesMotion);
    /// Milliseconds of the controls list's cards gliding into place; zero when the change is not the runtime's
    /// (`animatesCardChanges`) or motion is reduced.
    Q_INVOKABLE static int cardDuration(bool animatesCardChanges, bool reducesMotion);
    /// Milliseconds of the details page's action area changing between its rows and the delete confirmation.
    Q_INVOKABLE static int actionAreaDuration(bool reducesMotion);

    /// `color` at `opacity` of its own alpha.
    Q_INVOKABLE static QColor faded(const QColor &color, double opacity);
};

} // namespace quorvane
