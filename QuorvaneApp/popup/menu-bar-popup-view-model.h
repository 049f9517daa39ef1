#pragma once

#include "popup/menu-bar-popup-header-model.h"
#include "popup/menu-bar-popup-navigation.h"
#include "popup/menu-bar-popup-page.h"
#include "views-base/menu-bar-popup-page-registry.h"
#include "views-base/menu-bar-popup-route-request.h"

#include "focus-runtime/streak/home-dashboard-snapshot.h"

#include "account/user-session-status.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"
#include "popup-chrome/popup-navigation-direction.h"
#include "popup-chrome/trays/menu-bar-popup-explainer.h"
#include "popup-chrome/trays/quorvane-explainer-topic.h"
#include "social/menu-bar-social-link-state.h"
#include "telemetry/vocabulary/quorvane-telemetry-surface.h"
#include "web-api/service/local-web-service.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <optional>

namespace quorvane {

class FocusRuntime;
class MacAppQuitCoordinator;
class MenuBarAccountDeletionTrayModel;
class MenuBarControlChallengeImportErrorTrayModel;
class MenuBarControlChallengeInvitationTrayModel;
class MenuBarControlChallengeTrayModel;
class MenuBarControlComposerTrays;
class MenuBarCalendarDayWatcher;
class MenuBarLiveStateViewModel;
class MenuBarBrowserAccessCardModel;
class MenuBarWebServiceLineModel;
class MenuBarPopupControlProtection;
class AccountGateModel;
class MenuBarPopupHomeRefresh;
class MenuBarPopupSignedInSync;
class MenuBarPopupInteraction;
class MenuBarStatusBannerPresenter;
class QuorvaneTelemetry;
class UserSessionModel;

/// What the popup's root view model works with. The quit coordinator, toasts, runtime, session model and home
/// refresh are optional: without one, the steps that need it are skipped.
struct MenuBarPopupViewModelEnvironment {
    std::reference_wrapper<const Clock> clock;
    std::reference_wrapper<Scheduler> scheduler;
    std::reference_wrapper<MenuBarPopupInteraction> interaction;
    std::reference_wrapper<QuorvaneTelemetry> telemetry;
    QPointer<MacAppQuitCoordinator> quitCoordinator {};
    QPointer<MenuBarStatusBannerPresenter> statusBanner {};
    QPointer<FocusRuntime> runtime {};
    QPointer<UserSessionModel> accountModel {};
    QPointer<MenuBarPopupHomeRefresh> homeRefresh {};
    /// A new local day refreshes home when it is shown, and the social data on the social page.
    QPointer<MenuBarCalendarDayWatcher> calendarDay {};
    /// The id of the finalized score record that the daily recap of the home snapshot would show; none when there
    /// is no finished day to recap. Without it no recap opens by itself.
    std::function<std::optional<QString>(const HomeDashboardSnapshot &)> latestRecapRecordID {};
    /// The signed-in preview launch: status changes never move the popup, and no recap opens by itself.
    bool isSignedInPreviewLaunch = false;
    /// The local web service the launch keeps answering; none when the origins are not the local service's.
    QPointer<LocalWebService> localWebService {};
    /// Runs work once the panel has drawn the opening's first frame; without it the work runs at once.
    std::function<void(std::function<void()>)> afterFirstFrame {};
};

/// The popup's root: the page shown (its route) and the direction it slid in from, the one tray over it, the
/// composer's unsaved-changes flag, a pending protected action, the recap explainer and the imported challenge. It
/// answers the panel's close, Escape and reset questions, applies route requests and quit confirmations, follows the
/// session's account, and tells the view which page, header, card and tray to draw. Main thread only.
class MenuBarPopupViewModel final : public QObject, public MenuBarPopupNavigation {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the app shell")
    Q_MOC_INCLUDE("popup/menu-bar-popup-control-protection.h")
    Q_MOC_INCLUDE("popup/menu-bar-browser-access-card-model.h")
    Q_MOC_INCLUDE("settings/account-gate-model.h")
    Q_MOC_INCLUDE("challenges/menu-bar-control-challenge-tray-model.h")
    Q_MOC_INCLUDE("challenges/menu-bar-control-challenge-import-error-tray-model.h")
    Q_MOC_INCLUDE("challenges/menu-bar-control-challenge-invitation-tray-model.h")
    Q_MOC_INCLUDE("composer/menu-bar-control-composer-trays.h")
    Q_MOC_INCLUDE("popup/menu-bar-web-service-line-model.h")
    Q_PROPERTY(quorvane::PopupNavigationDirections::PopupNavigationDirection routeDirection READ routeDirection NOTIFY
            routeChanged FINAL)
    /// Changes with the route and its payload, so the page is made afresh for another control.
    Q_PROPERTY(QString pageKey READ pageKey NOTIFY pageChanged FINAL)
    /// The route's kind of page and its view model.
    Q_PROPERTY(quorvane::MenuBarPopupPage page READ page NOTIFY pageChanged FINAL)
    /// False for a route without a page, which shows an empty page.
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY pageChanged FINAL)
    /// Home, the controls list, settings and quick add scroll inside the popup; the other pages scroll themselves.
    Q_PROPERTY(bool usesScrollingContainer READ usesScrollingContainer NOTIFY pageChanged FINAL)
    /// What a screen reader calls the scrolling page: its name as the user knows it ("Home", "Settings").
    Q_PROPERTY(QString pageAccessibleName READ pageAccessibleName NOTIFY pageChanged FINAL)
    Q_PROPERTY(double scrollMaskHeight READ scrollMaskHeight NOTIFY routeChanged FINAL)
    /// Side and bottom padding of a page that scrolls itself: 16, or 0 for the daily recap, which fills the popup.
    Q_PROPERTY(double plainPagePadding READ plainPagePadding NOTIFY pageChanged FINAL)
    /// False on the daily recap, which shows alone without header and trays.
    Q_PROPERTY(bool showsChrome READ showsChrome NOTIFY routeChanged FINAL)
    Q_PROPERTY(bool showsLiveState READ showsLiveState NOTIFY routeChanged FINAL)
    Q_PROPERTY(bool isComposerDirty READ isComposerDirty NOTIFY composerDirtyChanged FINAL)
    Q_PROPERTY(bool isExplainerTrayPresented READ isExplainerTrayPresented NOTIFY presentedTrayChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupExplainer explainer READ explainer NOTIFY presentedTrayChanged FINAL)
    Q_PROPERTY(
        bool isAccountDeletionTrayPresented READ isAccountDeletionTrayPresented NOTIFY presentedTrayChanged FINAL)
    Q_PROPERTY(
        quorvane::MenuBarSocialLinkState socialLinkState READ socialLinkState NOTIFY socialLinkStateChanged FINAL)
    /// Home shows one day ("day") or one month ("month"); the header's picker and the page both change it.
    Q_PROPERTY(QString homePeriod READ homePeriod NOTIFY homePeriodChanged FINAL)
    /// The account check and sign-in in front of the pages; null where the app gives none (the pages show at once).
    Q_PROPERTY(quorvane::AccountGateModel *accountGate READ accountGate NOTIFY accountGateChanged FINAL)
    /// The protection flow whose trays lie over the page; null where the app gives none.
    Q_PROPERTY(quorvane::MenuBarPopupControlProtection *controlProtection READ controlProtection NOTIFY
            controlProtectionChanged FINAL)
    /// The challenge offer while its tray is presented; null otherwise.
    Q_PROPERTY(
        quorvane::MenuBarControlChallengeTrayModel *challengeTray READ challengeTray NOTIFY challengeTrayChanged FINAL)
    /// The failed import of a challenge link while its tray is presented; null otherwise.
    Q_PROPERTY(quorvane::MenuBarControlChallengeImportErrorTrayModel *challengeImportErrorTray READ
            challengeImportErrorTray NOTIFY challengeTrayChanged FINAL)
    /// The offer of a challenge opened from a link, which stands over home until answered.
    Q_PROPERTY(quorvane::MenuBarControlChallengeInvitationTrayModel *invitationTray READ invitationTray NOTIFY
            invitationTrayChanged FINAL)
    /// The composer's own trays (schedule picker, hardcore mode, reminder), drawn over the composer pages.
    Q_PROPERTY(
        quorvane::MenuBarControlComposerTrays *composerTrays READ composerTrays NOTIFY composerTraysChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarPopupHeaderModel *header READ header CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarLiveStateViewModel *liveState READ liveState CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarBrowserAccessCardModel *browserAccessCard READ browserAccessCard CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarWebServiceLineModel *webServiceLine READ webServiceLine CONSTANT FINAL)
    Q_PROPERTY(quorvane::MenuBarAccountDeletionTrayModel *accountDeletionTray READ accountDeletionTray CONSTANT FINAL)
public:
    MenuBarPopupViewModel(
        MenuBarPopupViewModelEnvironment environment, MenuBarPopupPageRegistry &pages, QObject *parent = nullptr);
    ~MenuBarPopupViewModel() override;

