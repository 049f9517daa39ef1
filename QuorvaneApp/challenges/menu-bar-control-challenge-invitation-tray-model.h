#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration>

namespace quorvane {

class ControlChallengeImport;

/// The offer of a challenge opened from a link: who sent it and what it sets up, with Accept and "Not now".
/// Nothing is accepted, and no connection made, before the user presses Accept.
class MenuBarControlChallengeInvitationTrayModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup")
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString headerSymbol READ headerSymbol CONSTANT FINAL)
    Q_PROPERTY(QString closeName READ closeName CONSTANT FINAL)
    Q_PROPERTY(QString challengerName READ challengerName NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QString challengerInitials READ challengerInitials NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QString lead READ lead NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QString controlName READ controlName NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QStringList details READ details NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QString note READ note NOTIFY invitationChanged FINAL)
    Q_PROPERTY(QString acceptTitle READ acceptTitle NOTIFY runningChanged FINAL)
    Q_PROPERTY(QString dismissTitle READ dismissTitle CONSTANT FINAL)
    Q_PROPERTY(bool isAccepting READ isAccepting NOTIFY runningChanged FINAL)
public:
    explicit MenuBarControlChallengeInvitationTrayModel(ControlChallengeImport &import, QObject *parent = nullptr);

    [[nodiscard]] bool isPresented() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString headerSymbol() const;
    [[nodiscard]] QString closeName() const;
    [[nodiscard]] QString challengerName() const;
    [[nodiscard]] QString challengerInitials() const;
    [[nodiscard]] QString lead() const;
    [[nodiscard]] QString controlName() const;
    [[nodiscard]] QStringList details() const;
    [[nodiscard]] QString note() const;
    [[nodiscard]] QString acceptTitle() const;
    [[nodiscard]] QString dismissTitle() const;
    [[nodiscard]] bool isAccepting() const;

    Q_INVOKABLE void accept();
    /// "Not now", the close button and the scrim.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void invitationChanged();
    void runningChanged();

private:
    QPointer<ControlChallengeImport> m_import;
};

} // namespace quorvane
