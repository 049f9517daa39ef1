#include "onboarding/mac-onboarding-window-view.h"

#include "account/user-session-model.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/main-thread.h"

namespace quorvane {

MacOnboardingWindowView::MacOnboardingWindowView(UserSessionModel *accountModel, FocusRuntime *model,
    MacOnboardingStep initialStep, std::function<void()> onDismiss, std::function<void()> onComplete, QObject *parent)
    : QObject(parent)
    , m_accountModel(accountModel)
    , m_model(model)
    , m_initialStep(initialStep)
    , m_onDismiss(std::move(onDismiss))
    , m_onComplete(std::move(onComplete))
{
}

UserSessionModel *MacOnboardingWindowView::accountModel() const
{
    return static_cast<UserSessionModel *>(m_accountModel.data());
}

FocusRuntime *MacOnboardingWindowView::model() const
{
    return static_cast<FocusRuntime *>(m_model.data());
}

void MacOnboardingWindowView::dismiss()
{
    assertMainThread();
    if (m_onDismiss)
        m_onDismiss();
}

void MacOnboardingWindowView::complete()
{
    assertMainThread();
    if (m_onComplete)
        m_onComplete();
}

} // namespace quorvane