    // Navigation.
    [[nodiscard]] const MenuBarPopupRoute &route() const override { return m_route; }
    void requestNavigation(MenuBarPopupRoute route, PopupNavigationDirection direction) override;
    void navigate(MenuBarPopupRoute route, PopupNavigationDirection direction) override;
    void presentTray(MenuBarPopupTrayRoute tray) override;
    Q_INVOKABLE void dismissTray() override;
    void setComposerDirty(bool isDirty) override;
    void handleSavedControl(const Control &control, bool isNew) override;
    void showStatusMessage(const QString &message) override;

    /// The header's back button.
    Q_INVOKABLE void goBack();
    /// The quit confirmation's "Quit Quorvane".
    Q_INVOKABLE void confirmQuit();
    /// Escape in the panel: true when the key was used.
    [[nodiscard]] bool handleEscape();
    /// A close that is not forced: true lets the panel close (and resets the page).
    [[nodiscard]] bool handleCloseRequest();
    /// How long a page change slides; a follow-up that waits for the slide runs after it.
    static constexpr TimeInterval routeAnimationDuration = 0.24;

    /// Back to home, as every close does.
    void resetRoute();
    void applyRouteRequest(const MenuBarPopupRouteRequest &request);
    /// A control page whose control is gone goes back to the list of controls.
    void leaveRemovedControlRoute();

