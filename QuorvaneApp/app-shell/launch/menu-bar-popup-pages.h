#pragma once

#include "views-base/menu-bar-popup-route.h"

#include "social/records/quorvane-social-dashboard.h"
#include "web-api/hosts/quorvane-origin.h"
#include "web-api/hosts/quorvane-runtime-environment.h"

#include "foundation/cancellation-token.h"

#include "foundation/clock.h"
#include "foundation/kept-tasks.h"
#include "foundation/scheduler.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace quorvane {

class ControlChallengeImport;
class FocusRuntime;
class FocusRuntimeControlProtection;
class MacAppQuitCoordinator;
class MacAppUpdating;
class MenuBarControlComposerTrays;
class MenuBarController;
class MenuBarControlDetailsViewModel;
class MenuBarPopupControlProtection;
class MenuBarPopupSignedInSync;
class MenuBarPopupViewModel;
class MenuBarSocialAvatarPictures;
class MenuBarSocialModel;
class QuorvaneTelemetry;
class UserDefaults;
class UserSessionModel;
class ViewEngine;

/// What the popup's pages are made from: the app's long-lived models and services.
struct MenuBarPopupPageOwners {
    FocusRuntime &runtime;
    UserSessionModel &accountModel;
    FocusRuntimeControlProtection &protection;
    MacAppQuitCoordinator &quitCoordinator;
    ControlChallengeImport &challengeImport;
    UserDefaults &standardDefaults;
    QuorvaneTelemetry &telemetry;
    const Clock &clock;
    Scheduler &scheduler;
    ViewEngine &views;
    MacAppUpdating *updater = nullptr;
    /// The website whose pages and links the popup shows.
    QuorvaneOrigin websiteOrigin;
    /// The web services' environment, as the settings page's build line names it.
    QuorvaneRuntimeEnvironment runtimeEnvironment = QuorvaneRuntimeEnvironment::Production;
    QStringList launchArguments;
    /// Where the pages' own requests go (site icons, account and social pictures): the process's manager for the
    /// web, so that its connections and its thread serve every such request; the pages make their own when none is
    /// given. Must outlive the pages.
    QNetworkAccessManager *network = nullptr;
    /// Social data is loaded from the web API; off in preview launches.
    bool allowsNetworkSync = true;
    /// The pages stand behind the account check and sign-in; preview launches show their sample pages at once.
    bool gatesOnAccount = true;
};

/// Places the popup's pages on its routes and answers their requests: home, the list of controls, a control's
/// details, the composer for a new or an edited control, social, settings and the daily recap, with the trays of
/// control protection, challenges and the composer. It makes each page's view model as the popup shows the page
/// (a control's details and the composer afresh for every visit) and keeps the long-lived ones once made. Main
/// thread only.
class MenuBarPopupPages final : public QObject {
    Q_OBJECT
public:
    /// `controller` must be configured (its popup view model exists). Everything must outlive the pages.
    MenuBarPopupPages(MenuBarController &controller, MenuBarPopupPageOwners owners, QObject *parent = nullptr);
    ~MenuBarPopupPages() override;

private:
    void placeHome();
    void placeControls();
    void placeComposer();
    void placeSocial();
    void placeSettings();
    void placeRecap();
    void placeChallengeTrays();
    void connectProtection();
    /// Places a page whose view model is made the first time the popup asks for it and kept for every later visit:
    /// a run that never shows the page never pays for it.
    void placeKeptPage(MenuBarPopupRoute::Kind kind, std::function<QObject *()> make);
    [[nodiscard]] QObject *makeHome();
    [[nodiscard]] QObject *makeSettings();
    [[nodiscard]] QObject *makeComposer(const MenuBarPopupRoute &route);
    void reloadSocial();
    /// Keeps a started task alive until it has finished.
    void keepTask(QCoro::Task<> task);
    [[nodiscard]] static QCoro::Task<std::optional<QuorvaneSocialDashboard>> reloadedDashboard(
        QPointer<MenuBarSocialModel> social, Date now, CancellationToken token);

    MenuBarController &m_controller;
    MenuBarPopupViewModel &m_popup;
    MenuBarPopupPageOwners m_owners;
    MenuBarPopupControlProtection *m_protectionFlow = nullptr;
    MenuBarControlComposerTrays *m_composerTrays = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<MenuBarSocialModel> m_socialModel;
    MenuBarSocialAvatarPictures *m_socialPictures = nullptr;
    MenuBarPopupSignedInSync *m_signedInSync = nullptr;
    /// The details page shown now, whose delete confirmation the header's delete opens.
    QPointer<MenuBarControlDetailsViewModel> m_details;
    QHash<MenuBarPopupRoute::Kind, QPointer<QObject>> m_keptPages;
    KeptTasks m_tasks;
};

} // namespace quorvane
