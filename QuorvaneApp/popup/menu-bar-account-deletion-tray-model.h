#pragma once

#include "foundation/cancellation-token.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

/// The tray that confirms deleting the account: a warning, a way back, and a 10-second hold that starts the
/// deletion. While it runs every control is disabled; a failure shows the session model's sentence in red and
/// enables them again; a cancellation shows nothing. Each opening starts idle, without a message.
class MenuBarAccountDeletionTrayModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup's view model")
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY isDeletingChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString errorAccessibleName READ errorAccessibleName NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString body READ body CONSTANT FINAL)
    Q_PROPERTY(QString keepAccountTitle READ keepAccountTitle CONSTANT FINAL)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT FINAL)
    Q_PROPERTY(QString holdTitle READ holdTitle CONSTANT FINAL)
    Q_PROPERTY(QString confirmIdentifier READ confirmIdentifier CONSTANT FINAL)
    Q_PROPERTY(double holdDuration READ holdDuration CONSTANT FINAL)
public:
    /// `deleteAccount` deletes the account and throws its failure. `onKeepAccount` and `onDeleted` close this tray
    /// (and only it).
    MenuBarAccountDeletionTrayModel(std::function<QCoro::Task<>(CancellationToken)> deleteAccount,
        std::function<void()> onKeepAccount, std::function<void()> onDeleted, QObject *parent = nullptr);
    ~MenuBarAccountDeletionTrayModel() override;

    [[nodiscard]] bool isDeleting() const { return m_isDeleting; }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    [[nodiscard]] bool hasError() const { return m_errorMessage.has_value(); }
    [[nodiscard]] QString errorAccessibleName() const;
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString body();
    [[nodiscard]] static QString keepAccountTitle();
    [[nodiscard]] static QString deleteTitle();
    [[nodiscard]] static QString holdTitle();
    [[nodiscard]] static QString confirmIdentifier();
    /// Seconds.
    [[nodiscard]] static double holdDuration();

    /// The tray opened: idle, without a message.
    void reset();
    /// The hold completed. Nothing while a deletion runs.
    Q_INVOKABLE void startDeletion();
    /// The close button and "Keep account".
    Q_INVOKABLE void keepAccount();

Q_SIGNALS:
    void isDeletingChanged();
    void errorMessageChanged();

private:
    [[nodiscard]] QCoro::Task<> runDeletion(CancellationToken token);
    void setDeleting(bool isDeleting);
    void setErrorMessage(std::optional<QString> message);

    std::function<QCoro::Task<>(CancellationToken)> m_deleteAccount;
    std::function<void()> m_onKeepAccount;
    std::function<void()> m_onDeleted;
    bool m_isDeleting = false;
    std::optional<QString> m_errorMessage;
    CancellationToken m_lifetime;
    std::optional<QCoro::Task<>> m_deletion;
};

} // namespace quorvane
