#pragma once

#include "menu-bar-control-composer-footer-state.h"
#include "menu-bar-control-hardcore-mode-row.h"
#include "menu-bar-control-inline-limits.h"

#include "composer-steps/menu-bar-control-step-editors.h"
#include "composer-steps/model/control-draft-model.h"
#include "composer-steps/model/menu-bar-control-step-content.h"
#include "composer/editors/control-summary-view.h"

#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "control-model/draft/control-composer-step.h"
#include "control-model/draft/control-draft.h"
#include "control-model/record/control.h"
#include "popup-chrome/popup-navigation-direction.h"
#include "popup-chrome/trays/quorvane-explainer-topic.h"
#include "social/records/quorvane-social-dashboard.h"
#include "telemetry/vocabulary/quorvane-telemetry-control-composer-mode.h"
#include "telemetry/vocabulary/quorvane-telemetry-event-name.h"
#include "telemetry/vocabulary/quorvane-telemetry-properties.h"
#include "web-api/hosts/quorvane-origin.h"

#include "foundation/cancellation-token.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace quorvane {

class Clock;
class FocusRuntime;
class MenuBarPartnerInviteStepModel;
class QuorvaneTelemetry;
class Scheduler;
class ViewTheme;

/// Reloads the signed-in user's social dashboard; none when it could not be loaded.
using SocialDashboardReload = std::function<QCoro::Task<std::optional<QuorvaneSocialDashboard>>(CancellationToken)>;

/// A preview's opening of the composer: the step shown first and the sample choices made on the starting draft.
struct MenuBarControlComposerPreview {
    ControlComposerStep startingStep = ControlComposerStep::Name;
    /// Runs once on the starting draft, before the composer takes it as the unchanged one.
    std::function<void(ControlDraft &)> sampleChoices;
};

/// How the popup opens a composer.
struct MenuBarControlComposerInputs {
    /// The control being edited; none while a new control is created.
    std::optional<Control> editingControl;
    /// The preset of a challenge the user is accepting.
    std::optional<QuorvaneControlChallengePresetV1> challengePreset;
    /// The dashboard as the popup last loaded it.
    std::optional<QuorvaneSocialDashboard> socialDashboard;
    /// Asked by the partner check; without one the check finds no partner.
    SocialDashboardReload reloadSocialDashboard;
    /// The website whose invite links the partner invite step draws and shares; without one the step shows no
    /// invite.
    std::optional<QuorvaneOrigin> website;
    /// Set by a preview launch only: the composer then opens on the preview's step with its sample choices.
    std::optional<MenuBarControlComposerPreview> preview;
    /// Points of popup chrome above the content.
    double topContentInset = 72;
    /// Hands an address to the browser (a friction's preview); none opens nothing.
    std::function<bool(const QUrl &)> openUrl;
};

