/*
 * Exercises the settings page's view model and its account and beta sub-models without any QML. A
 * test brings the runtime, m_protection or a RecordingUpdater into a chosen state, obtains the
 * model through page(), and compares its getters and signals with that state. Steps the popup has
 * to confirm, such as pausing, disabling a browser or signing out, are checked as emitted requests
 * that leave the runtime or session as it was. Where the page takes its values from outside on
 * opening, appear() has to run before they are read.
 */
#include "settings-page-fixture.h"

#include "settings/account-settings-section-model.h"
#include "settings/settings-beta-updates-model.h"

#include "telemetry/hub/quorvane-analytics-sharing.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// Counts over the recorder's whole history, which is not cleared here, so a caller has to take a
// count beforehand and compare the difference.
int personPropertyReports(const QuorvaneTelemetryRecorder &recorder)
{
    int count = 0;
    for (const QuorvaneTelemetryRecord &record : recorder.records())
        count += std::holds_alternative<QuorvaneTelemetryRecord::PersonProperties>(record.payload) ? 1 : 0;
    return count;
}

// Gives the shared fixture a suite name of its own, so these tests are listed as SettingsPage.
class SettingsPage : public SettingsPageFixture { };

// ---------------------------------------------------------------------------------------------------------------
// Rows per state.

TEST_F(SettingsPage, browserRowsFollowEachSurface)
{
    // Rows are compared by position, so the table follows the sample's order. Edge and Opera are
    // off but enabled: their switches must stay usable, because turning one on is what asks for
    // access.
    setSampleSurfaces();
    const QList<SettingsBrowserRow> rows = page().browserRows();
    const struct {
        const char *title;
        bool isOn;
        bool isEnabled;
        bool needsAccess;
    } expected[] = {
        {"Chrome", true, true, false},
        {"Edge", false, true, true},
        {"Brave", false, true, false},
        {"Opera", false, true, true},
    };
    // The loop indexes the table by the number of rows, so a longer list would read past its end;
    // the assertion stops the test first.
    ASSERT_EQ(rows.size(), std::ssize(expected));
    for (qsizetype index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(expected[index].title);
        EXPECT_EQ(rows[index].title, QString::fromLatin1(expected[index].title));
        EXPECT_EQ(rows[index].isOn, expected[index].isOn);
        EXPECT_EQ(rows[index].isEnabled, expected[index].isEnabled);
        EXPECT_EQ(rows[index].needsAccess, expected[index].needsAccess);
        // With four rows, indexes 0 to 2 have a row after them and get a line; for index 3 the
        // test is 4 < 4, so it gets none.
        EXPECT_EQ(rows[index].showsDivider, index + 1 < rows.size()) << "a line under every row but the last";
    }
    EXPECT_TRUE(SettingsBrowserRow::make({}, {}, {}).isEmpty()) << "no surfaces, an empty card";
}

TEST_F(SettingsPage, turningBrowsersOnAndOffGoesWhereItShould)
{
    setSampleSurfaces();
    MenuBarSettingsViewModel &settings = page();
    // A spy records only what is emitted after its construction, so it has to exist before the
    // first switch is touched.
    QSignalSpy disables(&settings, &MenuBarSettingsViewModel::browserDisableRequested);
    const QString chrome = bundleIdentifier(SupportedBrowser::GoogleChrome);
    const QString brave = bundleIdentifier(SupportedBrowser::Brave);
    const QString safari = bundleIdentifier(SupportedBrowser::Safari);

    // Authorised but not included: included at once, no permission request.
    settings.setBrowserOn(brave, true);
    EXPECT_TRUE(runtime().includedBrowserIds().contains(brave));
    EXPECT_FALSE(runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::Brave));

    // Turning one off is only a request, for exactly that browser; the row stays on until the runtime changes.
    settings.setBrowserOn(chrome, false);
    // An assertion rather than an expectation, since reading the first emission from an empty spy
    // would be out of range.
    ASSERT_EQ(disables.count(), 1);
    EXPECT_EQ(disables.at(0).at(0).toString(), chrome);
    EXPECT_TRUE(runtime().includedBrowserIds().contains(chrome));
    // Row 0 is Chrome in the sample order.
    EXPECT_TRUE(settings.browserRows().at(0).isOn);

    // A browser that is not installed takes no change at all.
    const QSet<QString> included = runtime().includedBrowserIds();
    settings.setBrowserOn(safari, true);
    settings.setBrowserOn(safari, false);
    EXPECT_EQ(runtime().includedBrowserIds(), included);
    // Still the one request from Chrome: turning off a browser that is not installed emits
    // nothing.
    EXPECT_EQ(disables.count(), 1);
}

