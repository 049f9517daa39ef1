#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// How the toast and its blur band come and go. On arrival the band leads and the toast follows `delay` later; on
/// departure the toast leaves first and the band `delay` later. Durations in milliseconds.
struct MenuBarStatusBannerMotion {
    Q_GADGET
    QML_VALUE_TYPE(menuBarStatusBannerMotion)
    Q_PROPERTY(int appearDuration MEMBER appearDuration CONSTANT FINAL)
    Q_PROPERTY(int disappearDuration MEMBER disappearDuration CONSTANT FINAL)
    Q_PROPERTY(int delay MEMBER delay CONSTANT FINAL)
    Q_PROPERTY(QEasingCurve curve MEMBER curve CONSTANT FINAL)
    /// How far above its place the toast enters from and leaves to; 0 makes it fade in place.
    Q_PROPERTY(double toastOffset MEMBER toastOffset CONSTANT FINAL)
public:
    int appearDuration = 220;
    int disappearDuration = 180;
    int delay = 100;
    QEasingCurve curve;
    double toastOffset = 8.0;

    [[nodiscard]] static MenuBarStatusBannerMotion make(bool reducesMotion);
    friend bool operator==(const MenuBarStatusBannerMotion &, const MenuBarStatusBannerMotion &) = default;
};

/// Measures, motion, texts and rules of the toast and its blur band.
class MenuBarStatusBannerStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int fontSize READ fontSize CONSTANT FINAL)
    Q_PROPERTY(int symbolSize READ symbolSize CONSTANT FINAL)
    Q_PROPERTY(int itemSpacing READ itemSpacing CONSTANT FINAL)
    Q_PROPERTY(int horizontalPadding READ horizontalPadding CONSTANT FINAL)
    Q_PROPERTY(int undoMinimumHeight READ undoMinimumHeight CONSTANT FINAL)
    Q_PROPERTY(int sideMargin READ sideMargin CONSTANT FINAL)
    Q_PROPERTY(int topMargin READ topMargin CONSTANT FINAL)
    Q_PROPERTY(int barHeight READ barHeight CONSTANT FINAL)
    Q_PROPERTY(double barOpacity READ barOpacity CONSTANT FINAL)
    Q_PROPERTY(double trackOpacity READ trackOpacity CONSTANT FINAL)
    Q_PROPERTY(int bandHeight READ bandHeight CONSTANT FINAL)
    Q_PROPERTY(int bandCornerRadius READ bandCornerRadius CONSTANT FINAL)
    Q_PROPERTY(double blurRadius READ blurRadius CONSTANT FINAL)
    Q_PROPERTY(QString checkSymbol READ checkSymbol CONSTANT FINAL)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT FINAL)
    Q_PROPERTY(QString undoIdentifier READ undoIdentifier CONSTANT FINAL)
    Q_PROPERTY(QString toastIdentifier READ toastIdentifier CONSTANT FINAL)
public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarStatusBannerMotion motion(bool reducesMotion) const;
    /// Top and bottom padding of the capsule: the Undo button's minimum height sets a toast with Undo.
    Q_INVOKABLE [[nodiscard]] int verticalPadding(bool showsUndo) const { return showsUndo ? 2 : 10; }
    /// The blur band shows with a toast, unless transparency is reduced.
    Q_INVOKABLE [[nodiscard]] bool showsBlurBand(bool isBannerShown, bool reducesTransparency) const
    {
        return isBannerShown && !reducesTransparency;
    }
    /// Under the capsule, a little lower, so the toast reads as lying above the page where no blur band is drawn.
    Q_INVOKABLE [[nodiscard]] QColor capsuleShadow(bool isDark) const;

    [[nodiscard]] int fontSize() const { return 12; }
    [[nodiscard]] int symbolSize() const { return 13; }
    [[nodiscard]] int itemSpacing() const { return 12; }
    [[nodiscard]] int horizontalPadding() const { return 14; }
    [[nodiscard]] int undoMinimumHeight() const { return 32; }
    /// Between the toast and the popup's side edges.
    [[nodiscard]] int sideMargin() const { return 16; }
    /// Between the toast and the popup's top edge.
    [[nodiscard]] int topMargin() const { return 18; }
    [[nodiscard]] int barHeight() const { return 4; }
    [[nodiscard]] double barOpacity() const { return 0.08; }
    [[nodiscard]] double trackOpacity() const { return 0.02; }
    [[nodiscard]] int bandHeight() const { return 110; }
    [[nodiscard]] int bandCornerRadius() const { return 28; }
    [[nodiscard]] double blurRadius() const;
    [[nodiscard]] QString checkSymbol() const;
    [[nodiscard]] QString undoTitle() const;
    [[nodiscard]] QString undoIdentifier() const;
    [[nodiscard]] QString toastIdentifier() const;
};

} // namespace quorvane
