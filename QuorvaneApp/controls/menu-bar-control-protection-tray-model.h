#pragma once

#include "controls/menu-bar-control-protection-countdown.h"
#include "focus-runtime/protection/mac-control-protected-action.h"

#include "control-model/quorvane-control-protection-requirement.h"
#include "control-model/quorvane-control-protection-wait.h"
#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/cancellation-token.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvane {

/// What the protection tray asks of its presenter. The tray grants nothing itself.
struct MenuBarControlProtectionTrayActions {
    /// Completes when the partner's code was accepted; throws otherwise.
    std::function<QCoro::Task<>(QString code, CancellationToken token)> validatePartnerCode;
    /// The control's protection wait of that many seconds, started or reused; throws when it cannot start.
    std::function<QuorvaneControlProtectionWait(qint64 seconds)> beginWait;
    /// The user keeps the control protected.
    std::function<void()> onClose;
    /// The user has passed the override.
    std::function<void()> onAuthorized;
    /// The name the user knows a browser by here; without it, the browser's short name.
    std::function<QString(SupportedBrowser browser)> browserName {};
};

/// The tray that stands between the user and a protected action for one control: it names the control and what
/// it keeps locked, shows what the override requires now, and lets the user pass it by waiting, by the partner's
/// code, or not at all. One tray lives as long as its presenter shows it for that control; `appear` starts it.
class MenuBarControlProtectionTrayModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the popup's protection flow")
public:
    enum class State { Authorized, Immutable, PartnerCode, Wait, Unavailable };
    Q_ENUM(State)
    /// What the action area shows: a text button, the locked countdown, or the red ready button.
    enum class ButtonKind { Text, Countdown, Ready };
    Q_ENUM(ButtonKind)

private:
    Q_PROPERTY(State state READ state NOTIFY requirementChanged FINAL)
    Q_PROPERTY(QString progressLabel READ progressLabel CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString titleSymbol READ titleSymbol CONSTANT FINAL)
    /// The control's name in bold, then what it keeps locked; styled text, the name escaped.
    Q_PROPERTY(QString reasonText READ reasonText CONSTANT FINAL)
    Q_PROPERTY(QString reasonAccessibleText READ reasonAccessibleText CONSTANT FINAL)
    /// The requirement's sentence as styled text, empty for the partner code (which shows its entry instead).
    Q_PROPERTY(QString detailText READ detailText NOTIFY requirementChanged FINAL)
    Q_PROPERTY(QString detailAccessibleText READ detailAccessibleText NOTIFY requirementChanged FINAL)
    Q_PROPERTY(QString detailSymbol READ detailSymbol NOTIFY requirementChanged FINAL)
    /// A card with a tinted symbol (authorised, unavailable) rather than an inline line.
    Q_PROPERTY(bool isDetailCard READ isDetailCard NOTIFY requirementChanged FINAL)
    /// The detail stands above the button (No Way Out, a wait) rather than in the main column.
    Q_PROPERTY(bool isDetailInButtonGroup READ isDetailInButtonGroup NOTIFY requirementChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString partnerPrompt READ partnerPrompt CONSTANT FINAL)
    Q_PROPERTY(QString partnerCodePlaceholder READ partnerCodePlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString partnerCode READ partnerCode WRITE setPartnerCodeText NOTIFY partnerCodeChanged FINAL)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY isValidatingChanged FINAL)
    Q_PROPERTY(ButtonKind buttonKind READ buttonKind NOTIFY buttonChanged FINAL)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY buttonChanged FINAL)
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled NOTIFY buttonChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarControlProtectionCountdown *countdown READ countdown NOTIFY buttonChanged FINAL)
    Q_PROPERTY(QString readyTitle READ readyTitle CONSTANT FINAL)

