/*
 * Drives the updater client against a fake engine and checks what it asks of the engine, what it
 * stores in the defaults and which hooks it runs. `launch()` builds a client over the fixture's
 * defaults, clock and flags, which outlive it, so dropping the client and launching again plays a
 * second start of the app. Requests to the engine land in `flags.calls`, and the tests speak for
 * the engine through `engineDelegate()`. The last test covers the disabled variant, which is built
 * without any of these.
 */
#include "app-shell/updates/disabled-mac-app-updater.h"
#include "app-shell/updates/mac-app-updater.h"

#include "defaults/user-defaults.h"
#include "foundation/manual-scheduler.h"

#include "qt-printers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// `launch()` passes this in as the word that opens beta enrolment.
const QString accessWord = u"open-sesame-pine-cone-owl"_s;

/// The engine as the client drives it; its switches persist across "launches" through `Flags`.
class FakeEngine final : public SoftwareUpdater {
public:
    // Owned by the fixture because each client gets an engine of its own. `calls` also runs on
    // across engines until a test clears it.
    struct Flags {
        bool checksAutomatically = false;
        bool downloadsAutomatically = false;
        std::optional<Date> lastCheckDate;
        QStringList calls;
    };

    explicit FakeEngine(Flags &flags)
        : m_flags(flags)
    {
    }

    bool checksAutomatically() const override { return m_flags.checksAutomatically; }
    void setChecksAutomatically(bool enabled) override { m_flags.checksAutomatically = enabled; }
    bool downloadsAutomatically() const override { return m_flags.downloadsAutomatically; }
    void setDownloadsAutomatically(bool enabled) override { m_flags.downloadsAutomatically = enabled; }
    std::optional<Date> lastCheckDate() const override { return m_flags.lastCheckDate; }
    // Checks are only noted and no cycle ends by itself; a test reports the end through the
    // delegate.
    void checkInBackground() override { m_flags.calls.append(u"background"_s); }
    void checkInteractively() override { m_flags.calls.append(u"interactive"_s); }
    void rescheduleUpdateCycle() override { m_flags.calls.append(u"reschedule"_s); }
    void startUpdater() override { m_flags.calls.append(u"start"_s); }
    void showUpdateInFocus() override { m_flags.calls.append(u"focus"_s); }

private:
    // Held by reference, so the flags have to outlive the engine.
    Flags &m_flags;
};

class MacAppUpdaterTest : public ::testing::Test {
protected:
    // Declared before `defaults`, which needs its path, and therefore also destroyed after it.
    QTemporaryDir directory;
    UserDefaults defaults {u"standard"_s, directory.path()};
    // The tests never advance it, so the age of a last check is exact at the one-hour limit.
    ManualScheduler clock {Date {700'000'000.0}};
    FakeEngine::Flags flags;
    int terminationHooks = 0;
    int presentationHooks = 0;

    // The factory ignores the delegate it is given, since the tests reach it through the client.
    // The lambdas capture the fixture, so a client must not outlive it.
    std::unique_ptr<MacAppUpdater> launch()
    {
        return std::make_unique<MacAppUpdater>(
            defaults, clock, [this](SoftwareUpdaterDelegate &) { return std::make_unique<FakeEngine>(flags); },
            accessWord, [this] { ++terminationHooks; }, [this] { ++presentationHooks; });
    }
};

TEST_F(MacAppUpdaterTest, firstLaunchTurnsAutomaticUpdatesOnOnce)
{
    auto updater = launch();
    // Both switches start off in the fake, so it is the launch itself that turns them on.
    EXPECT_TRUE(updater->automaticallyChecksForUpdates());
    EXPECT_TRUE(flags.downloadsAutomatically);
    EXPECT_EQ(defaults.boolean(QString::fromUtf16(MacAppUpdater::automaticEnabledKey)), true);
    EXPECT_EQ(flags.calls, QStringList {u"start"_s});

    updater->setAutomaticallyChecksForUpdates(false);
    // Dropped before the next launch, because assigning alone would build the second client while
    // the first still exists.
    updater.reset();
    updater = launch();
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    EXPECT_FALSE(flags.downloadsAutomatically);
    // With automatic checks off, neither the launch check nor the due check reaches the engine;
    // only the two starts are left in the list.
    updater->checkForUpdatesAtLaunch();
    updater->checkForUpdatesIfDue();
    EXPECT_EQ(flags.calls, (QStringList {u"start"_s, u"start"_s}));
}

