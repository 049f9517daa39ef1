/*
 * Fills the menu bar popup: it registers a factory for each page kind, makes the models and trays
 * behind them, and wires their signals to each other. The constructor runs one placing step per
 * area, and the factories build page models on request. Some pages are made once and kept, while
 * others are made anew for each request because they depend on the route. Actions that protection
 * may hold back, such as sign-out, deletion or a protected edit, go from a page or the popup to
 * one shared protection flow, which acts through callbacks. The popup and the page registry belong
 * to the controller, so the destructor takes back what was handed to them.
 */
#include "app-shell/launch/menu-bar-popup-pages.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "challenges/menu-bar-control-challenge-import-error-tray-model.h"
#include "challenges/menu-bar-control-challenge-invitation-tray-model.h"
#include "challenges/menu-bar-control-challenge-tray-model.h"
#include "challenges/session-control-challenge-account.h"
#include "composer-steps/menu-bar-control-quick-add-view-model.h"
#include "composer-steps/menu-bar-control-schedule-setup.h"
#include "composer-steps/menu-bar-control-step-editors.h"
#include "composer/favicons/site-favicon-service.h"
#include "composer/menu-bar-control-composer-trays.h"
#include "composer/menu-bar-control-composer-view-model.h"
#include "controls/menu-bar-control-details-view-model.h"
#include "controls/menu-bar-controls-list-view-model.h"
#include "controls/settings-hardened-quitting-model.h"
#include "focus-runtime/runtime/focus-runtime-control-protection.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "home/menu-bar-daily-home-view-model.h"
#include "popup/menu-bar-popup-control-protection.h"
#include "popup/menu-bar-popup-home-refresh.h"
#include "popup/menu-bar-popup-interaction.h"
#include "popup/menu-bar-popup-signed-in-sync.h"
#include "popup/menu-bar-popup-view-model.h"
#include "previews/preview-composer-opening.h"
#include "previews/preview-launch-arguments.h"
#include "previews/preview-social-opening.h"
#include "recap/menu-bar-daily-recap-flow-model.h"
#include "settings/account-gate-model.h"
#include "settings/menu-bar-settings-view-model.h"
#include "social-screens/menu-bar-social-avatar-pictures.h"
#include "social-screens/menu-bar-social-view-model.h"
#include "social/menu-bar-social-model.h"
#include "views-base/menu-bar-popup-page-registry.h"

#include "account/user-session-model.h"
#include "control-model/protection/quorvane-social-display-name.h"
#include "popup-chrome/view-engine.h"
#include "popup-chrome/view-theme.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "web-api/hosts/quorvane-build-presentation.h"
#include "web-api/hosts/quorvane-bundle.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QQmlEngine>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

using Kind = MenuBarPopupRoute::Kind;

namespace {

// Looks a control up by id in the runtime's present list. It is empty when no control has that id,
// for instance when a route still names a control that has been deleted.
std::optional<Control> controlWithID(const FocusRuntime &runtime, const QUuid &id)
{
    const QList<Control> controls = runtime.controls();
    const auto found
        = std::find_if(controls.begin(), controls.end(), [&](const Control &control) { return control.id == id; });
    if (found == controls.end())
        return std::nullopt;
    // Returned by value, since the list it was found in is local and ends with this function.
    return *found;
}

// Turns the popup's text token into the recap's entry source. An empty or unknown token is no
// error: it counts as an automatic opening.
MenuBarDailyRecapEntrySource recapEntrySource(const QString &token)
{
    if (token == u"streak_metric"_s)
        return MenuBarDailyRecapEntrySource::StreakMetric;
    if (token == u"xp_metric"_s)
        return MenuBarDailyRecapEntrySource::XpMetric;
    return MenuBarDailyRecapEntrySource::Automatic;
}

} // namespace

