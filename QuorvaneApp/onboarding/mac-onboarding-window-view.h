#pragma once

#include "onboarding/mac-onboarding-store.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace quorvane {

class FocusRuntime;
class UserSessionModel;

/// What the onboarding window's content works with: the step it starts on, the models, and the two ways out
/// (`onDismiss` from its close button, `onComplete` when the user finishes the last page). The content itself is
/// the window's one QML root item.
class MacOnboardingWindowView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool startsOnSignIn READ startsOnSignIn CONSTANT FINAL)
public:
    MacOnboardingWindowView(UserSessionModel *accountModel, FocusRuntime *model, MacOnboardingStep initialStep,
        std::function<void()> onDismiss, std::function<void()> onComplete, QObject *parent = nullptr);

    [[nodiscard]] MacOnboardingStep initialStep() const { return m_initialStep; }
    [[nodiscard]] bool startsOnSignIn() const { return m_initialStep == MacOnboardingStep::SignIn; }
    [[nodiscard]] UserSessionModel *accountModel() const;
    [[nodiscard]] FocusRuntime *model() const;

    /// The close button.
    Q_INVOKABLE void dismiss();
    /// The last page's finish button.
    Q_INVOKABLE void complete();

private:
    QPointer<QObject> m_accountModel;
    QPointer<QObject> m_model;
    MacOnboardingStep m_initialStep;
    std::function<void()> m_onDismiss;
    std::function<void()> m_onComplete;
};

} // namespace quorvane
