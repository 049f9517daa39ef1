#pragma once

#include "focus-runtime/protection/mac-control-protection-model.h"

#include "foundation/date.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorvane {

/// One quit attempt of a signed-in user: which hardened control's protection step is due next, how many steps the
/// attempt has and has done, whether the final confirmation is ready, and the one-shot flag that lets the next
/// termination request through without questions. It shows nothing itself; the popup follows its properties.
class MacAppQuitCoordinator final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPendingConfirmation READ hasPendingConfirmation NOTIFY confirmationRequestIDChanged FINAL)
    Q_PROPERTY(
        bool hasPendingProtectionStep READ hasPendingProtectionStep NOTIFY pendingProtectionControlIDChanged FINAL)
    Q_PROPERTY(int protectionStepCount READ protectionStepCount NOTIFY protectionStepCountChanged FINAL)
    Q_PROPERTY(int completedProtectionStepCount READ completedProtectionStepCount NOTIFY
            completedProtectionStepCountChanged FINAL)
    Q_PROPERTY(QString protectionProgressText READ protectionProgressText NOTIFY protectionProgressTextChanged FINAL)
public:
    /// `protectionModel` may be null (no steps, ever). When it is a QObject it is held weakly and a model that has
    /// gone behaves like an empty checklist. `terminate` asks the application to end.
    MacAppQuitCoordinator(
        MacControlProtectionModel *protectionModel, std::function<void()> terminate, QObject *parent = nullptr);
    ~MacAppQuitCoordinator() override;

    /// Identifies a confirmation that is ready to be shown; fresh each time one becomes ready.
    [[nodiscard]] std::optional<QUuid> confirmationRequestID() const { return m_confirmationRequestID; }
    /// The hardened control whose protection step must be completed next.
    [[nodiscard]] std::optional<QUuid> pendingProtectionControlID() const { return m_pendingProtectionControlID; }
    [[nodiscard]] int protectionStepCount() const { return m_protectionStepCount; }
    [[nodiscard]] int completedProtectionStepCount() const { return m_completedProtectionStepCount; }
    [[nodiscard]] bool hasPendingConfirmation() const { return m_confirmationRequestID.has_value(); }
    [[nodiscard]] bool hasPendingProtectionStep() const { return m_pendingProtectionControlID.has_value(); }
    /// "control 2 of 3" while a step is due in an attempt of two steps or more; empty otherwise.
    [[nodiscard]] QString protectionProgressText() const;

    /// True when a hardened control's quit protection is not authorised at `date`: a quit must walk through its
    /// protection steps first.
    [[nodiscard]] bool requiresProtectionSteps(Date date) const;
    /// Starts a quit attempt from scratch, counting the checklist items that are not authorised at `date`.
    void beginConfirmation(Date date);
    /// Completes the due step: authorises that control through the protection model and moves on. Throws
    /// `MacControlProtectionError::ControlNotFound` for any other id or without a model; the model's own errors
    /// pass through unchanged. Nothing of the coordinator changes when it throws.
    void completeProtectionStep(const QUuid &controlId, Date date);
    /// Drops the attempt's protection steps; a ready confirmation stays.
    void clearProtectionSteps();
    /// Withdraws a ready confirmation, as closing the popup does.
    void clearConfirmationRequest();

    /// While true the next termination request passes at once; the termination decision clears it.
    [[nodiscard]] bool permitsImmediateTermination() const { return m_permitsImmediateTermination; }
    void setPermitsImmediateTermination(bool permits);
    /// Performs the terminate action given at construction.
    void terminate();

Q_SIGNALS:
    void confirmationRequestIDChanged();
    void pendingProtectionControlIDChanged();
    void protectionStepCountChanged();
    void completedProtectionStepCountChanged();
    void protectionProgressTextChanged();

private:
    [[nodiscard]] MacControlProtectionModel *liveProtectionModel() const;
    [[nodiscard]] QList<MacControlProtectionChecklistItem> unauthorizedItems(Date date) const;
    void advanceProtectionSteps(Date date);

    void setConfirmationRequestID(std::optional<QUuid> id);
    void setPendingProtectionControlID(std::optional<QUuid> id);
    void setProtectionStepCount(int count);
    void setCompletedProtectionStepCount(int count);
    /// Runs `change` and announces the progress text when it differs afterwards.
    void updateProgress(const std::function<void()> &change);
    /// Ends the attempt's walk over the checklist, if one is open.
    void endProtectionWalk();

    MacControlProtectionModel *m_protectionModel = nullptr;
    QPointer<QObject> m_protectionModelLifetime;
    bool m_protectionModelIsObject = false;
    std::function<void()> m_terminate;
    std::optional<QUuid> m_confirmationRequestID;
    std::optional<QUuid> m_pendingProtectionControlID;
    int m_protectionStepCount = 0;
    int m_completedProtectionStepCount = 0;
    bool m_permitsImmediateTermination = false;
    /// Open while the attempt has steps left, so that the grants won in it hold until its last step.
    std::optional<QUuid> m_protectionWalkID;
};

} // namespace quorvane