    /// A protected action waits on its protection checklist; every page change but one kept for the quit
    /// confirmation drops it.
    void setPendingProtectedAction(bool isPending);
    [[nodiscard]] bool hasPendingProtectedAction() const { return m_hasPendingProtectedAction; }
    /// The explainer opened inside the daily recap.
    void setDailyRecapInfoTopic(std::optional<MenuBarDailyRecapStep> topic);

    // The header's and pages' actions.
    Q_INVOKABLE void activateHeaderAction(quorvane::MenuBarPopupHeaderAction::Action action);
    Q_INVOKABLE void openControls();
    Q_INVOKABLE void openSocial();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openNewControl();
    Q_INVOKABLE void openControlsInfo();
    Q_INVOKABLE void openControlDetails(const QString &controlId);
    Q_INVOKABLE void openAddTargets();
    Q_INVOKABLE void openAccountDeletion();
    Q_INVOKABLE void openSocialLink();
    Q_INVOKABLE void openStreakRecap();
    Q_INVOKABLE void openXPRecap();
    /// The action menu of a control's details.
    Q_INVOKABLE void editSelectedControl();
    Q_INVOKABLE void restartSelectedControl();
    Q_INVOKABLE void deleteSelectedControl();
    /// The invite tray's retry and the social page's refresh, which the social model carries out.
    Q_INVOKABLE void retrySocialLink();
    Q_INVOKABLE void refreshSocial();
    /// The invite link as the social model has it.
    void setSocialLinkState(MenuBarSocialLinkState state);
    /// Leaving the daily recap: home, without a slide.
    Q_INVOKABLE void leaveDailyRecap();
    /// Restarts the timed goal of a control whose lifetime is over, with a toast for the outcome.
    Q_INVOKABLE void restartControl(const QString &controlId);
    /// The details page's "Stop session".
    Q_INVOKABLE void stopAllowedSession();
    /// The details page's challenge button: offers the selected control as a challenge.
    Q_INVOKABLE void challengeSelectedControl();
    /// A deletion the user confirmed on the details page or in the composer; it may still walk through the
    /// control's protection. Without an identifier it is the edited control's.
    Q_INVOKABLE void requestControlDeletion(const QString &controlId);
    Q_INVOKABLE void selectHomePeriod(const QString &period);
    /// The composer's report of its unsaved changes.
    Q_INVOKABLE void reportComposerDirty(bool isDirty) { setComposerDirty(isDirty); }
    /// The composer's Cancel, and its Discard (which forgets the changes first).
    Q_INVOKABLE void leaveComposer(bool discardsChanges);
    /// The composer's save, by the stored control's identifier: a new control on the create route.
    Q_INVOKABLE void handleComposerSaved(const QString &controlId);
    /// The quick-add page's Cancel: back to the control's details.
    Q_INVOKABLE void leaveQuickAdd();
    /// The quick-add page saved: back to the control's details, with "Control updated." when sites were added.
    Q_INVOKABLE void finishQuickAdd(bool sitesChanged);
    /// The composer's explainer buttons, by `QuorvaneExplainerTopic`.
    Q_INVOKABLE void presentExplainerTopic(quorvane::QuorvaneExplainerTopics::Topic topic);