TEST_F(SettingsPage, aBrowserThatNeedsAccessAsksForItAndIsNotIncluded)
{
    setSampleSurfaces();
    MenuBarSettingsViewModel &settings = page();
    QSignalSpy rowChanges(&settings, &MenuBarSettingsViewModel::browserRowsChanged);
    const QString edge = bundleIdentifier(SupportedBrowser::MicrosoftEdge);
    // Unlike Brave above, Edge lacks access, so the same call has to start a permission request
    // instead of including the browser.
    settings.setBrowserOn(edge, true);
    EXPECT_TRUE(runtime().browserEnforcement().isPermissionRequestActive(SupportedBrowser::MicrosoftEdge));
    EXPECT_FALSE(runtime().includedBrowserIds().contains(edge));
    // Row 1 is Edge. It is enabled in the untouched sample, so finding it disabled here shows the
    // effect of the running request.
    const SettingsBrowserRow row = settings.browserRows().at(1);
    EXPECT_FALSE(row.isOn);
    EXPECT_FALSE(row.isEnabled) << "off and disabled while its request runs";
    // At least one, because the test does not fix how many times the rows are announced while a
    // request starts.
    EXPECT_GE(rowChanges.count(), 1);
    // Comes last on purpose: the checks above need the request while it is still active.
    settle();
}

TEST_F(SettingsPage, generalRowsAndProtectionPerState)
{
    MenuBarSettingsViewModel &settings = page();
    // The first argument picks the symbol: false gives the closed lock and true the open one, as
    // the last two lines check.
    const SettingsProtection locked = SettingsProtection::make(false, u"Protected by Deep work."_s);
    // The pause row is locked only when protection meets running monitoring. In pausedProtected
    // the browsers stay locked but the pause row is free, so that monitoring can be resumed under
    // protection.
    const struct {
        const char *name;
        bool monitoring;
        SettingsProtection protection;
        bool paused;
        bool pauseRowLocked;
        bool browsersLocked;
        bool hardenedQuitting;
    } cases[] = {
        {"monitoringNoProtection", true, {}, false, false, false, false},
        {"monitoringProtected", true, locked, false, true, true, true},
        {"pausedProtected", false, locked, true, false, true, true},
        {"pausedNoProtection", false, {}, true, false, false, false},
    };
    // One page goes through all the cases without being rebuilt, so the test also shows that an
    // earlier state is dropped: the last case must lose the protection of the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runtime().setMonitoringEnabled(c.monitoring);
        // Both inputs are set before appear(), so the getters below are read after the page has
        // had its chance to take them in.
        m_protection = c.protection;
        settings.appear();
        EXPECT_EQ(settings.isMonitoringPaused(), c.paused);
        EXPECT_EQ(settings.pauseMonitoringProtection().isPresent, c.pauseRowLocked);
        EXPECT_EQ(settings.protection().isPresent, c.browsersLocked);
        EXPECT_EQ(settings.showsHardenedQuitting(), c.hardenedQuitting);
    }
    EXPECT_EQ(locked.symbol(), u"lock"_s);
    EXPECT_EQ(SettingsProtection::make(true, {}).symbol(), u"lock.open"_s);
}

