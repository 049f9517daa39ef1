#pragma once

#include "menu-bar-social-avatar-look.h"
#include "menu-bar-social-avatar-pictures.h"

#include "social/menu-bar-social-model.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

/// One friend whose streak is at risk, as the card lists them.
struct MenuBarSocialNudgeRow {
    Q_GADGET
    QML_VALUE_TYPE(menuBarSocialNudgeRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString shortName MEMBER shortName CONSTANT FINAL)
    Q_PROPERTY(QString streakText MEMBER streakText CONSTANT FINAL)
    /// What "Encourage" shares.
    Q_PROPERTY(QString message MEMBER message CONSTANT FINAL)
    /// "Encourage" and the full name.
    Q_PROPERTY(QString encourageAccessibleName MEMBER encourageAccessibleName CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarSocialAvatarLook avatar MEMBER avatar CONSTANT FINAL)
public:
    QString id;
    QString shortName;
    QString streakText;
    QString message;
    QString encourageAccessibleName;
    MenuBarSocialAvatarLook avatar;

    friend bool operator==(const MenuBarSocialNudgeRow &, const MenuBarSocialNudgeRow &) = default;
};

/// The "Could use a hand" card: friends who missed a day but whose streak is still safe, each with a button that
/// shares an encouragement.
class MenuBarSocialCouldUseAHandModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the Social tab's view model")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT FINAL)
    Q_PROPERTY(QString encourageTitle READ encourageTitle CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::MenuBarSocialNudgeRow> rows READ rows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool isShown READ isShown NOTIFY rowsChanged FINAL)
public:
    /// Without `pictures` the avatars show their monograms.
    explicit MenuBarSocialCouldUseAHandModel(
        MenuBarSocialModel &model, MenuBarSocialAvatarPictures *pictures = nullptr, QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString encourageTitle() const;
    [[nodiscard]] const QList<MenuBarSocialNudgeRow> &rows() const { return m_rows; }
    [[nodiscard]] bool isShown() const { return !m_rows.isEmpty(); }

    /// The share picker is about to open for one of the rows.
    Q_INVOKABLE void noteSharePresenting();

Q_SIGNALS:
    void rowsChanged();

private:
    void takeCandidates();

    QPointer<MenuBarSocialModel> m_model;
    QPointer<MenuBarSocialAvatarPictures> m_pictures;
    QList<MenuBarSocialNudgeRow> m_rows;
};

} // namespace quorvane
