/*
 * Holds the finished texts, colours and flags for one line of the leaderboard, so QML draws it
 * without working anything out. One struct serves both ranked rows and gap buttons, with kind
 * telling which group of fields counts. The list model finds an entry again by its key and uses
 * equality to decide whether its views need an update.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One entry of the leaderboard card as drawn: a ranked row (with the divider under it) or a gap button.
struct MenuBarSocialLeaderboardEntry {
    // The properties are constant because QML receives the entry as a value. A change reaches the
    // delegate as a whole new entry through the list model's entry role, so no field needs a
    // notify signal.
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialLeaderboardEntry)
    Q_PROPERTY(bool isRow READ isRow CONSTANT FINAL)
    Q_PROPERTY(QString key MEMBER key CONSTANT FINAL)
    Q_PROPERTY(QString profileID MEMBER profileID CONSTANT FINAL)
    Q_PROPERTY(bool showsMedal MEMBER showsMedal CONSTANT FINAL)
    Q_PROPERTY(QColor medalColor MEMBER medalColor CONSTANT FINAL)
    Q_PROPERTY(QString rankText MEMBER rankText CONSTANT FINAL)
    Q_PROPERTY(QString rankAccessibleName MEMBER rankAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT FINAL)
    Q_PROPERTY(QString relationText MEMBER relationText CONSTANT FINAL)
    Q_PROPERTY(bool showsPartnerCheck MEMBER showsPartnerCheck CONSTANT FINAL)
    Q_PROPERTY(bool isPartnerPending MEMBER isPartnerPending CONSTANT FINAL)
    Q_PROPERTY(QString xpText MEMBER xpText CONSTANT FINAL)
    Q_PROPERTY(bool offersActions MEMBER offersActions CONSTANT FINAL)
    Q_PROPERTY(QString actionsAccessibleName MEMBER actionsAccessibleName CONSTANT FINAL)
    Q_PROPERTY(bool isExpanded MEMBER isExpanded CONSTANT FINAL)
    Q_PROPERTY(QString partnerButtonTitle MEMBER partnerButtonTitle CONSTANT FINAL)
    Q_PROPERTY(QString partnerButtonSymbol MEMBER partnerButtonSymbol CONSTANT FINAL)
    Q_PROPERTY(bool isPartnerButtonEnabled MEMBER isPartnerButtonEnabled CONSTANT FINAL)
    Q_PROPERTY(bool showsRemoveHold MEMBER showsRemoveHold CONSTANT FINAL)
    Q_PROPERTY(bool showsDivider MEMBER showsDivider CONSTANT FINAL)
    Q_PROPERTY(QString gapTitle MEMBER gapTitle CONSTANT FINAL)
    Q_PROPERTY(QString gapAccessibleName MEMBER gapAccessibleName CONSTANT FINAL)
    Q_PROPERTY(QString gapHint MEMBER gapHint CONSTANT FINAL)
    Q_PROPERTY(bool isGapLoading MEMBER isGapLoading CONSTANT FINAL)
    Q_PROPERTY(bool isGapEnabled MEMBER isGapEnabled CONSTANT FINAL)
public:
    enum class Kind { Row, Gap };

    // Every field has a harmless default, so an entry of one kind can leave the other kind's
    // fields untouched.
    Kind kind = Kind::Row;
    /// The item's id: "row-" and the profile id, or the gap's id.
    QString key;

    // Rows.
    QString profileID;
    bool showsMedal = false;
    // Stays an invalid QColor until set, so it has meaning only together with showsMedal.
    QColor medalColor;
    /// "#" and the rank for ranks past the medals.
    QString rankText;
    QString rankAccessibleName;
    QString displayName;
    QString relationText;
    bool showsPartnerCheck = false;
    bool isPartnerPending = false;
    QString xpText;
    bool offersActions = false;
    QString actionsAccessibleName;
    bool isExpanded = false;
    QString partnerButtonTitle;
    QString partnerButtonSymbol;
    bool isPartnerButtonEnabled = false;
    bool showsRemoveHold = false;
    bool showsDivider = false;

    // Gaps.
    QString gapTitle;
    QString gapAccessibleName;
    QString gapHint;
    // Loading and enabled are separate flags, so a gap button can be held back while a different
    // gap is the one loading.
    bool isGapLoading = false;
    bool isGapEnabled = false;

    [[nodiscard]] bool isRow() const { return kind == Kind::Row; }

    // Compares all fields, so a field added here automatically counts as a change in setEntries.
    // The key alone says whether two entries stand for the same item.
    friend bool operator==(const MenuBarSocialLeaderboardEntry &, const MenuBarSocialLeaderboardEntry &) = default;
};

} // namespace quorvane