// The controller must already have its popup view model, which is dereferenced here and kept as a
// reference. The network manager is read from `m_owners`, not from the parameter, which has been
// moved from by then; a manager made here has this object as its parent.
MenuBarPopupPages::MenuBarPopupPages(MenuBarController &controller, MenuBarPopupPageOwners owners, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_popup(*controller.popupViewModel())
    , m_owners(std::move(owners))
    , m_network(m_owners.network ? m_owners.network : new QNetworkAccessManager(this))
{
    assertMainThread();
    // Site icons come from each site the user entered, and from nowhere else.
    m_owners.views.setSiteFavicons(new SiteFaviconService(*m_network, m_owners.scheduler, this));
    // Without a gate the popup is simply never given one. The motion setting is passed as a
    // function, so the gate reads the theme's value when it asks instead of the one at start-up.
    if (m_owners.gatesOnAccount) {
        const ViewTheme &theme = m_owners.views.theme();
        m_popup.setAccountGate(new AccountGateModel(
            m_owners.accountModel, m_owners.scheduler, [&theme] { return theme.reducesMotion(); }, this));
    }
    // The page factories read members such as `m_protectionFlow`, `m_composerTrays` and
    // `m_socialModel` when they run, so no page may be asked for before the steps that set them
    // are done.
    connectProtection();
    placeHome();
    placeControls();
    placeSocial();
    placeComposer();
    placeSettings();
    placeRecap();
    placeChallengeTrays();
}

MenuBarPopupPages::~MenuBarPopupPages()
{
    // The pages go before the models they show.
    MenuBarPopupPageRegistry &pages = m_controller.popupPages();
    // The factories capture this object, so each is replaced by an empty one before it goes. A
    // page kind that a placing step registers must be in this list too, or the registry would keep
    // a function that points at a destroyed object.
    for (const Kind kind : {Kind::Home, Kind::ControlsList, Kind::ControlDetails, Kind::Social, Kind::CreateControl,
             Kind::EditControl, Kind::AddControlTargets, Kind::Settings, Kind::DailyRecap})
        pages.setPageFactory(kind, {});
    // The sync, the protection flow, the gate, the favicon service and the trays are children of
    // this object, and QObject deletes children only after this body has run. The popup and the
    // views therefore let go of them first. The challenge tray factory is cleared because it
    // captures this object.
    m_popup.setSignedInSync(nullptr);
    m_popup.setControlProtection(nullptr);
    m_popup.setAccountGate(nullptr);
    m_owners.views.setSiteFavicons(nullptr);
    m_popup.setChallengeTrays({});
    m_popup.setComposerTrays(nullptr);
    m_popup.setInvitationTray(nullptr);
}

// Holds the task of work started from a signal or a callback, where nobody can await it.
void MenuBarPopupPages::keepTask(QCoro::Task<> task)
{
    m_tasks.keep(std::move(task));
}

// Registers a page that is made on the first request and handed out again on later ones, so it
// keeps its state between visits. The route is ignored, so this suits only pages that look the
// same for every route of their kind.
void MenuBarPopupPages::placeKeptPage(Kind kind, std::function<QObject *()> make)
{
    m_controller.popupPages().setPageFactory(
        kind, [this, kind, make = std::move(make)](const MenuBarPopupRoute &) -> QObject * {
            // The first lookup of a kind adds a null pointer to the map. The pointer also turns
            // null when the page is deleted elsewhere, so the next request makes a new page
            // instead of returning a dead one.
            QPointer<QObject> &kept = m_keptPages[kind];
            if (!kept)
                kept = make();
            return kept.data();
        });
}

// Makes the protection flow and joins it to the popup in both directions. The flow knows the
// popup, the account and the runtime only through the callbacks of the host built here.
void MenuBarPopupPages::connectProtection()
{
    // The callbacks hold guarded pointers, because the flow may call them after one of these
    // objects has gone. A callback whose target is gone does nothing, or answers with the home
    // route or no partner name.
    QPointer popup {&m_popup};
    QPointer account {&m_owners.accountModel};
    QPointer runtime {&m_owners.runtime};
    QPointer self {this};
    MenuBarPopupControlProtectionHost host {
        .route = [popup] { return popup ? popup->route() : MenuBarPopupRoute::home(); },
        .requestRoute =
            [popup](MenuBarPopupRoute route, PopupNavigationDirection direction) {
                if (popup)
                    popup->requestNavigation(std::move(route), direction);
            },
        .navigate =
            [popup](MenuBarPopupRoute route, PopupNavigationDirection direction) {
                if (popup)
                    popup->navigate(std::move(route), direction);
            },
        .clearComposerChanges =
            [popup] {
                if (popup)
                    popup->setComposerDirty(false);
            },
        .signOut =
            [self, account] {
                // Signing out is a coroutine, so its task is kept here; that is why this callback
                // needs this object as well as the account.
                if (self && account)
                    self->keepTask(account->signOut());
            },
        .openAccountDeletion =
            [popup] {
                if (popup)
                    popup->openAccountDeletion();
            },
        .partnerDisplayName = [runtime]() -> std::optional<QString> {
            return runtime ? runtime->socialCircle().partnerDisplayName : std::nullopt;
        }};
    m_protectionFlow
        = new MenuBarPopupControlProtection(m_owners.runtime, m_owners.protection, &m_owners.quitCoordinator,
            m_controller.statusBanner(), std::move(host), m_owners.clock, m_owners.scheduler, QLocale::system(), this);
    m_popup.setControlProtection(m_protectionFlow);
    connect(&m_popup, &MenuBarPopupViewModel::controlDeletionRequested, m_protectionFlow,
        &MenuBarPopupControlProtection::requestDelete);
    // The flow takes the id as text without braces, whereas `QUuid::toString` puts braces around
    // it by default.
    connect(&m_popup, &MenuBarPopupViewModel::protectedEditRequested, m_protectionFlow,
        [flow = m_protectionFlow](const QUuid &id) { flow->requestEdit(id.toString(QUuid::WithoutBraces)); });
    // The popup's Back, Escape and page changes drop a pending protected action; the flow tells the popup when one
    // waits.
    connect(m_protectionFlow, &MenuBarPopupControlProtection::protectedActionTrayChanged, &m_popup,
        [this] { m_popup.setPendingProtectedAction(m_protectionFlow->hasPendingProtectedAction()); });
    connect(&m_popup, &MenuBarPopupViewModel::pendingProtectedActionChanged, m_protectionFlow, [this] {
        // Acts only when the popup has dropped the action while the flow still holds it. When the
        // flow itself drops it first, the popup's change comes back here, finds nothing pending
        // and stops, so the two do not keep calling each other.
        if (!m_popup.hasPendingProtectedAction() && m_protectionFlow->hasPendingProtectedAction())
            m_protectionFlow->clearPendingProtectedAction();
    });
}

void MenuBarPopupPages::placeHome()
{
    placeKeptPage(Kind::Home, [this] { return makeHome(); });
}

// Makes the home page's model. The popup owns the selected period: a choice on the page goes out
// as `periodRequested`, the popup selects it, and its `homePeriodChanged` comes back to
// `showPeriod`.
QObject *MenuBarPopupPages::makeHome()
{
    const QUrl website = m_owners.websiteOrigin.url();
    auto *home = MenuBarDailyHomeViewModel::forRuntime(
        m_owners.runtime, m_owners.clock, m_owners.scheduler, [website] { return website; }, this);
    // The popup may have left its default period before this page is first made, and no signal
    // will repeat that change, so the present value is applied by hand.
    home->showPeriod(m_popup.homePeriod());
    connect(&m_popup, &MenuBarPopupViewModel::homePeriodChanged, home,
        [this, home] { home->showPeriod(m_popup.homePeriod()); });
    connect(home, &MenuBarDailyHomeViewModel::periodRequested, &m_popup, &MenuBarPopupViewModel::selectHomePeriod);
    // The controller may have no refresh object; the page then gets no refresh signal from here.
    if (MenuBarPopupHomeRefresh *refresh = m_controller.homeRefresh())
        connect(refresh, &MenuBarPopupHomeRefresh::snapshotRefreshed, home, &MenuBarDailyHomeViewModel::refresh);
    return home;
}

void MenuBarPopupPages::placeControls()
{
    MenuBarPopupPageRegistry &pages = m_controller.popupPages();
    placeKeptPage(Kind::ControlsList, [this] {
        return new MenuBarControlsListViewModel(
            m_owners.runtime, m_owners.clock, m_owners.scheduler, m_owners.views.theme(), QLocale::system(), this);
    });
    // A details page belongs to one control, so each request makes a new model, without this
    // object as its parent. A route without an id, or with the id of a control that no longer
    // exists, gives no page.
    pages.setPageFactory(Kind::ControlDetails, [this](const MenuBarPopupRoute &route) -> QObject * {
        const std::optional<QUuid> id = route.controlId();
        if (!id || !controlWithID(m_owners.runtime, *id))
            return nullptr;
        auto *details = new MenuBarControlDetailsViewModel(
            m_owners.runtime, *id, m_owners.clock, m_owners.scheduler, m_owners.views.theme(), QLocale::system());
        // Remembers the latest details page, so that the popup's request for a delete confirmation
        // reaches the page made last.
        m_details = details;
        return details;
    });
    connect(&m_popup, &MenuBarPopupViewModel::deleteConfirmationRequested, this, [this] {
        if (m_details)
            m_details->beginDeleteConfirmation();
    });
}

// Refreshes the social model and returns a copy of its dashboard. The arguments are taken by value
// because the coroutine outlives the call that started it.
QCoro::Task<std::optional<QuorvaneSocialDashboard>> MenuBarPopupPages::reloadedDashboard(
    QPointer<MenuBarSocialModel> social, Date now, CancellationToken token)
{
    if (!social)
        co_return std::nullopt;
    co_await social->refresh(now);
    // The model may have gone or the caller may have cancelled during the wait, so both are
    // checked again. A refresh that leaves no dashboard also gives an empty result.
    if (!social || token.isCancelled() || !social->dashboard())
        co_return std::nullopt;
    co_return *social->dashboard();
}

// Makes the composer for both a new control and an edited one; the route's kind decides which. An
// edit route must carry a control id, as it is dereferenced unchecked, and gives no page when that
// control has been deleted.
QObject *MenuBarPopupPages::makeComposer(const MenuBarPopupRoute &route)
{
    MenuBarControlComposerInputs inputs;
    if (route.kind() == Kind::EditControl) {
        const std::optional<Control> control = controlWithID(m_owners.runtime, *route.controlId());
        if (!control)
            return nullptr;
        // An edited control takes precedence: an imported challenge fills in the composer only
        // when it creates a control, so a challenge still held by the popup cannot overwrite an
        // edit.
        inputs.editingControl = control;
    } else if (const auto &challenge = m_popup.importedControlChallenge()) {
        inputs.challengePreset = challenge->preset;
    }
    // A dashboard that is already loaded is passed along, so the composer can start with it;
    // otherwise it has to ask through the reload function below.
    if (m_socialModel && m_socialModel->dashboard())
        inputs.socialDashboard = *m_socialModel->dashboard();
    QPointer<MenuBarSocialModel> social {m_socialModel.get()};
    const Clock &clock = m_owners.clock;
    // The function holds a guarded pointer to the social model and a reference to the clock, not
    // this object. The time is read at each reload, not when the composer was made.
    inputs.reloadSocialDashboard = [social, &clock](CancellationToken token) {
        return reloadedDashboard(social, clock.now(), std::move(token));
    };
    inputs.website = m_owners.websiteOrigin;
    inputs.preview = previewComposerOpening(m_owners.launchArguments);
    inputs.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    auto *composer = new MenuBarControlComposerViewModel(m_owners.runtime, m_owners.telemetry, m_owners.clock,
        m_owners.scheduler, m_owners.views.theme(), std::move(inputs));
    // The trays live outside the composer, which is made anew for each request, so every new
    // composer has to be connected to the same trays.
    connect(composer, &MenuBarControlComposerViewModel::hardcoreSettingsRequested, m_composerTrays,
        &MenuBarControlComposerTrays::openHardcoreSettings);
    connect(composer, &MenuBarControlComposerViewModel::accountabilityReminderRequested, m_composerTrays,
        &MenuBarControlComposerTrays::presentAccountabilityReminder);
    // A composer may come without step editors; only one that has them needs the popup's
    // interaction and the schedule picker.
    if (MenuBarControlStepEditors *editors = composer->stepEditors()) {
        editors->setInteraction(&m_controller.popupController().interaction());
        connect(editors->scheduleSetup(), &MenuBarControlScheduleSetup::schedulePickerRequested, m_composerTrays,
            &MenuBarControlComposerTrays::openSchedulePicker);
    }
    return composer;
}

void MenuBarPopupPages::placeComposer()
{
    // The trays come before the factories, because `makeComposer` connects each new composer to
    // them.
    m_composerTrays = new MenuBarControlComposerTrays(m_owners.clock, Calendar::system(), this);
    connect(&m_popup, &MenuBarPopupViewModel::composerTraysDismissed, m_composerTrays,
        &MenuBarControlComposerTrays::dismiss);
    m_popup.setComposerTrays(m_composerTrays);
    MenuBarPopupPageRegistry &pages = m_controller.popupPages();
    const auto make = [this](const MenuBarPopupRoute &route) { return makeComposer(route); };
    pages.setPageFactory(Kind::CreateControl, make);
    pages.setPageFactory(Kind::EditControl, make);
    pages.setFillsPopup(Kind::CreateControl, true);
    pages.setFillsPopup(Kind::EditControl, true);
    pages.setPageFactory(Kind::AddControlTargets, [this](const MenuBarPopupRoute &route) -> QObject * {
        // The route must carry a control id here as well. A control deleted in the meantime gives
        // no page.
        const std::optional<Control> control = controlWithID(m_owners.runtime, *route.controlId());
        if (!control)
            return nullptr;
        auto *quickAdd = new MenuBarControlQuickAddViewModel(m_owners.runtime, m_owners.scheduler, *control);
        connect(quickAdd, &MenuBarControlQuickAddViewModel::cancelled, &m_popup, &MenuBarPopupViewModel::leaveQuickAdd);
        // The popup already knows which control the route named, so the saved id is dropped and
        // only whether the sites changed is passed on.
        connect(quickAdd, &MenuBarControlQuickAddViewModel::savedControlId, &m_popup,
            [popup = &m_popup](const QString &, bool sitesChanged) { popup->finishQuickAdd(sitesChanged); });
        return quickAdd;
    });
}

// Starts a refresh without waiting for it; the result arrives through the model's `stateChanged`.
void MenuBarPopupPages::reloadSocial()
{
    if (m_socialModel)
        keepTask(m_socialModel->refresh(m_owners.clock.now()));
}

// Sets up the social model first, since the page, the signed-in sync and the state handler below
// all work on it. The model lives as long as this object, not just while its page is shown.
void MenuBarPopupPages::placeSocial()
{
    m_socialModel = MenuBarSocialModel::followingSession(m_owners.accountModel, m_owners.websiteOrigin.url(),
        m_owners.clock, m_owners.telemetry, Calendar::system(), previewSocialSeed(m_owners.launchArguments));
    m_socialPictures = new MenuBarSocialAvatarPictures(*m_network, this);
    // The views may ask for the provider later, even after the pictures have gone; the guarded
    // pointer then yields no provider.
    m_owners.views.addImageProvider(u"social-avatars"_s,
        [pictures = QPointer(m_socialPictures)] { return pictures ? pictures->makeProvider() : nullptr; });
    placeKeptPage(Kind::Social,
        [this] { return new MenuBarSocialViewModel(*m_socialModel, m_owners.scheduler, m_socialPictures, this); });
    m_controller.popupPages().setFillsPopup(Kind::Social, true);
    connect(&m_popup, &MenuBarPopupViewModel::socialRefreshRequested, this, &MenuBarPopupPages::reloadSocial);
    connect(&m_popup, &MenuBarPopupViewModel::socialLinkRetryRequested, this, &MenuBarPopupPages::reloadSocial);
    // Must exist before the `stateChanged` handler below is connected, since that handler calls it
    // without a check.
    m_signedInSync = new MenuBarPopupSignedInSync(m_owners.runtime, m_owners.accountModel, *m_socialModel,
        m_controller.homeRefresh(), m_owners.clock, m_owners.allowsNetworkSync, this);
    m_popup.setSignedInSync(m_signedInSync);
    connect(m_socialModel.get(), &MenuBarSocialModel::stateChanged, this, [this] {
        m_popup.setSocialLinkState(m_socialModel->linkState());
        m_signedInSync->applySocialDashboard();
    });
    // A preview's social model starts loaded, before anything listens: the invite tray would wait for a link forever.
    m_popup.setSocialLinkState(m_socialModel->linkState());
    // The social page loads when it is first shown, and again on each visit.
    connect(&m_popup, &MenuBarPopupViewModel::routeChanged, this, [this] {
        // The signal comes for every route change, so other pages are filtered out here. Where
        // network sync is not allowed, a visit shows the page without loading anything.
        if (m_popup.route().kind() == Kind::Social && m_owners.allowsNetworkSync)
            reloadSocial();
    });
}

void MenuBarPopupPages::placeSettings()
{
    placeKeptPage(Kind::Settings, [this] { return makeSettings(); });
    m_controller.popupPages().setFillsPopup(Kind::Settings, true);
}

// Makes the settings page's model. The page does not sign out, delete the account or weaken
// browser protection itself: it emits a request, and the protection flow takes it from there. For
// a sign-out the path is `signOutRequested`, `requestSignOut`, then the host's `signOut` callback,
// which starts the account's task.
QObject *MenuBarPopupPages::makeSettings()
{
    auto *hardened = new SettingsHardenedQuittingModel(
        m_owners.runtime, m_owners.protection, m_owners.clock, m_owners.scheduler, QLocale::system(), this);
    FocusRuntimeControlProtection &protection = m_owners.protection;
    auto *settings = new MenuBarSettingsViewModel(
        MenuBarSettingsOwners {.model = m_owners.runtime,
            .accountModel = m_owners.accountModel,
            .quitCoordinator = m_owners.quitCoordinator,
            .standardDefaults = m_owners.standardDefaults,
            .telemetry = m_owners.telemetry,
            .clock = m_owners.clock,
            .updater = m_owners.updater,
            .interaction = &m_controller.popupController().interaction(),
            .network = m_network,
            .build = QuorvaneBuildPresentation::fromBundle(QuorvaneBundle::main(), m_owners.runtimeEnvironment),
            .protectionAt =
                [&protection](Date date) {
                    // Worked out anew for the date of each call, so the page can follow a
                    // protection that starts or ends while it is kept. No presentation means no
                    // protection to show.
                    const std::optional<MacQuitProtectionPresentation> presentation
                        = protection.quitProtectionPresentation(date);
                    if (!presentation)
                        return SettingsProtection::none();
                    return SettingsProtection::make(
                        presentation->isAuthorized(), presentation->summary(QLocale::system(), Calendar::system()));
                },
            .hardenedQuitting = hardened},
        this);
    connect(settings, &MenuBarSettingsViewModel::signOutRequested, m_protectionFlow,
        &MenuBarPopupControlProtection::requestSignOut);
    connect(settings, &MenuBarSettingsViewModel::accountDeletionRequested, m_protectionFlow,
        &MenuBarPopupControlProtection::requestAccountDeletion);
    connect(settings, &MenuBarSettingsViewModel::pauseMonitoringRequested, m_protectionFlow,
        [this] { m_protectionFlow->requestBrowserProtectionChange(MacBrowserProtectionAction::pauseMonitoring()); });
    connect(settings, &MenuBarSettingsViewModel::browserDisableRequested, m_protectionFlow,
        [this](const QString &browserId) {
            // The page names the browser by its bundle identifier; one that matches no supported
            // browser is ignored.
            if (const std::optional<SupportedBrowser> browser = supportedBrowserFromBundleIdentifier(browserId))
                m_protectionFlow->requestBrowserProtectionChange(MacBrowserProtectionAction::disableBrowser(*browser));
        });
    return settings;
}

// The recap is made anew on each request, so it shows the usage of that moment and not of an
// earlier opening.
void MenuBarPopupPages::placeRecap()
{
    m_controller.popupPages().setPageFactory(Kind::DailyRecap, [this](const MenuBarPopupRoute &route) {
        // One reading of the clock serves both the snapshot and the flow. Two readings could fall
        // on either side of midnight and mix two days.
        const Date now = m_owners.clock.now();
        const HomeDashboardSnapshot home = m_owners.runtime.usage().homeDashboardSnapshot(now, Calendar::system());
        const ViewTheme &theme = m_owners.views.theme();
        return MenuBarDailyRecapFlowModel::make(
            m_owners.runtime, MenuBarDailyRecapDashboard::fromHome(home), now,
            route.recapStep().value_or(MenuBarDailyRecapStep::Streak),
            recapEntrySource(m_popup.dailyRecapEntrySource()), m_owners.telemetry, m_owners.scheduler,
            [&theme] { return theme.reducesMotion(); },
            PreviewLaunchArguments::dailyRecapSnapshot(m_owners.launchArguments));
    });
}

// Gives the popup a function that makes the model for a challenge tray, and one invitation tray
// that is kept for as long as this object lives.
void MenuBarPopupPages::placeChallengeTrays()
{
    m_popup.setChallengeTrays([this](const MenuBarPopupTrayRoute &tray) -> QObject * {
        // Checked before the control, because a failed import has no control to show and would
        // otherwise end in the empty result below.
        if (tray.kind() == MenuBarPopupTrayRoute::Kind::ControlChallengeImportError) {
            auto *model = new MenuBarControlChallengeImportErrorTrayModel(m_owners.challengeImport);
            if (const auto &failure = tray.importFailure())
                model->setFailure(*failure);
            return model;
        }
        const std::optional<Control> &control = tray.control();
        if (!control)
            return nullptr;
        // The tray's route keeps its own preview: a copy is made here and then moved into the
        // model. Without a preview the model gets an empty one.
        std::optional<QuorvaneControlChallengePreview> preview;
        if (const auto &shared = tray.challengePreview())
            preview = *shared;
        auto *model = new MenuBarControlChallengeTrayModel(*control,
            std::make_shared<SessionControlChallengeAccount>(m_owners.accountModel), m_owners.websiteOrigin,
            m_owners.telemetry, Calendar::system(), std::move(preview));
        return model;
    });
    m_popup.setInvitationTray(new MenuBarControlChallengeInvitationTrayModel(m_owners.challengeImport, this));
}

} // namespace quorvane