    /// Set by the app shell: the protection flow (`MenuBarPopupControlProtection`) of the popup's trays.
    void setControlProtection(MenuBarPopupControlProtection *protection);
    /// Set by the app shell: the account gate in front of the pages.
    void setAccountGate(AccountGateModel *gate);
    /// Set by the app shell: the challenge invitation's tray model.
    void setInvitationTray(MenuBarControlChallengeInvitationTrayModel *tray);
    /// Makes the view model of a presented challenge tray (`MenuBarControlChallengeTrayModel`) or import-failure
    /// tray (`MenuBarControlChallengeImportErrorTrayModel`), or null; the popup owns one without a parent.
    using MakeChallengeTray = std::function<QObject *(const MenuBarPopupTrayRoute &tray)>;
    /// Set by the app shell.
    void setChallengeTrays(MakeChallengeTray makeTray);
    /// Set by the app shell: the composer's tray model.
    void setComposerTrays(MenuBarControlComposerTrays *trays);
    /// Set by the app shell: the signed-in account's background sync of streak, XP and social data, which every
    /// opening and every change of account start.
    void setSignedInSync(MenuBarPopupSignedInSync *sync);

    // The popup coming on and off screen.
    /// Brings the popup up to date before the user sees it, installs the panel's close, Escape and reset answers,
    /// and applies a waiting route request, or offers the daily recap.
    void popupDidAppear();
    void popupDidDisappear();
    /// The automatic daily recap, once per finished day and account, on the home page only.
    void presentDailyRecapIfDue();

