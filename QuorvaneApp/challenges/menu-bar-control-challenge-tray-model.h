#pragma once

#include "challenges/control-challenge-creating.h"
#include "challenges/quorvane-control-challenge-share-state.h"
#include "control-model/record/control.h"
#include "web-api/hosts/quorvane-origin.h"

#include "foundation/cancellation-token.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>

#include <memory>
#include <optional>

namespace quorvane {

class QuorvaneTelemetry;

/// The challenge tray of one presentation: it creates a challenge for one of the user's controls and offers its
/// link as a QR code and a share. Made afresh each time the tray opens, so a new challenge is created each time.
class MenuBarControlChallengeTrayModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup for each presentation")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool isReady READ isReady NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool isFailed READ isFailed NOTIFY phaseChanged FINAL)
    /// "Try again" is offered: a failed creation, not a control that cannot be shared.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString headerSymbol READ headerSymbol CONSTANT FINAL)
    Q_PROPERTY(QString closeName READ closeName CONSTANT FINAL)
    Q_PROPERTY(QString creatingText READ creatingText CONSTANT FINAL)
    Q_PROPERTY(QString failureTitle READ failureTitle CONSTANT FINAL)
    Q_PROPERTY(QString failureSymbol READ failureSymbol CONSTANT FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString codeName READ codeName CONSTANT FINAL)
    /// The link drawn as the QR code; empty unless ready.
    Q_PROPERTY(QString link READ link NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString caption READ caption CONSTANT FINAL)
    Q_PROPERTY(QString shareTitle READ shareTitle CONSTANT FINAL)
    Q_PROPERTY(QString shareSymbol READ shareSymbol CONSTANT FINAL)
    /// The invitation with the link; empty unless ready.
    Q_PROPERTY(QString shareText READ shareText NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString retryTitle READ retryTitle CONSTANT FINAL)
public:
    enum class Phase { Creating, Ready, Failed };
    Q_ENUM(Phase)

    /// `website` is the origin whose "/challenge/<code>" links alone are shown; `initialChallenge` one that exists
    /// already for this control.
    MenuBarControlChallengeTrayModel(Control control, std::shared_ptr<ControlChallengeCreating> account,
        QuorvaneOrigin website, QuorvaneTelemetry &telemetry, const Calendar &calendar,
        std::optional<QuorvaneControlChallengePreview> initialChallenge = std::nullopt, QObject *parent = nullptr);
    ~MenuBarControlChallengeTrayModel() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool isCreating() const { return phase() == Phase::Creating; }
    [[nodiscard]] bool isReady() const { return phase() == Phase::Ready; }
    [[nodiscard]] bool isFailed() const { return phase() == Phase::Failed; }
    [[nodiscard]] bool canRetry() const { return isFailed() && m_preset.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString headerSymbol() const;
    [[nodiscard]] QString closeName() const;
    [[nodiscard]] QString creatingText() const;
    [[nodiscard]] QString failureTitle() const;
    [[nodiscard]] QString failureSymbol() const;
    [[nodiscard]] QString failureMessage() const;
    [[nodiscard]] QString codeName() const;
    [[nodiscard]] QString link() const;
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QString shareTitle() const;
    [[nodiscard]] QString shareSymbol() const;
    [[nodiscard]] QString shareText() const;
    [[nodiscard]] QString retryTitle() const;
    [[nodiscard]] const QuorvaneControlChallengeShareState &shareState() const { return *m_shareState; }

    /// One styled text per explanation paragraph: the lead in `leadColor`, a space, the rest in `detailColor`.
    Q_INVOKABLE [[nodiscard]] QStringList explanationTexts(const QColor &leadColor, const QColor &detailColor) const;

    /// Creates the challenge unless the tray has one or shows a failure; the first attempt of the presentation is
    /// reported.
    Q_INVOKABLE void start();
    /// "Try again": clears the failure and creates once more.
    Q_INVOKABLE void retry();
    /// A click on the share button that opens the picker.
    Q_INVOKABLE void reportShareStarted();

Q_SIGNALS:
    void phaseChanged();

private:
    [[nodiscard]] QCoro::Task<> runCreation(CancellationToken token);
    /// The created challenge, refused when its link is not the website's page of that challenge.
    [[nodiscard]] static QCoro::Task<QuorvaneControlChallengePreview> createTrusted(
        std::shared_ptr<ControlChallengeCreating> account, QuorvaneControlChallengePresetV1 preset,
        QuorvaneOrigin website, CancellationToken token);
    [[nodiscard]] bool isTrusted(const QuorvaneControlChallengePreview &challenge) const;

    Control m_control;
    std::shared_ptr<ControlChallengeCreating> m_account;
    QuorvaneOrigin m_website;
    QuorvaneTelemetry &m_telemetry;
    /// None for a control that a friend's app would refuse.
    std::optional<QuorvaneControlChallengePresetV1> m_preset;
    QuorvaneControlChallengeShareState *m_shareState = nullptr;
    bool m_hasTrackedCreationStart = false;
    CancellationToken m_token;
    std::optional<QCoro::Task<>> m_task;
};

} // namespace quorvane