/// The control composer: the draft being composed, the step shown, the moves between steps with their validation,
/// the confirmations, the partner check, saving through the focus runtime and the composer's telemetry. It never
/// closes or navigates by itself; it reports through its signals and the popup decides what follows.
class MenuBarControlComposerViewModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_PROPERTY(quorvane::ControlDraftModel *draftModel READ draftModel CONSTANT FINAL)
    /// The editor of the step shown.
    Q_PROPERTY(quorvane::MenuBarControlStepContent *stepContent READ stepContent CONSTANT FINAL)
    /// The step that was shown before the current one, drawn while it slides off the page.
    Q_PROPERTY(quorvane::MenuBarControlStepContent *outgoingStepContent READ outgoingStepContent CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarControlHardcoreModeRow *hardcoreRow READ hardcoreRow CONSTANT FINAL)
    /// The allowance settings under the "Allow some time" choice.
    Q_PROPERTY(quorvane::MenuBarControlInlineLimits *inlineLimits READ inlineLimits CONSTANT FINAL)
    /// The steps' own editors over the draft.
    Q_PROPERTY(quorvane::MenuBarControlStepEditors *stepEditors READ stepEditors CONSTANT FINAL)
    Q_PROPERTY(quorvane::ControlSummaryViewModel *summary READ summary CONSTANT FINAL)
    Q_MOC_INCLUDE("challenges/menu-bar-partner-invite-step-model.h")
    /// The partner invite step's invite and status; null without a website.
    Q_PROPERTY(quorvane::MenuBarPartnerInviteStepModel *partnerInviteStep READ partnerInviteStep CONSTANT FINAL)
    Q_PROPERTY(double topContentInset READ topContentInset CONSTANT FINAL)
    Q_PROPERTY(int currentStep READ currentStepValue NOTIFY stateChanged FINAL)
    /// The way of the last move between steps, forward or back: the side the next step slides in from.
    Q_PROPERTY(quorvane::PopupNavigationDirections::PopupNavigationDirection navigationDirection READ
            navigationDirection NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY stateChanged FINAL)
    /// One entry per step of the sequence: whether its capsule is filled.
    Q_PROPERTY(QList<bool> progressCapsules READ progressCapsules NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString stepSubtitle READ stepSubtitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasExplainer READ hasExplainer NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString explainerAccessibleName READ explainerAccessibleName NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString explainerIdentifier READ explainerIdentifier NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isPartnerInviteStep READ isPartnerInviteStep NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isPartnerCheckRunning READ isPartnerCheckRunning NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString partnerInviteStatusMessage READ partnerInviteStatusMessage NOTIFY stateChanged FINAL)
    /// The partner check's result line while the partner invite step is shown.
    Q_PROPERTY(QString stepStatusMessage READ stepStatusMessage NOTIFY stateChanged FINAL)
    /// The accountability partner's short name; empty without a partner.
    Q_PROPERTY(QString partnerDisplayName READ partnerDisplayNameText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isConfirmingDiscard READ isConfirmingDiscard NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isConfirmingDelete READ isConfirmingDelete NOTIFY stateChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarControlComposerFooterState footer READ footer NOTIFY stateChanged FINAL)