    [[nodiscard]] PopupNavigationDirection routeDirection() const { return m_routeDirection; }
    [[nodiscard]] QString pageKey() const;
    /// Makes the route's page view model on the first read after a change: a popup that nothing draws yet (none at
    /// launch) makes none.
    [[nodiscard]] const MenuBarPopupPage &page();
    [[nodiscard]] bool hasPage() { return page().hasViewModel(); }
    [[nodiscard]] const QString &homePeriod() const { return m_homePeriod; }
    [[nodiscard]] MenuBarPopupControlProtection *controlProtection() const;
    [[nodiscard]] AccountGateModel *accountGate() const;
    [[nodiscard]] MenuBarControlChallengeTrayModel *challengeTray() const;
    [[nodiscard]] MenuBarControlChallengeImportErrorTrayModel *challengeImportErrorTray() const;
    [[nodiscard]] MenuBarControlChallengeInvitationTrayModel *invitationTray() const;
    [[nodiscard]] MenuBarControlComposerTrays *composerTrays() const;
    [[nodiscard]] bool usesScrollingContainer() const;
    [[nodiscard]] QString pageAccessibleName() const;
    [[nodiscard]] double scrollMaskHeight() const;
    [[nodiscard]] double plainPagePadding() const;
    [[nodiscard]] bool showsChrome() const;
    [[nodiscard]] bool showsLiveState() const;
    [[nodiscard]] bool isComposerDirty() const { return m_composerIsDirty; }
    [[nodiscard]] const MenuBarSocialLinkState &socialLinkState() const { return m_socialLinkState; }
    [[nodiscard]] const std::optional<MenuBarPopupTrayRoute> &presentedTray() const { return m_presentedTray; }
    [[nodiscard]] bool isExplainerTrayPresented() const;
    [[nodiscard]] MenuBarPopupExplainer explainer() const;
    [[nodiscard]] bool isAccountDeletionTrayPresented() const;
    [[nodiscard]] const std::optional<MenuBarDailyRecapStep> &dailyRecapInfoTopic() const
    {
        return m_dailyRecapInfoTopic;
    }
    /// How the daily recap shown was opened, as its telemetry token: "automatic", "streak_metric" or "xp_metric".
    [[nodiscard]] const QString &dailyRecapEntrySource() const { return m_dailyRecapEntrySource; }
    [[nodiscard]] const std::shared_ptr<const QuorvaneControlChallengePreview> &importedControlChallenge() const
    {
        return m_importedControlChallenge;
    }
    [[nodiscard]] const std::optional<QuorvaneTelemetrySurface> &lastTelemetrySurface() const
    {
        return m_lastTelemetrySurface;
    }
    /// The control whose details are shown; none elsewhere or when it is gone.
    [[nodiscard]] std::optional<Control> selectedControl() const;

    [[nodiscard]] MenuBarPopupHeaderModel *header() const { return m_header; }
    [[nodiscard]] MenuBarLiveStateViewModel *liveState() const { return m_liveState; }
    [[nodiscard]] MenuBarBrowserAccessCardModel *browserAccessCard() const { return m_browserAccessCard; }
    [[nodiscard]] MenuBarWebServiceLineModel *webServiceLine() const { return m_webServiceLine; }
    [[nodiscard]] MenuBarAccountDeletionTrayModel *accountDeletionTray() const { return m_accountDeletionTray; }

