#pragma once

#include "views-base/menu-bar-popup-route.h"

#include "popup-chrome/popup-navigation-direction.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

namespace quorvane {

/// What a button of the popup's header does.
namespace MenuBarPopupHeaderAction {
Q_NAMESPACE
QML_ELEMENT

enum class Action { Controls, Social, Settings, Back, NewControl, Streak, XP };
Q_ENUM_NS(Action)

/// The right-hand slot of a page's header.
enum class PageAction { None, NewControlButton, ActionMenu, SocialRefresh };
Q_ENUM_NS(PageAction)

} // namespace MenuBarPopupHeaderAction

/// One icon button of the header: its symbol and frame, its tooltip and where the tooltip sits, its spoken name and
/// the identifier tests find it by.
struct MenuBarPopupHeaderButton {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupHeaderButton)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT FINAL)
    Q_PROPERTY(int symbolSize MEMBER symbolSize CONSTANT FINAL)
    Q_PROPERTY(int width MEMBER width CONSTANT FINAL)
    Q_PROPERTY(int height MEMBER height CONSTANT FINAL)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT FINAL)
    /// Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight.
    Q_PROPERTY(int tooltipAlignment MEMBER tooltipAlignment CONSTANT FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT FINAL)
    Q_PROPERTY(QString identifier MEMBER identifier CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderAction::Action action MEMBER action CONSTANT FINAL)
public:
    QString symbol;
    int symbolSize = 17;
    int width = 40;
    int height = 40;
    QString tooltip;
    int tooltipAlignment = Qt::AlignHCenter;
    QString accessibleName;
    QString identifier;
    MenuBarPopupHeaderAction::Action action = MenuBarPopupHeaderAction::Action::Back;

    friend bool operator==(const MenuBarPopupHeaderButton &, const MenuBarPopupHeaderButton &) = default;
};

/// The streak or XP figure of the home header: symbol, colours of the dark and the light appearance, the value
/// shown, the figure's spoken text and the button's spoken name.
struct MenuBarPopupHeaderMetric {
    Q_GADGET
    QML_VALUE_TYPE(menuBarPopupHeaderMetric)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT FINAL)
    Q_PROPERTY(QColor darkColor MEMBER darkColor CONSTANT FINAL)
    Q_PROPERTY(QColor lightColor MEMBER lightColor CONSTANT FINAL)
    Q_PROPERTY(QString value MEMBER value CONSTANT FINAL)
    Q_PROPERTY(QString accessibleText MEMBER accessibleText CONSTANT FINAL)
    Q_PROPERTY(QString buttonName MEMBER buttonName CONSTANT FINAL)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderAction::Action action MEMBER action CONSTANT FINAL)
public:
    QString symbol;
    QColor darkColor;
    QColor lightColor;
    QString value;
    QString accessibleText;
    QString buttonName;
    QString tooltip;
    MenuBarPopupHeaderAction::Action action = MenuBarPopupHeaderAction::Action::Streak;

    /// The streak in days; "Open streak recap" from one day on, else "Learn about streaks".
    [[nodiscard]] static MenuBarPopupHeaderMetric streak(qint64 currentStreak);
    /// The XP total in compact form, never below 0, spoken in full.
    [[nodiscard]] static MenuBarPopupHeaderMetric xp(qint64 totalXP);

    friend bool operator==(const MenuBarPopupHeaderMetric &, const MenuBarPopupHeaderMetric &) = default;
};

/// What the header is drawn from; the root view model builds it from its state.
struct MenuBarPopupHeaderState {
    MenuBarPopupRoute route = MenuBarPopupRoute::home();
    std::optional<QString> titleOverride;
    PopupNavigationDirection titleTransitionDirection = PopupNavigationDirection::None;
    qint64 currentStreak = 0;
    qint64 totalXP = 0;
    bool hasAddTargets = false;
    bool hasRestart = false;
    std::optional<QString> restartTitle;

    friend bool operator==(const MenuBarPopupHeaderState &, const MenuBarPopupHeaderState &) = default;
};

/// The bar across the top of the popup. On home: the controls, social and settings buttons, the period picker in
/// the middle and the streak and XP figures. Elsewhere: a back button, the page's title and the page's own action
/// (New Control on the list, the action menu on a control's details, the refresh on Social).
class MenuBarPopupHeaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup's view model")
    Q_PROPERTY(bool isHomeLayout READ isHomeLayout NOTIFY changed FINAL)
    Q_PROPERTY(bool usesControlsExplainerTitle READ usesControlsExplainerTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString titleSymbol READ titleSymbol NOTIFY changed FINAL)
    Q_PROPERTY(quorvane::PopupNavigationDirections::PopupNavigationDirection titleTransitionDirection READ
            titleTransitionDirection NOTIFY changed FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderAction::PageAction pageAction READ pageAction NOTIFY changed FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderMetric streak READ streak NOTIFY changed FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderMetric xp READ xp NOTIFY changed FINAL)
    Q_PROPERTY(bool hasAddTargets READ hasAddTargets NOTIFY changed FINAL)
    Q_PROPERTY(bool hasRestart READ hasRestart NOTIFY changed FINAL)
    Q_PROPERTY(QString restartTitle READ restartTitle NOTIFY changed FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarPopupHeaderButton> navigationButtons READ navigationButtons CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderButton backButton READ backButton CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderButton newControlButton READ newControlButton CONSTANT FINAL)
    Q_PROPERTY(int navigationSlotWidth READ navigationSlotWidth CONSTANT FINAL)
    Q_PROPERTY(int metricsSlotWidth READ metricsSlotWidth CONSTANT FINAL)
    Q_PROPERTY(int pageSlotWidth READ pageSlotWidth CONSTANT FINAL)
    Q_PROPERTY(int periodPickerWidth READ periodPickerWidth CONSTANT FINAL)
public:
    explicit MenuBarPopupHeaderModel(QObject *parent = nullptr);

    void setState(MenuBarPopupHeaderState state);
    [[nodiscard]] const MenuBarPopupHeaderState &state() const { return m_state; }

    [[nodiscard]] bool isHomeLayout() const;
    [[nodiscard]] bool usesControlsExplainerTitle() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString titleSymbol() const;
    [[nodiscard]] PopupNavigationDirection titleTransitionDirection() const { return m_state.titleTransitionDirection; }
    [[nodiscard]] MenuBarPopupHeaderAction::PageAction pageAction() const;
    [[nodiscard]] MenuBarPopupHeaderMetric streak() const;
    [[nodiscard]] MenuBarPopupHeaderMetric xp() const;
    [[nodiscard]] bool hasAddTargets() const { return m_state.hasAddTargets; }
    [[nodiscard]] bool hasRestart() const { return m_state.hasRestart; }
    [[nodiscard]] QString restartTitle() const;
    [[nodiscard]] static QList<MenuBarPopupHeaderButton> navigationButtons();
    [[nodiscard]] static MenuBarPopupHeaderButton backButton();
    [[nodiscard]] static MenuBarPopupHeaderButton newControlButton();
    [[nodiscard]] static int navigationSlotWidth() { return 112; }
    [[nodiscard]] static int metricsSlotWidth() { return 120; }
    [[nodiscard]] static int pageSlotWidth() { return 92; }
    [[nodiscard]] static int periodPickerWidth() { return 138; }

Q_SIGNALS:
    void changed();

private:
    MenuBarPopupHeaderState m_state;
};

} // namespace quorvane