TEST_F(SettingsPage, pausingIsOnlyRequestedAndResumingStartsMonitoring)
{
    MenuBarSettingsViewModel &settings = page();
    QSignalSpy pauses(&settings, &MenuBarSettingsViewModel::pauseMonitoringRequested);
    runtime().setMonitoringEnabled(true);
    settings.setMonitoringPaused(true);
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_TRUE(runtime().isMonitoringEnabled()) << "the popup decides";

    // The test takes the popup's part here, stopping monitoring itself because the page only asked
    // for it. The time comes from the test's scheduler, not from the system clock.
    runtime().browserEnforcement().stopMonitoring(m_scheduler.now());
    ASSERT_FALSE(runtime().isMonitoringEnabled());
    // Created after the stop, so the signals counted come from resuming alone.
    QSignalSpy general(&settings, &MenuBarSettingsViewModel::generalChanged);
    settings.setMonitoringPaused(false);
    EXPECT_TRUE(runtime().isMonitoringEnabled());
    // Unchanged from the first half: resuming acts directly and sends no pause request.
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_GE(general.count(), 1);
    runtime().browserEnforcement().stopMonitoring(m_scheduler.now());
}

TEST_F(SettingsPage, updateRowsPerClientState)
{
    RecordingUpdater updater;
    // The opposite of the page's initial value, which makes it visible that appear() reads the
    // client's setting.
    updater.automatic = false;
    MenuBarSettingsViewModel &settings = page(&updater);
    EXPECT_TRUE(settings.automaticallyChecksForUpdates()) << "on until the page has appeared";
    settings.appear();
    EXPECT_FALSE(settings.automaticallyChecksForUpdates());
    EXPECT_TRUE(settings.showsBetaUpdates());

    // The order matters, since the loop never ends a check: idle has to come before checking. The
    // accessible names leave out the ellipsis that the titles carry.
    const struct {
        const char *name;
        bool checking;
        const char16_t *title;
        const char16_t *accessibleName;
        const char16_t *symbol;
    } states[] = {
        {"idle", false, u"Check for updates…", u"Check for updates", u"arrow.triangle.2.circlepath"},
        {"checking", true, u"Checking for updates…", u"Checking for updates", u""},
    };
    QSignalSpy updates(&settings, &MenuBarSettingsViewModel::updatesChanged);
    for (const auto &state : states) {
        SCOPED_TRACE(state.name);
        if (state.checking) {
            settings.checkForUpdates();
            settings.checkForUpdates();
        }
        EXPECT_EQ(settings.isCheckingForUpdates(), state.checking);
        EXPECT_EQ(settings.checkForUpdatesTitle(), QString::fromUtf16(state.title));
        EXPECT_EQ(settings.checkForUpdatesAccessibleName(), QString::fromUtf16(state.accessibleName));
        EXPECT_EQ(settings.checkForUpdatesSymbol(), QString::fromUtf16(state.symbol));
    }
    EXPECT_EQ(updater.calls.count(u"check"_s), 1) << "a second press while checking starts nothing";
    // Two presses but one change: the ignored second press must not announce anything either.
    EXPECT_EQ(updates.count(), 1);
    // Ends the check from the client's side; the page has to notice, which gives the second
    // change.
    updater.finishCycle();
    EXPECT_FALSE(settings.isCheckingForUpdates());
    EXPECT_EQ(updates.count(), 2);

    settings.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(updater.calls.last(), u"automatic on"_s);
}

TEST_F(SettingsPage, aClientThatCompletesAtOnceLeavesTheButtonEnabled)
{
    RecordingUpdater updater;
    // The client reports the end of the check from inside the call that starts it. Were the page
    // to mark itself as checking only after that call returned, nothing would clear the mark
    // again.
    updater.completesAtOnce = true;
    MenuBarSettingsViewModel &settings = page(&updater);
    QSignalSpy updates(&settings, &MenuBarSettingsViewModel::updatesChanged);
    settings.checkForUpdates();
    EXPECT_FALSE(settings.isCheckingForUpdates());
    // One change for the start and one for the end, although both happen within a single call.
    EXPECT_EQ(updates.count(), 2);
}

