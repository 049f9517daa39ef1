#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// An option card of a step editor in one state.
struct MenuBarChoicePillLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarChoicePillLook)
    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT FINAL)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT FINAL)
    Q_PROPERTY(QColor detail MEMBER detail CONSTANT FINAL)
    Q_PROPERTY(QColor iconCircle MEMBER iconCircle CONSTANT FINAL)
    Q_PROPERTY(QString radioSymbol MEMBER radioSymbol CONSTANT FINAL)
    Q_PROPERTY(QString accessibleValue MEMBER accessibleValue CONSTANT FINAL)
public:
    QColor cardFill;
    QColor foreground;
    QColor detail;
    QColor iconCircle;
    QString radioSymbol;
    QString accessibleValue;

    friend bool operator==(const MenuBarChoicePillLook &, const MenuBarChoicePillLook &) = default;
};

/// The fill and edge of one weekday chip.
struct ControlDayChipLook {
    Q_GADGET
    QML_VALUE_TYPE(controlDayChipLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
    Q_PROPERTY(QColor letter MEMBER letter CONSTANT FINAL)
public:
    QColor fill;
    QColor border;
    QColor letter;

    friend bool operator==(const ControlDayChipLook &, const ControlDayChipLook &) = default;
};

/// One friction row of the friction stack picker.
struct FrictionStackRowLook {
    Q_GADGET
    QML_VALUE_TYPE(frictionStackRowLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
    Q_PROPERTY(QColor symbol MEMBER symbol CONSTANT FINAL)
    Q_PROPERTY(QColor symbolCapsule MEMBER symbolCapsule CONSTANT FINAL)
    Q_PROPERTY(QColor title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QColor detail MEMBER detail CONSTANT FINAL)
public:
    QColor fill;
    QColor border;
    QColor symbol;
    QColor symbolCapsule;
    QColor title;
    QColor detail;

    friend bool operator==(const FrictionStackRowLook &, const FrictionStackRowLook &) = default;
};

/// Colours and measures of the step editors: the primary ink of the scheme at fixed strengths, and the few fills
/// that differ between light and dark.
class MenuBarControlStepStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// The scheme's ink (the theme's `ink`) at `opacity`.
    Q_INVOKABLE [[nodiscard]] static QColor ink(const QColor &ink, double opacity);
    Q_INVOKABLE [[nodiscard]] static QColor white(double opacity);
    /// The pill follows the appearance only when it adapts; otherwise a selected pill is always the light card.
    Q_INVOKABLE [[nodiscard]] static quorvane::MenuBarChoicePillLook choicePill(
        bool isSelected, bool adaptsSelectionToAppearance, bool isDark);
    /// The "RECOMMENDED" badge's text and capsule.
    Q_INVOKABLE [[nodiscard]] static QColor recommendedInk();
    Q_INVOKABLE [[nodiscard]] static QColor recommendedFill();
    Q_INVOKABLE [[nodiscard]] static QString recommendedTitle();
    /// The hint of a pill with the badge; empty without it.
    Q_INVOKABLE [[nodiscard]] static QString recommendedHint(bool showsBadge);
    Q_INVOKABLE [[nodiscard]] static quorvane::ControlDayChipLook dayChip(bool isSelected, bool isDark);
    Q_INVOKABLE [[nodiscard]] static quorvane::FrictionStackRowLook frictionRow(bool isSelected, bool isDark);
    /// The difficulty card under the friction list.
    Q_INVOKABLE [[nodiscard]] static QColor difficultyCardFill(bool isDark);
    Q_INVOKABLE [[nodiscard]] static QColor difficultyCardBorder(bool isDark);
    /// Durations in milliseconds; 0 under reduced motion.
    Q_INVOKABLE [[nodiscard]] static int fadeDuration(bool reducesMotion);
    Q_INVOKABLE [[nodiscard]] static int settleDuration(bool reducesMotion);
};

} // namespace quorvane
