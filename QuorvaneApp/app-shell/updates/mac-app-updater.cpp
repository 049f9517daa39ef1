/*
 * Turns the app's update settings and triggers into calls on a SoftwareUpdater engine, which
 * reports back through the delegate methods. The constructor applies the first-launch default and
 * then starts the engine, so the engine starts with its settings in place. Completions of manual
 * checks wait in m_updateCompletions until the engine reports the end of a cycle. The beta flag
 * and the mark that the default was applied are kept in UserDefaults, while automatic checks and
 * downloads are set on the engine itself.
 */
#include "mac-app-updater.h"

#include "app-shell/app-shell-logging.h"

#include "defaults/user-defaults.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Relies on the terminating zero of the key constants, as no length is passed.
QString key(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

QString MacAppUpdater::configuredBetaAccessWord()
{
    return QStringLiteral(QUORVANE_BETA_ACCESS_WORD);
}

MacAppUpdater::MacAppUpdater(UserDefaults &defaults, const Clock &clock, UpdaterFactory makeUpdater,
    QString betaAccessWord, std::function<void()> prepareImmediateTermination,
    std::function<void()> prepareUpdatePresentation, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_makeUpdater(std::move(makeUpdater))
    , m_betaAccessWord(std::move(betaAccessWord))
    , m_prepareImmediateTermination(std::move(prepareImmediateTermination))
    , m_prepareUpdatePresentation(std::move(prepareUpdatePresentation))
{
    // Applied once, so that a user who later switches automatic checks off keeps them off.
    if (!readFlag(key(automaticEnabledKey))) {
        // This first call to updater() already creates the engine, so the factory runs inside the
        // constructor, before startUpdater.
        setAutomaticallyChecksForUpdates(true);
        try {
            m_defaults.set(key(automaticEnabledKey), DefaultsValue::boolean(true));
        } catch (const Error &error) {
            logWarning(lcAppShell(), "update_default_not_saved", {{"code", error.code()}});
        }
    }
    updater().startUpdater();
}

// m_updater is declared last and so destroyed first, while the handlers and completions its
// delegate calls use still exist.
MacAppUpdater::~MacAppUpdater() = default;

SoftwareUpdater &MacAppUpdater::updater()
{
    if (!m_updater)
        m_updater = m_makeUpdater(*this);
    return *m_updater;
}

bool MacAppUpdater::readFlag(const QString &flagKey) const
{
    try {
        // An unset flag and an unreadable one both read as false, which leaves the user out of the
        // beta channel.
        return m_defaults.boolean(flagKey).value_or(false);
    } catch (const Error &error) {
        logWarning(lcAppShell(), "update_setting_unreadable", {{"key", flagKey}, {"code", error.code()}});
        return false;
    }
}

bool MacAppUpdater::automaticallyChecksForUpdates() const
{
    // Being const, this cannot create the engine through updater() and answers false while there
    // is none.
    return m_updater && m_updater->checksAutomatically();
}

bool MacAppUpdater::isEnrolledInBetaUpdates() const
{
    return readFlag(key(betaEnrolledKey));
}

void MacAppUpdater::setAutomaticallyChecksForUpdates(bool enabled)
{
    assertMainThread();
    updater().setChecksAutomatically(enabled);
    updater().setDownloadsAutomatically(enabled);
}

bool MacAppUpdater::enrollInBetaUpdates(const QString &accessWord)
{
    assertMainThread();
    // Spaces around the typed word are ignored, but upper and lower case count.
    if (accessWord.trimmed() != m_betaAccessWord)
        return false;
    // Enrolment exists only as the stored flag, which allowedChannels reads afresh when the engine
    // asks. A failed write therefore returns false and reschedules nothing.
    try {
        m_defaults.set(key(betaEnrolledKey), DefaultsValue::boolean(true));
    } catch (const Error &error) {
        logWarning(lcAppShell(), "beta_enrollment_not_saved", {{"code", error.code()}});
        return false;
    }
    logInfo(lcAppShell(), "beta_updates_joined");
    updater().rescheduleUpdateCycle();
    return true;
}

void MacAppUpdater::leaveBetaUpdates()
{
    assertMainThread();
    try {
        m_defaults.remove(key(betaEnrolledKey));
    } catch (const Error &error) {
        logWarning(lcAppShell(), "beta_leave_not_saved", {{"code", error.code()}});
    }
    logInfo(lcAppShell(), "beta_updates_left");
    updater().rescheduleUpdateCycle();
}

void MacAppUpdater::checkForUpdatesAtLaunch()
{
    assertMainThread();
    // The age of the last check is not looked at here, unlike in checkForUpdatesIfDue.
    if (updater().checksAutomatically())
        updater().checkInBackground();
}

void MacAppUpdater::checkForUpdatesIfDue()
{
    assertMainThread();
    SoftwareUpdater &engine = updater();
    if (!engine.checksAutomatically())
        return;
    // With the interval of 3600 seconds, a check 1800 seconds ago is too recent and one exactly
    // 3600 seconds ago is due. No recorded check counts as due.
    const std::optional<Date> lastCheck = engine.lastCheckDate();
    if (!lastCheck) {
        engine.checkInBackground();
        return;
    }
    // A last check in the future (the clock was set back) gives a negative age: no check.
    if (m_clock.now().secondsSince(*lastCheck) < popupCheckInterval)
        return;
    engine.checkInBackground();
}

void MacAppUpdater::checkForUpdates(std::function<void()> completion)
{
    assertMainThread();
    // A dropped completion would leave its caller's progress showing for ever.
    if (completion)
        m_updateCompletions.append(std::move(completion));
    // Asked only after the completion is queued, so a cycle that ends within this call still runs
    // it.
    updater().checkInteractively();
}

void MacAppUpdater::updaterDidFinishUpdateCycle()
{
    // The list is emptied before the completions run: one that asks for another check lands in the
    // new list and waits for that check, and none runs twice.
    const QList<std::function<void()>> completions = std::exchange(m_updateCompletions, {});
    for (const std::function<void()> &completion : completions)
        completion();
}

void MacAppUpdater::updaterWillInstallUpdate(const std::optional<QString> &version)
{
    try {
        // Written even without a known version, so that a value from an earlier install does not
        // stay behind.
        m_defaults.set(key(expectedUpdateVersionKey), DefaultsValue::string(version.value_or(QString())));
    } catch (const Error &error) {
        logWarning(lcAppShell(), "expected_update_version_not_saved", {{"code", error.code()}});
    }
}

void MacAppUpdater::updaterWillRelaunchApplication()
{
    if (m_prepareImmediateTermination)
        m_prepareImmediateTermination();
}

void MacAppUpdater::updaterWillShowModalAlert()
{
    if (m_prepareUpdatePresentation)
        m_prepareUpdatePresentation();
}

void MacAppUpdater::updaterWillHandleShowingUpdate(bool handlesShowingUpdate)
{
    if (!handlesShowingUpdate)
        return;
    if (m_prepareUpdatePresentation)
        m_prepareUpdatePresentation();
    // On a later turn, once the engine has put its interface up; skipped when this client is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_updater)
                m_updater->showUpdateInFocus();
        },
        Qt::QueuedConnection);
}

QSet<QString> MacAppUpdater::allowedChannels() const
{
    if (isEnrolledInBetaUpdates())
        return {key(betaChannel)};
    return {};
}

} // namespace quorvane
