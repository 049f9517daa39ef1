#pragma once

#include <QString>

// Every item the acceptance test touches, by object name or accessible name, in one place: the windows' layouts
// change, the road through them does not.
namespace quorvane::testing::selectors {

using namespace Qt::StringLiterals;

namespace onboarding {
inline const QString setupFlow = u"setupFlow"_s;
inline const QString welcomePage = u"welcomePage"_s;
/// The first provider on the welcome page; the service's page lets the user pick again.
inline const QString signInButton = u"providerButton0"_s;
inline const QString signInWaiting = u"signInWaiting"_s;
inline const QString beginButton = u"beginButton"_s;
inline const QString browserAccessPage = u"browserAccessPage"_s;
inline QString browserRow(int index) { return u"browserRow"_s + QString::number(index); }
inline QString browserSwitch(int index) { return u"browserSwitch"_s + QString::number(index); }
inline const QString rowDetail = u"rowDetail"_s;
inline const QString continueButton = u"continueButton"_s;
inline const QString finishPage = u"finishPage"_s;
inline const QString startAtLoginSwitch = u"startAtLoginCardSwitch"_s;
} // namespace onboarding

namespace popup {
inline const QString home = u"menuBarDailyHomeView"_s;
inline const QString newControl = u"newControl"_s;
inline const QString toastMessage = u"toastMessage"_s;
inline const QString scoreValue = u"dailyHomeScoreValue"_s;
inline const QString usageTotal = u"dailyHomeUsageTotal"_s;
inline const QString openControls = u"popup.navigation.controls"_s;
inline QString controlRow(const QString &name) { return u"controlRow-"_s + name; }
inline const QString statusPill = u"statusPill"_s;
/// The quit confirmation's tray and its button that quits.
inline const QString quitTray = u"explainerTray"_s;
inline const QString confirmQuit = u"quit"_s;
} // namespace popup

namespace composer {
inline const QString page = u"controlComposer"_s;
inline const QString primary = u"composerPrimary"_s;
inline const QString siteField = u"scopeSiteField"_s;
inline const QString addSite = u"scopeAddButton"_s;
inline const QString sessionLimit = u"inlineSessionLimit"_s;
inline const QString stepperDecrement = u"stepperDecrement"_s;
/// A friction's row in the picker, by the preset's number.
inline QString frictionRow(int option) { return u"frictionRow_"_s + QString::number(option); }
/// The presets turned off so that the short wait is the only friction: breath, facts and quotes, the minigame.
inline constexpr int frictionsTurnedOff[] = {3, 4, 5};
/// The unlock method of a timed wait.
inline const QString timedUnlock = u"Long wait"_s;
inline const QString keepWithoutPartner = u"reminderKeep"_s;
inline const QString stepTitle = u"composerStepTitle"_s;
inline const QString nameField = u"Control optional name input"_s;
inline const QString signaturePad = u"signatureDrawingView"_s;
} // namespace composer

namespace blockedPage {
inline const QString continueAfterWait = u"#continue"_s;
inline const QString startSession = u"#start-session"_s;
} // namespace blockedPage

namespace signInPage {
inline const QString google = u"#continue-google"_s;
/// The form once it asks for Google; the form it replaces has the same fields.
inline const QString googleForm = u"input[name=provider][value=google]"_s;
inline const QString name = u"#name"_s;
inline const QString email = u"#email"_s;
inline const QString submit = u"#continue"_s;
} // namespace signInPage

} // namespace quorvane::testing::selectors
