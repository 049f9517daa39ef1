#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// Where the XP bar's parts lie, in points from the bar's leading edge: the earlier total's fill, the gain's fill
/// after it, the marker at the gain's current end and the badge box (68 points wide) centred on the marker but
/// kept inside the bar.
struct MenuBarDailyRecapXPBarGeometry {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapXPBarGeometry)
    Q_PROPERTY(double previousWidth MEMBER previousWidth CONSTANT FINAL)
    Q_PROPERTY(double gainWidth MEMBER gainWidth CONSTANT FINAL)
    Q_PROPERTY(double previousMarkerX MEMBER previousMarkerX CONSTANT FINAL)
    Q_PROPERTY(double markerX MEMBER markerX CONSTANT FINAL)
    Q_PROPERTY(double badgeX MEMBER badgeX CONSTANT FINAL)
    Q_PROPERTY(double badgeCentreX READ badgeCentreX CONSTANT FINAL)
    Q_PROPERTY(double glowOpacity MEMBER glowOpacity CONSTANT FINAL)
public:
    static constexpr double badgeWidth = 68.0;

    double previousWidth = 0;
    double gainWidth = 0;
    double previousMarkerX = 0;
    double markerX = 0;
    double badgeX = 0;
    double glowOpacity = 0;

    [[nodiscard]] double badgeCentreX() const { return badgeX + badgeWidth / 2; }

    /// `targetXP` picks the scale; the gain runs from `previousXP` to `currentXP`.
    [[nodiscard]] static MenuBarDailyRecapXPBarGeometry make(
        double width, qint64 previousXP, qint64 currentXP, qint64 targetXP, double gainProgress);
    friend bool operator==(const MenuBarDailyRecapXPBarGeometry &, const MenuBarDailyRecapXPBarGeometry &) = default;
};

/// The XP bar's captions: the earlier total (or "Current XP" without a gain), the total shown, and with a gain the
/// day line and the gain.
struct MenuBarDailyRecapXPBarTexts {
    Q_GADGET
    QML_VALUE_TYPE(menuBarDailyRecapXPBarTexts)
    Q_PROPERTY(QString leading MEMBER leading CONSTANT FINAL)
    Q_PROPERTY(QString trailing MEMBER trailing CONSTANT FINAL)
    Q_PROPERTY(bool showsReason MEMBER showsReason CONSTANT FINAL)
    Q_PROPERTY(QString reason MEMBER reason CONSTANT FINAL)
    Q_PROPERTY(QString gain MEMBER gain CONSTANT FINAL)
public:
    QString leading {};
    QString trailing {};
    bool showsReason = false;
    QString reason {};
    QString gain {};

    [[nodiscard]] static MenuBarDailyRecapXPBarTexts make(
        qint64 previousXP, qint64 currentXP, qint64 gain, const QString &reasonTitle);
    friend bool operator==(const MenuBarDailyRecapXPBarTexts &, const MenuBarDailyRecapXPBarTexts &) = default;
};

} // namespace quorvane