TEST_F(SettingsPage, withoutAClientThePageStaysUsable)
{
    MenuBarSettingsViewModel &settings = page(nullptr);
    settings.appear();
    // With no client to ask, appear() leaves the initial value in place.
    EXPECT_TRUE(settings.automaticallyChecksForUpdates());
    EXPECT_FALSE(settings.showsBetaUpdates());
    settings.checkForUpdates();
    EXPECT_FALSE(settings.isCheckingForUpdates());
    settings.betaUpdates()->setSwitchOn(true);
    // The same word is accepted in betaEnrolmentThroughTheSheet, so the refusal here comes from
    // the lack of a client and not from the word.
    settings.betaUpdates()->setAccessWord(u"open-sesame"_s);
    settings.betaUpdates()->submit();
    EXPECT_FALSE(settings.betaUpdates()->isEnrolled()) << "enrolling without a client answers false";
    settings.betaUpdates()->setSwitchOn(false);
    EXPECT_FALSE(settings.betaUpdates()->isEnrolled()) << "leaving sets the state off even without a client";
    settings.betaUpdates()->dismissSheet();
}

TEST_F(SettingsPage, anUnavailableClientHasNoBetaCard)
{
    RecordingUpdater updater;
    updater.available = false;
    EXPECT_FALSE(page(&updater).showsBetaUpdates());
}

TEST_F(SettingsPage, betaEnrolmentThroughTheSheet)
{
    RecordingUpdater updater;
    MenuBarSettingsViewModel &settings = page(&updater);
    settings.appear();
    SettingsBetaUpdatesModel &beta = *settings.betaUpdates();
    QSignalSpy enrolled(&beta, &SettingsBetaUpdatesModel::isEnrolledChanged);

    beta.setSwitchOn(true);
    EXPECT_TRUE(beta.presentsEnrollmentSheet());
    EXPECT_FALSE(beta.isEnrolled()) << "the switch stays off until the word is accepted";
    // An open sheet counts as one external interaction. Each way of closing it must give back
    // exactly that one, which the later checks for zero follow.
    EXPECT_EQ(m_interaction.externalInteractionCount(), 1);
    EXPECT_EQ(beta.accessWord(), QString());
    EXPECT_FALSE(beta.hasValidationMessage());

    // The button and the submit call are separate guards: canSubmit() is false, yet submit() must
    // still answer with a message instead of doing nothing.
    beta.setAccessWord(u"   "_s);
    EXPECT_FALSE(beta.canSubmit()) << "only spaces: the button is disabled";
    beta.submit();
    EXPECT_EQ(beta.validationMessage(), u"That access word wasn’t recognized. Check it and try again."_s)
        << "Return in the field still submits";

    // Differs from the accepted word only in its capitals, so this client compares case. The
    // refused text stays in the field for correction.
    beta.setAccessWord(u"Open-Sesame"_s);
    beta.submit();
    EXPECT_TRUE(beta.presentsEnrollmentSheet()) << "a refused word keeps the sheet up";
    EXPECT_EQ(beta.accessWord(), u"Open-Sesame"_s);
    EXPECT_FALSE(beta.isEnrolled());

    // Surrounding white space does not prevent acceptance, yet the page hands it on untouched. The
    // recorded call therefore has three spaces after enroll: one separator and the two that were
    // typed.
    beta.setAccessWord(u"  open-sesame\n"_s);
    beta.submit();
    EXPECT_TRUE(beta.isEnrolled());
    EXPECT_FALSE(beta.presentsEnrollmentSheet());
    EXPECT_EQ(beta.accessWord(), QString());
    EXPECT_FALSE(beta.hasValidationMessage());
    EXPECT_EQ(m_interaction.externalInteractionCount(), 0);
    EXPECT_EQ(updater.calls.last(), u"enroll   open-sesame\n"_s) << "the word goes as typed";
    // One signal for the whole sequence, because the refused attempts did not change the
    // enrolment.
    EXPECT_EQ(enrolled.count(), 1);

    // Leaving needs no sheet, so the interaction count stays at zero throughout.
    beta.setSwitchOn(false);
    EXPECT_FALSE(beta.isEnrolled());
    EXPECT_EQ(updater.calls.last(), u"leave"_s);
    EXPECT_EQ(m_interaction.externalInteractionCount(), 0);

    beta.setSwitchOn(true);
    beta.dismissSheet();
    beta.dismissSheet();
    EXPECT_EQ(m_interaction.externalInteractionCount(), 0) << "never below zero, cancel restores the count";
}

