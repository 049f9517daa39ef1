/*
 * Declares small value types that carry finished header looks into QML, and a singleton that hands
 * them out together with fixed measures and texts. Each value type pairs its fields with a static
 * make function that fills them from a scheme, a direction or a refresh state. The values are
 * snapshots: nothing in them notifies, so a binding gets a new look by calling the singleton again
 * with changed arguments. Equality is defaulted, so two looks are equal only when every field is.
 */
#pragma once

#include "popup-chrome/menu-bar-social-refresh-state.h"
#include "popup-chrome/popup-navigation-direction.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The title pill's capsule and content colours for one scheme.
struct PopupTitlePillLook {
    // Q_GADGET leaves the access level private, so the public label before the fields is needed.
    // Without it the struct would no longer be an aggregate and the brace lists in make would not
    // compile.
    Q_GADGET
    QML_VALUE_TYPE(popupTitlePillLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT FINAL)
    Q_PROPERTY(QColor content MEMBER content CONSTANT FINAL)
public:
    // make fills fill, outline and content by position. All three have the same type, so swapping
    // two of them here would swap the colours without a compile error.
    QColor fill;
    QColor outline;
    QColor content;

    // Dark takes a white fill, outline and content; light keeps a white fill but puts a black
    // outline and black content on it.
    [[nodiscard]] static PopupTitlePillLook make(bool isDark);
    friend bool operator==(const PopupTitlePillLook &, const PopupTitlePillLook &) = default;
};

/// How a changed title moves: the new row enters from `enterOffset` points, the old one leaves towards
/// `leaveOffset`; both fade. Zero offsets make a plain cross-fade.
struct PopupTitleTransition {
    Q_GADGET
    QML_VALUE_TYPE(popupTitleTransition)
    Q_PROPERTY(double enterOffset MEMBER enterOffset CONSTANT FINAL)
    Q_PROPERTY(double leaveOffset MEMBER leaveOffset CONSTANT FINAL)
public:
    // The zero defaults matter: make returns an empty brace list for reduced motion and for no
    // direction, and that must mean no movement.
    double enterOffset = 0.0;
    double leaveOffset = 0.0;

    // The two offsets have opposite signs whenever there is movement, so the old and the new title
    // travel the same way.
    [[nodiscard]] static PopupTitleTransition make(PopupNavigationDirection direction, bool reducesMotion);
    friend bool operator==(const PopupTitleTransition &, const PopupTitleTransition &) = default;
};

/// Which of the refresh button's three layers shows, and how large each is.
struct MenuBarSocialRefreshLook {
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialRefreshLook)
    Q_PROPERTY(double arrowOpacity MEMBER arrowOpacity CONSTANT FINAL)
    Q_PROPERTY(double arrowScale MEMBER arrowScale CONSTANT FINAL)
    Q_PROPERTY(double spinnerOpacity MEMBER spinnerOpacity CONSTANT FINAL)
    Q_PROPERTY(double spinnerScale MEMBER spinnerScale CONSTANT FINAL)
    Q_PROPERTY(double checkOpacity MEMBER checkOpacity CONSTANT FINAL)
    Q_PROPERTY(double checkScale MEMBER checkScale CONSTANT FINAL)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled CONSTANT FINAL)
public:
    // Six doubles in a row are filled by position, as opacity and scale for the arrow, the spinner
    // and the check. A new or moved field needs the same change in make's brace list.
    double arrowOpacity = 0.0;
    double arrowScale = 0.0;
    double spinnerOpacity = 0.0;
    double spinnerScale = 0.0;
    double checkOpacity = 0.0;
    double checkScale = 0.0;
    // False only while refreshing; the idle and completed looks leave the button usable.
    bool isEnabled = true;

    // A default-built look has every layer at opacity 0, so a visible button needs a look from
    // here.
    [[nodiscard]] static MenuBarSocialRefreshLook make(MenuBarSocialRefreshState state);
    // The doubles are compared exactly, which works because make only ever yields 0, 1 or the one
    // hidden scale.
    friend bool operator==(const MenuBarSocialRefreshLook &, const MenuBarSocialRefreshLook &) = default;
};

