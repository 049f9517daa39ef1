#pragma once

#include "challenges/control-challenge-importing.h"
#include "control-model/draft/mac-control-challenge-import-failure.h"

#include "foundation/cancellation-token.h"
#include "foundation/kept-tasks.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvane {

class UserDefaults;

/// Brings a challenge opened from a link into the account. The code waits in the standard defaults; the app first
/// shows who sent the challenge and what it sets up, and accepts it only once the user agrees, so that no link can
/// join the user to a stranger unseen. One run at a time: a request while a run is under way is ignored, except
/// that a link stored while a quiet claim runs (a cold start from a link, whose sign-in already started one) is
/// looked up as soon as the claim ends.
class ControlChallengeImport final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged FINAL)
    Q_PROPERTY(bool hasInvitation READ hasInvitation NOTIFY invitationChanged FINAL)
public:
    ControlChallengeImport(
        UserDefaults &defaults, std::shared_ptr<ControlChallengeImporting> account, QObject *parent = nullptr);
    ~ControlChallengeImport() override;

    void setAccount(std::shared_ptr<ControlChallengeImporting> account);

    [[nodiscard]] bool isRunning() const { return m_isRunning; }
    /// The challenge waiting for the user's answer; null when none waits.
    [[nodiscard]] const std::shared_ptr<const QuorvaneControlChallengePreview> &invitation() const
    {
        return m_invitation;
    }
    [[nodiscard]] bool hasInvitation() const { return m_invitation != nullptr; }

    /// The shell's import once the user is signed in and set up: the stored code's challenge is looked up and
    /// offered; without a code, a challenge the user accepted on the website is claimed.
    Q_INVOKABLE void importPending();
    /// The user agreed: accepts the offered challenge and claims it.
    Q_INVOKABLE void acceptInvitation();
    /// The user declined: the offer and its stored code are dropped.
    Q_INVOKABLE void dismissInvitation();
    /// "Try again" of the import-error tray: accepts again a code the user already agreed to, and otherwise looks
    /// the challenge up again to offer it.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void isRunningChanged();
    void invitationChanged();
    /// A claimed challenge to compose a control from.
    void imported(std::shared_ptr<const QuorvaneControlChallengePreview> challenge);
    void failed(quorvane::MacControlChallengeImportFailure failure);
    /// The run ended with nothing to show: no code to retry, or no challenge waiting.
    void dismissRequested();

private:
    enum class Run { Preview, AcceptAndClaim, ClaimOnly };

    void start(Run run, std::optional<QString> code);
    [[nodiscard]] QCoro::Task<> runImport(Run run, std::optional<QString> code, CancellationToken token);
    void finishWithFailure(const std::exception_ptr &failure, const QString &code);
    [[nodiscard]] std::optional<QString> storedCode();
    void removeStoredCode(const QString &code);
    void setRunning(bool isRunning);
    void setInvitation(std::shared_ptr<const QuorvaneControlChallengePreview> invitation);

    UserDefaults &m_defaults;
    std::shared_ptr<ControlChallengeImporting> m_account;
    std::shared_ptr<const QuorvaneControlChallengePreview> m_invitation;
    /// The code the user last agreed to accept, so that a retry accepts it without asking again.
    std::optional<QString> m_agreedCode;
    bool m_isRunning = false;
    Run m_run = Run::ClaimOnly;
    /// An import asked for while a quiet claim ran: it runs once the claim has ended.
    bool m_importsAfterClaim = false;
    CancellationToken m_token;
    KeptTasks m_tasks;
};

} // namespace quorvane
