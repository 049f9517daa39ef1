#pragma once

#include "app-shell/mac-onboarding-store.h"

#include <QPointer>
#include <QQuickItem>

#include <functional>

namespace quorvane {

class FocusRuntime;
class UserSessionModel;

/// The onboarding window's content: it fills the window, starts on the page of its step, calls `onDismiss` from
/// its close button and `onComplete` when the user finishes the last page. Dragging its background moves the window.
class MacOnboardingWindowView final : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool startsOnSignIn READ startsOnSignIn CONSTANT FINAL)
public:
    MacOnboardingWindowView(UserSessionModel *accountModel, FocusRuntime *model, MacOnboardingStep initialStep,
        std::function<void()> onDismiss, std::function<void()> onComplete, QQuickItem *parent = nullptr);

    [[nodiscard]] MacOnboardingStep initialStep() const { return m_initialStep; }
    [[nodiscard]] bool startsOnSignIn() const { return m_initialStep == MacOnboardingStep::SignIn; }
    [[nodiscard]] UserSessionModel *accountModel() const;
    [[nodiscard]] FocusRuntime *model() const;

    /// The close button.
    Q_INVOKABLE void dismiss();
    /// The last page's finish button.
    Q_INVOKABLE void complete();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QObject> m_accountModel;
    QPointer<QObject> m_model;
    MacOnboardingStep m_initialStep;
    std::function<void()> m_onDismiss;
    std::function<void()> m_onComplete;
};

} // namespace quorvane
