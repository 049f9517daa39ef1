#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// The looks of the composer's cards, chips and rows that change with their state as well as with the colour scheme;
// the composer's colour table on the theme hands them out for its scheme.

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

    /// The pill follows the appearance only when it adapts; otherwise a selected pill is always the light card.
    [[nodiscard]] static MenuBarChoicePillLook make(bool isSelected, bool adaptsSelectionToAppearance, bool isDark);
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

    [[nodiscard]] static ControlDayChipLook make(bool isSelected, bool isDark);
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

    [[nodiscard]] static FrictionStackRowLook make(bool isSelected, bool isDark);
    friend bool operator==(const FrictionStackRowLook &, const FrictionStackRowLook &) = default;
};

/// The colours of a choice card of the access, override or hardcore-mode step in one selection state.
struct MenuBarControlOptionCardLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlOptionCardLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
    Q_PROPERTY(QColor focusBorder MEMBER focusBorder CONSTANT FINAL)
    Q_PROPERTY(QColor badgeFill MEMBER badgeFill CONSTANT FINAL)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor detailInk MEMBER detailInk CONSTANT FINAL)
    Q_PROPERTY(QColor markFill MEMBER markFill CONSTANT FINAL)
    Q_PROPERTY(QColor markBorder MEMBER markBorder CONSTANT FINAL)
    Q_PROPERTY(QColor markInk MEMBER markInk CONSTANT FINAL)
public:
    QColor fill;
    QColor border;
    QColor focusBorder;
    QColor badgeFill;
    QColor ink;
    QColor detailInk;
    QColor markFill;
    QColor markBorder;
    QColor markInk;

    /// A selected card stands out with a stronger fill and border and a filled mark; a card that adapts its
    /// selection to the appearance fills with the primary colour's tint in the dark instead of white.
    [[nodiscard]] static MenuBarControlOptionCardLook make(
        bool isSelected, bool adaptsSelectionToAppearance, bool isDark);
    friend bool operator==(const MenuBarControlOptionCardLook &, const MenuBarControlOptionCardLook &) = default;
};

/// The colours of the expanded choice card that holds an option's settings, and of the composer's pills.
struct MenuBarExpandedChoiceCardLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarExpandedChoiceCardLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor border MEMBER border CONSTANT FINAL)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor detailInk MEMBER detailInk CONSTANT FINAL)
    Q_PROPERTY(QColor badgeFill MEMBER badgeFill CONSTANT FINAL)
    Q_PROPERTY(QColor badgeBorder MEMBER badgeBorder CONSTANT FINAL)
    Q_PROPERTY(QColor badgeInk MEMBER badgeInk CONSTANT FINAL)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
public:
    /// White at 0.16, under an inside border of the primary colour at 0.06.
    QColor fill;
    QColor border;
    /// Primary at 0.88 for everything without a colour of its own.
    QColor ink;
    QColor detailInk;
    QColor badgeFill;
    QColor badgeBorder;
    QColor badgeInk;
    QColor divider;

    [[nodiscard]] static MenuBarExpandedChoiceCardLook make(bool isDark);
    friend bool operator==(const MenuBarExpandedChoiceCardLook &, const MenuBarExpandedChoiceCardLook &) = default;
};

/// The colours of the friction step's difficulty slider for one scheme: the ink (white in the dark scheme, black in
/// the light one) at the strength of each part.
struct ControlFrictionDifficultyLook {
    Q_GADGET
    QML_VALUE_TYPE(controlFrictionDifficultyLook)
    Q_PROPERTY(QColor trackFill MEMBER trackFill CONSTANT FINAL)
    Q_PROPERTY(QColor trackBorder MEMBER trackBorder CONSTANT FINAL)
    Q_PROPERTY(QColor thumbFill MEMBER thumbFill CONSTANT FINAL)
    Q_PROPERTY(QColor thumbInk MEMBER thumbInk CONSTANT FINAL)
    Q_PROPERTY(QColor thumbShadow MEMBER thumbShadow CONSTANT FINAL)
    Q_PROPERTY(QColor titleInk MEMBER titleInk CONSTANT FINAL)
    Q_PROPERTY(QColor valueInk MEMBER valueInk CONSTANT FINAL)
    Q_PROPERTY(QColor detailInk MEMBER detailInk CONSTANT FINAL)
    Q_PROPERTY(QColor labelInk MEMBER labelInk CONSTANT FINAL)
public:
    QColor trackFill;
    QColor trackBorder;
    QColor thumbFill;
    QColor thumbInk;
    QColor thumbShadow;
    QColor titleInk;
    QColor valueInk;
    QColor detailInk;
    QColor labelInk;

    [[nodiscard]] static ControlFrictionDifficultyLook make(bool isDark);

    /// The two ends of the fill's gradient for `count` at `fraction` of the range; clear at a count of 0.
    Q_INVOKABLE [[nodiscard]] QColor fillStart(int count, double fraction) const;
    Q_INVOKABLE [[nodiscard]] QColor fillEnd(int count, double fraction) const;
    /// A stop or tick of the track: the ink at `opacity`.
    Q_INVOKABLE [[nodiscard]] QColor mark(double opacity) const;

    friend bool operator==(const ControlFrictionDifficultyLook &, const ControlFrictionDifficultyLook &) = default;

private:
    QColor m_ink;
};

} // namespace quorvane
