#pragma once

#include "settings/account-login-model.h"

#include "account/user-session-status.h"

#include "foundation/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <functional>

namespace quorvane {

class UserSessionModel;

/// What stands in front of everything the popup shows: the launch splash while the stored session is checked, the
/// sign-in screen while nobody is signed in, and the popup's content once an account is present.
///
/// A gate made while the session is being checked owes one splash: it stays until its animation has reported its
/// end and the check has settled, then fades out over 0.3 s before the settled branch appears. The splash never
/// returns for this gate. A gate made in any other status shows the settled branch at once. The gate's view is the
/// popup's root, made on the popup's first opening rather than at launch: `startForNewView` begins the gate as its
/// view is made, so that only a popup opened while the check runs shows the splash. Main thread only.
class AccountGateModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup")
    Q_PROPERTY(quorvane::AccountGateModel::Content content READ content NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool isFadingSplash READ isFadingSplash NOTIFY isFadingSplashChanged FINAL)
    /// How long the splash's fade animates; zero with reduced motion (the wait stays).
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds NOTIFY isFadingSplashChanged FINAL)
    Q_PROPERTY(quorvane::AccountLoginModel *login READ login CONSTANT FINAL)
public:
    enum class Content {
        Splash,
        SignIn,
        /// The popup's own content.
        Gated,
    };
    Q_ENUM(Content)

    static constexpr TimeInterval splashFadeDuration = 0.3;

    /// `scheduler` times the fade; `reducesMotion` is asked when the fade starts.
    AccountGateModel(UserSessionModel &accountModel, Scheduler &scheduler, std::function<bool()> reducesMotion = {},
        QObject *parent = nullptr);
    ~AccountGateModel() override;

    [[nodiscard]] Content content() const;
    [[nodiscard]] bool isFadingSplash() const { return m_isFadingSplash; }
    [[nodiscard]] int fadeMilliseconds() const;
    [[nodiscard]] AccountLoginModel *login() const { return m_login; }
    [[nodiscard]] bool hasFinishedInitialSplash() const { return m_hasFinishedInitialSplash; }

    /// The splash's animation is over; a second report changes nothing.
    Q_INVOKABLE void splashAnimationCompleted();
    /// The gate's view is being made while no earlier one is alive: the gate starts as one made now, owing the
    /// splash only while the session is being checked. A splash that has begun to fade finishes as it would.
    void startForNewView();

Q_SIGNALS:
    void contentChanged();
    void isFadingSplashChanged();

private:
    [[nodiscard]] bool showsSplash() const;
    void observeStatus();
    void finishSplashIfReady();
    void finishSplash();
    void announceContent();

    QPointer<UserSessionModel> m_accountModel;
    Scheduler &m_scheduler;
    std::function<bool()> m_reducesMotion;
    AccountLoginModel *m_login;
    UserSessionStatus m_observedStatus;
    bool m_hasFinishedInitialSplash;
    bool m_hasCompletedSplashAnimation = false;
    bool m_isFadingSplash = false;
    bool m_fadeIsReduced = false;
    Content m_announcedContent;
    ScheduledCall m_fade;
};

} // namespace quorvane