public:
    MenuBarControlProtectionTrayModel(Control control, MacControlProtectedAction action,
        QuorvaneControlProtectionRequirement requirement, std::optional<QString> partnerDisplayName,
        std::optional<QString> progressLabel, MenuBarControlProtectionTrayActions actions, const Clock &clock,
        Scheduler &scheduler, QLocale locale, Calendar calendar, QObject *parent = nullptr);
    ~MenuBarControlProtectionTrayModel() override;

    [[nodiscard]] const Control &control() const { return m_control; }
    [[nodiscard]] const MacControlProtectedAction &action() const { return m_action; }
    [[nodiscard]] QuorvaneControlProtectionRequirement effectiveRequirement() const;
    [[nodiscard]] std::optional<Date> waitEndsAt() const { return m_waitEndsAt; }
    [[nodiscard]] bool isWaitReady() const { return m_isWaitReady; }

    /// Keeps the ASCII digits 0 to 9 of `text`, in order, at most six.
    [[nodiscard]] static QString filteredPartnerCode(const QString &text);
    /// "wait 1 minute" below 120 seconds, else the whole minutes: "wait 2 minutes".
    [[nodiscard]] static QString waitDurationText(qint64 seconds);

    [[nodiscard]] State state() const;
    [[nodiscard]] QString progressLabel() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString titleSymbol() const;
    [[nodiscard]] QString reasonText() const;
    [[nodiscard]] QString reasonAccessibleText() const;
    [[nodiscard]] QString detailText() const;
    [[nodiscard]] QString detailAccessibleText() const;
    [[nodiscard]] QString detailSymbol() const;
    [[nodiscard]] bool isDetailCard() const;
    [[nodiscard]] bool isDetailInButtonGroup() const;
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }
    [[nodiscard]] QString partnerPrompt() const;
    [[nodiscard]] QString partnerCodePlaceholder() const;
    [[nodiscard]] QString partnerCode() const { return m_partnerCode; }
    [[nodiscard]] bool isValidating() const { return m_isValidating; }
    [[nodiscard]] ButtonKind buttonKind() const;
    [[nodiscard]] QString buttonTitle() const;
    [[nodiscard]] bool isButtonEnabled() const;
    [[nodiscard]] MenuBarControlProtectionCountdown *countdown() const { return m_countdown; }
    [[nodiscard]] QString readyTitle() const;

    /// Runs the tray's start once: a wait starts (or continues), a No Way Out lock waits for its end.
    Q_INVOKABLE void appear();
    /// The field's edit: filters the text and clears the error.
    void setPartnerCodeText(const QString &text);
    /// The action button: continue, verify, disable for an hour, or keep the control protected.
    Q_INVOKABLE void activate();
    /// "Keep control protected", the escape action and the scrim.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void requirementChanged();
    void errorMessageChanged();
    void partnerCodeChanged();
    void isValidatingChanged();
    void buttonChanged();

private:
    [[nodiscard]] QString protectionReason() const;
    void startWait(qint64 seconds);
    void verifyPartnerCode();
    [[nodiscard]] QCoro::Task<> runVerification(QString code, CancellationToken token);
    /// The ready button: a wait that went stale meanwhile is started again instead of failing later.
    void continueAfterWait();
    void replaceCountdown(std::optional<Date> until, double total, const QString &identifier);

    void setActiveRequirement(QuorvaneControlProtectionRequirement requirement);
    void setErrorMessage(const QString &message);
    void setValidating(bool isValidating);
    void setWait(std::optional<Date> endsAt, bool isReady);

    Control m_control;
    MacControlProtectedAction m_action;
    QuorvaneControlProtectionRequirement m_requirement;
    std::optional<QuorvaneControlProtectionRequirement> m_activeRequirement;
    std::optional<QString> m_partnerDisplayName;
    std::optional<QString> m_progressLabel;
    MenuBarControlProtectionTrayActions m_actions;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    QLocale m_locale;
    Calendar m_calendar;

    QString m_partnerCode;
    QString m_errorMessage;
    bool m_isValidating = false;
    bool m_hasAppeared = false;
    std::optional<QuorvaneControlProtectionWait> m_wait;
    std::optional<Date> m_waitEndsAt;
    bool m_isWaitReady = false;
    QPointer<MenuBarControlProtectionCountdown> m_countdown;
    ScheduledCall m_pendingWake;
    CancellationToken m_verificationToken;
    QCoro::Task<> m_verification;
};

} // namespace quorvane