TEST_F(SettingsPage, analyticsSwitchStoresTheChoiceAndRepublishesOnlyWhenTurnedOn)
{
    MenuBarSettingsViewModel &settings = page();
    runtime().usage().refreshUsageSnapshot();
    // Sharing has to be on at the start, otherwise turning it off below would be no change and the
    // test would prove nothing.
    ASSERT_TRUE(settings.sharesAnalytics());
    const int before = personPropertyReports(*m_recorder);

    settings.setSharesAnalytics(false);
    // Read from the stored settings rather than from the model, to show that the choice was really
    // written.
    EXPECT_FALSE(QuorvaneAnalyticsSharing::isEnabled(m_standard));
    EXPECT_EQ(personPropertyReports(*m_recorder), before) << "turning it off asks for no reports";

    settings.setSharesAnalytics(true);
    EXPECT_TRUE(QuorvaneAnalyticsSharing::isEnabled(m_standard));
    // If two reports were recorded before, four are expected now.
    EXPECT_EQ(personPropertyReports(*m_recorder), before + 2)
        << "both reports go out again though nothing changed since the last send";
}

TEST_F(SettingsPage, backupCardTextsAndFolder)
{
    MenuBarSettingsViewModel &settings = page();
    settings.appear();
    // Uses the scheduler's time, so a text that depends on the moment cannot differ between the
    // two sides.
    EXPECT_EQ(settings.backupText(), runtime().store().snapshotBackupStatus().statusText(m_scheduler.now()));
    // The comparison above would also hold for two empty texts; this rules that out.
    EXPECT_FALSE(settings.backupText().isEmpty());
    const QString streak = account().streakSyncStatusText();
    EXPECT_EQ(settings.hasStreakText(), !streak.isEmpty());
    // The separator appears only when there is a streak text, so the name never ends in a stray
    // full stop and space.
    EXPECT_EQ(settings.backupAccessibleName(),
        streak.isEmpty() ? settings.backupText() : settings.backupText() + u". "_s + streak);
    EXPECT_TRUE(settings.backupFolderText().startsWith(u"Folder: "_s));
    EXPECT_TRUE(settings.canOpenBackupFolder());
    EXPECT_EQ(settings.backupFolderActionText(), u"Open"_s);
    settings.openBackupFolder();
    // Opened addresses are collected in m_opened; there must be one before front() may be called.
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.front(), QUrl::fromLocalFile(m_home.path() + u"/cloud"_s));
}

TEST_F(SettingsPage, quitAndAccountRequestsReachThePopup)
{
    MenuBarSettingsViewModel &settings = page();
    QSignalSpy signOuts(&settings, &MenuBarSettingsViewModel::signOutRequested);
    QSignalSpy deletions(&settings, &MenuBarSettingsViewModel::accountDeletionRequested);
    settings.account()->requestSignOut();
    settings.account()->requestAccountDeletion();
    EXPECT_EQ(signOuts.count(), 1);
    EXPECT_EQ(deletions.count(), 1);
    // Both requests only travel from the account section to the page's own signals; the session
    // itself is untouched.
    EXPECT_TRUE(account().isSignedIn());

    EXPECT_FALSE(quitCoordinator().hasPendingConfirmation());
    settings.beginQuitConfirmation();
    EXPECT_TRUE(quitCoordinator().hasPendingConfirmation());
    // Beginning to quit leaves a confirmation pending and must not end the app yet.
    EXPECT_EQ(m_terminations, 0);
    EXPECT_EQ(settings.quitShortcutText(), u"Ctrl+Q"_s);
    EXPECT_EQ(settings.buildText(), u"v1.4.2 (317)"_s);
}

} // namespace
} // namespace quorvane::testing