/// Looks, measures and texts of the popup header's title pill, controls title, metrics and refresh button.
class PopupHeaderStyles final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int pillSymbolSize READ pillSymbolSize CONSTANT FINAL)
    Q_PROPERTY(int pillTitleSize READ pillTitleSize CONSTANT FINAL)
    Q_PROPERTY(int pillSpacing READ pillSpacing CONSTANT FINAL)
    Q_PROPERTY(int pillHorizontalPadding READ pillHorizontalPadding CONSTANT FINAL)
    Q_PROPERTY(int pillVerticalPadding READ pillVerticalPadding CONSTANT FINAL)
    Q_PROPERTY(QString explainerSymbol READ explainerSymbol CONSTANT FINAL)
    Q_PROPERTY(QString controlsTitleName READ controlsTitleName CONSTANT FINAL)
    Q_PROPERTY(QString controlsTitleHint READ controlsTitleHint CONSTANT FINAL)
    Q_PROPERTY(int metricSymbolSize READ metricSymbolSize CONSTANT FINAL)
    Q_PROPERTY(int metricValueSize READ metricValueSize CONSTANT FINAL)
    Q_PROPERTY(int metricSpacing READ metricSpacing CONSTANT FINAL)
    Q_PROPERTY(int metricHorizontalPadding READ metricHorizontalPadding CONSTANT FINAL)
    Q_PROPERTY(int metricHeight READ metricHeight CONSTANT FINAL)
    Q_PROPERTY(double metricGlowOpacity READ metricGlowOpacity CONSTANT FINAL)
    Q_PROPERTY(int refreshButtonSize READ refreshButtonSize CONSTANT FINAL)
    Q_PROPERTY(int refreshSymbolSize READ refreshSymbolSize CONSTANT FINAL)
    Q_PROPERTY(QString refreshName READ refreshName CONSTANT FINAL)
public:
    using QObject::QObject;

    // Parameter and return types are spelled with their full namespaces because moc records the
    // signature as text and QML looks the types up by that name.
    Q_INVOKABLE [[nodiscard]] quorvane::PopupTitleTransition titleTransition(
        quorvane::PopupNavigationDirections::PopupNavigationDirection direction, bool reducesMotion) const;
    /// The row's identity: leading symbol (or "title"), title and trailing symbol (or "none"), joined by "-".
    Q_INVOKABLE [[nodiscard]] QString titleIdentity(
        const QString &systemImage, const QString &title, const QString &trailingSystemImage) const;
    /// The metric capsule: the tint at 0.2 in the dark scheme, 0.16 in the light one.
    Q_INVOKABLE [[nodiscard]] QColor metricCapsule(const QColor &tint, bool isDark) const;
    // Multiplies the tint's own alpha by metricGlowOpacity, so an opaque tint glows at 0.34 and
    // one at half alpha at 0.17.
    Q_INVOKABLE [[nodiscard]] QColor metricGlow(const QColor &tint) const;
    // Takes the state as an argument so that a QML binding on that state runs again when it
    // changes.
    Q_INVOKABLE [[nodiscard]] quorvane::MenuBarSocialRefreshLook refresh(
        quorvane::MenuBarSocialRefresh::State state) const;

    // These measures back CONSTANT properties, which have no change signal. Each getter must keep
    // returning the same value while the program runs, or bindings would hold a stale one.
    [[nodiscard]] int pillSymbolSize() const { return 13; }
    [[nodiscard]] int pillTitleSize() const { return 14; }
    [[nodiscard]] int pillSpacing() const { return 7; }
    [[nodiscard]] int pillHorizontalPadding() const { return 14; }
    [[nodiscard]] int pillVerticalPadding() const { return 8; }
    [[nodiscard]] QString explainerSymbol() const;
    [[nodiscard]] QString controlsTitleName() const;
    [[nodiscard]] QString controlsTitleHint() const;
    [[nodiscard]] int metricSymbolSize() const { return 11; }
    [[nodiscard]] int metricValueSize() const { return 11; }
    [[nodiscard]] int metricSpacing() const { return 3; }
    [[nodiscard]] int metricHorizontalPadding() const { return 5; }
    [[nodiscard]] int metricHeight() const { return 26; }
    // Read by QML as a property and also by metricGlow, so a change here moves both together.
    [[nodiscard]] double metricGlowOpacity() const { return 0.34; }
    [[nodiscard]] int refreshButtonSize() const { return 40; }
    [[nodiscard]] int refreshSymbolSize() const { return 17; }
    [[nodiscard]] QString refreshName() const;
};

} // namespace quorvane
