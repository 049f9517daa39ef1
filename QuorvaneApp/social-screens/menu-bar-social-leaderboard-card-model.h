#pragma once

#include "menu-bar-social-leaderboard-entries.h"

#include "popup-chrome/menu-bar-native-menu.h"
#include "social/menu-bar-social-model.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

namespace quorvane {

/// One period tab of the leaderboard.
struct MenuBarSocialLeaderboardTab {
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialLeaderboardTab)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(bool isSelected MEMBER isSelected CONSTANT FINAL)
public:
    QString title;
    bool isSelected = false;

    friend bool operator==(const MenuBarSocialLeaderboardTab &, const MenuBarSocialLeaderboardTab &) = default;
};

/// The leaderboard card: the audience menu and period tabs, the entries of the current page with each row's
/// relation and actions, gap buttons, and the foot lines. The selection, paging and messages live in the social
/// model; the card keeps only which gap it is revealing.
class MenuBarSocialLeaderboardCardModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the Social tab's view model")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString tabsAccessibleName READ tabsAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarSocialLeaderboardTab> tabs READ tabs NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString audienceTitle READ audienceTitle NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString audienceSymbol READ audienceSymbol NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString audienceAccessibleName READ audienceAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarNativeMenuItem> audienceItems READ audienceItems NOTIFY selectionChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialLeaderboardEntries *entries READ entries CONSTANT FINAL)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged FINAL)
    /// Empty when there is none.
    Q_PROPERTY(QString pageErrorText READ pageErrorText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString syncText READ syncText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT FINAL)
    Q_PROPERTY(QString removeHoldTitle READ removeHoldTitle CONSTANT FINAL)
    Q_PROPERTY(QString removeHoldTitleArmed READ removeHoldTitleArmed CONSTANT FINAL)
    Q_PROPERTY(double removeHoldDuration READ removeHoldDuration CONSTANT FINAL)
public:
    MenuBarSocialLeaderboardCardModel(MenuBarSocialModel &model, QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString tabsAccessibleName() const;
    [[nodiscard]] QList<MenuBarSocialLeaderboardTab> tabs() const;
    [[nodiscard]] int selectedTabIndex() const;
    [[nodiscard]] QString audienceTitle() const;
    [[nodiscard]] QString audienceSymbol() const;
    [[nodiscard]] QString audienceAccessibleName() const;
    [[nodiscard]] QList<MenuBarNativeMenuItem> audienceItems() const;
    [[nodiscard]] MenuBarSocialLeaderboardEntries *entries() { return &m_entries; }
    [[nodiscard]] bool hasRows() const { return m_hasRows; }
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QString pageErrorText() const;
    [[nodiscard]] QString syncText() const;
    [[nodiscard]] QString removeTitle() const;
    [[nodiscard]] QString removeHoldTitle() const;
    [[nodiscard]] QString removeHoldTitleArmed() const;
    [[nodiscard]] double removeHoldDuration() const { return 3.0; }
    /// The gap whose reveal runs; every gap button waits meanwhile.
    [[nodiscard]] const std::optional<QString> &revealingGapID() const { return m_revealingGapID; }

    Q_INVOKABLE void selectTab(int index);
    /// "friends" or "global".
    Q_INVOKABLE void chooseAudience(const QString &id);
    /// Opens the row's actions, or closes them when they are open; other rows close.
    Q_INVOKABLE void toggleActions(const QString &profileID);
    /// Makes the row's person the partner, or clears the partner on the partner's own row.
    Q_INVOKABLE void changePartner(const QString &profileID);
    /// Asks for the hold that removes the row's connection.
    Q_INVOKABLE void requestRemoval(const QString &profileID);
    /// The hold completed.
    Q_INVOKABLE void confirmRemoval(const QString &profileID);
    Q_INVOKABLE void revealGap(const QString &gapID);

Q_SIGNALS:
    void selectionChanged();
    void contentChanged();

private:
    void rebuild();
    [[nodiscard]] QList<MenuBarSocialLeaderboardEntry> buildEntries(const QuorvaneSocialLeaderboardPage &page) const;
    [[nodiscard]] MenuBarSocialLeaderboardEntry rowEntry(const QuorvaneSocialLeaderboardRow &row) const;
    [[nodiscard]] MenuBarSocialLeaderboardEntry gapEntry(const QuorvaneSocialLeaderboardGap &gap, bool isClientBuilt) const;
    [[nodiscard]] const QuorvaneSocialConnection *connectionOf(const QString &profileID) const;
    [[nodiscard]] QCoro::Task<> runReveal(QuorvaneSocialLeaderboardGap gap);

    QPointer<MenuBarSocialModel> m_model;
    MenuBarSocialLeaderboardEntries m_entries;
    bool m_hasRows = false;
    std::optional<QString> m_revealingGapID;
    QCoro::Task<> m_revealJob;
};

} // namespace quorvane
