#pragma once

#include "control-model/draft/mac-control-challenge-import-failure.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace quorvane {

class ControlChallengeImport;

/// The tray that says why a challenge could not be brought in, with "Try again" while another attempt can help
/// and "Close" otherwise. While an attempt runs the button shows it and takes no second press.
class MenuBarControlChallengeImportErrorTrayModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString headerSymbol READ headerSymbol CONSTANT FINAL)
    Q_PROPERTY(QString closeName READ closeName CONSTANT FINAL)
    Q_PROPERTY(QString message READ message NOTIFY failureChanged FINAL)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isActionEnabled READ isActionEnabled NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isRetrying READ isRetrying NOTIFY stateChanged FINAL)
public:
    explicit MenuBarControlChallengeImportErrorTrayModel(ControlChallengeImport &import, QObject *parent = nullptr);

    /// The failure the popup presents the tray with.
    void setFailure(MacControlChallengeImportFailure failure);
    [[nodiscard]] const MacControlChallengeImportFailure &failure() const { return m_failure; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString headerSymbol() const;
    [[nodiscard]] QString closeName() const;
    [[nodiscard]] QString message() const { return m_failure.message; }
    [[nodiscard]] QString actionTitle() const;
    [[nodiscard]] bool isActionEnabled() const { return !isRetrying(); }
    [[nodiscard]] bool isRetrying() const;

    /// The action button: another attempt when it can help, else closing.
    Q_INVOKABLE void performAction();

Q_SIGNALS:
    void failureChanged();
    void stateChanged();
    void closeRequested();

private:
    QPointer<ControlChallengeImport> m_import;
    MacControlChallengeImportFailure m_failure;
};

} // namespace quorvane
