/*
 * Builds the onboarding window's content: a flow that moves between the pages, one model for each
 * page, and the delayed reveals and wallpaper around them. The page models do not know each other;
 * they get callbacks that tell the flow which page to show. Corner radius, tray corner and tray
 * words are settled in the constructor and stay fixed for the view's life. After that, `appear`
 * starts the intro and then the flow, `dismiss` passes on the close button, and completion leaves
 * through the finish model.
 */
#include "onboarding/mac-onboarding-window-view.h"

#include "onboarding/mac-onboarding-browser-access-model.h"
#include "onboarding/mac-onboarding-delayed-reveal.h"
#include "onboarding/mac-onboarding-desktop-wallpaper.h"
#include "onboarding/mac-onboarding-finish-model.h"
#include "onboarding/mac-onboarding-setup-flow.h"
#include "onboarding/mac-onboarding-welcome-model.h"

#include "account/user-session-model.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

// Compares the middles of the two rectangles, which must share one coordinate system with y
// growing downward. On a 1920 by 1080 screen at the origin, an icon centred at (1900, 1060) gives
// bottom and not left, since 1060 > 540 and 1900 > 960. Both comparisons are strict, so an icon
// exactly in the middle counts as top right.
MacOnboardingTrayCorner MacOnboardingTrayCorner::of(const std::optional<std::pair<QRectF, QRectF>> &iconAndScreen)
{
    // An empty screen rectangle gives no usable middle, so it is treated like an unknown place:
    // both flags stay false.
    if (!iconAndScreen || iconAndScreen->second.isEmpty())
        return {};
    const auto &[icon, screen] = *iconAndScreen;
    return MacOnboardingTrayCorner {
        .isAtBottom = icon.center().y() > screen.center().y(), .isAtLeft = icon.center().x() < screen.center().x()};
}

MacOnboardingTrayGuide MacOnboardingTrayGuide::of(MacOnboardingTrayKind kind)
{
    switch (kind) {
    case MacOnboardingTrayKind::Tray:
        return {u"Find us in the tray"_s, u"Quorvane lives in the tray and launches automatically at login."_s, {}};
    case MacOnboardingTrayKind::GnomeWithoutTray:
        return {u"Find us at the top right"_s,
            u"Quorvane lives in a small window at the top right and launches automatically at login."_s,
            u"This desktop shows no tray icons. Turn on the AppIndicator extension in the Extensions app to keep "
            u"Quorvane in the top bar, or open Quorvane from the app grid."_s};
    case MacOnboardingTrayKind::NoTray:
        return {u"Find us at the top right"_s,
            u"Quorvane lives in a small window at the top right and launches automatically at login."_s,
            u"This desktop shows no tray icons. Starting Quorvane again from your apps brings its popup forward."_s};
    }
    // Each enumerator returns above, so a new kind needs its own case; reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

// The tray callbacks are asked once, here. A missing `trayKind` counts as a desktop with a tray,
// and an unknown `roundsCorners` as rounded.
MacOnboardingWindowView::MacOnboardingWindowView(MacOnboardingEnvironment environment, const Clock &clock,
    Scheduler &scheduler, std::function<bool()> reducesMotion, MacOnboardingStep initialStep,
    std::function<void()> onDismiss, std::function<void()> onComplete, QObject *parent)
    : QObject(parent)
    , m_initialStep(initialStep)
    , m_onDismiss(std::move(onDismiss))
    , m_cornerRadius(environment.roundsCorners.value_or(true) ? roundedCornerRadius : 0.0)
    , m_trayCorner(MacOnboardingTrayCorner::of(environment.trayIconPlace ? environment.trayIconPlace() : std::nullopt))
    , m_trayGuide(
          MacOnboardingTrayGuide::of(environment.trayKind ? environment.trayKind() : MacOnboardingTrayKind::Tray))
{
    UserSessionModel &accountModel = environment.accountModel;
    // The callback below is kept by the flow, so it holds the runtime through a guarded pointer
    // and does nothing once the runtime is gone.
    const QPointer<FocusRuntime> model(&environment.model.get());
    m_flow = new MacOnboardingSetupFlow(
        initialStep == MacOnboardingStep::Setup ? MacOnboardingSetupPage::BrowserAccess
                                                : MacOnboardingSetupPage::Welcome,
        accountModel.isSignedIn(), environment.telemetry,
        [model] {
            if (!model)
                return;
            model->refreshLaunchesAtLogin();
            model->browserEnforcement().refreshBrowserSurfaces();
        },
        this);
    const QPointer<MacOnboardingSetupFlow> flow(m_flow);
    // Makes a callback bound to one page. It can be built before any page model exists because it
    // needs only the flow, and a late call after the flow's end is ignored.
    const auto goTo = [flow](MacOnboardingSetupPage page) {
        return [flow, page] {
            if (flow)
                flow->goTo(page);
        };
    };
    m_welcome = new MacOnboardingWelcomeModel(accountModel, goTo(MacOnboardingSetupPage::BrowserAccess), this);
    m_browserAccess = new MacOnboardingBrowserAccessModel(
        environment.model, clock, goTo(MacOnboardingSetupPage::Welcome), goTo(MacOnboardingSetupPage::Finish), this);
    m_finish = new MacOnboardingFinishModel(environment.model, environment.standardDefaults, environment.telemetry,
        goTo(MacOnboardingSetupPage::BrowserAccess), std::move(onComplete), this);
    // The intro runs even with reduced motion: the pages only skip their spring.
    m_intro = new MacOnboardingDelayedReveal(
        scheduler, introDelay, [] { return false; }, this);
    m_menuBarArrow = new MacOnboardingDelayedReveal(scheduler, decorationDelay, reducesMotion, this);
    m_privacyHighlight = new MacOnboardingDelayedReveal(scheduler, decorationDelay, reducesMotion, this);
    // The lookup is moved out of the local copy, so code added below must not read it from
    // `environment`.
    m_wallpaper = new MacOnboardingDesktopWallpaper(std::move(environment.desktopPicture), this);

    const QPointer<UserSessionModel> session(&accountModel);
    // The flow got only the starting sign-in state above; later changes reach it here. With `this`
    // as context, the connection ends together with the view.
    connect(&accountModel, &UserSessionModel::statusChanged, this, [this, session] {
        if (session)
            m_flow->setSignedIn(session->isSignedIn());
    });
}

void MacOnboardingWindowView::appear()
{
    assertMainThread();
    // Only the intro is started here, not the two decoration reveals.
    m_intro->appear();
    m_flow->appear();
}

void MacOnboardingWindowView::dismiss()
{
    assertMainThread();
    if (m_onDismiss)
        m_onDismiss();
}

} // namespace quorvane
