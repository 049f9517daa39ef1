#pragma once

#include "social/menu-bar-social-model.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration>


namespace quorvane {

/// The partner code card: the user's own code as digit cells, a copy button with its brief confirmation, and a bar
/// of the validity left. The countdown runs on the server's clock from the moment the dashboard arrived, so a
/// popup reopened hours later shows an expired code as expired.
class MenuBarSocialCodeCardModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the Social tab's view model")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString explanation READ explanation CONSTANT FINAL)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged FINAL)
    /// One cell per character; six hyphens without a code.
    Q_PROPERTY(QStringList cells READ cells NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString digitsAccessibleName READ digitsAccessibleName NOTIFY codeChanged FINAL)
    Q_PROPERTY(bool showsCopiedConfirmation READ showsCopiedConfirmation NOTIFY copiedChanged FINAL)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged FINAL)
    Q_PROPERTY(QString copyAccessibleName READ copyAccessibleName NOTIFY copiedChanged FINAL)
    /// The validity left, 0...1, recomputed every second.
    Q_PROPERTY(double remainingFraction READ remainingFraction NOTIFY remainingFractionChanged FINAL)
public:
    static constexpr TimeInterval copiedConfirmationDuration = 1.2;
    /// Clipboard managers that honour this hint keep no history of the entry.
    static constexpr const char *secretHintFormat = "x-kde-passwordManagerHint";

    MenuBarSocialCodeCardModel(MenuBarSocialModel &model, Scheduler &scheduler, QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString explanation() const;
    [[nodiscard]] bool hasCode() const { return m_code.has_value(); }
    [[nodiscard]] QStringList cells() const;
    [[nodiscard]] QString digitsAccessibleName() const;
    [[nodiscard]] bool showsCopiedConfirmation() const { return m_showsCopiedConfirmation; }
    [[nodiscard]] QString copySymbol() const;
    [[nodiscard]] QString copyAccessibleName() const;
    [[nodiscard]] double remainingFraction() const { return m_remainingFraction; }

    /// Puts the digits on the clipboard as plain text marked secret, and shows the confirmation for 1.2 s.
    Q_INVOKABLE void copy();

Q_SIGNALS:
    void codeChanged();
    void copiedChanged();
    void remainingFractionChanged();

private:
    void takeCode();
    void tick();
    void setShowsCopiedConfirmation(bool shows);
    void setRemainingFraction(double fraction);

    QPointer<MenuBarSocialModel> m_model;
    Scheduler &m_scheduler;
    std::optional<QuorvanePartnerCode> m_code;
    std::optional<Date> m_receivedAt;
    bool m_showsCopiedConfirmation = false;
    double m_remainingFraction = 0.0;
    ScheduledCall m_tick;
    ScheduledCall m_confirmationEnd;
};

} // namespace quorvane