TEST_F(MacAppUpdaterTest, popupOpeningChecksAtMostOnceAnHour)
{
    auto updater = launch();
    struct Case {
        const char *name;
        // Empty when there was no check, negative when the recorded check lies ahead of the clock.
        std::optional<double> secondsSinceLastCheck;
        bool checks;
    };
    // The limit is inclusive: 3,599 seconds are too few, 3,600 are enough. A check recorded ten
    // seconds in the future has a negative age and is not due.
    const Case cases[] = {
        {"never checked", std::nullopt, true},
        {"3,599 seconds ago", 3599.0, false},
        {"3,600 seconds ago", 3600.0, true},
        {"in the future", -10.0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        flags.calls.clear();
        flags.lastCheckDate = c.secondsSinceLastCheck
            ? std::optional(clock.now().addingSeconds(-*c.secondsSinceLastCheck))
            : std::nullopt;
        updater->checkForUpdatesIfDue();
        EXPECT_EQ(flags.calls, c.checks ? QStringList {u"background"_s} : QStringList {});
    }
}

TEST_F(MacAppUpdaterTest, betaEnrolmentNeedsTheExactWord)
{
    auto updater = launch();
    auto &engine = updater->engineDelegate();
    // Letter case and the hyphens inside the word count, and empty or blank entries are refused as
    // well.
    const QString words[] = {accessWord.toUpper(), u"open-sesame-pine cone-owl"_s, QString(), u"  "_s};
    for (const QString &word : words) {
        EXPECT_FALSE(updater->enrollInBetaUpdates(word)) << word.toStdString();
        // A refusal leaves no key at all, not even a stored false.
        EXPECT_FALSE(defaults.contains(QString::fromUtf16(MacAppUpdater::betaEnrolledKey)));
    }
    EXPECT_TRUE(engine.allowedChannels().isEmpty());

    flags.calls.clear();
    // Blanks and line breaks around the word are forgiven, unlike differences within it.
    EXPECT_TRUE(updater->enrollInBetaUpdates(u"  "_s + accessWord + u"\n"_s));
    EXPECT_TRUE(updater->isEnrolledInBetaUpdates());
    EXPECT_EQ(engine.allowedChannels(), QSet<QString> {u"beta"_s});
    EXPECT_EQ(flags.calls, QStringList {u"reschedule"_s});

    updater->leaveBetaUpdates();
    EXPECT_FALSE(updater->isEnrolledInBetaUpdates());
    EXPECT_FALSE(defaults.contains(QString::fromUtf16(MacAppUpdater::betaEnrolledKey)));
    EXPECT_TRUE(engine.allowedChannels().isEmpty());
    // Enrolling and leaving both change the allowed channels, and each asks the engine once to
    // reschedule.
    EXPECT_EQ(flags.calls, (QStringList {u"reschedule"_s, u"reschedule"_s}));
}

TEST_F(MacAppUpdaterTest, everyPendingManualCheckCompletesOnceWithTheNextFinishedCycle)
{
    auto updater = launch();
    auto &engine = updater->engineDelegate();
    int first = 0;
    int second = 0;
    updater->checkForUpdates([&] { ++first; });
    updater->checkForUpdates([&] { ++second; });
    // A check already pending does not swallow the next: both requests reach the engine and both
    // completions wait.
    EXPECT_EQ(flags.calls.count(u"interactive"_s), 2);
    // A background check that finishes first still completes the pending manual checks, the earlier one too: a
    // dropped completion would leave its caller's spinner turning for ever.
    engine.updaterDidFinishUpdateCycle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Completions are spent once run, so another finished cycle finds nothing to call.
    engine.updaterDidFinishUpdateCycle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    int third = 0;
    updater->checkForUpdates([&] { ++third; });
    engine.updaterDidFinishUpdateCycle();
    EXPECT_EQ(third, 1) << "a later check gets its own completion";
}

TEST_F(MacAppUpdaterTest, engineEventsReachTheHooks)
{
    auto updater = launch();
    auto &engine = updater->engineDelegate();
    engine.updaterWillInstallUpdate(u"2.0.1"_s);
    EXPECT_EQ(defaults.string(QString::fromUtf16(MacAppUpdater::expectedUpdateVersionKey)), u"2.0.1"_s);
    // An update without a version replaces the earlier expectation, so 2.0.1 does not linger.
    engine.updaterWillInstallUpdate(std::nullopt);
    EXPECT_EQ(defaults.string(QString::fromUtf16(MacAppUpdater::expectedUpdateVersionKey)), QString());

    engine.updaterWillRelaunchApplication();
    EXPECT_EQ(terminationHooks, 1);
    engine.updaterWillShowModalAlert();
    EXPECT_EQ(presentationHooks, 1);

    flags.calls.clear();
    engine.updaterWillHandleShowingUpdate(false);
    EXPECT_EQ(presentationHooks, 1);
    engine.updaterWillHandleShowingUpdate(true);
    EXPECT_EQ(presentationHooks, 2);
    // The presentation hook has already run, but the focus request waits for the event loop, so it
    // shows up only after `processEvents()`.
    EXPECT_TRUE(flags.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(flags.calls, QStringList {u"focus"_s});

    // The deferred presentation does nothing once the client is gone.
    engine.updaterWillHandleShowingUpdate(true);
    // The client goes while the request is still queued; delivering it below is the moment it
    // could touch a destroyed object.
    updater.reset();
    QCoreApplication::processEvents();
}

TEST(DisabledMacAppUpdater, answersWithoutDoingAnything)
{
    DisabledMacAppUpdater updater;
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_FALSE(updater.isAvailable());
    EXPECT_FALSE(updater.isEnrolledInBetaUpdates());
    // Even the right word is refused here.
    EXPECT_FALSE(updater.enrollInBetaUpdates(accessWord));
    bool completed = false;
    // Completes before returning, with no events processed, so a caller is not left waiting.
    updater.checkForUpdates([&] { completed = true; });
    EXPECT_TRUE(completed);
}

} // namespace
} // namespace quorvane