public:
    static constexpr int composerVersion = 3;

    /// Every reference must outlive the composer.
    MenuBarControlComposerViewModel(FocusRuntime &runtime, QuorvaneTelemetry &telemetry, const Clock &clock,
        Scheduler &scheduler, const ViewTheme &theme, MenuBarControlComposerInputs inputs, QObject *parent = nullptr);
    ~MenuBarControlComposerViewModel() override;

    [[nodiscard]] ControlDraftModel *draftModel() const { return m_draft; }
    [[nodiscard]] MenuBarControlStepContent *stepContent() const { return m_stepContent; }
    [[nodiscard]] MenuBarControlStepContent *outgoingStepContent() const { return m_outgoingStepContent; }
    [[nodiscard]] MenuBarControlHardcoreModeRow *hardcoreRow() const { return m_hardcoreRow; }
    [[nodiscard]] MenuBarControlInlineLimits *inlineLimits() const { return m_inlineLimits; }
    [[nodiscard]] MenuBarControlStepEditors *stepEditors() const { return m_stepEditors; }
    [[nodiscard]] ControlSummaryViewModel *summary() const { return m_summary; }
    [[nodiscard]] MenuBarPartnerInviteStepModel *partnerInviteStep() const { return m_partnerInviteStep; }
    /// The override rows left the partner code for `method`.
    Q_INVOKABLE void requestAccountabilityReminder(quorvane::QuorvaneOverrideMethods::QuorvaneOverrideMethod method);
    [[nodiscard]] const ControlDraft &draft() const { return m_draft->draft(); }
    [[nodiscard]] const ControlDraft &initialDraft() const { return m_initialDraft; }
    [[nodiscard]] double topContentInset() const { return m_inputs.topContentInset; }
    [[nodiscard]] bool isEditing() const { return m_inputs.editingControl.has_value(); }
    [[nodiscard]] bool isChallengeCreation() const { return m_inputs.challengePreset.has_value(); }
    [[nodiscard]] QuorvaneTelemetryControlComposerMode telemetryMode() const { return m_telemetryMode; }

    [[nodiscard]] ControlComposerStep currentStep() const { return m_state.currentStep; }
    [[nodiscard]] int currentStepValue() const { return static_cast<int>(m_state.currentStep); }
    [[nodiscard]] PopupNavigationDirection navigationDirection() const { return m_state.navigationDirection; }
    [[nodiscard]] std::optional<ControlComposerStep> summaryEditorReturnStep() const
    {
        return m_state.summaryEditorReturnStep;
    }
    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_state.errorMessage; }
    [[nodiscard]] QString errorMessageText() const { return m_state.errorMessage.value_or(QString()); }
    [[nodiscard]] bool hasErrorMessage() const { return m_state.errorMessage.has_value(); }
    [[nodiscard]] bool isPartnerCheckRunning() const { return m_state.isPartnerCheckRunning; }
    [[nodiscard]] QString partnerInviteStatusMessage() const { return m_state.partnerStatus.value_or(QString()); }
    [[nodiscard]] QString stepStatusMessage() const
    {
        return isPartnerInviteStep() ? partnerInviteStatusMessage() : QString();
    }
    [[nodiscard]] bool isConfirmingDiscard() const { return m_state.isConfirmingDiscard; }
    [[nodiscard]] bool isConfirmingDelete() const { return m_state.isConfirmingDelete; }

    /// The dashboard that counts: the partner check's, else the last one the popup handed in.
    [[nodiscard]] std::optional<QuorvaneSocialDashboard> effectiveSocialDashboard() const;
    [[nodiscard]] bool hasAccountabilityPartner() const;
    [[nodiscard]] bool needsPartnerInvite() const;
    [[nodiscard]] QList<ControlComposerStep> stepSequence() const;
    /// -1 on the duration and schedule screens.
    [[nodiscard]] qsizetype progressIndex() const;
    [[nodiscard]] bool isPrimaryActionEnabled() const;
    [[nodiscard]] bool isDirty() const { return draft() != m_initialDraft; }
    [[nodiscard]] std::optional<QString> partnerDisplayName() const;
    [[nodiscard]] QString partnerDisplayNameText() const { return partnerDisplayName().value_or(QString()); }

    [[nodiscard]] QString headerTitle() const;
    [[nodiscard]] QList<bool> progressCapsules() const;
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] QString stepTitle() const;
    [[nodiscard]] QString stepSubtitle() const;
    [[nodiscard]] std::optional<QuorvaneExplainerTopic> explainerTopic() const;
    [[nodiscard]] bool hasExplainer() const { return explainerTopic().has_value(); }
    [[nodiscard]] QString explainerAccessibleName() const;
    [[nodiscard]] QString explainerIdentifier() const;
    [[nodiscard]] bool isPartnerInviteStep() const { return m_state.currentStep == ControlComposerStep::PartnerInvite; }
    [[nodiscard]] MenuBarControlComposerFooterState footer() const;
    /// Sites of the stored controls, most recently committed first, each domain once.
    [[nodiscard]] QList<WebsiteTarget> recentSites() const;

    /// A new dashboard from the popup; an absent one leaves the last one seen in use.
    void setSocialDashboard(std::optional<QuorvaneSocialDashboard> dashboard);

    /// Every time the page is shown.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void performPrimaryAction();
    Q_INVOKABLE void performBackAction();
    Q_INVOKABLE void requestCancel();
    /// Opens the editor of a value of the summary sentence (a `ControlComposerStep`), returning later to the step
    /// the edit started from.
    Q_INVOKABLE void beginSummaryEdit(quorvane::ControlComposerSteps::ControlComposerStep step);
    Q_INVOKABLE void beginScheduleEdit();
    Q_INVOKABLE void keepEditing();
    Q_INVOKABLE void confirmDiscard();
    Q_INVOKABLE void presentDeleteConfirmation();
    Q_INVOKABLE void cancelDelete();
    /// The hold of the delete confirmation completed.
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void presentExplainer();
    Q_INVOKABLE void openHardcoreSettings();