    /// The surface a route reports to telemetry; none for the composer pages and the recap.
    [[nodiscard]] static std::optional<QuorvaneTelemetrySurface> telemetrySurface(const MenuBarPopupRoute &route);

Q_SIGNALS:
    void routeChanged();
    /// The page to show changed: another route or control, or another page view model for the route.
    void pageChanged();
    void presentedTrayChanged();
    void composerDirtyChanged();
    void pendingProtectedActionChanged();
    void dailyRecapInfoTopicChanged();
    void importedControlChallengeChanged();
    /// Every page change and tray closes the composer's own trays (schedule picker, hardcore mode, reminder).
    void composerTraysDismissed();
    /// The edit of a control asks for its protected action, which may walk through the control's protection.
    void protectedEditRequested(const QUuid &controlId);
    /// The details page shows its delete confirmation.
    void deleteConfirmationRequested();
    void socialLinkStateChanged();
    void socialLinkRetryRequested();
    void socialRefreshRequested();
    void homePeriodChanged();
    void controlProtectionChanged();
    void accountGateChanged();
    void challengeTrayChanged();
    void composerTraysChanged();
    void invitationTrayChanged();
    /// A confirmed deletion, which the protection flow carries out.
    void controlDeletionRequested(const QString &controlId);

private:
    /// Makes the view model of the route's page afresh, keeping the one it replaces until the next change, when
    /// the page that showed it is gone.
    void rebuildPage();
    void rebuildChallengeTray();
    void setRoute(MenuBarPopupRoute route, PopupNavigationDirection direction);
    void setPresentedTray(std::optional<MenuBarPopupTrayRoute> tray);
    void setImportedControlChallenge(std::shared_ptr<const QuorvaneControlChallengePreview> challenge);
    void recordSurfaceView(const MenuBarPopupRoute &route);
    void refreshHeader();
    /// The live-state card's clock runs while the popup shows home.
    void updateLiveStateVisibility();
    void handleQuitConfirmationRequest();
    void handleStatusChange();
    void openDailyRecap(MenuBarDailyRecapStep step);
    void openDailyRecapInfo(MenuBarDailyRecapStep step, const QString &source);
    /// Stores `recordID` as the account's last presented recap.
    void recordDailyRecapPresented(const QString &accountID, const QString &recordID);
    /// The home snapshot the recap reads: the frozen one, else a live one.
    [[nodiscard]] std::optional<HomeDashboardSnapshot> homeSnapshot() const;
    [[nodiscard]] Date now() const;
    [[nodiscard]] qint64 totalXP() const;

    MenuBarPopupViewModelEnvironment m_environment;
    MenuBarPopupPageRegistry &m_pages;
    MenuBarPopupHeaderModel *m_header;
    MenuBarLiveStateViewModel *m_liveState;
    MenuBarBrowserAccessCardModel *m_browserAccessCard;
    MenuBarWebServiceLineModel *m_webServiceLine;
    MenuBarAccountDeletionTrayModel *m_accountDeletionTray;

    MenuBarPopupRoute m_route = MenuBarPopupRoute::home();
    PopupNavigationDirection m_routeDirection = PopupNavigationDirection::None;
    std::optional<MenuBarPopupTrayRoute> m_presentedTray;
    bool m_hasPendingProtectedAction = false;
    bool m_composerIsDirty = false;
    std::optional<MenuBarDailyRecapStep> m_dailyRecapInfoTopic;
    QString m_dailyRecapEntrySource;
    MenuBarSocialLinkState m_socialLinkState;
    std::shared_ptr<const QuorvaneControlChallengePreview> m_importedControlChallenge;
    std::optional<QuorvaneTelemetrySurface> m_lastTelemetrySurface;
    UserSessionStatus m_lastStatus = UserSessionStatus::signedOut();
    ScheduledCall m_savedControlFollowUp;
    bool m_isPopupShown = false;
    /// Counts the openings, so that work left for after an opening's first frame knows its own opening.
    quint64 m_opening = 0;
    /// The last request applied, by an appearance or while on screen: an opening applies only a request that came
    /// since, so a popup opened from the status item alone starts on home rather than on the page of an old request.
    std::optional<QUuid> m_requestIDSeenAtAppearance;
    MenuBarPopupPage m_page;
    /// The route's page has not been made since the route or the pages changed.
    bool m_isPageMade = false;
    bool m_pageFillsPopup = false;
    QPointer<QObject> m_ownedPageViewModel;
    QPointer<QObject> m_retiredPageViewModel;
    QString m_homePeriod = QStringLiteral("day");
    QPointer<MenuBarPopupControlProtection> m_controlProtection;
    QPointer<AccountGateModel> m_accountGate;
    QPointer<QObject> m_invitationTray;
    MakeChallengeTray m_makeChallengeTray;
    QPointer<QObject> m_challengeTrayViewModel;
    QPointer<QObject> m_retiredChallengeTray;
    QPointer<QObject> m_composerTrays;
    QPointer<MenuBarPopupSignedInSync> m_signedInSync;
};

} // namespace quorvane