Q_SIGNALS:
    void stateChanged();
    /// A new step is shown, after every property has followed it (the outgoing step content holds the step it
    /// replaced): the moment the two slide.
    void stepShown();
    /// Whether the draft differs from the one opened (or last saved); reported on every appearance and change.
    void dirtyReported(bool isDirty);
    void cancelRequested();
    void discardRequested();
    void deleteRequested();
    void saved(const quorvane::Control &control);
    /// With `saved`, the stored control's identifier in upper-case text.
    void savedControlId(const QString &controlId);
    void explainerRequested(quorvane::QuorvaneExplainerTopics::Topic topic);
    void hardcoreSettingsRequested(quorvane::ControlDraftModel *draft);
    /// The user left the accountability partner for `method`: the popup reminds them.
    void accountabilityReminderRequested(
        quorvane::QuorvaneOverrideMethods::QuorvaneOverrideMethod method, quorvane::ControlDraftModel *draft);

private:
    struct State {
        ControlComposerStep currentStep = ControlComposerStep::Scope;
        PopupNavigationDirection navigationDirection = PopupNavigationDirection::Forward;
        std::optional<ControlComposerStep> summaryEditorReturnStep;
        std::optional<QString> errorMessage;
        bool isPartnerCheckRunning = false;
        std::optional<QString> partnerStatus;
        bool isConfirmingDiscard = false;
        bool isConfirmingDelete = false;
        std::optional<QuorvaneSocialDashboard> cachedSocialDashboard;
        std::optional<QuorvaneSocialDashboard> refreshedSocialDashboard;

        friend bool operator==(const State &, const State &) = default;
    };

    /// The one writer of the state: emits when anything changed and reacts to a new step.
    void setState(State next);
    /// Hands the partner's name to the editors that word it.
    void sharePartnerDisplayName();
    /// Hands the partner invite step the dashboard that counts and the partner check's progress and result.
    void sharePartnerInvite();
    void handleDraftChange(const ControlDraft &previous);
    void reconcileCurrentStep();
    void prepareCurrentStep();
    void clearResolvedError();
    /// A jump between steps: also clears the error line.
    void moveToStep(PopupNavigationDirection direction, ControlComposerStep step);
    /// Next and Back inside the sequence: the error line stays.
    void moveInSequence(PopupNavigationDirection direction, ControlComposerStep step);
    void finishSummaryEdit();
    void updateSummarySteps();
    void save();
    void refreshPartnerInvite(bool advancesWhenConfirmed);
    QCoro::Task<> runPartnerCheck(bool advancesWhenConfirmed, CancellationToken token);
    void continueAfterPartnerInvite();
    [[nodiscard]] std::optional<QString> validationMessage(ControlComposerStep step) const;
    void trackComposerEvent(QuorvaneTelemetryEventName event, std::optional<ControlComposerStep> step,
        QuorvaneTelemetryProperties extra = {}, bool carriesCreationMode = true);

    FocusRuntime &m_runtime;
    QuorvaneTelemetry &m_telemetry;
    const Clock &m_clock;
    MenuBarControlComposerInputs m_inputs;
    QuorvaneTelemetryControlComposerMode m_telemetryMode;
    ControlDraftModel *m_draft = nullptr;
    MenuBarControlStepContent *m_stepContent = nullptr;
    MenuBarControlStepContent *m_outgoingStepContent = nullptr;
    MenuBarControlHardcoreModeRow *m_hardcoreRow = nullptr;
    MenuBarControlInlineLimits *m_inlineLimits = nullptr;
    MenuBarControlStepEditors *m_stepEditors = nullptr;
    ControlSummaryViewModel *m_summary = nullptr;
    MenuBarPartnerInviteStepModel *m_partnerInviteStep = nullptr;
    ControlDraft m_initialDraft;
    State m_state;
    bool m_hasTrackedPresentation = false;

    CancellationToken m_partnerCheckToken;
    std::optional<QCoro::Task<>> m_partnerCheck;
};

/// "validation_rule" in snake case: "-" becomes "_", an upper-case letter "_" and its lower case.
[[nodiscard]] QString composerValidationRule(const QString &code);

} // namespace quorvane
